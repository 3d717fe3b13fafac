#include "records/store/write_outcome.h"

#include "records/api/api_client.h"

#include <QRegularExpression>
#include <QSet>

QString failureText(const std::exception &error) {
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message;
    return QString::fromUtf8(error.what());
}

bool readsAsSuccess(const QString &message) {
    static const QSet<QString> denying{
        QStringLiteral("not"),    QStringLiteral("no"),       QStringLiteral("cannot"),
        QStringLiteral("failed"), QStringLiteral("failure"),  QStringLiteral("fail"),
        QStringLiteral("error"),  QStringLiteral("unable"),   QStringLiteral("unsuccessful"),
        QStringLiteral("denied"), QStringLiteral("refused"),  QStringLiteral("invalid"),
        QStringLiteral("false"),  QStringLiteral("rejected"), QStringLiteral("forbidden")};
    static const QSet<QString> affirming{
        QStringLiteral("ok"),         QStringLiteral("okay"),         QStringLiteral("success"),
        QStringLiteral("successful"), QStringLiteral("successfully"), QStringLiteral("succeeded"),
        QStringLiteral("done"),       QStringLiteral("true"),         QStringLiteral("deleted"),
        QStringLiteral("removed"),    QStringLiteral("saved"),        QStringLiteral("updated"),
        QStringLiteral("created"),    QStringLiteral("added"),        QStringLiteral("stored")};
    static const QRegularExpression nonLetters(QStringLiteral("[^a-z]+"));
    bool affirmed = false;
    for (const QString &word : message.toLower().split(nonLetters, Qt::SkipEmptyParts)) {
        if (denying.contains(word))
            return false;
        affirmed = affirmed || affirming.contains(word);
    }
    return affirmed;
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
    return describe(error, [](const std::exception &e) { return failureText(e); });
}

QString failureDescription(std::exception_ptr error) {
    return describe(error, [](const std::exception &e) { return failureDescription(e); });
}
