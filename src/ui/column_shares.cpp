/*
 * Shares a table's width among the columns not listed as fixed. fit() measures headings and cells,
 * works out the room, lets byNeed() divide it and writes the widths back to the table. follow()
 * attaches a Sharer that repeats fit() at once when the table is resized or shown, and through a
 * zero timer after its model changes. byNeed() is plain arithmetic and touches no widget.
 */
#include "ui/column_shares.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace ColumnShares {

// Each column gets its least width first, then a share towards its need, then a part of any
// surplus. With least 50, 50, 50, need 60, 200, 300 and room 400, 250 is left to share: the first
// column takes its 10, the other two 120 each, giving 60, 170, 170.
QList<int> byNeed(const QList<int> &least, const QList<int> &need, int room) {
    const qsizetype count = least.size();
    QList<int> widths(count);
    QList<int> wants(count);
    int left = room;
    for (qsizetype at = 0; at < count; ++at) {
        widths[at] = qMax(0, least.at(at));
        wants[at] = qMax(0, need.value(at) - widths.at(at));
        left -= widths.at(at);
    }
    // When the least widths already fill the room they are returned as they are, so their sum may
    // exceed it.
    if (left <= 0 || count == 0)
        return widths;
    // The smallest wants first: each takes what it needs up to an even share of what is left.
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that columns wanting the same keep their order and equal input gives equal
    // widths.
    std::stable_sort(order.begin(), order.end(),
                     [&wants](qsizetype a, qsizetype b) { return wants.at(a) < wants.at(b); });
    qsizetype sharing = count;
    for (const qsizetype at : std::as_const(order)) {
        // What a modest column leaves unused raises the even share of those after it. sharing is
        // still at least 1 here, as it drops only after the division.
        const int given = qMin(wants.at(at), left / int(sharing));
        widths[at] += given;
        left -= given;
        --sharing;
    }
    // Every need met: the rest goes by need, the last column taking what rounding left.
    qint64 needs = 0;
    for (const int width : std::as_const(widths))
        needs += width;
    // Widths of 60 and 40 with 50 to spare get 30 and 20. The proportion is taken from spare,
    // because left shrinks as the loop goes; 64 bits keep the product from overflowing.
    if (left > 0 && needs > 0) {
        const int spare = left;
        for (qsizetype at = 0; at < count; ++at) {
            const int given = at + 1 == count ? left : int(qint64(spare) * widths.at(at) / needs);
            widths[at] += given;
            left -= given;
        }
    } else if (left > 0) {
        // With every width at zero there is no proportion to go by, so the last column takes it
        // all.
        widths[count - 1] += left;
    }
    return widths;
}

void fit(QTableView *table, const Options &options) {
    QAbstractItemModel *model = table ? table->model() : nullptr;
    if (!model)
        return;
    QHeaderView *header = table->horizontalHeader();
    QList<int> shared;
    QList<int> least;
    QList<int> need;
    int fixedWidth = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (options.fixed.contains(column)) {
            fixedWidth += table->columnWidth(column);
            continue;
        }
        shared.append(column);
        const int heading = qMax(0, header->sectionSizeHint(column));
        least.append(heading);
        // The view's own measure of the column's cells (public on the base class).
        const QAbstractItemView *view = table;
        // Without rows the heading alone sets the need.
        const int cells = model->rowCount() > 0 ? view->sizeHintForColumn(column) : 0;
        need.append(qMax(heading, cells + options.cellInsets));
    }
    const int leastTotal = std::accumulate(least.begin(), least.end(), 0);
    // The widest of three claims, less the fixed columns: a minimum of 600, headings and fixed
    // columns of 500 and a viewport of 800 leave 700 when 100 is fixed.
    const int room =
        std::max({options.minimumWidth, leastTotal + fixedWidth, table->viewport()->width()}) -
        fixedWidth;
    const QList<int> widths = byNeed(least, need, room);
    // Only widths that differ are set, which spares the table needless resizing of its sections.
    for (qsizetype at = 0; at < shared.size(); ++at)
        if (table->columnWidth(shared.at(at)) != widths.at(at))
            table->setColumnWidth(shared.at(at), widths.at(at));
}

namespace {

// Fits its table on a resize at once, and once after any run of row changes.
class Sharer : public QObject {
public:
    Sharer(QTableView *table, Options options)
        : QObject(table)
        , m_table(table)
        , m_options(std::move(options)) {
        m_later.setSingleShot(true);
        m_later.setInterval(0);
        connect(&m_later, &QTimer::timeout, this, [this] { fit(m_table, m_options); });
        table->installEventFilter(this);
        // The model's signals are connected just once, here, so the table needs its model before
        // follow() is called.
        watch(table->model());
        fit(table, m_options);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_table &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit(m_table, m_options);
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QAbstractItemModel *model) {
        if (!model)
            return;
        // Starting a running timer sets it back, so a hundred insertions in a row lead to one fit
        // once control returns to the event loop.
        const auto soon = [this] { m_later.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, soon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, soon);
        connect(model, &QAbstractItemModel::dataChanged, this, soon);
        connect(model, &QAbstractItemModel::modelReset, this, soon);
        connect(model, &QAbstractItemModel::layoutChanged, this, soon);
    }

    QTableView *m_table;
    Options m_options;
    QTimer m_later;
};

} // namespace

void follow(QTableView *table, Options options) {
    if (table)
        new Sharer(table, std::move(options));
}

} // namespace ColumnShares
