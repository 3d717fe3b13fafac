/*
 * Shows an editable damage diagram with buttons to clear its markers and to save it as a picture.
 * The diagram holds the markers; this block keeps no copy and refreshes its button texts from the
 * diagram's change signal, which it then passes on. A download runs capture, PNG encoding in
 * memory, writing to disk and a message, and a failure to encode or write ends it with the reason
 * in red. The message's action runs as a separate coroutine that can outlive the block.
 */
#include "screens/services/damage_diagram_block.h"

#include "core/app_theme.h"
#include "core/utils/log_categories.h"
#include "platform/file_picker.h"
#include "platform/plugin_registry.h"
#include "records/common/record_ui.h"
#include "ui/app_icon.h"
#include "ui/snack_bar.h"
#include "ui/snack_bar_host.h"
#include "widgets/damage_diagram.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The message's "Open": a folder the desktop will not show is said in red, not left to nothing.
QCoro::Task<> revealOrSay(QPointer<QWidget> window, QString folder) {
    // Stays false both when the folder is refused and when the call throws, so the two cases end
    // in the same message below. The window and folder are taken by value because the coroutine
    // may resume after its caller has returned, and the window may have closed by then.
    bool shown = false;
    try {
        shown = co_await PluginRegistry::instance().filePicker().revealFolder(folder);
    } catch (const std::exception &error) {
        qCDebug(lcWorkshop).noquote()
            << QStringLiteral("Folder not shown: ") + QString::fromUtf8(error.what());
    }
    // After the message whose action this is has gone (it goes once its action has run).
    if (!shown && window)
        QTimer::singleShot(0, window, [window, folder] {
            // The window is also the timer's context object, so if it is destroyed before the
            // timer fires, this call is dropped.
            RecordUi::showFailure(window, QStringLiteral("Could not open the folder ") + folder);
        });
}

} // namespace

DamageDiagramBlock::DamageDiagramBlock(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("damageDiagramBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_diagram = new DamageDiagram(true, this);
    column->addWidget(m_diagram, 0, Qt::AlignHCenter);

    auto *line = new QHBoxLayout;
    auto *hint = new QLabel(
        QStringLiteral("\u2139 Tap on diagram to place markers. Tap marker to delete."), this);
    hint->setObjectName(QStringLiteral("diagramHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;")));
    line->addWidget(hint, 1);
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("clearMarkersButton"));
    m_clear->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_clear, AppTheme::ButtonStyle::Text);
    // setStyleSheet replaces the whole sheet, so the colour rule is appended to what the button
    // already has. Coming last, it wins over an equally specific rule before it.
    m_clear->setStyleSheet(m_clear->styleSheet() +
                           AppTheme::sheet(QStringLiteral(" QPushButton { color: @error; }")));
    m_clear->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 16));
    connect(m_clear, &QPushButton::clicked, m_diagram, &DamageDiagram::clearMarkers);
    line->addWidget(m_clear);
    column->addLayout(line);

    m_download = new QPushButton(this);
    m_download->setObjectName(QStringLiteral("downloadDiagramButton"));
    m_download->setCursor(Qt::PointingHandCursor);
    m_download->setIcon(AppIcon::icon(QStringLiteral("download"), AppTheme::primary, 18));
    AppTheme::setButtonStyle(m_download, AppTheme::ButtonStyle::Outlined);
    // The returned task is dropped. Nothing in download() awaits, so its work is done by the time
    // the click handler returns.
    connect(m_download, &QPushButton::clicked, this, [this] { download(); });
    column->addWidget(m_download);

    // The counts are refreshed before the signal goes on, so a listener finds the buttons already
    // matching the markers.
    connect(m_diagram, &DamageDiagram::markersChanged, this, [this] {
        showCounts();
        emit markersChanged();
    });
    // No change signal has reached the block yet, so the first texts and the hidden clear button
    // are set here.
    showCounts();
}

const QList<DamageMarker> &DamageDiagramBlock::markers() const {
    return m_diagram->markers();
}

// The button texts are not touched here; they follow through the markersChanged connection made in
// the constructor.
void DamageDiagramBlock::setMarkers(QList<DamageMarker> markers) {
    m_diagram->setMarkers(std::move(markers));
}

void DamageDiagramBlock::setPictureAddress(const QString &address) {
    m_diagram->setPictureAddress(address);
}

// With 3 markers the buttons read "Clear All (3)" and "Download Diagram (3 Markers)"; with none
// the clear button is hidden and the count is left off the other.
void DamageDiagramBlock::showCounts() {
    const qsizetype count = m_diagram->markers().size();
    m_clear->setVisible(count > 0);
    m_clear->setText(QStringLiteral("Clear All (%1)").arg(count));
    m_download->setText(count > 0 ? QStringLiteral("Download Diagram (%1 Markers)").arg(count)
                                  : QStringLiteral("Download Diagram"));
}

QString DamageDiagramBlock::downloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Fills either the path or the error, never both, and callers decide by whether the error is
// empty.
DamageDiagramBlock::Saved DamageDiagramBlock::writePicture(const QByteArray &png,
                                                           const QString &folder) {
    if (folder.isEmpty())
        return {QString(), QStringLiteral("No Downloads folder is known.")};
    if (!QDir().mkpath(folder))
        return {QString(), QStringLiteral("Could not create the folder ") + folder};
    // The time in milliseconds keeps names apart: a save at 1700000000000 becomes
    // vehicle_condition_1700000000000.png.
    const QString path = QDir(folder).filePath(
        QStringLiteral("vehicle_condition_%1.png").arg(QDateTime::currentMSecsSinceEpoch()));
    // QSaveFile writes to a temporary file and puts it under the final name only on commit(). The
    // checks run in order and stop at the first failure, so a short write is never committed and
    // leaves no half picture under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        return {QString(), file.errorString()};
    return {path, QString()};
}

QCoro::Task<> DamageDiagramBlock::download() {
    // isVisible() is also false when a parent is hidden, so the diagram must really be on show,
    // not merely created.
    if (!m_diagram->isVisible()) {
        RecordUi::showFailure(
            this, QStringLiteral("Diagram preview is not ready yet. Please wait a moment."));
        co_return;
    }
    // The canvas as it stands now (a change not yet painted is drawn by the capture itself).
    const QImage image = m_diagram->capture();
    // Encoding goes to memory first, so a picture that cannot be encoded never creates a folder or
    // file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Saved saved;
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        saved.error = QStringLiteral("Could not encode diagram image to PNG.");
    else
        saved = writePicture(png, downloadFolder());
    if (!saved.error.isEmpty()) {
        qCDebug(lcWorkshop).noquote()
            << QStringLiteral("Diagram picture not saved: ") + saved.error;
        RecordUi::showFailure(this, QStringLiteral("Failed to download image: ") + saved.error);
        co_return;
    }
    SnackBarOptions options;
    // The path is filled in last, so a percent sign followed by a digit in a folder name is not
    // taken for a placeholder.
    options.text = QStringLiteral("Vehicle diagram with %1 marker(s) saved to:\n%2")
                       .arg(m_diagram->markers().size())
                       .arg(saved.path);
    options.background = AppTheme::success;
    // It stays until the user closes it or another message takes its place.
    options.durationMs = 0;
    options.actionLabel = QStringLiteral("Open");
    const QString folder = QFileInfo(saved.path).absolutePath();
    // Run without waiting; it reports a refusal itself.
    options.onAction = [window = QPointer<QWidget>(window()), folder] {
        revealOrSay(window, folder);
    };
    // Without a host the picture is still saved, only no message appears.
    if (SnackBarHost *host = SnackBarHost::of(this))
        host->show(std::move(options));
    co_return;
}
