#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Checks a field's value: returns the text to show under the field when the value is not
// acceptable, nothing when it is.
using FieldValidator = std::function<std::optional<QString>(const QString &)>;

// Anything an AppForm can validate: the form fields of this toolkit, and any screen-specific
// widget that wants to take part in a form's check.
class Validatable {
public:
    virtual ~Validatable() = default;

    // Runs the check, shows or hides the error text and answers whether the value is acceptable.
    virtual bool validate() = 0;
    // Empties the value and hides the error text.
    virtual void reset() = 0;
    // Hides the error text without touching the value.
    virtual void clearError() = 0;
    // The widget itself: the form watches its lifetime and scrolls to it.
    virtual QWidget *validatableWidget() = 0;
    // Where the keyboard focus goes when this is the first invalid field of a form.
    virtual QWidget *focusTarget() { return validatableWidget(); }
};
