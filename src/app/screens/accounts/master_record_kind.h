#pragma once

#include "core/utils/json.h"
#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class AccountProvider;
class AppForm;
class AppTextField;
class QWidget;

// The accounts masters written by a dialog over their list and by a page of their own (tax rates,
// payment methods), described by their differences: the texts and the text fields, each sent
// trimmed under its key.
struct MasterField {
    QString name;        // the input's object name
    QString dialogLabel; // "Tax Name *"
    QString dialogHint;
    QString pageLabel; // "Tax name*", beside the field
    QString pageHint;
    std::string key;
    bool percentage = false; // a number from 0 to 100
};

struct MasterRecordKind {
    QString dialogAddTitle;
    QString dialogEditTitle;
    int dialogWidth = 420;
    QString pageAddTitle;
    QString pageEditTitle;
    QString pageRoute; // the page's frame: its refresh reloads that list
    QString savedText;
    QString failedText;
    QList<MasterField> fields;
    // The fields' order in the body, by index (empty: as shown).
    QList<int> bodyOrder;
};

// The holder's add or update of one record with the body.
using MasterWrite = std::function<QCoro::Task<WriteOutcome>(AccountProvider &holder, Json body)>;

namespace MasterRecordFields {

inline const QString requiredText = QStringLiteral("Required");
inline const QString percentageText = QStringLiteral("Enter a rate from 0 to 100");

// The kind's fields (labelled for the dialog or beside the field on the page), filled with
// `values` in order, each checked by `form`: blanks alone are "Required", a percentage must read
// as a number from 0 to 100.
QList<AppTextField *> build(const MasterRecordKind &kind, bool onPage, const QStringList &values,
                            QWidget *parent, AppForm *form);
// The body: each field's key with its text trimmed, in the kind's body order.
Json bodyOf(const MasterRecordKind &kind, const QList<AppTextField *> &inputs);

} // namespace MasterRecordFields
