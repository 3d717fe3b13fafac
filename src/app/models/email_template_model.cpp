/*
 * Maps an e-mail template between server JSON and the struct through one field table that serves
 * both directions. The placeholder list is the exception: fromJson fills it by hand after the
 * table has done its part.
 */
#include "models/email_template_model.h"

#include "core/utils/json_reader.h"

const FieldTable::Table<EmailTemplateModel> &EmailTemplateModel::fields() {
    using FieldTable::Write;
    using M = EmailTemplateModel;
    // The id and title have read keys but no write key, so a save does not send them.
    static const FieldTable::Table<EmailTemplateModel> table{
        {&M::id, {"id"}},
        {&M::title, {"notification_label"}},
        {&M::subject, {"subject"}, "subject", Write::Always},
        {&M::sendFrom, {"send_from"}, "send_from", Write::Always},
        {&M::body, {"notification_text"}, "notification_text", Write::Always},
        {&M::isSend, {"is_send"}, "is_send", Write::Always},
    };
    return table;
}

EmailTemplateModel EmailTemplateModel::fromJson(const Json &json) {
    EmailTemplateModel model = FieldTable::readRecord<EmailTemplateModel>(json);
    if (const Json *names = JsonReader::find(json, {"description_of_mailformate"})) {
        const QString text = JsonReader::text(*names);
        // Splitting an empty text would give a list holding one empty placeholder, so the list is
        // left empty instead. Spaces after a comma are kept.
        if (!text.isEmpty())
            model.placeholders = text.split(QLatin1Char(','));
    }
    return model;
}

Json EmailTemplateModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
