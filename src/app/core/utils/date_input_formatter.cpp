/*
 * Rebuilds the field from its ASCII digits on each edit, so slashes the user types or deletes do
 * not matter, and leaves the cursor at the end.
 */
#include "core/utils/date_input_formatter.h"

TextEditingValue DateInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                      const TextEditingValue &newValue) const {
    Q_UNUSED(oldValue);
    // A field emptied (or cleared up to the cursor) is left alone.
    if (newValue.selectionExtent == 0)
        return newValue;

    QString digits;
    for (QChar c : newValue.text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    QString formatted = digits;
    if (formatted.size() > 4)
        formatted.insert(4, QLatin1Char('/'));
    // The first slash is already counted: "20240115" became "2024/0115", and now becomes
    // "2024/01/15".
    if (formatted.size() > 7)
        formatted.insert(7, QLatin1Char('/'));
    if (formatted.size() > 10)
        formatted.truncate(10);
    return TextEditingValue::withCursorAt(formatted, int(formatted.size()));
}
