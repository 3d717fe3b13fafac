#pragma once

#include <QString>

// What a text field shows: its text and the selection (a collapsed one is the cursor).
struct TextEditingValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;

    static TextEditingValue withCursorAt(const QString &text, int cursor) {
        return TextEditingValue{text, cursor, cursor};
    }
    bool operator==(const TextEditingValue &) const = default;
};

// Rewrites a field's new value as the user edits it (digits only, inserted separators and so on).
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
};
