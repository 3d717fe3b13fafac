#include "ui/field_validators.h"

FieldValidator FieldValidators::required(QString message) {
    return [message](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return message;
        return std::nullopt;
    };
}

FieldValidator FieldValidators::all(QList<FieldValidator> checks) {
    return [checks](const QString &text) -> std::optional<QString> {
        for (const FieldValidator &check : checks) {
            if (!check)
                continue;
            if (std::optional<QString> error = check(text))
                return error;
        }
        return std::nullopt;
    };
}
