/*
 * Turns a `FormInputInfo` into a working form input, and reads, fills and checks it afterwards.
 * `build` picks the widget by kind and gives it the validator that `validatorOf` puts together;
 * `join` registers it with the form, and `place` sets it in the frame. `textOf` and `setText` hide
 * the differences between the widget types behind plain text, where an empty text stands for no
 * choice. `numberOf` is the one reading of numbers that the validator and `takenAmount` share.
 */
#include "records/forms/form_input_info.h"

#include "core/app_theme.h"
#include "records/forms/record_form_frame.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/form_field.h"
#include "ui/searchable_dropdown.h"

#include <QDate>
#include <QHBoxLayout>
#include <cmath>

// Every test in `validatorOf` needs its condition here too: an input whose only check is missing
// from this list would get no validator, and `join` would then leave it out of the form.
bool FormInputInfo::hasChecks() const {
    return !requiredText.isEmpty() || !exactLengthText.isEmpty() || !mustHoldText.isEmpty() ||
           !numberText.isEmpty() || money || bool(check);
}

namespace FormInputs {

namespace {

AppTextField *textField(const FormInputInfo &info, const QString &label, QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(info.name);
    if (!info.hint.isEmpty())
        field->setHint(info.hint);
    if (!info.prefixIcon.isEmpty())
        field->setPrefixIcon(AppIcon::icon(info.prefixIcon, AppTheme::fieldIcon, 18));
    switch (info.keys) {
    case FormInputInfo::Keys::Any:
        break;
    case FormInputInfo::Keys::Email:
        field->setInputKind(AppTextField::InputKind::Email);
        break;
    case FormInputInfo::Keys::Phone:
        field->setInputKind(AppTextField::InputKind::Phone);
        break;
    case FormInputInfo::Keys::Digits:
        field->setInputKind(AppTextField::InputKind::Digits);
        break;
    }
    if (info.maxLength > 0)
        field->setMaxLength(info.maxLength);
    if (info.kind == FormInputInfo::Kind::Password)
        field->setPasswordMode(true);
    if (info.kind == FormInputInfo::Kind::MultiLine)
        field->setMultiLine(info.lines);
    for (const auto &formatter : info.formatters)
        field->addInputFormatter(formatter);
    return field;
}

} // namespace

QString labelOf(const FormInputInfo &info, bool editing) {
    return editing && !info.editLabel.isEmpty() ? info.editLabel : info.label;
}

QWidget *build(const FormInputInfo &info, bool editing, QWidget *parent) {
    const QString label = labelOf(info, editing);
    FormField *field = nullptr;
    switch (info.kind) {
    case FormInputInfo::Kind::Text:
    case FormInputInfo::Kind::MultiLine:
    case FormInputInfo::Kind::Password:
        field = textField(info, label, parent);
        break;
    case FormInputInfo::Kind::Dropdown: {
        auto *dropdown = new AppDropdown(label, parent);
        dropdown->setObjectName(info.name);
        if (!info.hint.isEmpty())
            dropdown->setHint(info.hint);
        if (!info.items.isEmpty())
            dropdown->setItems(info.items);
        field = dropdown;
        break;
    }
    case FormInputInfo::Kind::SearchableDropdown: {
        auto *dropdown = new SearchableDropdown(label, parent);
        dropdown->setObjectName(info.name);
        if (info.menuHeight > 0)
            dropdown->setMaximumMenuHeight(info.menuHeight);
        if (!info.items.isEmpty())
            dropdown->setItems(info.items);
        field = dropdown;
        break;
    }
    case FormInputInfo::Kind::DatePicker: {
        auto *picker = new AppDatePicker(label, parent);
        picker->setObjectName(info.name);
        picker->setHint(info.hint);
        picker->setDisplayFormat(info.dateFormat);
        // The upper end is fixed when the input is built, so a form left open past midnight keeps
        // the earlier day as its last.
        picker->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
        picker->setOpenOnToday(true);
        field = picker;
        break;
    }
    case FormInputInfo::Kind::Custom:
        // Callers must expect null for this kind; its checks are not attached here either.
        return nullptr;
    }
    if (FieldValidator validator = validatorOf(info, editing))
        field->setValidator(std::move(validator));
    return field;
}

FieldValidator validatorOf(const FormInputInfo &info, bool editing) {
    if (!info.hasChecks())
        return {};
    // `info` is captured by copy, so the validator does not depend on the caller's object staying
    // alive. The tests run in order and the first one that fails gives the message.
    return [info, editing](const QString &value) -> std::optional<QString> {
        const QString trimmed = value.trimmed();
        if (!info.requiredText.isEmpty() && !(info.requiredOnlyWhenAdding && editing) &&
            trimmed.isEmpty())
            return info.requiredText;
        // This test makes no exception for an empty text: with an exact length of 10, an input
        // left blank is refused even when it is not required.
        if (!info.exactLengthText.isEmpty() && trimmed.size() != info.exactLength)
            return info.exactLengthText;
        if (!info.mustHoldText.isEmpty() && !value.contains(info.mustHold))
            return info.mustHoldText;
        // An optional number left empty is none.
        if (!info.numberText.isEmpty() && !trimmed.isEmpty() && !numberOf(value))
            return FieldValidators::decimalCommaError(value).value_or(info.numberText);
        if (info.money && !trimmed.isEmpty()) {
            if (std::optional<QString> decimals = FieldValidators::decimalsError(value))
                return decimals;
        }
        // The extra check runs last and gets the text untrimmed, so it can count on the tests
        // above having passed but must deal with outer blanks itself.
        if (info.check)
            return info.check(value);
        return std::nullopt;
    };
}

// Blank gives 0, "12.5" in an input that accepts it gives 12.5, and a text that is refused or is
// no number gives none.
std::optional<double> takenAmount(const QWidget *input) {
    // Nothing typed yet counts as 0 (its own check asks for it on Submit); a text typed is taken
    // only as its check takes it.
    const QString text = textOf(input);
    if (text.trimmed().isEmpty())
        return 0.0;
    if (const auto *field = qobject_cast<const FormField *>(input); field && !field->accepts())
        return std::nullopt;
    return numberOf(text);
}

// A null input or form, a widget that is no `FormField` and a field without checks are passed
// over, so a result of `build` can be given here unexamined.
void join(QWidget *input, AppForm *form) {
    auto *field = qobject_cast<FormField *>(input);
    if (field && form && field->hasValidator())
        form->addField(field);
}

// Gives a dropdown's chosen value, not its label; null or a widget of another type reads as empty.
QString textOf(const QWidget *input) {
    if (const auto *text = qobject_cast<const AppTextField *>(input))
        return text->text();
    if (const auto *picker = qobject_cast<const AppDatePicker *>(input))
        return picker->text();
    if (const auto *dropdown = qobject_cast<const AppDropdown *>(input))
        return dropdown->value().value_or(QString());
    if (const auto *dropdown = qobject_cast<const SearchableDropdown *>(input))
        return dropdown->value().value_or(QString());
    return QString();
}

// An empty text clears a dropdown by passing no value, the reverse of how `textOf` reads it.
void setText(QWidget *input, const QString &text) {
    const std::optional<QString> value =
        text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    if (auto *field = qobject_cast<AppTextField *>(input))
        field->setText(text);
    else if (auto *picker = qobject_cast<AppDatePicker *>(input))
        picker->setText(text);
    else if (auto *dropdown = qobject_cast<AppDropdown *>(input))
        dropdown->setValue(value);
    else if (auto *searchable = qobject_cast<SearchableDropdown *>(input))
        searchable->setValue(value);
}

std::optional<double> numberOf(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void refuse(QWidget *input, const QString &text) {
    auto *field = qobject_cast<FormField *>(input);
    if (!field)
        return;
    field->setErrorText(text);
    if (QWidget *target = field->focusTarget())
        target->setFocus(Qt::OtherFocusReason);
}

QWidget *cardOf(RecordFormFrame *frame) {
    return frame->card();
}

void place(RecordFormFrame *frame, const QString &heading, const QString &headingIcon,
           QWidget *left, QWidget *right, bool wide) {
    // With a heading given, only the section is added and the widgets are not placed. Without one,
    // `wide` gives `left` a line of its own and leaves `right` out; otherwise the two go in
    // together.
    if (!heading.isEmpty()) {
        frame->addSection(heading, headingIcon);
    } else if (wide) {
        auto *line = new QHBoxLayout;
        line->addWidget(left);
        frame->addLayout(line);
    } else if (left) {
        frame->addInputs(left, right);
    }
}

} // namespace FormInputs
