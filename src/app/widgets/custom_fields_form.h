#pragma once

#include "core/utils/json.h"
#include "models/extra_system_models.h"
#include "ui/validatable.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class FormField;
class QVBoxLayout;

// The custom-field section of a record's form: one input per definition, chosen by its type, that
// starts from the answers stored with the record and reports every change to the parent as the
// whole map of answers (definition id to value). It takes part in the enclosing AppForm's check
// (form.addField(section)): a required definition's input then reports "Required field" when
// empty. With no definitions it shows nothing and takes no space.
//
// Object names for tests: "customFieldsTitle"; each input "customField" with the properties
// "fieldId" and "fieldType" (the type in lower case).
class CustomFieldsForm : public QWidget, public Validatable {
    Q_OBJECT
public:
    // Receives the section's own answers map (not a copy), keyed by definition id.
    using ChangeHandler = std::function<void(const Json &answers)>;

    static const QString title;
    static const QString requiredMessage; // "Required field"
    static const QDate firstDate;         // 1 January 2000
    static const QDate lastDate;          // 1 January 2100

    explicit CustomFieldsForm(QList<CustomFieldModel> fields,
                              std::optional<Json> initialValues = std::nullopt,
                              ChangeHandler onChanged = {}, QWidget *parent = nullptr);
    ~CustomFieldsForm() override;

    // Hands the section a different list of definitions or stored answers: every answer and every
    // input is set again from `initialValues`, without a report. A parent that wants typed
    // answers to survive simply does not call it until the definitions or the stored answers
    // really change.
    void setFields(QList<CustomFieldModel> fields, std::optional<Json> initialValues);

    const QList<CustomFieldModel> &fields() const { return m_fields; }
    // Definition id to value: the stored answer as it came until the user touches the input, then
    // the text. Answers of ids no longer listed stay.
    const Json &answers() const { return m_answers; }

    // The inputs in display order, and the first one of a definition id (null when none).
    QList<FormField *> inputs() const;
    FormField *inputFor(const QString &id) const;

    // Validatable: checks every input (all errors show at once).
    bool validate() override;
    // Empties the shown answers (without a report) and hides the errors.
    void reset() override;
    void clearError() override;
    QWidget *validatableWidget() override { return this; }
    QWidget *focusTarget() override;

private:
    struct Input {
        QString id;
        QPointer<FormField> field;
    };

    // Answers and inputs from the stored answers (the definitions' order).
    void initValues();
    void rebuild();
    FormField *buildField(const CustomFieldModel &definition);
    // Shows `text` in every input of `id` but `except`.
    void showText(const QString &id, const QString &text, FormField *except);
    void updateValue(const QString &id, const QString &value, FormField *source);

    QList<CustomFieldModel> m_fields;
    Json m_initialValues;
    Json m_answers = Json::object();
    ChangeHandler m_onChanged;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QList<Input> m_inputs;
};
