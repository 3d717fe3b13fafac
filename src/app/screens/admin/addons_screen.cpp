/*
 * Shows the add-ons read from a bundled JSON resource as cards in a grid that follows the width of
 * the scroll area. The catalogue is read once and shared by the screen and launch(), which opens
 * an address only if it is one of the entries. The constructor creates the cards without placing
 * them; the viewport's resize events reach eventFilter(), and layOut() then sets their cells and
 * heights. A click on a card's button starts launch() and does not wait for it.
 */
#include "screens/admin/addons_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"
#include "records/common/record_ui.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_icon.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int addonGap = 24;
constexpr double addonAspect = 0.85; // width to height

// Only the catalogue's own kind of address is opened: https on the catalogue's host.
const QString &addonHost() {
    static const QString host = QStringLiteral("kestrove.example.com");
    return host;
}

// An unreadable resource, broken JSON or a top level that is not an array gives an empty list. The
// parser is called with exceptions off, so broken JSON comes back as a discarded value that fails
// the array test.
QList<AddonEntry> readAddonCatalogue() {
    QList<AddonEntry> entries;
    QFile file(QStringLiteral(":/data/addons.json"));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const Json list = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!list.is_array())
        return entries;
    for (const Json &item : list) {
        // Strict parsing leaves a malformed address invalid, with an empty scheme, so the test
        // below skips it. The host must match in full: a subdomain is skipped too. One bad entry
        // does not drop the others.
        const QUrl page(JsonReader::readText(item, {"page"}), QUrl::StrictMode);
        if (page.scheme() != QLatin1String("https") || page.host() != addonHost())
            continue;
        entries.append({JsonReader::readText(item, {"title"}), page});
    }
    return entries;
}

QWidget *addonCard(const AddonEntry &entry, QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("addonCard"));
    card->setProperty("addonTitle", entry.title);
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#addonCard { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: 8px; }"
                       "QFrame#addonPicture { background: @divider; border: none;"
                       " border-top-left-radius: 8px; border-top-right-radius: 8px; }")));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);
    auto *picture = new QFrame(card);
    picture->setObjectName(QStringLiteral("addonPicture"));
    auto *pictureLayout = new QVBoxLayout(picture);
    auto *icon = new QLabel(picture);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("image"), AppTheme::mutedText, 50));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    pictureLayout->addWidget(icon);
    column->addWidget(picture, 1);

    auto *title = new QLabel(entry.title, card);
    title->setObjectName(QStringLiteral("addonTitle"));
    title->setWordWrap(true);
    title->setFont(RecordListParts::rowFont(AppTheme::listTextPx, true));
    title->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @appBarForeground; border: none;")));
    title->setContentsMargins(12, 0, 12, 0);
    // At most two lines.
    title->setMaximumHeight(2 * title->fontMetrics().lineSpacing() + 2);
    column->addWidget(title);

    auto *link = new QPushButton(QStringLiteral("GET IT NOW"), card);
    link->setObjectName(QStringLiteral("addonLink"));
    link->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(link, AppTheme::ButtonStyle::Text);
    auto *linkRow = new QHBoxLayout;
    linkRow->setContentsMargins(4, 0, 12, 0);
    linkRow->addWidget(link);
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    const QUrl page = entry.page;
    // The address is captured by value, and the card as context ends the connection when the card
    // is destroyed.
    QObject::connect(link, &QPushButton::clicked, card, [page] { AddonsScreen::launch(page); });
    return card;
}

} // namespace

// Read on the first call and kept until the program ends, so a failed read stays an empty
// catalogue.
const QList<AddonEntry> &AddonsScreen::catalogue() {
    static const QList<AddonEntry> entries = readAddonCatalogue();
    return entries;
}

// Each limit belongs to the wider layout: 1200 gives four columns, 1199 three, 599 one.
int AddonsScreen::columnsFor(int width) {
    if (width >= 1200)
        return 4;
    if (width >= 800)
        return 3;
    if (width >= 600)
        return 2;
    return 1;
}

// Takes the address by value because the coroutine can outlive the caller's copy while it waits.
// Exceptions are caught and logged here, since the click handler drops the returned task and
// nobody else would see them.
QCoro::Task<> AddonsScreen::launch(QUrl page) {
    try {
        bool known = false;
        for (const AddonEntry &entry : catalogue())
            known = known || entry.page == page;
        if (!known)
            co_return;
        UrlLauncher &launcher = PluginRegistry::instance().urlLauncher();
        const bool can = co_await launcher.canLaunch(page);
        if (can)
            co_await launcher.launch(page);
    } catch (const std::exception &error) {
        qCDebug(lcSettings).noquote()
            << QStringLiteral("AddonsScreen.launch error: ") + QString::fromUtf8(error.what());
    }
}

AddonsScreen::AddonsScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("addonsScreen"));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("addonsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("addonsGrid"));
    m_layout = new QGridLayout(m_grid);
    m_layout->setContentsMargins(0, 12, 0, 16);
    m_layout->setSpacing(addonGap);
    for (const AddonEntry &entry : catalogue())
        m_cards.append(addonCard(entry, m_grid));
    scroll->setWidget(m_grid);
    // The viewport is watched, not the screen, because its width is what remains for the cards
    // once a vertical scroll bar has taken its share.
    scroll->viewport()->installEventFilter(this);

    AppScaffold::Fields frame;
    frame.currentRoute = Routes::addons;
    frame.title = QStringLiteral("Addons");
    frame.body = scroll;
    RecordListParts::frame(this, std::move(frame));
}

bool AddonsScreen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize)
        if (auto *viewport = qobject_cast<QWidget *>(watched))
            layOut(viewport->width());
    // The event is passed on, so the scroll area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void AddonsScreen::layOut(int width) {
    // A change of height alone needs no new layout. The width starts at -1, so the first resize
    // always gets through.
    if (width == m_width)
        return;
    m_width = width;
    m_columns = columnsFor(width);
    // The gaps come off before the division: 1200 pixels make four columns with three gaps of 24,
    // so (1200 - 72) / 4 = 282 wide and 282 / 0.85 = 331 tall, rounded down. Very narrow cards are
    // held at 120 tall below.
    const int cardWidth = (width - (m_columns - 1) * addonGap) / m_columns;
    const int cardHeight = int(cardWidth / addonAspect);
    for (int at = 0; at < m_cards.size(); ++at) {
        // Each card leaves its old cell before it gets the new one. With four columns, card 5
        // lands in row 1, column 1.
        m_layout->removeWidget(m_cards.at(at));
        m_cards.at(at)->setFixedHeight(qMax(cardHeight, 120));
        m_layout->addWidget(m_cards.at(at), at / m_columns, at % m_columns);
    }
    // Runs over four columns, the most columnsFor() gives, because the grid keeps old stretches:
    // going from four to two, columns 2 and 3 must return to 0 or they would still claim width.
    for (int column = 0; column < 4; ++column)
        m_layout->setColumnStretch(column, column < m_columns ? 1 : 0);
}
