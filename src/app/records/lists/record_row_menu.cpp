/*
 * Turns a table's menu request into a popup and carries out the choice on the page. follow
 * connects the signal to open, a coroutine that waits for the popup and then for the page's form
 * or delete.
 */
#include "records/lists/record_row_menu.h"

#include "records/common/record_ui.h"
#include "records/lists/menu_table_view.h"
#include "records/lists/record_list_page.h"
#include "ui/popup_menu.h"

#include <exception>

QCoro::Task<> RecordRowMenu::open(QPointer<RecordListPage> page, QPointer<QWidget> anchor,
                                  std::any record, QPoint offset) {
    try {
        PopupMenuOptions options;
        options.offset = offset;
        QList<PopupMenuItem> items = RecordUi::editDeleteMenu();
        const std::optional<QString> chosen =
            co_await showPopupMenu(anchor.data(), std::move(items), options);
        // The page may have been destroyed while the menu was open, which clears the QPointer; no
        // choice also ends here.
        if (!page || !chosen)
            co_return;
        if (*chosen == QLatin1String("edit"))
            co_await page->openForm(std::move(record));
        else if (*chosen == QLatin1String("delete"))
            co_await page->deleteRecord(std::move(record));
    } catch (const std::exception &) {
    }
}

void RecordRowMenu::follow(RecordListPage *page, MenuTableView *table) {
    QPointer<RecordListPage> owner(page);
    QObject::connect(table, &MenuTableView::menuRequested, page,
                     [owner, table](const QModelIndex &index, const QRect &cell) {
                         if (!owner)
                             return;
                         const QRect button = MenuTableView::menuRect(cell);
                         // The offset is in viewport coordinates: with the button's right edge at
                         // 300 and a minimum width of 120, the menu starts at x 180.
                         open(
                             owner, table->viewport(), owner->recordAt(index),
                             QPoint(button.right() - PopupMenuOptions().minWidth, button.bottom()));
                     });
}
