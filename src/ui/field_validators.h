#pragma once

#include "ui/validatable.h"

#include <QList>

// Ready-made checks for the common cases of the forms.
namespace FieldValidators {
// Reports message when the text is empty once trimmed of blanks.
FieldValidator required(QString message);
// Runs the checks in order and reports the first failure.
FieldValidator all(QList<FieldValidator> checks);
} // namespace FieldValidators
