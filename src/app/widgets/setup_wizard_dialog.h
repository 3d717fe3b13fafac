#pragma once

#include "models/setup_wizard_model.h"
#include "ui/app_text_field.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>

class AppForm;
class BusyButton;
class GeneralSettingProvider;
class QPushButton;
class SetupWizardProvider;

// The modal dialog that completes a set-up step without a form of its own elsewhere: the
// garage's identity ("settings") or a step the set-up card does not know. It submits the typed
// fields through SetupWizardProvider::submitStep, closes on acceptance with a green snack bar and
// stays open with the values and a red snack bar on a refusal. It closes with no result.
// The settings step opens with the garage's settings as the server holds them (loaded when not
// yet held), so that saving it unchanged sends them back as they are.
//
// Object names for tests: "setupDialog", "setupDialogTitle", "setupDialogText", one field per
// key named after the key sent ("system_name", ...), "unknownStepText", "setupDialogCancel",
// "setupDialogSave".
class SetupWizardDialog : public QWidget {
    Q_OBJECT
public:
    struct StepField {
        QString label;
        QString key; // the key sent
        bool required = false;
        AppTextField::InputKind kind = AppTextField::InputKind::Text;
        int lines = 1;
    };

    static constexpr int dialogWidth = 450;
    static const QString requiredMessage; // "This field is required"
    static const QString unknownStepText; // "Unknown step type"
    // The toolkit's standard green and red, which this dialog's snack bars use.
    static const QColor successColour;
    static const QColor failureColour;

    explicit SetupWizardDialog(SetupWizardStep step, QWidget *parent = nullptr);
    ~SetupWizardDialog() override;

    // Opens the dialog for `step` over the window of `context`; a tap outside does not close it.
    // Completes (with no result) when it closes.
    static QCoro::Task<std::any> open(QWidget *context, const SetupWizardStep &step);

    // The fields a step asks for, in order; none for a key other than "settings".
    static QList<StepField> fieldsFor(const QString &stepKey);

    const SetupWizardStep &step() const { return m_step; }
    AppTextField *field(const QString &key) const { return m_controllers.value(key); }
    BusyButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // "Save & Continue".
    QCoro::Task<> submit();

private:
    void buildFormFields(QWidget *container);
    void updateBusy();
    void fillFromSettings();

    SetupWizardStep m_step;
    QPointer<SetupWizardProvider> m_provider;
    QPointer<GeneralSettingProvider> m_settings;
    bool m_filled = false;
    AppForm *m_form;
    QMap<QString, AppTextField *> m_controllers;
    BusyButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
