#pragma once

#include "screens/accounts/master_record_kind.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class AppForm;
class AppTextField;
class BusyButton;

// The dialog over a master's list that adds or edits one record: a navy title bar with its close
// cross, the kind's fields and a full-width "SUBMIT" ("UPDATE" when editing) that turns into a
// ring while the save runs. A save sends the trimmed fields through the holder; done, the dialog
// closes and the kind's saved text shows in green; not done, the server's message (else the
// kind's failed text) shows in red and the dialog stays with what was typed. The cross and the
// barrier close it without saving; a save already sent still reaches the list.
//
// Object names: "masterDialog", "masterDialogTitle", "masterDialogClose", the fields' names,
// "masterDialogSubmit".
class MasterRecordDialog : public QWidget {
    Q_OBJECT
public:
    MasterRecordDialog(const MasterRecordKind &kind, bool editing, const QStringList &values,
                       MasterWrite write, QWidget *parent = nullptr);

    // Shows the dialog over `context`'s window; ends when it closes.
    static QCoro::Task<> open(QWidget *context, MasterRecordKind kind, bool editing,
                              QStringList values, MasterWrite write);

    QCoro::Task<> submit();

private:
    MasterRecordKind m_kind;
    MasterWrite m_write;
    AppForm *m_form = nullptr;
    QList<AppTextField *> m_inputs;
    BusyButton *m_submit = nullptr;
    bool m_saving = false;
};
