#pragma once

#include "models/extra_system_models.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class CustomFieldProvider;
class QRadioButton;
class RecordFormFrame;

// The one form of a custom-field definition: the list's side panel and the page of the routes
// "/custom-field-add" and "/custom-field-edit" differ only in their texts and frame (`Panel`,
// `Page`). Fields: "Form Name *" (19 forms), "Label *" (checked trimmed), "Type *" (5 types) and
// "Always Visible (Required) *" Yes / No.
//
// An edited definition keeps its own form name and type when they are not among the choices:
// they show as an extra entry and are what a save sends until the user picks another; its options
// are kept too. A save sends the trimmed label through CustomFieldProvider; on success it shows
// the green text and closes, on failure it stays open and filled and shows "Failed to save field"
// in red.
//
// Object names: "customFieldForm", "formNameField", "labelField", "typeField", "requiredYes",
// "requiredNo", "saveButton", "cancelButton".
class CustomFieldForm : public QWidget {
    Q_OBJECT
public:
    enum class Frame { Panel, Page };

    CustomFieldForm(Frame frame, std::optional<CustomFieldModel> field, QWidget *parent = nullptr);
    ~CustomFieldForm() override;

    static const QStringList &formNames();
    static const QStringList &types();

    // What a save would send now (the trimmed label, the kept or chosen values).
    CustomFieldModel definition() const;
    QCoro::Task<> save();

private:
    void close();
    CustomFieldProvider *holder();

    Frame m_frame;
    std::optional<CustomFieldModel> m_field;
    QString m_formName;
    QString m_type;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_card = nullptr;
    AppDropdown *m_formNameField = nullptr;
    AppTextField *m_label = nullptr;
    AppDropdown *m_typeField = nullptr;
    QRadioButton *m_yes = nullptr;
    QRadioButton *m_no = nullptr;
    QPointer<CustomFieldProvider> m_holder;
};

// The page of "/custom-field-add" (no definition) and "/custom-field-edit".
class CustomFieldFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomFieldFormScreen(std::optional<CustomFieldModel> field,
                                   QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }

private:
    bool m_editing = false;
};
