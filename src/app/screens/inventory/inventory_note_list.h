#pragma once

#include "core/utils/json.h"

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// The notes the server keeps for a product or a supplier, shown as blocks in their order: a
// short coloured bar and the note's text, and, where asked, the note's picture attachment.
namespace InventoryNoteList {

// How the blocks look where they differ between the detail screens.
struct Look {
    QString emptyText;        // shown when there are no notes
    QColor bar;               // the bar at each block's left
    int barHeight = 20;       // pixels
    int spacing = 12;         // between blocks
    bool rules = false;       // a thin rule under each block
    bool attachments = false; // the `attachment` (else `attachment_url`) picture when "http..."
};

// An entry's text: an object's `notes`, else `note`, else `description`; anything else empty.
QString textOf(const Json &entry);

// The blocks of `notes` (a list; anything else, or an empty list, shows the empty text), named
// "noteText" (each text), "noteAttachment" and "noteAttachmentMissing", "notesEmpty".
QWidget *blocks(const std::optional<Json> &notes, const Look &look, QWidget *parent);

} // namespace InventoryNoteList
