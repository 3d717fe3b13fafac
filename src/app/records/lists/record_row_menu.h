#pragma once

#include <QCoroTask>
#include <QPoint>
#include <QPointer>
#include <any>

class MenuTableView;
class QWidget;
class RecordListPage;

// The row menu of the table lists: "Edit" (the page's form for the record) and "Delete" in red
// (the page's delete, with its question), opened at `offset` from `anchor`'s corner.
namespace RecordRowMenu {

QCoro::Task<> open(QPointer<RecordListPage> page, QPointer<QWidget> anchor, std::any record,
                   QPoint offset);

// Opens the menu of `page`'s record under a row's menu button of `table`, its right edge under
// the button's.
void follow(RecordListPage *page, MenuTableView *table);

} // namespace RecordRowMenu
