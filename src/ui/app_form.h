#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class Validatable;

// The fields of one form: validate() checks them all at once (every error shows) and puts the
// focus on the first one that failed; reset() empties them. Fields that have been destroyed
// (a screen rebuilt part of its form) drop out by themselves.
class AppForm : public QObject {
    Q_OBJECT

public:
    explicit AppForm(QObject *parent = nullptr);
    ~AppForm() override;

    // Fields are checked in the order they were added.
    void addField(Validatable *field);
    void removeField(Validatable *field);
    QList<Validatable *> fields() const;

    bool validate();
    void reset();
    void clearErrors();

signals:
    // After each validate(), with its outcome.
    void validated(bool valid);

private:
    struct Entry {
        Validatable *field;
        QPointer<QWidget> widget;
    };
    void prune();

    QList<Entry> m_entries;
};
