/*
 * Shows a row of two buttons that render the held document to a PDF and pass it to the platform's
 * printing plug-in, one to share it as a file and one to print it. Each click starts a coroutine
 * that disables its button, renders, waits for the plug-in, then enables the button again and
 * shows the outcome. The widget may be deleted during the wait, so both coroutines check for that
 * before they touch a member again. Two static helpers build the failure message and a file name
 * fit for a PDF.
 */
#include "widgets/documents/document_actions.h"

#include "core/app_theme.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"
#include "ui/app_icon.h"
#include "widgets/documents/document_pdf.h"
#include "widgets/record_ui.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <exception>
#include <optional>

const QString DocumentActions::downloadFailedText = QStringLiteral("Failed to save the PDF");
const QString DocumentActions::printFailedText = QStringLiteral("Failed to send to the printer");

namespace {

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

// A blank reason gives `what` alone, with no dangling colon; " disk full " gives "Failed to save
// the PDF: disk full".
QString DocumentActions::failureText(const QString &what, const QString &reason) {
    // The plug-in's reason ("Could not write …: Permission denied") tells the user what to mend.
    const QString said = reason.trimmed();
    return said.isEmpty() ? what : what + QStringLiteral(": ") + said;
}

QString DocumentActions::safeFileName(const QString &stem, const QString &fallback) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    static const QRegularExpression dashes(QStringLiteral("-{2,}"));
    QString name = stem;
    name.replace(unsafe, QStringLiteral("-"));
    // A dash is itself allowed, so one between two replaced runs leaves several in a row: "a - b"
    // is "a---b" by now and becomes "a-b" here.
    name.replace(dashes, QStringLiteral("-"));
    // Cut before the ends are trimmed, so that a separator left at the cut goes too. With its
    // suffix a name has at most 84 characters.
    name = name.left(80);
    // No hidden file and no dangling separators.
    static const QString trimmed = QStringLiteral(".-");
    while (!name.isEmpty() && trimmed.contains(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && trimmed.contains(name.back()))
        name.chop(1);
    // Reached by a stem such as "///"; the fallback is returned as it is, without ".pdf" added.
    if (name.isEmpty())
        return fallback;
    return name + QStringLiteral(".pdf");
}

QCoro::Task<> DocumentActions::download() {
    QPointer<DocumentActions> self(this);
    m_download->setEnabled(false);
    const QByteArray pdf = DocumentPdf::render(m_fields.document);
    bool saved = false;
    // An optional, so that an exception with an empty message still counts as a failure.
    std::optional<QString> failure;
    try {
        saved = co_await PluginRegistry::instance().printing().shareFile(pdf, m_fileName);
    } catch (const std::exception &error) {
        qCDebug(lcDocuments) << "DocumentActions.download error:" << error.what();
        failure = QString::fromStdString(error.what());
    }
    if (!self)
        co_return;
    m_download->setEnabled(true);
    // `saved` being false without an exception shows no message: the button just comes back.
    if (failure)
        RecordUi::showFailure(this, failureText(downloadFailedText, *failure));
    else if (saved)
        RecordUi::showPlain(this, m_fields.downloadedText);
}

QCoro::Task<> DocumentActions::print() {
    QPointer<DocumentActions> self(this);
    // Only this button is locked, so a download can still run beside a print.
    m_print->setEnabled(false);
    const QByteArray pdf = DocumentPdf::render(m_fields.document);
    bool printed = false;
    std::optional<QString> failure;
    try {
        printed =
            co_await PluginRegistry::instance().printing().printPdf(pdf, m_fields.document.title);
    } catch (const std::exception &error) {
        qCDebug(lcDocuments) << "DocumentActions.print error:" << error.what();
        failure = QString::fromStdString(error.what());
    }
    if (!self)
        co_return;
    m_print->setEnabled(true);
    if (failure)
        RecordUi::showFailure(this, failureText(printFailedText, *failure));
    else if (printed)
        RecordUi::showPlain(this, m_fields.printedText);
}
