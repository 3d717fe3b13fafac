#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// One note of the garage, tied to a kind of record ("Vehicle", "Invoice", ...) or to none.
struct NoteModel {
    QString id;
    QString title;       // `notes`, else `title`; "Note #<id>" without either
    QString description; // `description`, else `notes`
    QString createdAt;   // the date part of `created_at`; "Today" without one
    QString createdBy = QStringLiteral("Super Admin");
    std::optional<QString> entityType;
    std::optional<QString> entityId;
    std::optional<QString> entityDetails;

    // The kind shown and filtered by: `entity_type`, or "General" without one.
    QString kindText() const;

    static const FieldTable::Table<NoteModel> &fields();
    // Never throws; values of another form take their defaults.
    static NoteModel fromJson(const Json &json);
    // The eight keys, none as null.
    Json toJson() const;
    // What adding it sends: the title as `notes`, the description and the kind (`entity_type`).
    Json sentJson() const;

    bool operator==(const NoteModel &other) const = default;
};
