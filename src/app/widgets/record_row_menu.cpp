/*
 * Shows an Edit and Delete popup at an anchor widget for one record and, depending on the chosen
 * value, awaits the page's form or its delete routine with that record.
 */
#include "widgets/record_row_menu.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "ui/popup_menu.h"
#include "widgets/record_list_page.h"

#include <exception>

QCoro::Task<> RecordRowMenu::open(QPointer<RecordListPage> page, QPointer<QWidget> anchor,
                                  std::any record, QPoint offset) {
    try {
        PopupMenuItem edit;
        edit.value = QStringLiteral("edit");
        edit.text = QStringLiteral("Edit");
        edit.icon = AppIcon::icon(QStringLiteral("pencil"), AppTheme::primary, 16);
        PopupMenuItem remove;
        remove.value = QStringLiteral("delete");
        remove.text = QStringLiteral("Delete");
        remove.icon = AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 16);
        remove.color = AppTheme::error;
        PopupMenuOptions options;
        options.offset = offset;
        QList<PopupMenuItem> items{edit, remove};
        const std::optional<QString> chosen =
            co_await showPopupMenu(anchor.data(), std::move(items), options);
        // The page can be destroyed while the menu is open, so its guarded pointer is tested only
        // after the wait. A menu closed without a choice yields no value and ends here too.
        if (!page || !chosen)
            co_return;
        if (*chosen == QLatin1String("edit"))
            co_await page->openForm(std::move(record));
        else if (*chosen == QLatin1String("delete"))
            co_await page->deleteRecord(std::move(record));
    } catch (const std::exception &) {
    }
}
