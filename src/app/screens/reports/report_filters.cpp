#include "screens/reports/report_filters.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace ReportFilters {

namespace {

QWidget *labelled(const QString &label, QWidget *field, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 16, 0);
    line->setSpacing(0);
    auto *caption = new QLabel(label, row);
    caption->setFixedWidth(AppTheme::reportLabelWidth);
    caption->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @appBarForeground; font-weight: 500;")));
    line->addWidget(caption);
    field->setParent(row);
    line->addWidget(field, 1);
    return row;
}

QPushButton *navyButton(const QString &text, const QString &name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(36);
    button->setMinimumWidth(64);
    AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Primary);
    return button;
}

} // namespace

QDate firstDate() {
    return QDate(2020, 1, 1);
}

QDate lastDate(const QDate &today) {
    return std::max(QDate(2030, 1, 1), QDate(today.year() + 1, 12, 31));
}

QWidget *dateField(const QString &label, const QString &name, AppDatePicker **field,
                   QWidget *parent) {
    auto *picker = new AppDatePicker;
    picker->setObjectName(name);
    picker->setDateRange(firstDate(), lastDate(QDate::currentDate()));
    *field = picker;
    return labelled(label, picker, parent);
}

QWidget *dropdownField(const QString &label, const QString &name, const QList<Json> &items,
                       const char *labelKey, AppDropdown **field, QWidget *parent) {
    auto *dropdown = new AppDropdown;
    dropdown->setObjectName(name);
    setChoices(dropdown, itemsOf(items, labelKey));
    dropdown->setHint(QStringLiteral("All"));
    dropdown->setValue(QString());
    *field = dropdown;
    return labelled(label, dropdown, parent);
}

QList<DropdownItem> itemsOf(const QList<Json> &items, const char *labelKey) {
    QList<DropdownItem> entries;
    for (const Json &item : items) {
        const QString id = JsonReader::readText(item, {"id"});
        entries.append({id, JsonReader::readText(item, {labelKey}, id)});
    }
    return entries;
}

void setChoices(AppDropdown *dropdown, const QList<DropdownItem> &choices) {
    QList<DropdownItem> entries{{QString(), QStringLiteral("All")}};
    entries.append(choices);
    if (dropdown->items() != entries)
        dropdown->setItems(std::move(entries));
}

std::optional<QString> filterOf(const std::optional<QString> &value) {
    return value && !value->isEmpty() ? value : std::nullopt;
}

QWidget *goRow(std::function<void()> onGo, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    QPushButton *go = navyButton(QStringLiteral("Go"), QStringLiteral("goButton"), row);
    QObject::connect(go, &QPushButton::clicked, row, std::move(onGo));
    line->addWidget(go);
    return row;
}

ActionRow actionRow(std::function<void(const QString &mode)> onExport, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const std::pair<QString, QString> buttons[] = {
        {QStringLiteral("PDF"), QStringLiteral("pdf")},
        {QStringLiteral("print"), QStringLiteral("print")},
        {QStringLiteral("excel"), QStringLiteral("excel")}};
    for (const auto &[text, mode] : buttons) {
        QPushButton *button = navyButton(text, mode + QStringLiteral("Button"), row);
        QObject::connect(button, &QPushButton::clicked, row,
                         [onExport, mode = mode] { onExport(mode); });
        line->addWidget(button);
    }
    line->addStretch(1);
    auto *search = new QLineEdit(row);
    search->setObjectName(QStringLiteral("reportSearch"));
    search->setPlaceholderText(QStringLiteral("Search..."));
    search->setFixedSize(250, 38);
    search->setClearButtonEnabled(true);
    search->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QLineEdit#reportSearch { background: @reportSearchFill; border: none;"
                       " border-radius: 4px; padding: 0 10px; }")));
    line->addWidget(search);
    return {row, search};
}

} // namespace ReportFilters
