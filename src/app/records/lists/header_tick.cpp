/*
 * Keeps one check box laid over a header section in step with the check states of a model column,
 * in both directions. Model signals lead to showState(), which works the box out from the rows,
 * while a click leads to toggled(), which writes to the model and then works the box out again.
 * Header signals and viewport resizes lead to place(). The model is picked up once, in the
 * constructor, so the table must already have it by then.
 */
#include "records/lists/header_tick.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>

HeaderTick::HeaderTick(QTableView *table, int column)
    : QObject(table)
    , m_table(table)
    , m_column(column) {
    QHeaderView *header = table->horizontalHeader();
    // A plain check box, so that the application's style sheet draws its tick.
    m_box = new QCheckBox(header->viewport());
    m_box->setObjectName(QStringLiteral("headerTick"));
    m_box->setAccessibleName(QStringLiteral("Select All"));
    m_box->setToolTip(QStringLiteral("Select All"));
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->adjustSize();
    // clicked comes from the user only; setChecked() in showState() does not emit it, so showing a
    // state never writes back to the model.
    connect(m_box, &QCheckBox::clicked, this, &HeaderTick::toggled);
    // The table stays one Tab stop (Space ticks the current row): the box answers the mouse only.
    m_box->setFocusPolicy(Qt::NoFocus);
    connect(header, &QHeaderView::sectionResized, this, &HeaderTick::place);
    connect(header, &QHeaderView::geometriesChanged, this, &HeaderTick::place);
    header->viewport()->installEventFilter(this);
    follow();
    place();
}

bool HeaderTick::eventFilter(QObject *watched, QEvent *event) {
    // The header's viewport is resized with the table (scrolling sideways moves the box along).
    if (event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void HeaderTick::follow() {
    QAbstractItemModel *rows = m_table->model();
    if (!rows || rows == m_followed.data())
        return;
    m_followed = rows;
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, &HeaderTick::showState);
    connect(rows, &QAbstractItemModel::modelReset, this, &HeaderTick::showState);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &HeaderTick::showState);
    connect(rows, &QAbstractItemModel::dataChanged, this, &HeaderTick::showState);
    showState();
}

void HeaderTick::place() {
    const QHeaderView *header = m_table->horizontalHeader();
    const QSize size = m_box->sizeHint();
    const int left = header->sectionViewportPosition(m_column);
    const int width = header->sectionSize(m_column);
    // Centres the box in the section: a section at 0, 48 wide, puts an 18 wide box at 15.
    const QPoint at(left + (width - size.width()) / 2, (header->height() - size.height()) / 2);
    if (m_box->geometry() != QRect(at, size))
        m_box->setGeometry(QRect(at, size));
}

void HeaderTick::showState() {
    const QAbstractItemModel *rows = m_table->model();
    const int shown = rows ? rows->rowCount() : 0;
    // Starts false for an empty table, and the loop stops at the first row that is not ticked.
    bool every = shown > 0;
    for (int row = 0; every && row < shown; ++row)
        every = rows->index(row, m_column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    m_box->setChecked(every);
}

void HeaderTick::toggled(bool ticked) {
    QAbstractItemModel *rows = m_table->model();
    if (!rows)
        return;
    if (ticked) {
        for (int row = 0; row < rows->rowCount(); ++row)
            rows->setData(rows->index(row, m_column), Qt::Checked, Qt::CheckStateRole);
    } else {
        rows->setHeaderData(m_column, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
    }
    // The click has already flipped the box, so it is set again from the rows: ticking over an
    // empty table ends unticked.
    showState();
}
