#pragma once

#include "ui/popup_field.h"

#include <QDate>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;

// A read-only field that opens a calendar and shows the picked date in its display format
// ("yyyy-MM-dd" unless told otherwise). Closing the calendar without a pick changes nothing.
//
// By keyboard: a digit typed on the field, or in the calendar, goes to the date entry above the
// calendar (the pop-up opening for it), where Enter or Tab takes a typed date in the display
// format (its day and month may have one digit) or says what is wrong with it and stays; a date
// taken is the one typed, never another. Tab then goes on to the form's next field. Backspace or
// Delete on the field clears it; in the calendar PageUp/PageDown move a month and, with Shift or
// Ctrl, a year.
class AppDatePicker : public PopupField {
    Q_OBJECT

public:
    explicit AppDatePicker(QWidget *parent = nullptr);
    explicit AppDatePicker(const QString &label, QWidget *parent = nullptr);
    ~AppDatePicker() override;

    std::optional<QDate> date() const { return m_date; }
    void setDate(std::optional<QDate> date);

    // What the field shows. setText() shows a stored text as it is (a record may hold a date in
    // another form); the date is read from it when it matches the display format.
    QString text() const;
    void setText(const QString &text);

    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format);

    // The calendar offers only the dates in [first, last]; a null date leaves that end open.
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    void setDateRange(const QDate &first, const QDate &last);

    // The calendar opens on the field's date, or on today when it has none; with openOnToday
    // it opens on today until a date is picked in it, and then on the picked date.
    bool opensOnToday() const { return m_openOnToday; }
    void setOpenOnToday(bool openOnToday) { m_openOnToday = openOnToday; }

    void clear();
    void reset() override;

    QCalendarWidget *calendar() const { return m_calendar; } // null until first opened
    QLineEdit *dateEntry() const { return m_entry; }         // null until first opened
    QLabel *entryError() const { return m_entryError; }      // null until first opened

signals:
    // The user picked a date or cleared the field.
    void dateChanged(std::optional<QDate> date);

protected:
    QString validationText() const override { return text(); }
    void buildPopup(PickerPopup *popup) override;
    void preparePopup(PickerPopup *popup) override;
    bool hasValue() const override { return !text().isEmpty(); }
    void clearValue() override;
    bool keyOnClosedField(QKeyEvent *key) override;
    bool takeBeforeLeaving() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDate &date);
    bool takeTypedDate();
    void startEntry(const QString &digit);
    void followTypedDate(const QString &text);
    QDate typedDate(const QString &text) const;
    QDate clamped(QDate date) const;
    bool inRange(const QDate &date) const;

    QCalendarWidget *m_calendar = nullptr;
    QLineEdit *m_entry = nullptr;
    QLabel *m_entryError = nullptr;
    std::optional<QDate> m_date;
    QString m_format = QStringLiteral("yyyy-MM-dd");
    QDate m_first;
    QDate m_last;
    bool m_openOnToday = false;
    bool m_picked = false; // the user picked the date shown
};
