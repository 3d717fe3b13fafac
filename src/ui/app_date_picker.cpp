/*
 * Holds an optional date beside the text a pop-up field shows, and lets the user choose it in a
 * calendar or type it in an entry above. The calendar, the entry and its error line are made in
 * buildPopup and are null before that; preparePopup then sets them from the field's state. Clicks,
 * Enter in the grid and typed dates end in pick, which closes the pop-up, stores the date and
 * emits dateChanged, while setDate and setText store without a signal. A clicked date is clamped
 * to the range, but a typed one outside it is refused with a message.
 */
#include "ui/app_date_picker.h"

#include "ui/picker_popup.h"

#include "ui/ui_theme.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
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

// An invalid QDate counts as no date and empties the field. m_picked falls back to false because
// this date did not come from the user, so openOnToday applies again.
void AppDatePicker::setDate(std::optional<QDate> date) {
    if (date && !date->isValid())
        date.reset();
    m_date = date;
    m_picked = false;
    setDisplayText(date ? date->toString(m_format) : QString());
}

QString AppDatePicker::text() const {
    return displayText();
}

// Only the exact display format yields a date here: with "yyyy-MM-dd" the text "2024-3-7" is shown
// but date() is empty. The leniency of typedDate is for the entry alone.
void AppDatePicker::setText(const QString &text) {
    const QDate parsed = QDate::fromString(text, m_format);
    m_date = parsed.isValid() ? std::optional<QDate>(parsed) : std::nullopt;
    m_picked = false;
    setDisplayText(text);
}

void AppDatePicker::setDisplayFormat(const QString &format) {
    if (format.isEmpty() || format == m_format)
        return;
    m_format = format;
    // A text that setText could not read has no date to reformat and stays as it was given.
    if (m_date)
        setDisplayText(m_date->toString(m_format));
}

void AppDatePicker::setDateRange(const QDate &first, const QDate &last) {
    m_first = first;
    m_last = last;
    if (m_calendar) {
        // An open end is set to a far date instead of being skipped, or a limit set earlier would
        // stay on. The field's own date is not touched, even when it now lies outside.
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
    m_entry = new QLineEdit(popup);
    m_entry->setObjectName(QStringLiteral("dateEntry"));
    m_entry->setPlaceholderText(m_format);
    m_entry->installEventFilter(this);
    layout->addWidget(m_entry);
    m_entryError = new QLabel(popup);
    m_entryError->setObjectName(QStringLiteral("dateEntryError"));
    m_entryError->setStyleSheet(QStringLiteral("color: %1;").arg(UiTheme::error.name()));
    m_entryError->setWordWrap(true);
    m_entryError->hide();
    layout->addWidget(m_entryError);
    connect(m_entry, &QLineEdit::textEdited, this, &AppDatePicker::followTypedDate);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    layout->addWidget(m_calendar);
    // The range may have been set before the calendar existed, when setDateRange could only store
    // it.
    setDateRange(m_first, m_last);
    // A click on a day or Enter picks; moving around with the keys only browses.
    connect(m_calendar, &QCalendarWidget::clicked, this, &AppDatePicker::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &AppDatePicker::pick);
    // The grid has the keys (the calendar hands its focus on to it).
    if (auto *grid = m_calendar->findChild<QTableView *>())
        grid->installEventFilter(this);
}

void AppDatePicker::preparePopup(PickerPopup *) {
    const QDate today = QDate::currentDate();
    const bool onToday = m_openOnToday && !m_picked;
    const QDate start = clamped(onToday ? today : m_date.value_or(today));
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    m_entry->setPlaceholderText(m_format);
    // setText does not emit textEdited, so followTypedDate does not run and the calendar stays on
    // the start date chosen above.
    m_entry->setText(m_date ? m_date->toString(m_format) : QString());
    m_entryError->hide();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool AppDatePicker::keyOnClosedField(QKeyEvent *key) {
    QString digit;
    if (!takeDigitKey(key, digit))
        return false;
    if (!digit.isEmpty())
        startEntry(digit);
    return true;
}

// Replaces whatever the entry held with one digit. followTypedDate is called directly because
// setText emits no textEdited. The focus reason matters: on a Tab reason a line edit selects its
// text, and the next digit would replace the first.
void AppDatePicker::startEntry(const QString &digit) {
    m_entry->setText(digit);
    m_entry->setFocus(Qt::PopupFocusReason);
    followTypedDate(digit);
}

bool AppDatePicker::takeBeforeLeaving() {
    // What was typed and not yet taken is taken, or refused where it was typed.
    const QString typed = m_entry ? m_entry->text().trimmed() : QString();
    // An entry that still equals the shown text holds nothing new; taking it would emit
    // dateChanged for no change.
    if (typed.isEmpty() || typed == text())
        return true;
    return takeTypedDate();
}

bool AppDatePicker::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && m_calendar) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_entry && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            takeTypedDate();
            return true;
        }
        if (watched == m_entry && key->key() == Qt::Key_Down) {
            m_calendar->setFocus(Qt::TabFocusReason);
            return true;
        }
        // A digit in the calendar starts the date entry: the calendar's own typing would read
        // it in the locale's order and pick whatever date that makes.
        const QString typedText = key->text();
        if (watched != m_entry && watched != display() && typedText.size() == 1 &&
            typedText.at(0).isDigit() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            startEntry(typedText);
            return true;
        }
        const bool pageKey = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (watched != m_entry && watched != display() && pageKey &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            // A year at a time; the calendar's own PageUp/PageDown move a month.
            const int years = key->key() == Qt::Key_PageUp ? -1 : 1;
            // 29 February moves to the 28th in a common year, and near the end of the range the
            // clamp stops at the limit.
            const QDate moved = clamped(m_calendar->selectedDate().addYears(years));
            m_calendar->setSelectedDate(moved);
            m_calendar->setCurrentPage(moved.year(), moved.month());
            return true;
        }
    }
    return PopupField::eventFilter(watched, event);
}

QDate AppDatePicker::typedDate(const QString &text) const {
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, m_format);
    if (!date.isValid()) {
        // A day or month typed with one digit ("2024-3-7").
        QString loose = m_format;
        // With "yyyy-MM-dd" the second try uses "yyyy-M-d", which reads "2024-3-7" as 7 March
        // 2024.
        loose.replace(QStringLiteral("dd"), QStringLiteral("d"));
        loose.replace(QStringLiteral("MM"), QStringLiteral("M"));
        date = QDate::fromString(trimmed, loose);
    }
    return date;
}

void AppDatePicker::followTypedDate(const QString &text) {
    m_entryError->hide();
    const QDate date = typedDate(text);
    // A text may be a date before it is finished: "2024-03-1" moves the calendar to 1 March, and
    // "2024-03-15" then moves it to the 15th. An unreadable or out-of-range text leaves it where
    // it was; the message waits for takeTypedDate.
    if (date.isValid() && inRange(date)) {
        m_calendar->setSelectedDate(date);
        m_calendar->setCurrentPage(date.year(), date.month());
    }
}

bool AppDatePicker::takeTypedDate() {
    const QDate date = typedDate(m_entry->text());
    QString problem;
    if (!date.isValid())
        problem = QStringLiteral("Enter the date as ") + m_format;
    else if (!inRange(date) && m_first.isValid() && m_last.isValid())
        problem = QStringLiteral("Choose a date from %1 to %2")
                      .arg(m_first.toString(m_format), m_last.toString(m_format));
    else if (!inRange(date) && m_last.isValid())
        problem = QStringLiteral("Choose a date on or before ") + m_last.toString(m_format);
    else if (!inRange(date))
        problem = QStringLiteral("Choose a date on or after ") + m_first.toString(m_format);
    if (!problem.isEmpty()) {
        m_entryError->setText(problem);
        m_entryError->show();
        if (popup())
            popup()->adjustSize();
        return false;
    }
    pick(date);
    return true;
}

bool AppDatePicker::inRange(const QDate &date) const {
    return (!m_first.isValid() || date >= m_first) && (!m_last.isValid() || date <= m_last);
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
    // setDate clears m_picked, so the flag has to be raised after it. The signal comes last, when
    // date() and text() already give the new value.
    m_picked = true;
    emit dateChanged(picked);
}

QDate AppDatePicker::clamped(QDate date) const {
    if (m_first.isValid() && date < m_first)
        date = m_first;
    if (m_last.isValid() && date > m_last)
        date = m_last;
    return date;
}
