/*
 * Keeps a list of fields in the order they were added and runs validation, reset and error
 * clearing over it. Each entry pairs a raw field pointer with a QPointer to its widget; once that
 * widget is gone the QPointer is null, which tells the loops to skip the entry.
 */
#include "ui/app_form.h"

#include "ui/validatable.h"

#include <QScrollArea>
#include <QWidget>

AppForm::AppForm(QObject *parent)
    : QObject(parent) {}

AppForm::~AppForm() = default;

void AppForm::addField(Validatable *field) {
    if (!field || !field->validatableWidget())
        return;
    // Entries of destroyed fields go first: a new field may get the address of an old one and
    // would otherwise pass for a duplicate and not be added.
    prune();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.field == field)
            return;
    }
    m_entries.append(Entry{field, field->validatableWidget()});
}

void AppForm::removeField(Validatable *field) {
    m_entries.removeIf([field](const Entry &entry) { return entry.field == field; });
}

QList<Validatable *> AppForm::fields() const {
    QList<Validatable *> result;
    for (const Entry &entry : m_entries) {
        if (entry.widget)
            result.append(entry.field);
    }
    return result;
}

bool AppForm::validate() {
    prune();
    Validatable *firstInvalid = nullptr;
    // Copied: a validator may make a screen rebuild part of the form.
    const QList<Entry> entries = m_entries;
    for (const Entry &entry : entries) {
        if (!entry.widget)
            continue;
        // validate() stands first in the condition so that it still runs for later fields after
        // one has failed, and their errors show too.
        if (!entry.field->validate() && !firstInvalid)
            firstInvalid = entry.field;
    }
    if (firstInvalid) {
        QWidget *widget = firstInvalid->validatableWidget();
        // Bring the field into view in every scroll area it sits in, innermost first.
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *scrollArea = qobject_cast<QScrollArea *>(parent))
                scrollArea->ensureWidgetVisible(widget);
        }
        if (QWidget *target = firstInvalid->focusTarget())
            target->setFocus(Qt::OtherFocusReason);
    }
    emit validated(firstInvalid == nullptr);
    return firstInvalid == nullptr;
}

void AppForm::reset() {
    prune();
    // Copied as in validate(); the QPointers in the copy still turn null when a widget goes during
    // the loop.
    const QList<Entry> entries = m_entries;
    for (const Entry &entry : entries) {
        if (entry.widget)
            entry.field->reset();
    }
}

void AppForm::clearErrors() {
    prune();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.widget)
            entry.field->clearError();
    }
}

void AppForm::prune() {
    m_entries.removeIf([](const Entry &entry) { return entry.widget.isNull(); });
}
