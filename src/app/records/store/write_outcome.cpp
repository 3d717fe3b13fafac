/*
 * Turns a failed write's exception, or a server's message, into text for the screen or for a log
 * line. The std::exception overloads choose the text; the std::exception_ptr ones go through
 * describe, which rethrows the stored exception to reach them. writeFailureText builds on
 * failureText and readsAsSuccess, and gives an empty string when the server gave no usable reason,
 * so that the caller's fallback can show.
 */
#include "records/store/write_outcome.h"

#include "records/api/api_client.h"

#include <QRegularExpression>
#include <QSet>

QString failureText(const std::exception &error) {
    // The pointer form of dynamic_cast yields null for other exception types, where the reference
    // form would throw std::bad_cast.
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message;
    return QString::fromUtf8(error.what());
}

bool readsAsSuccess(const QString &message) {
    // Words that make a text a reason, whatever else it says ("Stock not enough", "Invoice
    // already created for this job card", "Nothing saved"); "t" is what is left of "can't" or
    // "isn't".
    static const QSet<QString> reasoning{
        QStringLiteral("not"),       QStringLiteral("no"),      QStringLiteral("t"),
        QStringLiteral("cannot"),    QStringLiteral("never"),   QStringLiteral("failed"),
        QStringLiteral("failure"),   QStringLiteral("fail"),    QStringLiteral("error"),
        QStringLiteral("unable"),    QStringLiteral("denied"),  QStringLiteral("refused"),
        QStringLiteral("invalid"),   QStringLiteral("false"),   QStringLiteral("rejected"),
        QStringLiteral("forbidden"), QStringLiteral("already"), QStringLiteral("exists"),
        QStringLiteral("taken"),     QStringLiteral("must"),    QStringLiteral("required"),
        QStringLiteral("only"),      QStringLiteral("but"),     QStringLiteral("unsuccessful"),
        QStringLiteral("nothing"),   QStringLiteral("none"),    QStringLiteral("without")};
    static const QSet<QString> affirming{
        QStringLiteral("ok"),         QStringLiteral("okay"),         QStringLiteral("success"),
        QStringLiteral("successful"), QStringLiteral("successfully"), QStringLiteral("succeeded"),
        QStringLiteral("done"),       QStringLiteral("true"),         QStringLiteral("deleted"),
        QStringLiteral("removed"),    QStringLiteral("saved"),        QStringLiteral("updated"),
        QStringLiteral("created"),    QStringLiteral("added"),        QStringLiteral("stored")};
    // A word of success says little else: "ok", "Success", "Income deleted successfully".
    constexpr qsizetype longestSaying = 4;
    static const QRegularExpression nonLetters(QStringLiteral("[^a-z]+"));
    // Digits and punctuation split words and are dropped, so "Income #12 deleted" counts as two
    // words, and an empty text gives none.
    const QStringList words = message.toLower().split(nonLetters, Qt::SkipEmptyParts);
    bool affirmed = false;
    for (const QString &word : words) {
        // One reasoning word settles it, even after an affirming one: "Created but not saved"
        // stops at "but".
        if (reasoning.contains(word))
            return false;
        affirmed = affirmed || affirming.contains(word);
    }
    // At most four words pass: "Income deleted successfully" has three and reads as done, "The
    // income entry was deleted" has five and does not.
    return affirmed && words.size() <= longestSaying;
}

QString writeFailureText(const std::exception &error) {
    if (const auto *api = dynamic_cast<const ApiException *>(&error); api && !api->serverWrote)
        return QString();
    const QString text = failureText(error);
    return readsAsSuccess(text) ? QString() : text;
}

QString failureDescription(const std::exception &error) {
    // An ApiException's what() is its text form.
    return QString::fromUtf8(error.what());
}

namespace {

template <typename Describe> QString describe(std::exception_ptr error, Describe how) {
    // std::rethrow_exception requires a non-null pointer, so a null one is turned into an empty
    // text first.
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return how(failure);
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

QString failureText(std::exception_ptr error) {
    // The lambda picks the overload; template deduction cannot choose from the bare name
    // failureText.
    return describe(error, [](const std::exception &e) { return failureText(e); });
}

QString failureDescription(std::exception_ptr error) {
    return describe(error, [](const std::exception &e) { return failureDescription(e); });
}
