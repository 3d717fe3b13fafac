/*
 * Sets the table up once in the constructor and leaves painting and arrow keys to QTableView,
 * handling only the row height and the Enter keys itself.
 */
#include "ui/record_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>

RecordTableView::RecordTableView(QWidget *parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("recordTableView"));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // One stop of the Tab chain: arrows move inside, Tab goes on to what follows the table.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRowHeight(44);
}

void RecordTableView::setRowHeight(int pixels) {
    // The vertical header is hidden, yet its section size still gives the rows their height.
    verticalHeader()->setDefaultSectionSize(pixels);
    verticalHeader()->setMinimumSectionSize(pixels);
}

void RecordTableView::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        // Returning here keeps the base class from emitting activated a second time for the same
        // key. Without a current row, Enter goes on to the base class.
        emit activated(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
