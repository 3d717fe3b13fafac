#include "ui/app_date_picker.h"

#include "ui/picker_popup.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

AppDatePicker::AppDatePicker(QWidget *parent)
    : AppDatePicker(QString(), parent) {}

AppDatePicker::AppDatePicker(const QString &label, QWidget *parent)
    : PopupField(parent) {
    setObjectName(QStringLiteral("appDatePicker"));
    setLabel(label);
    setTrailingIcon(QStringLiteral("calendar"));
}

AppDatePicker::~AppDatePicker() = default;

void AppDatePicker::setDate(std::optional<QDate> date) {
    if (date && !date->isValid())
        date.reset();
    m_date = date;
    setDisplayText(date ? date->toString(m_format) : QString());
}

QString AppDatePicker::text() const {
    return displayText();
}

void AppDatePicker::setText(const QString &text) {
    const QDate parsed = QDate::fromString(text, m_format);
    m_date = parsed.isValid() ? std::optional<QDate>(parsed) : std::nullopt;
    setDisplayText(text);
}

void AppDatePicker::setDisplayFormat(const QString &format) {
    if (format.isEmpty() || format == m_format)
        return;
    m_format = format;
    if (m_date)
        setDisplayText(m_date->toString(m_format));
}

void AppDatePicker::setDateRange(const QDate &first, const QDate &last) {
    m_first = first;
    m_last = last;
    if (m_calendar) {
        m_calendar->setMinimumDate(first.isValid() ? first : QDate(100, 1, 1));
        m_calendar->setMaximumDate(last.isValid() ? last : QDate(9999, 12, 31));
    }
}

void AppDatePicker::clear() {
    setDate(std::nullopt);
}

void AppDatePicker::reset() {
    clear();
    clearError();
}

void AppDatePicker::buildPopup(PickerPopup *popup) {
    popup->setObjectName(QStringLiteral("datePopup"));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    layout->addWidget(m_calendar);
    setDateRange(m_first, m_last);
    // A click on a day or Enter picks; moving around with the keys only browses.
    connect(m_calendar, &QCalendarWidget::clicked, this, &AppDatePicker::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &AppDatePicker::pick);
}

void AppDatePicker::preparePopup(PickerPopup *) {
    const QDate today = QDate::currentDate();
    const QDate start = clamped(m_openOnToday ? today : m_date.value_or(today));
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void AppDatePicker::clearValue() {
    clear();
    emit dateChanged(std::nullopt);
}

void AppDatePicker::pick(const QDate &date) {
    if (!date.isValid())
        return;
    const QDate picked = clamped(date);
    closePopup();
    setDate(picked);
    emit dateChanged(picked);
}

QDate AppDatePicker::clamped(QDate date) const {
    if (m_first.isValid() && date < m_first)
        date = m_first;
    if (m_last.isValid() && date > m_last)
        date = m_last;
    return date;
}
