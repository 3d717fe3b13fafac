#pragma once

#include "core/utils/json.h"

#include <QString>
#include <QStringView>
#include <optional>

// The one reading of the `notes` that products, suppliers and purchases carry: a list of note
// entries (objects with `notes` and `entity_type`, or plain texts) or a single text.
namespace InventoryNotes {

inline const QString productEntity = QStringLiteral("App\\Product");
inline const QString userEntity = QStringLiteral("App\\User");

// The notes as one text: a list's entries that belong to `entityType` (objects whose
// `entity_type` is empty or equals it exactly; plain entries always), each as its text, empty ones
// dropped, joined by ", "; a text as it is. None when nothing is left, and for any other value.
std::optional<QString> extractNotesText(const Json &notes, QStringView entityType);

} // namespace InventoryNotes
