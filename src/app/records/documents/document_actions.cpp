/*
 * Offers a document as a PDF through two buttons, one to download and one to print. Both clicks
 * run the same path: the button is disabled, handOut has the bytes made on a worker thread, passes
 * them to the platform's printing plug-in and reports the outcome, and then the button is enabled
 * again. These steps are coroutines that can outlive the widget, so they work on copies and test a
 * QPointer before touching it after an await. The two name helpers clean text for use as a file
 * name or as a print job's title.
 */
#include "records/documents/document_actions.h"

#include "core/app_theme.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"
#include "records/common/record_ui.h"
#include "records/documents/document_pdf.h"
#include "ui/app_icon.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QRegularExpression>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>

const QString DocumentActions::downloadFailedText = QStringLiteral("Failed to save the PDF");
const QString DocumentActions::printFailedText = QStringLiteral("Failed to send to the printer");

namespace {

// A report of thousands of rows takes seconds to lay out and write: the bytes are made on a worker
// of the global pool, so that the window keeps answering meanwhile. Throws what `build` throws.
QCoro::Task<QByteArray> builtOffThread(DocumentActions::Build build) {
    // Shared because QPromise can only be moved, while the pool's function object must be
    // copyable.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, build = std::move(build)] {
        try {
            promise->addResult(build());
        } catch (...) {
            // An exception must not leave the pool's function, so it is stored in the promise and
            // thrown again at the co_await below.
            promise->setException(std::current_exception());
        }
        // Reached on success and on failure alike; without it the awaiting coroutine would never
        // resume.
        promise->finish();
    });
    co_return co_await future;
}

QPushButton *actionButton(const QString &text, const QString &icon, AppTheme::ButtonStyle style,
                          const QColor &iconColour, const QString &name, QWidget *parent) {
    auto *button = new QPushButton(AppIcon::icon(icon, iconColour, 18), text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(button, style);
    return button;
}

} // namespace

DocumentActions::DocumentActions(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(std::move(fields)) {
    setObjectName(QStringLiteral("documentActions"));
    m_fileName = m_fields.fileName;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch();
    m_download = actionButton(QStringLiteral("Download PDF"), QStringLiteral("download"),
                              AppTheme::ButtonStyle::Outlined, AppTheme::primary,
                              QStringLiteral("documentDownload"), this);
    m_print =
        actionButton(m_fields.printLabel, QStringLiteral("printer"), AppTheme::ButtonStyle::Primary,
                     AppTheme::white, QStringLiteral("documentPrint"), this);
    row->addWidget(m_download);
    row->addWidget(m_print);
    connect(m_download, &QPushButton::clicked, this, [this] { download(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
}

// An empty or blank reason gives `what` alone, with no colon left hanging. Otherwise "Failed to
// save the PDF" and " disk full " give "Failed to save the PDF: disk full".
QString DocumentActions::failureText(const QString &what, const QString &reason) {
    // The plug-in's reason ("Could not write …: Permission denied") tells the user what to mend.
    const QString said = reason.trimmed();
    return said.isEmpty() ? what : what + QStringLiteral(": ") + said;
}

// "Invoice #12/A" with ".pdf" becomes "Invoice-12-A.pdf". A stem with nothing usable, such as
// "***", shrinks to "-", is trimmed to nothing and gives way to `fallbackStem`, which is used as
// it stands. `extension` must bring its own dot.
QString DocumentActions::safeFileName(const QString &stem, const QString &extension,
                                      const QString &fallbackStem) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    static const QRegularExpression dashes(QStringLiteral("-{2,}"));
    QString name = stem;
    name.replace(unsafe, QStringLiteral("-"));
    // Needed because dashes already in the stem are not matched above: "A - B" has become "A---B"
    // and turns into "A-B" here.
    name.replace(dashes, QStringLiteral("-"));
    // Cut before the trimming, so that a dash or dot left at the end by the cut is removed too.
    // The extension comes on top of the 80 characters.
    name = name.left(80);
    // No hidden file and no dangling separators.
    static const QString trimmed = QStringLiteral(".-");
    while (!name.isEmpty() && trimmed.contains(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && trimmed.contains(name.back()))
        name.chop(1);
    return (name.isEmpty() ? fallbackStem : name) + extension;
}

// Control characters and line breaks become spaces so that the words around them stay apart, while
// invisible format characters vanish. "Bill\n 7" ends as "Bill 7". Letters beyond ASCII are kept,
// unlike in safeFileName.
QString DocumentActions::safeDocumentName(const QString &name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            safe += QLatin1Char(' ');
        else if (category != QChar::Other_Format)
            safe += c;
    }
    return safe.simplified();
}

// Returns true only if the plug-in reported success. A false from the plug-in without an exception
// shows no message. The parameters are taken by value because the coroutine goes on after its
// caller's arguments may be gone.
QCoro::Task<bool> DocumentActions::handOut(QPointer<QWidget> context, Handout way, Build build,
                                           QString name, HandoutTexts texts) {
    bool done = false;
    std::optional<QString> failure;
    try {
        QByteArray bytes = co_await builtOffThread(std::move(build));
        Printing &printing = PluginRegistry::instance().printing();
        if (way == Handout::Print)
            done = co_await printing.printPdf(std::move(bytes), safeDocumentName(name));
        else
            done = co_await printing.shareFile(std::move(bytes), std::move(name));
    } catch (const std::exception &error) {
        qCDebug(lcDocuments).noquote() << texts.logLabel << error.what();
        failure = QString::fromStdString(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // With the widget gone there is nowhere to show a message, but the caller still gets the
    // result.
    if (!context)
        co_return done && !failure;
    if (failure)
        RecordUi::showFailure(context, failureText(texts.failed, *failure));
    else if (done && !texts.done.isEmpty())
        RecordUi::showPlain(context, texts.done);
    co_return done && !failure;
}

// Disabling the button keeps a second click from starting another download while one runs;
// printing has its own button and stays possible.
QCoro::Task<> DocumentActions::download() {
    QPointer<DocumentActions> self(this);
    m_download->setEnabled(false);
    HandoutTexts texts{downloadFailedText, m_fields.downloadedText,
                       QStringLiteral("DocumentActions.download error:")};
    // The document is copied into the function because it is rendered on a worker thread, possibly
    // after this widget is gone.
    Build pdf = [document = m_fields.document] { return DocumentPdf::render(document); };
    QPointer<QWidget> context(this);
    co_await handOut(context, Handout::Share, std::move(pdf), m_fileName, std::move(texts));
    if (self)
        m_download->setEnabled(true);
}

QCoro::Task<> DocumentActions::print() {
    QPointer<DocumentActions> self(this);
    m_print->setEnabled(false);
    HandoutTexts texts{printFailedText, m_fields.printedText,
                       QStringLiteral("DocumentActions.print error:")};
    Build pdf = [document = m_fields.document] { return DocumentPdf::render(document); };
    QPointer<QWidget> context(this);
    // The job carries the document's title, not the file name, and handOut cleans it for the
    // printer.
    co_await handOut(context, Handout::Print, std::move(pdf), m_fields.document.title,
                     std::move(texts));
    if (self)
        m_print->setEnabled(true);
}
