#include "ui/input_changes.h"

#include "ui/form_field.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

InputChanges::InputChanges(QWidget *form)
    : QObject(form)
    , m_form(form) {
    qApp->installEventFilter(this);
}

InputChanges::~InputChanges() {
    qApp->removeEventFilter(this);
}

std::optional<QString> InputChanges::valueOf(const QWidget *widget) {
    if (const auto *field = qobject_cast<const FormField *>(widget))
        return field->valueText();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->toPlainText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

bool InputChanges::changed() const {
    for (const auto &[input, before] : m_reached) {
        if (!input || valueOf(input) != before)
            return true;
    }
    return false;
}

void InputChanges::settle() {
    QList<std::pair<QPointer<QWidget>, QString>> now;
    for (const auto &[input, before] : std::as_const(m_reached)) {
        if (const std::optional<QString> value = input ? valueOf(input) : std::nullopt)
            now.append({input, *value});
    }
    m_reached = std::move(now);
}

bool InputChanges::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Focus the program gives (a form starting in its first field, a window coming back)
        // is no user at the input yet: a form may still fill it with the record's values.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason)
            break;
        if (watched->isWidgetType() && m_form &&
            m_form->isAncestorOf(static_cast<QWidget *>(watched)))
            reached(static_cast<QWidget *>(watched));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // Before the widget itself sees the event: the value is still the one before the change.
        if (watched->isWidgetType() && m_form &&
            m_form->isAncestorOf(static_cast<QWidget *>(watched)))
            reached(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The input under the user's hand and every input around it (a field around its line edit).
void InputChanges::reached(QWidget *widget) {
    for (QWidget *at = widget; at && at != m_form; at = at->parentWidget()) {
        bool known = false;
        for (const auto &entry : std::as_const(m_reached))
            known = known || entry.first == at;
        if (known)
            continue;
        if (const std::optional<QString> value = valueOf(at))
            m_reached.append({at, *value});
    }
}
