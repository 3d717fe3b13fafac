#pragma once

#include "ui/popup_field.h"

#include <QTime>
#include <optional>

class QTimeEdit;
class QToolButton;

// A read-only field that opens a small time chooser and shows the chosen time in its display
// format ("HH:mm" unless told otherwise). Enter or the check button confirms; closing the pop-up
// otherwise changes nothing. The chooser opens on its hours, so a time can be typed as it reads
// ("1430" or "14:30", then Enter or Tab); a digit typed on the field opens it and starts the
// hours.
// Backspace or Delete on the field clears it.
class AppTimePicker : public PopupField {
    Q_OBJECT

public:
    explicit AppTimePicker(QWidget *parent = nullptr);
    explicit AppTimePicker(const QString &label, QWidget *parent = nullptr);
    ~AppTimePicker() override;

    std::optional<QTime> time() const { return m_time; }
    void setTime(std::optional<QTime> time);

    // What the field shows; setText() shows a stored text as it is and reads the time from it
    // when it matches the display format.
    QString text() const;
    void setText(const QString &text);

    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format);

    void clear();
    void reset() override;

    QTimeEdit *timeEdit() const { return m_timeEdit; }   // null until first opened
    QToolButton *okButton() const { return m_okButton; } // null until first opened

signals:
    // The user confirmed a time or cleared the field.
    void timeChanged(std::optional<QTime> time);

protected:
    QString validationText() const override { return text(); }
    void buildPopup(PickerPopup *popup) override;
    void preparePopup(PickerPopup *popup) override;
    bool hasValue() const override { return !text().isEmpty(); }
    void clearValue() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool keyOnClosedField(QKeyEvent *key) override;
    bool takeBeforeLeaving() override;

private:
    void confirm();

    QTimeEdit *m_timeEdit = nullptr;
    QToolButton *m_okButton = nullptr;
    std::optional<QTime> m_time;
    // Whether the chooser's time was changed since it opened: only then does Tab take it.
    bool m_typed = false;
    QString m_format = QStringLiteral("HH:mm");
};
