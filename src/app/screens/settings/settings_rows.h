#pragma once

#include "core/utils/json.h"
#include "providers/general_setting_provider.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

class AppTextField;
template <class Record> struct FormRow;
class LoadFailureBar;
class QLabel;
class RecordFormFrame;

// The pieces every settings tab is made of: a tab page on the form frame (card at most 900
// pixels wide, no top bar), rows with a 250-pixel label column (a red "*" after a required
// label), bold grey section headings over a rule, and the read-only row of the server's values
// (label, field on a grey fill, note) that the payment gateway and e-mail tabs share.
namespace SettingsRows {

// The form frame of a tab; `submitText` empty: no submit button.
RecordFormFrame *tabFrame(const QString &submitText, QWidget *parent, int cardWidth = 0);

// "System Name *": the label's text with the red star of a required input.
QLabel *label(const QString &text, bool required, QWidget *parent);
// Places `input` on the frame's card behind a label column `labelWidth` pixels wide.
void addRow(RecordFormFrame *frame, const QString &labelText, bool required, QWidget *input,
            int labelWidth = 0);
// A bold grey heading in capitals over a thin rule.
void addHeading(RecordFormFrame *frame, const QString &text);

// A text field showing a value of the server that cannot be changed here.
AppTextField *readOnlyField(const QString &objectName, const QString &hint, QWidget *parent);
// The fixed mask a set secret shows in place of its value.
QString secretMask();
// The read-only row: the label (`labelWidth` pixels), the field, and beside them an info icon
// and the grey note (none when empty).
QWidget *readOnlyRow(const QString &labelText, QWidget *field, const QString &note, int labelWidth,
                     QWidget *parent);

// The failure bar at the top of `tab` (its own layout's first item) showing `section` of `store`:
// the newest read's failure with a retry that reads the section again, hidden while a read runs.
// A failed read keeps what the tab shows. Answers the failure shown.
std::optional<QString> followSectionFailure(LoadFailureBar *&bar, QWidget *tab,
                                            GeneralSettingProvider &store,
                                            GeneralSettingProvider::Section section);

// A switch among a tab's values as the server spells it (1 and 0, "yes" and "no"), for a row's
// `FormRow::setting`.
template <class Values> auto switchAs(bool Values::*on, Json whenOn, Json whenOff) {
    return [on, whenOn = std::move(whenOn), whenOff = std::move(whenOff)](const Values &values) {
        return values.*on ? whenOn : whenOff;
    };
}

// The general settings as the server takes them, in the order it reads them: "System_Name",
// "Phone_Number", "Email", "address", "Paypal_Id", "country_id", "state_id" and "city_id" (each id
// left out when none) and "start_year". The texts are bound to the GENERAL tab's inputs
// ("generalSystemName", "generalPhone", "generalEmail", "generalAddress", "generalStartYear").
const QList<FormRow<GeneralSettingModel>> &generalSettingRows();
// The body of those keys for `settings`, sent as they stand; "Paypal_Id" only `withPaypal`.
Json generalSettingBody(const GeneralSettingModel &settings, bool withPaypal);

} // namespace SettingsRows
