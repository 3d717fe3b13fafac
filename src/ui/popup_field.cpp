/*
 * Ties a read-only line edit to a pop-up that is made on the first opening and reused afterwards.
 * Mouse and key events of the line edit pass through eventFilter, which opens the pop-up;
 * subclasses supply its content and the value. When the pop-up closes, its closed() signal brings
 * the focus back to the line edit, and leavePopup relies on that to send Tab on from there.
 */
#include "ui/popup_field.h"

#include "ui/app_icon.h"
#include "ui/picker_popup.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
constexpr QColor iconColour = UiTheme::fieldIcon;
} // namespace

PopupField::PopupField(QWidget *parent)
    : FormField(parent)
    , m_display(new QLineEdit(this)) {
    m_display->setObjectName(QStringLiteral("input"));
    m_display->setReadOnly(true);
    m_display->setCursor(Qt::PointingHandCursor);
    // The line edit receives the clicks and keys, not this widget, so they have to be caught on
    // their way to it.
    m_display->installEventFilter(this);
    setControl(m_display);

    m_openAction = m_display->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_openAction->setObjectName(QStringLiteral("openAction"));
    connect(m_openAction, &QAction::triggered, this, &PopupField::openPopup);
}

PopupField::~PopupField() = default;

QString PopupField::hint() const {
    return m_display->placeholderText();
}

void PopupField::setHint(const QString &hint) {
    m_display->setPlaceholderText(hint);
}

void PopupField::setClearable(bool clearable) {
    m_clearable = clearable;
    updateClearAction();
}

bool PopupField::isPopupOpen() const {
    return m_popup && m_popup->isVisible();
}

void PopupField::openPopup() {
    if (!isEnabled() || isPopupOpen())
        return;
    if (!m_popup) {
        m_popup = new PickerPopup(this);
        connect(m_popup, &PickerPopup::closed, this, [this] {
            // The pop-up also closes when the field is being hidden, and then the focus must not
            // be pulled back to it.
            if (m_display->isVisible())
                m_display->setFocus(Qt::PopupFocusReason);
            emit popupClosed();
        });
        connect(m_popup, &PickerPopup::tabbedOut, this, &PopupField::leavePopup);
        buildPopup(m_popup);
    }
    // Runs on each opening, after buildPopup on the first, so it can count on the content being
    // there.
    preparePopup(m_popup);
    m_popup->showUnder(m_display);
    emit popupOpened();
}

void PopupField::leavePopup(bool next) {
    if (!takeBeforeLeaving())
        return;
    // Closing comes first: its handler has put the focus on the line edit by the time the Tab
    // arrives there.
    closePopup();
    // As Tab pressed on the field: the form's own order (and any scope that keeps Tab inside a
    // dialog) decides where it goes.
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                  next ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(m_display, &tab);
}

void PopupField::closePopup() {
    if (isPopupOpen())
        m_popup->close();
}

// True with an empty `digit` means the key was used but there is nothing to type: after Backspace
// or Delete, even on an empty field, or when the pop-up did not open. Typing 7 opens it and gives
// "7".
bool PopupField::takeDigitKey(const QKeyEvent *key, QString &digit) {
    digit.clear();
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (hasValue())
            clearValue();
        return true;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isDigit() || !isEnabled())
        return false;
    openPopup();
    if (isPopupOpen())
        digit = typed;
    return true;
}

void PopupField::setDisplayText(const QString &text) {
    // Compared before setText, which would make the two equal.
    const bool changed = text != m_display->text();
    m_display->setText(text);
    // Shows the start of a text too long for the field, not its end.
    m_display->setCursorPosition(0);
    updateClearAction();
    // Whatever shows the new value (a pick, a clear, the program), its shown message follows.
    if (changed)
        recheckShownError();
}

QString PopupField::displayText() const {
    return m_display->text();
}

void PopupField::setTrailingIcon(const QString &iconName) {
    m_openAction->setIcon(AppIcon::icon(iconName, iconColour, 18));
}

void PopupField::updateClearAction() {
    // The cross is made only once the field is first clearable; later calls just show or hide it.
    if (m_clearable && !m_clearAction) {
        m_clearAction =
            new QAction(AppIcon::icon(QStringLiteral("x"), iconColour, 16), QString(), m_display);
        m_clearAction->setObjectName(QStringLiteral("clearAction"));
        connect(m_clearAction, &QAction::triggered, this, [this] { clearValue(); });
        // Before the open icon, so that the open icon keeps its place at the end.
        m_display->removeAction(m_openAction);
        m_display->addAction(m_clearAction, QLineEdit::TrailingPosition);
        m_display->addAction(m_openAction, QLineEdit::TrailingPosition);
    }
    // Hidden rather than deleted: it may be the action whose click got us here.
    if (m_clearAction)
        m_clearAction->setVisible(m_clearable && hasValue());
}

bool PopupField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_display) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                openPopup();
                // Used up here, so the line edit does not act on the press as well.
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The subclass comes first, so it can take even Space or Enter for itself. It must let
            // Tab through, including the one that leavePopup sends.
            if (keyOnClosedField(key))
                return true;
            const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                key->key() == Qt::Key_Enter || key->key() == Qt::Key_F4 || altDown) {
                openPopup();
                return true;
            }
        }
    }
    return FormField::eventFilter(watched, event);
}
