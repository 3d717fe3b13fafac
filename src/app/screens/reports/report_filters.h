#pragma once

#include "core/utils/json.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class AppDatePicker;
class AppDropdown;
class QLineEdit;
class QPushButton;
class QWidget;

// The building blocks of the report tabs: a labelled date field, a labelled dropdown over
// metadata items, the "Go" button and the action row (three export buttons and the search box).
namespace ReportFilters {

// The dates a report may be asked for: 1 January 2020 up to the end of next year, and at least
// to 1 January 2030.
QDate firstDate();
QDate lastDate(const QDate &today);

// The label (100 pixels) and beside it a read-only date field ("yyyy-MM-dd") named `name`.
QWidget *dateField(const QString &label, const QString &name, AppDatePicker **field,
                   QWidget *parent);

// The label and a dropdown named `name`: "All" (no id) first, then one entry per item, valued by
// its `id` and labelled by its `labelKey` (the id where the item has no such label).
QWidget *dropdownField(const QString &label, const QString &name, const QList<Json> &items,
                       const char *labelKey, AppDropdown **field, QWidget *parent);
// One entry per item, valued by its `id` and labelled by its `labelKey` (the id where the item
// has no such label).
QList<DropdownItem> itemsOf(const QList<Json> &items, const char *labelKey);
// The dropdown's entries: "All" (no id) first, then `choices`; the value shown stays.
void setChoices(AppDropdown *dropdown, const QList<DropdownItem> &choices);
// The dropdown's value as a filter: none for "All".
std::optional<QString> filterOf(const std::optional<QString> &value);

// "Go" at the right end of its own row.
QWidget *goRow(std::function<void()> onGo, QWidget *parent);

struct ActionRow {
    QWidget *row;
    QLineEdit *search;
};
// "PDF", "print" and "excel" at the left, each running `onExport` with "pdf", "print" or "excel";
// the search box ("reportSearch") at the right.
ActionRow actionRow(std::function<void(const QString &mode)> onExport, QWidget *parent);

} // namespace ReportFilters
