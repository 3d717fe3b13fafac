#include "models/email_template_model.h"

#include "core/utils/json_reader.h"

EmailTemplateModel EmailTemplateModel::fromJson(const Json &json) {
    EmailTemplateModel model;
    model.id = JsonReader::readText(json, {"id"});
    model.title = JsonReader::readText(json, {"notification_label"}, model.title);
    model.subject = JsonReader::readText(json, {"subject"});
    model.body = JsonReader::readText(json, {"notification_text"});
    model.sendFrom = JsonReader::readText(json, {"send_from"});
    if (const Json *send = JsonReader::find(json, {"is_send"}))
        model.isSend = (send->is_boolean() && send->get<bool>()) ||
                       (send->is_number() && send->get<double>() == 1) ||
                       (send->is_string() && send->get_ref<const std::string &>() == "1");
    if (const Json *names = JsonReader::find(json, {"description_of_mailformate"})) {
        const QString text = JsonReader::text(*names);
        if (!text.isEmpty())
            model.placeholders = text.split(QLatin1Char(','));
    }
    return model;
}
