#include "models/inventory_notes.h"

#include "core/utils/json_reader.h"

#include <QStringList>

namespace InventoryNotes {

std::optional<QString> extractNotesText(const Json &notes, QStringView entityType) {
    if (notes.is_string())
        return JsonReader::text(notes);
    if (!notes.is_array() || notes.empty())
        return std::nullopt;
    QStringList texts;
    for (const Json &entry : notes) {
        QString text;
        if (entry.is_object()) {
            const QString type = JsonReader::readText(entry, {"entity_type"});
            if (!type.isEmpty() && type != entityType)
                continue;
            text = JsonReader::readText(entry, {"notes"});
        } else {
            text = JsonReader::text(entry);
        }
        if (!text.isEmpty())
            texts.append(text);
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(QStringLiteral(", "));
}

} // namespace InventoryNotes
