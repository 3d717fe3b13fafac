#pragma once

#include "core/utils/json.h"
#include "models/general_setting_model.h"
#include "models/hours_entry.h"
#include "records/store/unsettled_writes.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

// The garage's full general settings, the country, state and city lists of its address, and the
// sections the settings page shows beside them (payment gateway, e-mail, time zone, access rights,
// customer onboarding, business hours and holidays, default branch). It talks to ApiClient itself.
//
// Secrets stay on the server: as a section is read, every key naming a password or secret
// (the Stripe secret key, the SMTP password, the default password of new users) is dropped and
// only whether it held a value is kept. Nothing is written to disk; the holder goes at logout.
//
// Loads and saves may overlap: the latest load's answers win, and `isLoading` stays on until every
// load and save has ended.
class GeneralSettingProvider : public ChangeNotifier {
    Q_OBJECT
public:
    enum class Section {
        Stripe,
        Email,
        Timezone,
        AccessRights,
        CustomerOnboarding,
        Hours,
        BranchSetting,
    };
    static constexpr int sectionCount = 7;

    explicit GeneralSettingProvider(QObject *parent = nullptr);

    const std::optional<GeneralSettingModel> &settings() const { return m_settings; }
    const QList<Json> &countries() const { return m_countries; }
    const QList<Json> &states() const { return m_states; }
    const QList<Json> &cities() const { return m_cities; }
    const std::optional<QString> &logoUrl() const { return m_logoUrl; }
    const std::optional<QString> &coverUrl() const { return m_coverUrl; }
    // The whole `data` of the general list, secrets left out.
    const std::optional<Json> &generalData() const { return m_generalData; }
    // The `data` of a section's answer (an object; a list for the access rights), secrets left
    // out; none until the section has been read.
    const std::optional<Json> &section(Section which) const;
    // The whole time-zone answer, envelope included.
    const std::optional<Json> &timezoneResponse() const { return m_timezoneResponse; }
    // Counts the times the section was replaced: a reader redraws only when it moved.
    quint64 sectionRevision(Section which) const {
        return m_sectionRevisions.at(std::size_t(which));
    }
    // The hours section's tables (by day, and the holidays), read with the section off the UI
    // thread; empty until it has been read.
    const QList<HoursEntry> &businessHours() const { return m_businessHours; }
    const QList<HoursEntry> &holidays() const { return m_holidays; }
    // Why the newest read of the section failed (the failure's text); none once one succeeded. A
    // reader shows it beside what it holds, which a failed read keeps.
    const std::optional<QString> &sectionFailure(Section which) const {
        return m_sectionFailures.at(std::size_t(which));
    }
    // The newest read of the section is still running.
    bool sectionLoading(Section which) const {
        return m_sectionsRunning.at(std::size_t(which)) > 0;
    }
    // Whether the section held a secret with a value (the Stripe secret key, the SMTP password).
    bool secretIsSet(Section which) const;

    bool isLoading() const { return m_running > 0; }
    // The last failure of a load or save; cleared when one starts.
    const std::optional<QString> &message() const { return m_message; }
    // Whether the latest general load has ended, and whether it failed.
    bool loadEnded() const { return m_loadEnded; }
    bool loadFailed() const { return m_loadFailed; }

    QCoro::Task<> fetchSettings();
    QCoro::Task<> fetchSection(Section which);
    QCoro::Task<> fetchStripeSetting() { return fetchSection(Section::Stripe); }
    QCoro::Task<> fetchEmailSetting() { return fetchSection(Section::Email); }
    QCoro::Task<> fetchTimezoneSetting() { return fetchSection(Section::Timezone); }
    QCoro::Task<> fetchAccessRights() { return fetchSection(Section::AccessRights); }
    QCoro::Task<> fetchCustomerOnboarding() { return fetchSection(Section::CustomerOnboarding); }
    QCoro::Task<> fetchHours() { return fetchSection(Section::Hours); }
    QCoro::Task<> fetchBranchSetting() { return fetchSection(Section::BranchSetting); }

    // The states of one country and the cities of one state, from the branch metadata; ids are
    // compared as whole numbers ("101" matches 101).
    QCoro::Task<> fetchStates(qint64 countryId);
    QCoro::Task<> fetchCities(qint64 stateId);
    // Why the newest read of the states (or cities) failed; none once one succeeded. A failed
    // read keeps the list held.
    const std::optional<QString> &placesFailure(bool cities) const {
        return cities ? m_citiesFailure : m_statesFailure;
    }

    // A JSON write without pictures, else a multipart one with the picked pictures; on success
    // everything is loaded again. A failure's text is "Exception: " and the server's message, or
    // an ApiException's text form.
    QCoro::Task<WriteOutcome> saveSettings(Json body, std::optional<QString> logoFilePath = {},
                                           std::optional<QString> coverFilePath = {});

    // Done when the server took the write; its section is read again before answering. A save
    // whose outcome is unknown says so, and saving again sends the same values once more.
    QCoro::Task<WriteOutcome> saveTimezoneSetting(Json body);
    QCoro::Task<WriteOutcome> saveAccessRights(qint64 roleId, Json body);
    QCoro::Task<WriteOutcome> saveCustomerOnboarding(Json body);
    QCoro::Task<WriteOutcome> saveBranchSetting(Json body);
    // A holiday or a business hour is an entry of its own: one whose outcome is unknown is looked
    // for in the hours, read again, before it is sent again (found, it is not sent twice).
    QCoro::Task<WriteOutcome> saveHoliday(Json body);
    QCoro::Task<WriteOutcome> saveBusinessHours(Json body);
    QCoro::Task<bool> deleteHoliday(qint64 id);
    QCoro::Task<bool> deleteBusinessHour(qint64 id);
    QCoro::Task<bool> sendTestEmail(QString receiver);

    // Ticks or clears one permission of the role at `roleIndex` of the held access rights, until
    // they are read again.
    void setPermission(int roleIndex, const QString &key, bool granted);

private:
    struct SaveRoute;
    QCoro::Task<WriteOutcome> save(SaveRoute route, QString path, Json body);
    QCoro::Task<WriteOutcome> sent(SaveRoute route, QString path, Json body);
    // An hours entry (`holiday` or a business hour) saved, looked for first after an unknown
    // outcome.
    QCoro::Task<WriteOutcome> saveEntry(bool holiday, Json body);
    // The ids of the held hours entries alike the body.
    QSet<QString> entriesAlike(bool holiday, const Json &body) const;
    QCoro::Task<std::optional<UnsettledWrites::Sighting>> entryHeld(bool holiday, Json body,
                                                                    QString key);
    QCoro::Task<bool> remove(QString path, const char *failureLine);
    QCoro::Task<> fetchPlaces(qint64 parentId, bool cities);
    void endRun();

    std::optional<GeneralSettingModel> m_settings;
    QList<Json> m_countries;
    QList<Json> m_states;
    QList<Json> m_cities;
    std::optional<QString> m_logoUrl;
    std::optional<QString> m_coverUrl;
    std::optional<Json> m_generalData;
    std::optional<Json> m_timezoneResponse;
    std::array<std::optional<Json>, sectionCount> m_sections;
    QList<HoursEntry> m_businessHours;
    QList<HoursEntry> m_holidays;
    std::array<bool, sectionCount> m_secretSet{};
    std::array<quint64, sectionCount> m_sectionTickets{};
    std::array<quint64, sectionCount> m_sectionRevisions{};
    std::array<std::optional<QString>, sectionCount> m_sectionFailures;
    std::array<int, sectionCount> m_sectionsRunning{};
    quint64 m_loadTicket = 0;
    quint64 m_statesTicket = 0;
    quint64 m_citiesTicket = 0;
    std::optional<QString> m_statesFailure;
    std::optional<QString> m_citiesFailure;
    int m_running = 0;
    bool m_loadEnded = false;
    bool m_loadFailed = false;
    std::optional<QString> m_message;
    UnsettledWrites m_unsettledEntries;
    // Per entry left unsettled: the ids of those alike held when it was first sent.
    QHash<QString, QSet<QString>> m_entriesBefore;
};
