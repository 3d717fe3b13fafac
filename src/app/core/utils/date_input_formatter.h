#pragma once

#include "ui/text_input_formatter.h"

// Lets a date be typed as digits only and shows it as yyyy/mm/dd. It does not check the date.
class DateInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};
