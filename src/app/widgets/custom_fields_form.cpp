/*
 * Builds one input per custom field definition and keeps what they hold in a single JSON object
 * keyed by definition id. setFields() takes the definitions, fills the answers and then rebuilds
 * the inputs, in that order, because buildField() reads its starting text from the answers. From
 * then on an edit travels from the input's signal to updateValue(), which writes the answer,
 * copies the text into other inputs with the same id and calls the change handler last. showText()
 * and reset() block an input's signals while they write to it, so their own writes do not come
 * back as edits.
 */
#include "widgets/custom_fields_form.h"

#include "core/utils/json_reader.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

const QString CustomFieldsForm::title = QStringLiteral("Additional Custom Fields");
const QString CustomFieldsForm::requiredMessage = QStringLiteral("Required field");
const QDate CustomFieldsForm::firstDate(2000, 1, 1);
const QDate CustomFieldsForm::lastDate(2100, 1, 1);

namespace {

constexpr int kFieldSpacing = 16;

// Blanks count as a value: only empty text fails.
std::optional<QString> requiredCheck(const QString &value) {
    if (value.isEmpty())
        return CustomFieldsForm::requiredMessage;
    return std::nullopt;
}

} // namespace

CustomFieldsForm::CustomFieldsForm(QList<CustomFieldModel> fields,
                                   std::optional<Json> initialValues, ChangeHandler onChanged,
                                   QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("customFieldsForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFields(std::move(fields), std::move(initialValues));
}

CustomFieldsForm::~CustomFieldsForm() = default;

// Missing stored answers become an empty object here, so each definition then starts from an empty
// string. m_answers itself is not cleared, only overwritten id by id.
void CustomFieldsForm::setFields(QList<CustomFieldModel> fields,
                                 std::optional<Json> initialValues) {
    m_fields = std::move(fields);
    m_initialValues = initialValues.value_or(Json::object());
    initValues();
    rebuild();
}

// The id is looked up first and the label second: for id "7" with label "Colour", a stored
// {"Colour": "red"} ends up as answer "7" = "red". The value keeps its JSON type, so a stored
// number stays a number until the user edits it. When two definitions share an id, the later one
// decides the answer.
void CustomFieldsForm::initValues() {
    for (const CustomFieldModel &definition : std::as_const(m_fields)) {
        const Json *stored = nullptr;
        if (m_initialValues.is_object()) {
            stored = JsonReader::find(m_initialValues, {JsonReader::toUtf8(definition.id)});
            if (!stored)
                stored = JsonReader::find(m_initialValues, {JsonReader::toUtf8(definition.label)});
        }
        m_answers[JsonReader::toUtf8(definition.id)] = stored ? *stored : Json("");
    }
}

void CustomFieldsForm::rebuild() {
    // The inputs of the previous definitions go (their answers stay in the map).
    m_inputs.clear();
    // takeAt() gives up ownership of the item and leaves its widget alive, so both are deleted
    // here. A spacing item has no widget, and deleting null does nothing. The inputs die at once,
    // so setFields() must not be called from a change handler that still runs inside one of their
    // signals.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    setVisible(!m_fields.isEmpty());
    if (m_fields.isEmpty())
        return;

    auto *heading = new QLabel(title, m_content);
    heading->setObjectName(QStringLiteral("customFieldsTitle"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_layout->addWidget(heading);
    m_layout->addSpacing(kFieldSpacing);

    for (const CustomFieldModel &definition : std::as_const(m_fields)) {
        FormField *field = buildField(definition);
        m_inputs.append({definition.id, field});
        m_layout->addWidget(field);
        m_layout->addSpacing(kFieldSpacing);
    }
}

// Picks the widget by the type in lower case, so "Date" and "date" are the same; a type that
// matches no branch gets a plain one-line text field. The answer is put in before the signal is
// connected, so filling in a stored value is not taken for an edit.
FormField *CustomFieldsForm::buildField(const CustomFieldModel &definition) {
    const QString id = definition.id;
    const QString type = definition.type.toLower();
    // A required "Mileage" reads "Mileage *"; an optional one keeps the joining blank and reads
    // "Mileage ".
    const QString label =
        definition.label + QStringLiteral(" ") + (definition.isRequired ? QStringLiteral("*") : "");
    // initValues() has written an answer for this id already, so the subscript finds it and does
    // not add a null entry.
    const Json &answer = m_answers[JsonReader::toUtf8(id)];
    const QString answerText = JsonReader::text(answer);

    FormField *field = nullptr;
    if (type == QLatin1String("date")) {
        auto *picker = new AppDatePicker(label, m_content);
        picker->setDateRange(firstDate, lastDate);
        // The calendar starts on today, not on the date already entered.
        picker->setOpenOnToday(true);
        picker->setText(answerText);
        connect(picker, &AppDatePicker::dateChanged, this,
                [this, id, picker](std::optional<QDate> date) {
                    // A report without a date leaves the last answer in place.
                    if (!date)
                        return;
                    const QString text = date->toString(QStringLiteral("yyyy-MM-dd"));
                    // Shown exactly as reported (the picker's display format could differ).
                    picker->setText(text);
                    updateValue(id, text, picker);
                });
        field = picker;
    } else if (type == QLatin1String("dropdown") || type == QLatin1String("select")) {
        auto *dropdown = new AppDropdown(label, m_content);
        QList<DropdownItem> items;
        for (const QString &option : definition.options)
            items.append({option, option});
        dropdown->setItems(items);
        // An empty answer is passed as no value, not as an option whose text is empty.
        dropdown->setValue(answerText.isEmpty() ? std::nullopt
                                                : std::optional<QString>(answerText));
        connect(dropdown, &AppDropdown::valueChanged, this,
                [this, id, dropdown](std::optional<QString> value) {
                    updateValue(id, value.value_or(QString()), dropdown);
                });
        field = dropdown;
    } else {
        auto *text = new AppTextField(label, m_content);
        if (type == QLatin1String("textarea")) {
            text->setMultiLine(3);
        } else if (type == QLatin1String("number")) {
            // Numeric input methods only: what is typed is kept as typed.
            text->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        text->setText(answerText);
        connect(text, &AppTextField::textEdited, this,
                [this, id, text](const QString &value) { updateValue(id, value, text); });
        field = text;
    }
    field->setObjectName(QStringLiteral("customField"));
    field->setProperty("fieldId", id);
    field->setProperty("fieldType", type);
    if (definition.isRequired)
        field->setValidator(requiredCheck);
    return field;
}

// Called with the input that was edited as `except`, so the one in use is not written to again.
// The blocker stops the copies from reaching updateValue() and starting another round.
void CustomFieldsForm::showText(const QString &id, const QString &text, FormField *except) {
    for (const Input &input : std::as_const(m_inputs)) {
        FormField *field = input.field;
        if (!field || field == except || input.id != id)
            continue;
        const QSignalBlocker blocker(field);
        if (auto *textField = qobject_cast<AppTextField *>(field))
            textField->setText(text);
        else if (auto *picker = qobject_cast<AppDatePicker *>(field))
            picker->setText(text);
        else if (auto *dropdown = qobject_cast<AppDropdown *>(field))
            dropdown->setValue(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    }
}

// The answer turns into a string whatever it was before: a stored 5 edited to 6 becomes "6". The
// handler runs last, when the map and the inputs that share the id already agree.
void CustomFieldsForm::updateValue(const QString &id, const QString &value, FormField *source) {
    m_answers[JsonReader::toUtf8(id)] = JsonReader::toUtf8(value);
    // Definitions sharing an id share one answer.
    showText(id, value, source);
    if (m_onChanged)
        m_onChanged(m_answers);
}

QList<FormField *> CustomFieldsForm::inputs() const {
    QList<FormField *> shown;
    for (const Input &input : m_inputs) {
        if (input.field)
            shown.append(input.field);
    }
    return shown;
}

FormField *CustomFieldsForm::inputFor(const QString &id) const {
    for (const Input &input : m_inputs) {
        if (input.id == id && input.field)
            return input.field;
    }
    return nullptr;
}

bool CustomFieldsForm::validate() {
    bool valid = true;
    for (FormField *field : inputs())
        valid = field->validate() && valid;
    return valid;
}

// Empties the answers instead of going back to the stored ones. Ids that have no input at present
// keep their answers, because only m_inputs is walked.
void CustomFieldsForm::reset() {
    for (const Input &input : std::as_const(m_inputs))
        m_answers[JsonReader::toUtf8(input.id)] = "";
    for (FormField *field : inputs()) {
        const QSignalBlocker blocker(field);
        field->reset();
    }
}

void CustomFieldsForm::clearError() {
    for (FormField *field : inputs())
        field->clearError();
}

// Prefers the first input showing an error, then the first input, and falls back to the form
// itself when there are none.
QWidget *CustomFieldsForm::focusTarget() {
    for (FormField *field : inputs()) {
        if (field->hasError())
            return field->focusTarget();
    }
    const QList<FormField *> shown = inputs();
    return shown.isEmpty() ? this : shown.first()->focusTarget();
}
