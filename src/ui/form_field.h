#pragma once

#include "ui/validatable.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The frame every form field shares: the label above, the control, and the error text under it.
// Subclasses put their control in with setControl() and say which text the validator checks.
class FormField : public QWidget, public Validatable {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(bool hasError READ hasError)

public:
    explicit FormField(QWidget *parent = nullptr);
    ~FormField() override;

    QString label() const;
    void setLabel(const QString &label);

    void setValidator(FieldValidator validator);
    bool hasValidator() const { return bool(m_validator); }

    // The error text shown now; empty when none is shown.
    QString errorText() const;
    bool hasError() const { return !m_errorText.isEmpty(); }
    // Shows an error that did not come from the validator (for example one the server sent).
    void setErrorText(const QString &text);

    // The field's value as the validator reads it.
    QString valueText() const { return validationText(); }

    // Whether its check takes the value it holds now; nothing is shown either way.
    bool accepts() const { return !m_validator || !m_validator(validationText()); }

    bool validate() override;
    void clearError() override;
    QWidget *validatableWidget() override { return this; }
    QWidget *focusTarget() override;

signals:
    void errorTextChanged(const QString &text);

protected:
    // The text the validator is given.
    virtual QString validationText() const = 0;
    // The value changed: an error shown under the field follows it at once (a corrected value
    // hides it, another wrong one shows its own text), not only at the form's next check.
    void recheckShownError();
    // Puts the control between the label and the error text; it also receives the focus.
    void setControl(QWidget *control);
    QWidget *control() const { return m_control; }
    // Marks the widgets that draw the field's border, so that the theme can colour them.
    void markErrorState(QWidget *widget) const;

private:
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_control = nullptr;
    FieldValidator m_validator;
    QString m_errorText;
};
