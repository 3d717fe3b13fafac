/*
 * Talks to the "/setup-wizard" endpoints: a GET for the checklist, a POST that submits a step and
 * a POST that adds sample data. Reading and posting treat trouble differently. The read turns a
 * refusal, an unreadable checklist or an exception into none, while the posts log an exception and
 * throw it on. A post answered with JSON null yields a locally made refusal, so the caller finds
 * `status` and `message` in that case too.
 */
#include "services/api/setup_wizard_service.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/store/field_table.h"

#include <QDebug>
#include <stdexcept>

namespace {

// The key of the step a submission completes, sent before the step form's fields.
struct SubmittedStep {
    QString step;
};

const FieldTable::Table<SubmittedStep> &submittedStepFields() {
    static const FieldTable::Table<SubmittedStep> table{
        {&SubmittedStep::step, {}, "step", FieldTable::Write::Always},
    };
    return table;
}

Json refusal(const QString &message) {
    Json reply = Json::object();
    reply["status"] = false;
    reply["message"] = JsonReader::toUtf8(message);
    return reply;
}

// What the debug line tells of a reply: its outcome and the checklist's size, never the whole
// reply (it is written on every dashboard load).
QString replySummary(const Json &reply) {
    if (!reply.is_object())
        return QStringLiteral("not an object");
    const auto data = reply.find("data");
    // `steps` stays null unless `data` is an object holding that key, since at() throws on a
    // missing one. The is_array() test further down matters too: size() of a JSON text or number
    // is 1, which would be logged as one step.
    const Json *steps = data != reply.end() && data->is_object() && data->contains("steps")
                            ? &data->at("steps")
                            : nullptr;
    return QStringLiteral("status %1, progress %2%, %3 steps")
        .arg(JsonReader::readText(reply, {"status"}, QStringLiteral("-")),
             data != reply.end() && data->is_object()
                 ? JsonReader::readText(*data, {"progress_percentage"}, QStringLiteral("-"))
                 : QStringLiteral("-"),
             QString::number(steps && steps->is_array() ? steps->size() : 0));
}

Json orUnknownError(Json reply) {
    if (reply.is_null())
        return refusal(QStringLiteral("Unknown error occurred"));
    return reply;
}

} // namespace

SetupWizardService::SetupWizardService(ApiClient &api)
    : m_api(api) {}

QCoro::Task<std::optional<SetupWizardStatus>> SetupWizardService::getSetupWizardStatus() {
    try {
        const Json reply = co_await m_api.get(QStringLiteral("/setup-wizard"));
        qCDebug(lcSetup).noquote()
            << QStringLiteral("SETUP WIZARD API RESPONSE: ") + replySummary(reply);
        const auto status = reply.find("status");
        const auto data = reply.find("data");
        // A refusal or a null `data` ends here with no error line; `data` of the wrong form goes
        // on to fromJson and is logged through the catch.
        if (status == reply.end() || !status->is_boolean() || !status->get<bool>() ||
            data == reply.end() || data->is_null())
            co_return std::nullopt;
        std::optional<SetupWizardStatus> checklist = SetupWizardStatus::fromJson(*data);
        if (!checklist)
            throw std::runtime_error("the checklist has an unexpected form");
        co_return checklist;
    } catch (const std::exception &error) {
        qCDebug(lcSetup).noquote() << QStringLiteral("Error fetching setup wizard status: ") +
                                          QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<Json> SetupWizardService::submitStepData(QString stepKey, Json fields) {
    try {
        // The step key goes in first and the form's fields are copied over it, so a field named
        // "step" would replace stepKey. Fields that are not an object, null included, are passed
        // over and the step travels alone.
        Json body = FieldTable::written(SubmittedStep{stepKey}, submittedStepFields());
        if (fields.is_object()) {
            for (const auto &[key, value] : fields.items())
                body[key] = value;
        }
        co_return orUnknownError(co_await m_api.post(QStringLiteral("/setup-wizard"), body));
    } catch (const std::exception &error) {
        const QString failure = QString::fromUtf8(error.what());
        // stepKey is still whole here because the body was built from a copy of it, not by a move.
        qCDebug(lcSetup).noquote() << QStringLiteral("Error submitting setup wizard step ") +
                                          stepKey + QStringLiteral(": ") + failure;
        throw;
    }
}

QCoro::Task<Json> SetupWizardService::addSampleData() {
    try {
        co_return orUnknownError(co_await m_api.post(QStringLiteral("/setup-wizard/sample-data")));
    } catch (const std::exception &error) {
        const QString failure = QString::fromUtf8(error.what());
        qCDebug(lcSetup).noquote()
            << QStringLiteral("Error adding setup wizard sample data: ") + failure;
        throw;
    }
}
