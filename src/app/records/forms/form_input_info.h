#pragma once

#include "ui/dropdown_item.h"
#include "ui/text_input_formatter.h"
#include "ui/validatable.h"

#include <QChar>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class AppForm;
class QWidget;
class RecordFormFrame;

// What one input of a record form looks like and checks, without the record it is bound to:
// its kind, object name, label (another while editing), hint, keys, length limit, formatters,
// prefix icon, dropdown items, and its checks. FormInput<Record> (records/forms/record_form_rows.h)
// adds the record member it fills from and writes back to; FormInputs builds and reads the
// widget.
//
// Checks run in this order and the first failing one shows its text: required (the trimmed text
// is empty; optionally only when adding), exact length (of the trimmed text), a character the
// untrimmed text must hold, a number (a text that is not empty must read as a finite number),
// an amount's decimals (at most two), then the form's own check.
struct FormInputInfo {
    enum class Kind {
        Text,               // AppTextField
        MultiLine,          // AppTextField of `lines` lines
        Password,           // AppTextField hiding its characters, with the eye toggle
        Dropdown,           // AppDropdown
        SearchableDropdown, // SearchableDropdown
        DatePicker,         // AppDatePicker: dates from 1900 to today, opening on today
        Custom,             // a widget the form builds itself
    };
    // What a text field's keys are for (AppTextField::InputKind).
    enum class Keys { Any, Email, Phone, Digits };

    Kind kind = Kind::Text;
    QString name; // the widget's object name; names the input in its table
    QString label;
    QString editLabel; // the label while editing; empty: `label`
    QString hint;
    Keys keys = Keys::Any;
    int lines = 2;     // of a multi-line text
    int maxLength = 0; // 0: no limit
    QList<std::shared_ptr<const TextInputFormatter>> formatters;
    QString prefixIcon;        // an icon name shown before the text
    QList<DropdownItem> items; // a dropdown's fixed choices
    int menuHeight = 0;        // a searchable dropdown's highest menu; 0: its own
    QString dateFormat = QStringLiteral("MM/dd/yyyy");

    QString requiredText;
    bool requiredOnlyWhenAdding = false;
    int exactLength = 0;
    QString exactLengthText;
    QChar mustHold;
    QString mustHoldText;
    QString numberText;
    bool money = false; // an amount of money: at most two decimals
    FieldValidator check;

    bool hasChecks() const;
};

// Builds and reads the widgets FormInputInfo describes.
namespace FormInputs {

// The input with its label, hint, look and checks (the label is `editLabel` when editing and it
// has one). Not for Custom inputs.
QWidget *build(const FormInputInfo &info, bool editing, QWidget *parent);
// The label an input shows.
QString labelOf(const FormInputInfo &info, bool editing);
// The checks as one validator; none when the input checks nothing.
FieldValidator validatorOf(const FormInputInfo &info, bool editing);
// Adds the input to the form's checks when it is a form field.
void join(QWidget *input, AppForm *form);
// The text a text field or date picker holds, the value a dropdown has chosen (empty for none).
QString textOf(const QWidget *input);
// Shows `text` as it is (formatters act on the user's edits only); a dropdown chooses the item
// carrying it, or none when it is empty.
void setText(QWidget *input, const QString &text);
// A number read from a text, blanks around it allowed; none when it is not a finite number.
std::optional<double> numberOf(const QString &text);
// The amount a figure worked out from the input is made from: what it holds while its own checks
// take it (0 while nothing is typed), none while they refuse what is typed (a third decimal, a
// decimal comma, letters, out of range), so that no figure shows made from an amount the form
// will not save.
std::optional<double> takenAmount(const QWidget *input);
// Shows `text` under the input as its own check would and puts the focus there: for a check that
// reads other inputs than its own (an amount of 0 that only some choices allow).
void refuse(QWidget *input, const QString &text);

// The frame's card, the parent of its inputs.
QWidget *cardOf(RecordFormFrame *frame);
// Places one line of a table on the frame: a section heading when `heading` is not empty, else
// `left` and `right` side by side, or `left` alone across the whole line when `wide`.
void place(RecordFormFrame *frame, const QString &heading, const QString &headingIcon,
           QWidget *left, QWidget *right, bool wide);

} // namespace FormInputs
