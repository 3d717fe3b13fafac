#include "models/note_model.h"

#include "core/utils/json_reader.h"
#include "models/field_table.h"

namespace {

Json noteOptional(const std::optional<QString> &text) {
    return text ? Json(JsonReader::toUtf8(*text)) : Json();
}

// The keys an added note is sent under.
const FieldTable::Table<NoteModel> &noteSentFields() {
    using FieldTable::Write;
    static const FieldTable::Table<NoteModel> table{
        {&NoteModel::title, {}, "notes", Write::Always},
        {&NoteModel::description, {}, "description", Write::Always},
        {&NoteModel::entityType, {}, "entity_type", Write::Always},
    };
    return table;
}

} // namespace

QString NoteModel::kindText() const {
    return entityType && !entityType->isEmpty() ? *entityType : QStringLiteral("General");
}

NoteModel NoteModel::fromJson(const Json &json) {
    NoteModel note;
    note.id = JsonReader::readText(json, {"id"});
    note.title = JsonReader::readText(json, {"notes", "title"}, QStringLiteral("Note #") + note.id);
    note.description = JsonReader::readText(json, {"description", "notes"});
    if (const Json *created = JsonReader::find(json, {"created_at"}))
        note.createdAt = JsonReader::text(*created).section(QLatin1Char('T'), 0, 0);
    else
        note.createdAt = QStringLiteral("Today");
    note.createdBy = JsonReader::readText(json, {"created_by"}, note.createdBy);
    note.entityType = JsonReader::readOptionalText(json, {"entity_type"});
    note.entityId = JsonReader::readOptionalText(json, {"entity_id"});
    note.entityDetails = JsonReader::readOptionalText(json, {"entity_details"});
    return note;
}

Json NoteModel::toJson() const {
    using JsonReader::toUtf8;
    Json json = Json::object();
    json["id"] = toUtf8(id);
    json["title"] = toUtf8(title);
    json["description"] = toUtf8(description);
    json["created_at"] = toUtf8(createdAt);
    json["created_by"] = toUtf8(createdBy);
    json["entity_type"] = noteOptional(entityType);
    json["entity_id"] = noteOptional(entityId);
    json["entity_details"] = noteOptional(entityDetails);
    return json;
}

Json NoteModel::sentJson() const {
    Json json = Json::object();
    FieldTable::write(*this, noteSentFields(), json);
    return json;
}
