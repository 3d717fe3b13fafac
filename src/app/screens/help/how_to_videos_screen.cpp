/*
 * Builds the tutorials page in one go from a list of entries and leaves it unchanged afterwards.
 * Each entry becomes a card in a scrolling column, and the column is the body of an AppScaffold.
 * The public list from tutorials() is the default, while the second constructor takes any other. A
 * click on a card's button starts openVideo, a coroutine that asks the platform's launcher to show
 * the video and reports a failure on the page if it is still open.
 */
#include "screens/help/how_to_videos_screen.h"

#include "core/app_name.h"
#include "core/app_theme.h"
#include "core/route_names.h"
#include "platform/plugin_registry.h"
#include "platform/url_launcher.h"
#include "records/common/record_ui.h"
#include "records/lists/app_scaffold.h"
#include "ui/app_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

const QString HowToVideosScreen::routeName = Routes::howToVideos;

namespace {
constexpr QColor kVideosNavy = AppTheme::primary;
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<HowToVideosScreen::Tutorial> &HowToVideosScreen::tutorials() {
    static const QList<Tutorial> entries = {
        {QStringLiteral("How to create a new Job Card & assign Technician"),
         QStringLiteral("Job Card"), QStringLiteral("4:15 min"), QUrl()},
        {QStringLiteral("Billing, GST Invoice Generation & WhatsApp Sharing"),
         QStringLiteral("Invoicing"), QStringLiteral("3:40 min"), QUrl()},
        {QStringLiteral("Vehicle Inspection Checkpoints & Observation Library"),
         QStringLiteral("Inspection"), QStringLiteral("5:10 min"), QUrl()},
        {QStringLiteral("Managing Stock Adjustments & Spare Parts Inventory"),
         QStringLiteral("Inventory"), QStringLiteral("4:00 min"), QUrl()},
    };
    return entries;
}

HowToVideosScreen::HowToVideosScreen(QWidget *parent)
    : HowToVideosScreen(tutorials(), parent) {}

// The entries are read only while the cards are built, so the caller's list need not outlive this
// call.
HowToVideosScreen::HowToVideosScreen(const QList<Tutorial> &entries, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("howToVideosScreen"));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tutorialList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long titles wrap to it and no horizontal scroll
    // bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is named as well as the area because QScrollArea::setWidget turns on background
    // filling for the widget it takes, which would cover what lies behind the list.
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#tutorialList, QWidget#tutorialListContent { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("tutorialListContent"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 15, 0, 15);
    column->setSpacing(12);
    for (const Tutorial &tutorial : entries)
        column->addWidget(buildCard(tutorial, list));
    // Takes up the spare height, so a short list stays at the top and its cards aren't spread over
    // the page.
    column->addStretch(1);
    scroll->setWidget(list);

    AppScaffold::Fields fields;
    fields.currentRoute = routeName;
    fields.title = QStringLiteral("How To Videos & Tutorials");
    fields.subtitle =
        AppName::name + QStringLiteral(" ERP operator tutorials & mechanics training guides");
    fields.body = scroll;
    m_scaffold = new AppScaffold(std::move(fields), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

// Builds one card and wires its button. Whether the entry has a video is decided once, in
// hasVideo, and the note, the icon's colour, the tooltip, the cursor and the enabled state all
// follow it, so they can't disagree.
QWidget *HowToVideosScreen::buildCard(const Tutorial &tutorial, QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("tutorialCard"));
    // The cards share one object name; this property tells them apart.
    card->setProperty("tutorialTitle", tutorial.title);
    // The general QLabel rule clears background and border for the labels in the card. The rules
    // with an object name are more specific and win over it, which is how the category keeps its
    // tinted chip.
    card->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#tutorialCard { background: @white; border: 1px solid @border;"
        " border-radius: 12px; }"
        " QLabel { background: none; border: none; }"
        " QLabel#tutorialCategory { background: @primaryTint; color: @primary; border-radius: 4px;"
        " padding: 2px 8px; font-size: 11px; font-weight: 600; }"
        " QLabel#tutorialDuration { color: @label; font-size: 12px; }"
        " QToolButton#tutorialOpenButton { border: none; background: transparent; }")));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);

    auto *tile = new QLabel(card);
    tile->setObjectName(QStringLiteral("tutorialTile"));
    tile->setFixedSize(80, 60);
    tile->setAlignment(Qt::AlignCenter);
    // The tile has a sheet of its own, which takes precedence over the card's and so brings back
    // the background that the card's QLabel rule removes.
    tile->setStyleSheet(AppTheme::sheet(QStringLiteral("QLabel#tutorialTile { background: @primary;"
                                                       " border-radius: 8px; }")));
    tile->setPixmap(AppIcon::pixmap(QStringLiteral("play"), AppTheme::white, 28));
    row->addWidget(tile);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new QLabel(tutorial.title, card);
    title->setObjectName(QStringLiteral("tutorialTitle"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    texts->addWidget(title);
    auto *meta = new QHBoxLayout;
    meta->setSpacing(10);
    // An entry without a category is shown as "Guide", so the chip is never blank.
    auto *category =
        new QLabel(tutorial.category.isEmpty() ? QStringLiteral("Guide") : tutorial.category, card);
    category->setObjectName(QStringLiteral("tutorialCategory"));
    auto *duration = new QLabel(tutorial.duration, card);
    duration->setObjectName(QStringLiteral("tutorialDuration"));
    meta->addWidget(category);
    meta->addWidget(duration);
    // This asks only for a usable URL, not for a web one. An entry with another scheme, such as a
    // file, gets a working button and meets the failure message in openVideo.
    const bool hasVideo = tutorial.video.isValid() && !tutorial.video.isEmpty();
    if (!hasVideo) {
        auto *none = new QLabel(QStringLiteral("No video yet"), card);
        none->setObjectName(QStringLiteral("tutorialNoVideo"));
        none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;"
                                                           " font-style: italic;")));
        meta->addWidget(none);
    }
    meta->addStretch(1);
    texts->addLayout(meta);
    row->addLayout(texts, 1);

    auto *open = new QToolButton(card);
    open->setObjectName(QStringLiteral("tutorialOpenButton"));
    // Without a video the button is greyed as the page's other muted marks, not only unclickable:
    // the style's own disabled tint leaves a navy icon looking ready to press.
    open->setIcon(AppIcon::icon(QStringLiteral("external-link"),
                                hasVideo ? kVideosNavy : AppTheme::mutedIcon, 20));
    open->setIconSize(QSize(20, 20));
    open->setToolTip(hasVideo ? QStringLiteral("Open") : QStringLiteral("No video yet"));
    if (hasVideo)
        open->setCursor(Qt::PointingHandCursor);
    open->setEnabled(hasVideo);
    // The slot needs its own copy, as `tutorial` refers to an entry that may be gone by the time
    // of the click.
    const QUrl video = tutorial.video;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(open, &QToolButton::clicked, this, [this, video] { openVideo(video); });
    row->addWidget(open);
    // Buttons without a video are added too, so the positions here match those of the entries.
    m_openButtons.append(open);
    return card;
}

// The URL is taken by value so that the coroutine keeps its own copy while it is suspended; a
// reference could dangle after the first co_await.
QCoro::Task<> HowToVideosScreen::openVideo(QUrl video) {
    try {
        // The page may be closed while the launcher is being awaited. This pointer turns null
        // then, and has to be checked before the page is touched again.
        QPointer<HowToVideosScreen> self(this);
        // Only a web address goes to the browser.
        const QString scheme = video.scheme().toLower();
        // Stays false when the scheme is refused, when the launcher can't open the URL and when
        // the launch itself fails, so all three end in the same message.
        bool opened = false;
        if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
            UrlLauncher &launcher = PluginRegistry::instance().urlLauncher();
            const bool can = co_await launcher.canLaunch(video);
            if (can)
                opened = co_await launcher.launch(video);
        }
        // If the page has gone there is nowhere to show the message, and the failure passes
        // silently.
        if (self && !opened)
            RecordUi::showFailure(this, QStringLiteral("Could not open the video"));
    } catch (const std::exception &) {
        // The launcher answers with a flag; nothing else is expected to fail.
    }
}
