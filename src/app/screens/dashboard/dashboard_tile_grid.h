#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class StatCard;

// The seven count tiles, in as many columns as the width allows: 7 above 1200 pixels, 4 above
// 950, 3 above 700, else 2. Tiles are 82 pixels high and 14 apart both ways. A tap pushes its list.
// Object names: "dashboardTiles", each tile "tile_<title>".
class DashboardTileGrid : public QWidget {
    Q_OBJECT
public:
    struct Tile {
        QString title;
        qint64 value = 0;
        QString route;
    };

    static constexpr int tileHeight = 82;
    static constexpr int gap = 14;
    static int columnsFor(int width);

    explicit DashboardTileGrid(QWidget *parent = nullptr);

    // The tiles' values; `known` false shows "0" everywhere (nothing loaded yet).
    void setTiles(const QList<Tile> &tiles);
    int columns() const { return m_columns; }
    QList<StatCard *> cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QGridLayout *m_grid;
    QList<StatCard *> m_cards;
    QList<Tile> m_tiles;
    int m_columns = 0;
};
