#include "models/note_model.h"

#include "core/utils/json_reader.h"

namespace {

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

const FieldTable::Table<NoteModel> &NoteModel::fields() {
    using FieldTable::Write;
    using N = NoteModel;
    static const FieldTable::Table<NoteModel> table{
        {&N::id, {"id"}, "id", Write::Always},
        {&N::title, {"notes", "title"}, "title", Write::Always},
        // Read from `notes` by hand when absent: an add's answer giving only `notes` (the title)
        // leaves the description as it was sent.
        {&N::description, {"description"}, "description", Write::Always},
        {&N::createdAt, {}, "created_at", Write::Always},
        {&N::createdBy, {"created_by"}, "created_by", Write::Always},
        {&N::entityType, {"entity_type"}, "entity_type", Write::Always},
        {&N::entityId, {"entity_id"}, "entity_id", Write::Always},
        {&N::entityDetails, {"entity_details"}, "entity_details", Write::Always},
    };
    return table;
}

QString NoteModel::kindText() const {
    return entityType && !entityType->isEmpty() ? *entityType : QStringLiteral("General");
}

NoteModel NoteModel::fromJson(const Json &json) {
    NoteModel note = FieldTable::readRecord<NoteModel>(json);
    // Irregular: a title named after the id, a description that is else the text, and the date
    // part of the creation time.
    if (!JsonReader::find(json, {"notes", "title"}))
        note.title = QStringLiteral("Note #") + note.id;
    if (!JsonReader::find(json, {"description"}))
        note.description = JsonReader::readText(json, {"notes"});
    if (const Json *created = JsonReader::find(json, {"created_at"}))
        note.createdAt = JsonReader::text(*created).section(QLatin1Char('T'), 0, 0);
    else
        note.createdAt = QStringLiteral("Today");
    return note;
}

Json NoteModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

Json NoteModel::sentJson() const {
    Json json = Json::object();
    FieldTable::write(*this, noteSentFields(), json);
    return json;
}
