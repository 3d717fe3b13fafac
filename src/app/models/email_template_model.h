#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <QStringList>

// One e-mail template the server keeps: title, subject, sender, body with the variables it may
// use, and whether that mail is sent at all.
struct EmailTemplateModel {
    QString id;
    QString title = QStringLiteral("Email Template"); // `notification_label`
    QString subject;
    QString body;             // `notification_text`
    QString sendFrom;         // `send_from`
    bool isSend = false;      // `is_send`: 1, "1" or true
    QStringList placeholders; // `description_of_mailformate` split at ","

    static const FieldTable::Table<EmailTemplateModel> &fields();
    // Never throws; values of another form take their defaults.
    static EmailTemplateModel fromJson(const Json &json);
    // What a save sends: `subject`, `send_from`, `notification_text`, `is_send` 1 or 0.
    Json toJson() const;

    bool operator==(const EmailTemplateModel &other) const = default;
};
