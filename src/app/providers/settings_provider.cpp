/*
 * Holds the garage's identity in memory, filled with local defaults at construction, and exchanges
 * it with the settings service. A load replaces the held identity only when an answer came. A save
 * shows the body's values first, then sends them, and ends with either a reload or a return to the
 * earlier identity. Both coroutines watch the provider through a QPointer, since it may be
 * destroyed while they wait.
 */
#include "providers/settings_provider.h"

#include "core/utils/log_categories.h"
#include "records/store/unsettled_writes.h"

#include "core/utils/json_reader.h"
#include "services/api/settings_service.h"

#include <QDebug>
#include <QPointer>

namespace {

void settingsLogError(const char *operation, const QString &failure) {
    qCDebug(lcReference).noquote()
        << QLatin1String(operation) + QStringLiteral(" error: ") + failure;
}

// Each identity field the body holds (not null) replaces the held one, as text.
GeneralSettingSummary merged(GeneralSettingSummary summary, const Json &body) {
    auto take = [&body](const char *key, QString &field) {
        if (const Json *value = JsonReader::find(body, {key}))
            field = JsonReader::text(*value);
    };
    // A body with only `currency` changes that one field. Time zone, logo and cover are not taken
    // from the body, so they keep their held values until a reload.
    take("system_name", summary.systemName);
    take("phone_number", summary.phoneNumber);
    take("email", summary.email);
    take("address", summary.address);
    take("currency", summary.currency);
    take("date_format", summary.dateFormat);
    return summary;
}

} // namespace

SettingsProvider::SettingsProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(SettingsService::instance()) {
    customFields = QList<CustomFieldModel>();
    _initFromLocal();
}

void SettingsProvider::_initFromLocal() {
    GeneralSettingSummary defaults;
    defaults.systemName = QStringLiteral("Lumaforge");
    defaults.phoneNumber.clear();
    defaults.email.clear();
    defaults.address.clear();
    defaults.currency = QStringLiteral("INR (\u20B9)");
    defaults.dateFormat = QStringLiteral("dd-mm-yyyy");
    defaults.timezone = QStringLiteral("Asia/Kolkata");
    defaults.logoUrl.reset();
    defaults.coverUrl.reset();
    generalSettings = defaults;
}

QCoro::Task<> SettingsProvider::fetchGeneralSettings() {
    QPointer<SettingsProvider> self(this);
    try {
        std::optional<GeneralSettingSummary> answer = co_await m_service.getGeneralSettings();
        // An empty answer keeps the held identity and notifies nobody.
        if (!self || !answer)
            co_return;
        generalSettings = std::move(*answer);
        notifyListeners();
    } catch (const std::exception &error) {
        settingsLogError("SettingsProvider.fetchGeneralSettings", QString::fromUtf8(error.what()));
    }
}

QCoro::Task<WriteOutcome> SettingsProvider::saveGeneralSettings(Json body) {
    QPointer<SettingsProvider> self(this);
    // Both copies are taken before the wait: `previous` to restore, `shown` to recognise whether
    // this save's values are still held.
    const GeneralSettingSummary previous = generalSettings;
    const GeneralSettingSummary shown = merged(generalSettings, body);
    generalSettings = shown;
    notifyListeners();

    bool saved = false;
    WriteOutcome outcome;
    try {
        saved = co_await m_service.updateGeneralSettings(std::move(body));
        // The reload catches its own standard exceptions, so a failed one leaves the save counted
        // as done.
        if (saved && self)
            co_await fetchGeneralSettings();
    } catch (const std::exception &error) {
        saved = false;
        settingsLogError("SettingsProvider.saveGeneralSettings", QString::fromUtf8(error.what()));
        // The exception can only be captured inside the handler.
        outcome.failure = std::current_exception();
    }
    outcome.ok = saved;
    // Saved or not is unknown: the page says so, and saving again sends the same values.
    outcome = UnsettledWrites::told(std::move(outcome), RecordWrite::Update);
    // The caller still gets the outcome, but no member may be touched once the provider is gone.
    if (!self)
        co_return outcome;
    if (!saved) {
        settingsLogError("SettingsProvider.saveGeneralSettings",
                         QStringLiteral("the settings were not saved"));
        // Put back what was shown before, unless a newer load replaced it meanwhile.
        if (generalSettings == shown)
            generalSettings = previous;
    }
    notifyListeners();
    co_return outcome;
}
