/*
 * Keeps an optional time in step with the text a PopupField shows, and edits it in a QTimeEdit
 * that exists only once buildPopup() has run. preparePopup() loads that editor from the held time,
 * or from the clock when there is none, and editing it sets m_typed. The time comes back through
 * setTime(), either from confirm() or from takeBeforeLeaving(). Setting, clearing or resetting
 * from code does not emit the picker's timeChanged(); confirming, leaving after an edit and
 * clearValue() do.
 */
#include "ui/app_time_picker.h"

#include "ui/app_icon.h"
#include "ui/picker_popup.h"
#include "ui/ui_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimeEdit>
#include <QToolButton>

AppTimePicker::AppTimePicker(QWidget *parent)
    : AppTimePicker(QString(), parent) {}

AppTimePicker::AppTimePicker(const QString &label, QWidget *parent)
    : PopupField(parent) {
    setObjectName(QStringLiteral("appTimePicker"));
    setLabel(label);
    setTrailingIcon(QStringLiteral("clock"));
}

AppTimePicker::~AppTimePicker() = default;

void AppTimePicker::setTime(std::optional<QTime> time) {
    // An invalid QTime becomes no time at all, so m_time is either empty or a valid time.
    if (time && !time->isValid())
        time.reset();
    m_time = time;
    setDisplayText(time ? time->toString(m_format) : QString());
}

QString AppTimePicker::text() const {
    return displayText();
}

void AppTimePicker::setText(const QString &text) {
    const QTime parsed = QTime::fromString(text, m_format);
    // Text that does not parse is still shown but holds no time: under "HH:mm", "14:30" gives
    // 14:30, while "noon" leaves time() empty and text() as "noon".
    m_time = parsed.isValid() ? std::optional<QTime>(parsed) : std::nullopt;
    setDisplayText(text);
}

void AppTimePicker::setDisplayFormat(const QString &format) {
    if (format.isEmpty() || format == m_format)
        return;
    m_format = format;
    // Only a held time is written anew; text that gave no time stays as it was and is not read
    // again under the new format.
    if (m_time)
        setDisplayText(m_time->toString(m_format));
    if (m_timeEdit)
        m_timeEdit->setDisplayFormat(m_format);
}

void AppTimePicker::clear() {
    setTime(std::nullopt);
}

void AppTimePicker::reset() {
    clear();
    clearError();
}

void AppTimePicker::buildPopup(PickerPopup *popup) {
    popup->setObjectName(QStringLiteral("timePopup"));
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(8, 8, 8, 8);
    m_timeEdit = new QTimeEdit(popup);
    m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
    m_timeEdit->setDisplayFormat(m_format);
    m_timeEdit->installEventFilter(this);
    // A change made by code fires this too, not just typing, which is why preparePopup() resets
    // the flag.
    connect(m_timeEdit, &QTimeEdit::timeChanged, this, [this] { m_typed = true; });
    layout->addWidget(m_timeEdit, 1);
    m_okButton = new QToolButton(popup);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setIcon(AppIcon::icon(QStringLiteral("check"), UiTheme::navy, 18));
    connect(m_okButton, &QToolButton::clicked, this, &AppTimePicker::confirm);
    layout->addWidget(m_okButton);
}

void AppTimePicker::preparePopup(PickerPopup *) {
    const QTime now = QTime::currentTime();
    // Cut to the whole minute: opened at 14:30:45, the chooser offers 14:30:00, so no stray
    // seconds end up in the value.
    m_timeEdit->setTime(m_time.value_or(QTime(now.hour(), now.minute())));
    // Must come after setTime() above, which may set the flag; otherwise Tab would take a time
    // nobody typed.
    m_typed = false;
    m_timeEdit->setFocus(Qt::PopupFocusReason);
    // Typing starts at the hours, whatever section was last edited.
    m_timeEdit->setCurrentSection(QDateTimeEdit::HourSection);
    m_timeEdit->setSelectedSection(QDateTimeEdit::HourSection);
}

bool AppTimePicker::keyOnClosedField(QKeyEvent *key) {
    QString digit;
    if (!takeDigitKey(key, digit))
        return false;
    // An empty digit means the key is used up but there is nothing to pass on to the editor.
    if (!digit.isEmpty()) {
        QKeyEvent first(QEvent::KeyPress, key->key(), key->modifiers(), digit);
        QCoreApplication::sendEvent(m_timeEdit, &first);
    }
    return true;
}

bool AppTimePicker::takeBeforeLeaving() {
    // A time typed and left by Tab is meant as much as one confirmed with Enter; a chooser left
    // untouched keeps the field as it was.
    if (m_timeEdit && m_typed) {
        const QTime chosen = m_timeEdit->time();
        setTime(chosen);
        emit timeChanged(chosen);
    }
    return true;
}

void AppTimePicker::clearValue() {
    clear();
    emit timeChanged(std::nullopt);
}

bool AppTimePicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_timeEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad's Enter both confirm, and returning true keeps the key from the
        // editor.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;
        }
    }
    return PopupField::eventFilter(watched, event);
}

void AppTimePicker::confirm() {
    if (!m_timeEdit)
        return;
    // Read before closing, so the result does not depend on what closing does to the editor. The
    // signal comes last, when time() already gives the new value.
    const QTime chosen = m_timeEdit->time();
    closePopup();
    setTime(chosen);
    emit timeChanged(chosen);
}
