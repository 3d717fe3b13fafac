/*
 * Turns a MasterRecordKind into text inputs and turns those inputs back into the JSON body of a
 * write. Inputs and fields are matched by index alone, so the list from build() must reach
 * bodyOf() in the same order and with the same kind.
 */
#include "screens/accounts/master_record_kind.h"

#include "core/utils/json_reader.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"

#include <cmath>

QList<AppTextField *> MasterRecordFields::build(const MasterRecordKind &kind, bool onPage,
                                                const QStringList &values, QWidget *parent,
                                                AppForm *form) {
    QList<AppTextField *> inputs;
    for (qsizetype at = 0; at < kind.fields.size(); ++at) {
        const MasterField &field = kind.fields.at(at);
        auto *input =
            onPage ? new AppTextField(parent) : new AppTextField(field.dialogLabel, parent);
        input->setObjectName(field.name);
        input->setHint(onPage ? field.pageHint : field.dialogHint);
        // value() gives an empty string past the end of the list, so an add, which passes no
        // values, starts with blank inputs.
        input->setText(values.value(at));
        // A percentage keeps what was typed ("2,5", "-1"), so that the check below refuses it
        // rather than a filter turning it into another rate (25, 1).
        const bool percentage = field.percentage;
        input->setValidator([percentage](const QString &text) -> std::optional<QString> {
            const QString typed = text.trimmed();
            if (typed.isEmpty())
                return requiredText;
            if (!percentage)
                return std::nullopt;
            bool ok = false;
            const double rate = typed.toDouble(&ok);
            if (!ok || !std::isfinite(rate) || rate < 0 || rate > 100)
                return percentageText;
            return std::nullopt;
        });
        form->addField(input);
        inputs.append(input);
    }
    return inputs;
}

Json MasterRecordFields::bodyOf(const MasterRecordKind &kind, const QList<AppTextField *> &inputs) {
    QList<int> order = kind.bodyOrder;
    for (int at = 0; order.isEmpty() && at < kind.fields.size(); ++at)
        order.append(at);
    Json body = Json::object();
    // An index beyond either list is skipped. The value goes out as the typed text, also for a
    // percentage: " 18 " is sent as the string "18".
    for (int at : order)
        if (at < kind.fields.size() && at < inputs.size())
            body[kind.fields.at(at).key] = JsonReader::toUtf8(inputs.at(at)->text().trimmed());
    return body;
}
