#pragma once

#include "screens/accounts/master_record_kind.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class AppForm;
class AppTextField;
class RecordFormFrame;

// A master's own page (reached by route name only) that adds or edits one record: the header with
// the kind's title, framed for the master's list route, each field beside its grey label, and a
// full-width "SUBMIT" ("UPDATE" when editing), busy while the save runs. Done: the saved text in
// green and the page closes; not done: the server's message (else the kind's failed text) in red
// and everything typed stays.
//
// Object names: the fields' names, "saveButton".
class MasterRecordForm : public QWidget {
    Q_OBJECT
public:
    MasterRecordForm(const MasterRecordKind &kind, bool editing, const QStringList &values,
                     MasterWrite write, QWidget *parent = nullptr);

    QCoro::Task<> submit();
    bool isEditing() const { return m_editing; }
    const QList<AppTextField *> &inputs() const { return m_inputs; }

private:
    MasterRecordKind m_kind;
    MasterWrite m_write;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    QList<AppTextField *> m_inputs;
    bool m_editing = false;
    bool m_saving = false;
};
