/*
 * Shows the count tiles and keeps one StatCard for each position, so a later setTiles only changes
 * the figures and no card is made twice. setTiles and resizeEvent both end in place(), which puts
 * the cards back in the grid only when the column count has changed or new cards wait to be
 * placed.
 */
#include "screens/dashboard/dashboard_tile_grid.h"

#include "core/app_theme.h"
#include "ui/navigator.h"
#include "widgets/stat_card.h"

#include <QGridLayout>
#include <QPointer>

namespace {

// The colour goes by a tile's position, not its title, so the list given to setTiles has to keep
// this order.
const QColor accents[] = {AppTheme::tileEmployees,  AppTheme::tileCustomers,
                          AppTheme::tileSuppliers,  AppTheme::tileProducts,
                          AppTheme::tileVehicles,   AppTheme::tileServices,
                          AppTheme::tileVehicleSell};

} // namespace

// The limits are strict: a width of 1200 still gives 4 columns, 1201 gives 7.
int DashboardTileGrid::columnsFor(int width) {
    if (width > 1200)
        return 7;
    if (width > 950)
        return 4;
    if (width > 700)
        return 3;
    return 2;
}

DashboardTileGrid::DashboardTileGrid(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("dashboardTiles"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(gap);
}

void DashboardTileGrid::setTiles(const QList<Tile> &tiles) {
    m_tiles = tiles;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const QString value = QString::number(tiles.at(i).value);
        // A card that exists takes the new value only; its title and route stay as first given.
        if (i < m_cards.size()) {
            m_cards.at(i)->setValue(value);
            continue;
        }
        QPointer<DashboardTileGrid> self(this);
        const QString route = tiles.at(i).route;
        auto *card = new StatCard(
            tiles.at(i).title, value, accents[i % 7],
            [self, route] {
                if (Navigator *navigator = self ? Navigator::of(self) : nullptr)
                    navigator->pushNamed(route);
            },
            this);
        card->setObjectName(QStringLiteral("tile_") + tiles.at(i).title);
        card->setFixedHeight(tileHeight);
        m_cards << card;
    }
    place();
}

void DashboardTileGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void DashboardTileGrid::place() {
    const int columns = columnsFor(width());
    // The count check catches cards just added while the column count stayed the same.
    if (columns == m_columns && m_grid->count() == m_cards.size())
        return;
    m_columns = columns;
    for (StatCard *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // Going from 7 columns to 4 must clear the stretch of columns 4 to 6, or the empty ones would
    // still take their share of the width.
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards.at(i), int(i / columns), int(i % columns));
}
