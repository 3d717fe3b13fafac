#pragma once

#include "ui/form_field.h"

class PickerPopup;
class QAction;
class QKeyEvent;
class QLineEdit;

// A form field that the user does not type into: it shows the chosen value and opens a pop-up
// (a calendar, a time, a searchable list) on a click, Space, Enter, F4 or Alt+Down; a kind of
// field may take other keys too (typed digits or letters that start its pop-up's entry). Tab in
// the open pop-up goes on to the form's next field (Shift+Tab to the one before).
class PopupField : public FormField {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)

public:
    explicit PopupField(QWidget *parent = nullptr);
    ~PopupField() override;

    QString hint() const;
    void setHint(const QString &hint);

    // A clearable field shows a small cross (action "clearAction") while it holds a value.
    bool isClearable() const { return m_clearable; }
    void setClearable(bool clearable);

    bool isPopupOpen() const;
    PickerPopup *popup() const { return m_popup; } // null until first opened
    QLineEdit *display() const { return m_display; }

    void openPopup();
    void closePopup();

signals:
    void popupOpened();
    void popupClosed();

protected:
    // Puts the content into the pop-up; called once, when it is first opened.
    virtual void buildPopup(PickerPopup *popup) = 0;
    // Brings the content up to date before each opening.
    virtual void preparePopup(PickerPopup *) {}
    virtual bool hasValue() const = 0;
    // A key pressed on the closed field before the usual ones; true when the field used it.
    virtual bool keyOnClosedField(QKeyEvent *) { return false; }
    // For a field of digits (a date, a time): Backspace or Delete clears it and a digit opens
    // the pop-up. True when the key was used; `digit` is the digit when the pop-up opened on it.
    bool takeDigitKey(const QKeyEvent *key, QString &digit);
    // The user pressed the cross.
    virtual void clearValue() = 0;
    // Tab or Shift+Tab in the open pop-up: false keeps the pop-up open (what was typed there is
    // refused and says why); else the pop-up closes and the keyboard goes on from the field.
    virtual bool takeBeforeLeaving() { return true; }

    void setDisplayText(const QString &text);
    QString displayText() const;
    void setTrailingIcon(const QString &iconName);
    void updateClearAction();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leavePopup(bool next);

    QLineEdit *m_display = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_clearAction = nullptr;
    PickerPopup *m_popup = nullptr;
    bool m_clearable = false;
};
