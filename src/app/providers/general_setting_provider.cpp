/*
 * Loads the general settings first and then each section in turn, decoding those answers on a
 * worker and swapping the results into the members. A save posts its body and, once accepted,
 * reads the touched part again before it ends. Tickets decide which of several overlapping reads
 * may write the members, and a running count spans loads and saves. A QPointer is tested after
 * awaits, because the provider can be destroyed meanwhile. Holidays and business hours are saved
 * through m_unsettledEntries, which gets one function to send an entry and one to look for it.
 */
#include "providers/general_setting_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"
#include "records/store/sent_write.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

using Section = GeneralSettingProvider::Section;

// Only the JSON boolean true counts. A reply with 1 or "true" as its status is treated as not
// confirmed.
bool settingStatusIsTrue(const Json &reply) {
    const auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

// `data` when the reply holds one that is not null.
const Json *settingDataOf(const Json &reply) {
    return JsonReader::find(reply, {"data"});
}

QString replyMessage(const Json &reply, const char *fallback) {
    const Json *message = JsonReader::find(reply, {"message"});
    return message ? JsonReader::text(*message) : QString::fromUtf8(fallback);
}

// Keys whose values are the server's secrets (passwords, the payment gateway's secret key).
bool isSecretKey(const std::string &key) {
    // Lower case and a substring match catch keys such as "Mail_Password" or "SECRET_KEY" however
    // they are spelled around the word.
    const QString name = QString::fromStdString(key).toLower();
    return name.contains(QLatin1String("password")) || name.contains(QLatin1String("secret"));
}

// Null and the empty text count as not set. Anything else, even false or 0, counts as a value.
bool holdsValue(const Json &value) {
    return !value.is_null() && !(value.is_string() && value.get_ref<const std::string &>().empty());
}

// Drops every secret key at any depth; true when one of them held a value.
bool dropSecrets(Json &value) {
    bool held = false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (isSecretKey(it.key())) {
                // The value is judged before the erase, which destroys it. The erase returns the
                // next entry, so the iterator is advanced only in the other branch.
                held = held || holdsValue(it.value());
                it = value.erase(it);
            } else {
                // The recursive call stands left of the `||` on purpose. The other way round it
                // would be skipped once `held` is true, and secrets in later entries would stay in
                // the copy.
                held = dropSecrets(it.value()) || held;
                ++it;
            }
        }
    } else if (value.is_array()) {
        for (Json &entry : value)
            held = dropSecrets(entry) || held;
    }
    return held;
}

// Anything that is not an array gives an empty list rather than an error.
QList<Json> listOf(const Json &value) {
    QList<Json> list;
    if (value.is_array()) {
        for (const Json &entry : value)
            list.append(entry);
    }
    return list;
}

struct SectionRoute {
    const char *path;
    const char *fallbackPath; // asked when the first answer is not status true with `data`
    bool isList;
    const char *failureLine;
};

const SectionRoute &routeOf(Section which) {
    // Rows are picked by the number of the Section, so their order has to follow that enum; a row
    // in the wrong place would read one section into another's slot. at() throws for a number
    // outside the table.
    static const std::array<SectionRoute, GeneralSettingProvider::sectionCount> routes{{
        {"/setting/stripe/list", nullptr, false, "Error fetching stripe setting: "},
        {"/setting/email_setting/list", nullptr, false, "Error fetching email setting: "},
        {"/setting/timezone/list", nullptr, false, "Error fetching timezone setting: "},
        {"/setting/accessrights/show", nullptr, true, "Error fetching access rights: "},
        {"/setting/customerOnboarding/list", nullptr, false,
         "Error fetching customer onboarding: "},
        {"/setting/hours/list", nullptr, false, "Error fetching business hours: "},
        {"/branch_setting/list", "/setting/branch_setting/list", false,
         "Error fetching branch setting: "},
    }};
    return routes.at(std::size_t(which));
}

// The general list's answer as read on a worker: decoding and copying megabytes of settings on
// the UI thread would freeze the window.
struct GeneralAnswer {
    bool confirmed = false; // `status` true with `data`
    QString refusal;        // the reply's word when not confirmed
    // An optional left empty means that the answer did not hold the key. fetchSettings then keeps
    // the settings, countries, states and cities it has, but replaces the general data and both
    // image addresses even by nothing.
    std::optional<GeneralSettingModel> settings;
    std::optional<Json> general; // `data`, secrets left out
    std::optional<QString> logoUrl;
    std::optional<QString> coverUrl;
    std::optional<QList<Json>> countries;
    std::optional<QList<Json>> states;
    std::optional<QList<Json>> cities;
};

GeneralAnswer readGeneralAnswer(const Json &reply) {
    GeneralAnswer read;
    const Json *data = settingDataOf(reply);
    if (!settingStatusIsTrue(reply) || !data) {
        read.refusal = replyMessage(reply, "Failed to load settings");
        return read;
    }
    read.confirmed = true;
    // Everything is read before anything is kept, so that an unreadable answer changes nothing.
    if (const Json *held = JsonReader::find(*data, {"settings"})) {
        // The throw leaves through the worker call and becomes the load's failure in
        // fetchSettings.
        if (!held->is_object())
            throw std::runtime_error("The settings are not an object");
        read.settings = GeneralSettingModel::fromJson(*held);
    }
    if (data->is_object()) {
        // The secrets are dropped from a copy, because the reply is const. When `data` is not an
        // object, `general` stays empty.
        read.general = *data;
        dropSecrets(*read.general);
    }
    read.logoUrl = JsonReader::readOptionalText(*data, {"logo_url"});
    read.coverUrl = JsonReader::readOptionalText(*data, {"cover_url"});
    if (const Json *list = JsonReader::find(*data, {"countries"}))
        read.countries = listOf(*list);
    if (const Json *list = JsonReader::find(*data, {"states"}))
        read.states = listOf(*list);
    if (const Json *list = JsonReader::find(*data, {"cities"}))
        read.cities = listOf(*list);
    return read;
}

QCoro::Task<GeneralAnswer> generalAnswerRead(QString path) {
    // Only the request is awaited here. The undecoded body moves into the function below, which
    // owns it while the worker decodes and reads it.
    AnswerBody body = co_await ApiClient::instance().getBody(std::move(path));
    std::function<GeneralAnswer()> read = [body = std::move(body)] {
        return readGeneralAnswer(ApiClient::decodeAnswer(body));
    };
    QCoro::Task<GeneralAnswer> call = OffThread::run(std::move(read));
    co_return co_await std::move(call);
}

// A section's answer as read on a worker (a year of holidays is thousands of objects).
struct SectionAnswer {
    bool confirmed = false; // `status` true
    bool hasData = false;
    bool shapeHeld = true;    // `data` is an object (a list for the access rights) or absent
    std::optional<Json> data; // secrets left out
    bool secretSet = false;
    std::optional<Json> whole; // the time zone's whole answer, secrets left out
    // The hours section's tables, read with it
    QList<HoursEntry> businessHours;
    QList<HoursEntry> holidays;
};

// A wrong shape is only noted here. fetchSection decides whether it matters, because an
// unconfirmed or outdated answer must not turn into a failure.
SectionAnswer readSectionAnswer(const Json &reply, Section which, bool isList, bool keepWhole) {
    SectionAnswer read;
    read.confirmed = settingStatusIsTrue(reply);
    const Json *data = settingDataOf(reply);
    read.hasData = data;
    if (data) {
        read.shapeHeld = isList ? data->is_array() : data->is_object();
        read.data = *data;
        // After this only the fact that some secret held a value remains, which secretIsSet()
        // reports. A password of "" or null leaves it false.
        read.secretSet = dropSecrets(*read.data);
        // Both tables are built only from an object, and from the copy that is kept, so they
        // belong to the same answer as the section.
        if (which == Section::Hours && read.shapeHeld) {
            read.businessHours = HoursEntry::businessHoursOf(*read.data);
            read.holidays = HoursEntry::holidaysOf(*read.data);
        }
    }
    if (keepWhole) {
        // Copies the reply itself and not just `data`, so what stands beside `data` is kept too.
        // This happens whether or not the status is true.
        read.whole = reply;
        dropSecrets(*read.whole);
    }
    return read;
}

QCoro::Task<SectionAnswer> sectionAnswerRead(QString path, Section which, bool isList,
                                             bool keepWhole) {
    AnswerBody body = co_await ApiClient::instance().getBody(std::move(path));
    std::function<SectionAnswer()> read = [body = std::move(body), which, isList, keepWhole] {
        return readSectionAnswer(ApiClient::decodeAnswer(body), which, isList, keepWhole);
    };
    QCoro::Task<SectionAnswer> call = OffThread::run(std::move(read));
    co_return co_await std::move(call);
}

// A multipart text field's form of a body value (none is left out before).
QString fieldText(const Json &value) {
    return JsonReader::text(value);
}

QString settingSegment(qint64 id) {
    // The number is written in decimal and encoded as one path segment, so 42 becomes "42".
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::number(id)));
}

void logLine(const QString &line) {
    qCDebug(lcSettings).noquote() << line;
}

} // namespace

// What a save needs besides its address: a second address to try when the first reply is not
// status true (null for none), the section to read again after success, and the text to show when
// a refusal brings no message.
struct GeneralSettingProvider::SaveRoute {
    const char *fallbackPath;
    Section refetch;
    const char *defaultFailure;
};

GeneralSettingProvider::GeneralSettingProvider(QObject *parent)
    : ChangeNotifier(parent) {
    // Every reader finds the settings loading already.
    fetchSettings();
}

const std::optional<Json> &GeneralSettingProvider::section(Section which) const {
    return m_sections.at(std::size_t(which));
}

bool GeneralSettingProvider::secretIsSet(Section which) const {
    return m_secretSet.at(std::size_t(which));
}

// m_running counts overlapping work, so one run ending does not end the others. During
// saveSettings it goes from 0 to 1, to 2 while the nested fetchSettings runs, back to 1 and then
// to 0. Each increment needs one call of this, except where the provider is gone.
void GeneralSettingProvider::endRun() {
    --m_running;
    notifyListeners();
}

QCoro::Task<> GeneralSettingProvider::fetchSettings() {
    QPointer<GeneralSettingProvider> self(this);
    // Each load takes a higher number. If load 2 starts while load 1 waits, load 1 finds
    // m_loadTicket at 2 and leaves the members and the final state to load 2.
    const quint64 ticket = ++m_loadTicket;
    ++m_running;
    m_loadEnded = false;
    m_message.reset();
    notifyListeners();

    bool failed = true;
    std::optional<QString> failure;
    try {
        logLine(QStringLiteral("Fetching settings from API..."));
        QCoro::Task<GeneralAnswer> call =
            generalAnswerRead(QStringLiteral("/setting/general_setting/list"));
        GeneralAnswer read = co_await std::move(call);
        if (!self)
            co_return;
        // The arrival only: the answer holds the garage's data.
        logLine(QStringLiteral("Settings API Response: received"));
        if (ticket != m_loadTicket) {
            failed = false; // a later load answers for the holder
            OffThread::release(std::move(read));
        } else if (read.confirmed) {
            m_logoUrl = std::move(read.logoUrl);
            m_coverUrl = std::move(read.coverUrl);
            // A list that the answer does not hold keeps its present value. Swapping instead of
            // assigning puts the old list into `read`, so that it can be released together with
            // the rest below.
            if (read.countries)
                std::swap(m_countries, *read.countries);
            if (read.states)
                std::swap(m_states, *read.states);
            if (read.cities)
                std::swap(m_cities, *read.cities);
            if (read.settings)
                std::swap(m_settings, read.settings);
            std::swap(m_generalData, read.general);
            // What the answer replaced is let go of on a worker: it is as large as the answer.
            OffThread::release(std::move(read));
            // Tells readers of the general settings at once; the sections follow one after another
            // and announce themselves.
            notifyListeners();
            // The load counts as successful from here on. A section that cannot be read records a
            // failure of its own in fetchSection and does not stop the loop.
            failed = false;
            for (int index = 0; index < sectionCount; ++index) {
                co_await fetchSection(Section(index));
                if (!self)
                    co_return;
                // A newer load reads the sections itself, so an outdated one stops asking for the
                // rest.
                if (ticket != m_loadTicket)
                    break;
            }
        } else {
            failure = read.refusal;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // `failed` is still true here, so a load that threw is marked as failed below. Its text
        // goes to m_message only if no later load has begun.
        failure = failureDescription(error);
        logLine(QStringLiteral("Settings API Error: ") + *failure);
    }
    // The final state is set before endRun() notifies, so listeners see the end of the load
    // together with its result. endRun() itself runs for outdated loads as well, since each of
    // them raised the count.
    if (ticket == m_loadTicket) {
        m_loadEnded = true;
        m_loadFailed = failed;
        if (failure)
            m_message = failure;
    }
    endRun();
}

QCoro::Task<> GeneralSettingProvider::fetchSection(Section which) {
    QPointer<GeneralSettingProvider> self(this);
    const std::size_t index = std::size_t(which);
    // Each section has its own ticket, so a reread after a save and a full load can overlap: the
    // read that began last wins, whichever answer arrives first.
    const quint64 ticket = ++m_sectionTickets.at(index);
    // The row lies in a static table, so the reference stays valid across the awaits below.
    const SectionRoute &route = routeOf(which);
    const bool keepWhole = which == Section::Timezone;
    ++m_sectionsRunning.at(index);
    std::optional<QString> failure;
    bool changed = false;
    try {
        QCoro::Task<SectionAnswer> first =
            sectionAnswerRead(QString::fromLatin1(route.path), which, route.isList, keepWhole);
        SectionAnswer read = co_await std::move(first);
        if (!self)
            co_return;
        // The second address is asked also when the first says status true without `data`, for
        // example {"status": true, "data": null}. A request that throws skips it and goes to the
        // handler.
        if (route.fallbackPath && !(read.confirmed && read.hasData)) {
            QCoro::Task<SectionAnswer> second = sectionAnswerRead(
                QString::fromLatin1(route.fallbackPath), which, route.isList, keepWhole);
            // The second answer replaces the first entirely, even when it is not confirmed either.
            read = co_await std::move(second);
            if (!self)
                co_return;
        }
        // A later read of the same section answers for it.
        if (ticket == m_sectionTickets.at(index) && read.confirmed) {
            // Thrown before any member is changed, so the held section stays and the text becomes
            // its failure. An answer whose status is not true does not get here: it keeps the held
            // section and sets no failure.
            if (!read.shapeHeld)
                throw std::runtime_error(route.isList ? "The answer's data is not a list"
                                                      : "The answer's data is not an object");
            // The time zone's whole answer is replaced even without `data`, so its readers are
            // told in either case.
            changed = keepWhole || read.data;
            if (keepWhole)
                std::swap(m_timezoneResponse, read.whole);
            if (read.data) {
                m_secretSet.at(index) = read.secretSet;
                std::swap(m_sections.at(index), read.data);
                // The tables change together with their section and without an await between them,
                // so no reader sees the hours of one answer beside the section of another.
                if (which == Section::Hours) {
                    std::swap(m_businessHours, read.businessHours);
                    std::swap(m_holidays, read.holidays);
                }
                // Goes up only when the section's data was replaced, so an equal number means
                // unchanged data. setPermission() raises it as well.
                ++m_sectionRevisions.at(index);
            }
        }
        // What the answer replaced, or an outdated answer, is let go of on a worker.
        OffThread::release(std::move(read));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        failure = failureText(error);
        logLine(QString::fromLatin1(route.failureLine) + failureDescription(error));
    }
    --m_sectionsRunning.at(index);
    // An outdated read may not touch the failure shown. The same text twice changes nothing and
    // stays quiet, while an empty `failure` after an earlier one clears it and notifies.
    if (ticket == m_sectionTickets.at(index) && failure != m_sectionFailures.at(index)) {
        m_sectionFailures.at(index) = std::move(failure);
        changed = true;
    }
    // Readers hear of what they can see: a section read again, or its failure shown or gone.
    if (changed)
        notifyListeners();
}

QCoro::Task<> GeneralSettingProvider::fetchStates(qint64 countryId) {
    return fetchPlaces(countryId, false);
}

QCoro::Task<> GeneralSettingProvider::fetchCities(qint64 stateId) {
    return fetchPlaces(stateId, true);
}

QCoro::Task<> GeneralSettingProvider::fetchPlaces(qint64 parentId, bool cities) {
    QPointer<GeneralSettingProvider> self(this);
    // States and cities count separately, so reading one does not outdate the other. Picking
    // country 1 and then country 2 leaves only the second answer valid; the first returns without
    // a word to the listeners.
    const quint64 ticket = cities ? ++m_citiesTicket : ++m_statesTicket;
    std::optional<QString> failure;
    try {
        const Json reply = co_await ApiClient::instance().get(QStringLiteral("/branch/metadata"));
        if (!self || ticket != (cities ? m_citiesTicket : m_statesTicket))
            co_return;
        const Json *data = settingDataOf(reply);
        // The same address answers for both kinds and the parent is not sent along, so the choice
        // by parent happens here.
        const Json *list = data ? JsonReader::find(*data, {cities ? "cities" : "states"}) : nullptr;
        if (!settingStatusIsTrue(reply) || !list)
            throw std::runtime_error(cities ? "The answer holds no cities"
                                            : "The answer holds no states");
        const char *parentKey = cities ? "state_id" : "country_id";
        QList<Json> matching;
        // An entry without the parent's key, or whose value does not parse to the wanted id, is
        // left out. With parentId 5 only entries of parent 5 remain. If there are none the list
        // becomes empty, which is not a failure.
        for (const Json &entry : listOf(*list)) {
            const Json *parent = JsonReader::find(entry, {parentKey});
            if (parent && JsonReader::tryParseInt(*parent) == parentId)
                matching.append(entry);
        }
        (cities ? m_cities : m_states) = std::move(matching);
    } catch (const std::exception &error) {
        if (!self || ticket != (cities ? m_citiesTicket : m_statesTicket))
            co_return;
        failure = failureText(error);
        logLine(
            QString::fromLatin1(cities ? "Error fetching cities: " : "Error fetching states: ") +
            failureDescription(error));
    }
    // A failed read keeps the list; the form says so beside its field.
    (cities ? m_citiesFailure : m_statesFailure) = std::move(failure);
    notifyListeners();
}

QCoro::Task<WriteOutcome>
GeneralSettingProvider::saveSettings(Json body, std::optional<QString> logoFilePath,
                                     std::optional<QString> coverFilePath) {
    QPointer<GeneralSettingProvider> self(this);
    // Held until endRun() at the end, across the reload after a successful save, so that the save
    // and its reload appear as one stretch of work.
    ++m_running;
    m_message.reset();
    notifyListeners();

    const QString path = QStringLiteral("/setting/general_setting/store");
    QString failure;
    std::exception_ptr thrown;
    try {
        Json reply;
        if (!logoFilePath && !coverFilePath) {
            reply = co_await ApiClient::instance().post(path, body);
            // A refusal is thrown so that it takes the same way out as a failed request. The
            // reply's own message is preferred to the fixed text.
            if (!settingStatusIsTrue(reply))
                throw std::runtime_error(
                    replyMessage(reply, "Failed to save settings").toStdString());
        } else {
            MultipartFields fields;
            for (auto it = body.begin(); it != body.end(); ++it) {
                // Null values are left out of the multipart form, whose fields are texts. The
                // plain post above sends the body unchanged, nulls included.
                if (!it.value().is_null())
                    fields.append({QString::fromStdString(it.key()), fieldText(it.value())});
            }
            QList<MultipartFile> files;
            if (logoFilePath)
                files.append(MultipartFile::fromPath(QStringLiteral("Logo_Image"), *logoFilePath));
            if (coverFilePath)
                files.append(
                    MultipartFile::fromPath(QStringLiteral("Cover_Image"), *coverFilePath));
            reply = co_await ApiClient::instance().multipartRequest(path, std::move(fields),
                                                                    std::move(files));
            if (!settingStatusIsTrue(reply))
                throw std::runtime_error(
                    replyMessage(reply, "Failed to upload settings with images").toStdString());
        }
        // The server has confirmed the save by now, so it counts as done even though nobody is
        // left to reload.
        if (!self)
            co_return WriteOutcome(true);
        // A failure of this reload does not undo the save: fetchSettings catches it and puts its
        // text into m_message, while the outcome stays ok.
        co_await fetchSettings();
        if (!self)
            co_return WriteOutcome(true);
        endRun();
        co_return WriteOutcome(true);
    } catch (const ApiException &error) {
        // An ApiException brings its own text; the handler after it puts "Exception: " in front. A
        // refusal without a message therefore reads "Exception: Failed to save settings".
        failure = error.toString();
        thrown = std::current_exception();
    } catch (const std::exception &error) {
        failure = QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
        thrown = std::current_exception();
    }
    WriteOutcome outcome(false, failure, failure);
    // The exception goes into the outcome before UnsettledWrites::told() gets it, so it is
    // available there beside the text.
    outcome.failure = thrown;
    // Saved or not is unknown: saving again sends the same values once more.
    outcome = UnsettledWrites::told(std::move(outcome), RecordWrite::Update);
    if (!self)
        co_return outcome;
    m_message = outcome.message;
    endRun();
    co_return outcome;
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::save(SaveRoute route, QString path, Json body) {
    // sent() returns its outcome as it came about, and the wording for an unknown result is
    // applied here. saveEntry() calls sent() directly instead, because m_unsettledEntries has to
    // receive the unworded outcome.
    QCoro::Task<WriteOutcome> saving = sent(route, std::move(path), std::move(body));
    co_return UnsettledWrites::told(co_await std::move(saving), RecordWrite::Update);
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::sent(SaveRoute route, QString path, Json body) {
    QPointer<GeneralSettingProvider> self(this);
    ++m_running;
    m_message.reset();
    notifyListeners();

    WriteOutcome outcome;
    try {
        const Json reply = co_await ApiClient::instance().post(path, body);
        if (!self)
            co_return outcome;
        bool accepted = settingStatusIsTrue(reply);
        // The second address gets the same body, but only after a reply that was not status true.
        // A request that throws does not lead to a second post.
        if (!accepted && route.fallbackPath) {
            const Json second =
                co_await ApiClient::instance().post(QString::fromLatin1(route.fallbackPath), body);
            if (!self)
                co_return outcome;
            accepted = settingStatusIsTrue(second);
        }
        // Set once a reply has arrived, for a refusal as much as for an acceptance. After an
        // exception it keeps its default.
        outcome.sent = true;
        if (accepted) {
            // Awaited before the outcome is returned, so the caller finds the section already
            // asked for again. A failed reread is recorded for the section and leaves `ok` true;
            // `ok` is also set before the test for a provider that is gone.
            co_await fetchSection(route.refetch);
            outcome.ok = true;
            if (!self)
                co_return outcome;
        } else {
            // The first address's word is the one shown.
            outcome.message = replyMessage(reply, route.defaultFailure);
            outcome.description = outcome.message;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return outcome;
        outcome.message = failureDescription(error);
        outcome.description = outcome.message;
        outcome.failure = std::current_exception();
    }
    // What the page shows beside the failure: an outcome left unknown says so.
    const WriteOutcome told = UnsettledWrites::told(outcome, RecordWrite::Update);
    if (!outcome.ok)
        m_message = told.message;
    endRun();
    co_return outcome;
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveTimezoneSetting(Json body) {
    // The route is static but handed to save() by value, so the coroutine works on its own copy.
    static const SaveRoute route{nullptr, Section::Timezone, "Failed to save Timezone settings"};
    return save(route, QStringLiteral("/setting/timezone/store"), std::move(body));
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveAccessRights(qint64 roleId, Json body) {
    static const SaveRoute route{nullptr, Section::AccessRights, "Failed to update access rights"};
    // The role is named in the address, not added to the body. After success the access rights of
    // all roles are read again, which replaces local changes made by setPermission().
    return save(route,
                QStringLiteral("/setting/accessrights/access_store/") + settingSegment(roleId),
                std::move(body));
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveCustomerOnboarding(Json body) {
    static const SaveRoute route{nullptr, Section::CustomerOnboarding,
                                 "Failed to save customer onboarding"};
    return save(route, QStringLiteral("/setting/customerOnboarding/store"), std::move(body));
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveBranchSetting(Json body) {
    // Saving tries the same pair of address families as reading does in routeOf(): the short one
    // first, then the one under "/setting".
    static const SaveRoute route{"/setting/branch_setting/store", Section::BranchSetting,
                                 "Failed to update branch setting"};
    return save(route, QStringLiteral("/branch_setting/store"), std::move(body));
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveHoliday(Json body) {
    return saveEntry(true, std::move(body));
}

QCoro::Task<WriteOutcome> GeneralSettingProvider::saveBusinessHours(Json body) {
    return saveEntry(false, std::move(body));
}

namespace {

// What an hours entry is looked for by: the texts of its three columns as the body sends them.
std::array<QString, 3> hoursEntrySent(bool holiday, const Json &body) {
    const std::array<const char *, 3> keys =
        holiday ? std::array<const char *, 3>{"adddate", "addtitle", "adddescription"}
                : std::array<const char *, 3>{"day", "start", "to"};
    std::array<QString, 3> texts;
    // Both sides of the later comparison are trimmed, so " 09:00" in the body equals "09:00" in a
    // held entry.
    for (std::size_t i = 0; i < keys.size(); ++i)
        texts.at(i) = JsonReader::readText(body, {keys.at(i)}).trimmed();
    return texts;
}

// The date and title of a holiday (its description may come back reworded), the day and both
// times of a business hour.
bool hoursEntryAlike(bool holiday, const HoursEntry &entry, const std::array<QString, 3> &sent) {
    // Two holidays on the same date with the same title are alike whatever their descriptions say.
    // For business hours a different closing time is enough to make them different.
    return entry.first.trimmed() == sent.at(0) && entry.second.trimmed() == sent.at(1) &&
           (holiday || entry.third.trimmed() == sent.at(2));
}

// Gives the look below a task to return when the provider is gone. An empty result means that
// nothing could be found out, which differs from Absent.
QCoro::Task<std::optional<UnsettledWrites::Sighting>> hoursUnread() {
    co_return std::nullopt;
}

} // namespace

QSet<QString> GeneralSettingProvider::entriesAlike(bool holiday, const Json &body) const {
    const std::array<QString, 3> sent = hoursEntrySent(holiday, body);
    // Ids rather than a count are collected, so that entries already held can be told from new
    // ones later.
    QSet<QString> ids;
    for (const HoursEntry &entry : holiday ? m_holidays : m_businessHours) {
        if (hoursEntryAlike(holiday, entry, sent))
            ids.insert(entry.id);
    }
    return ids;
}

// Finds out whether an earlier attempt created the entry, by reading the hours again and comparing
// the ids that are alike with those noted before the first attempt.
QCoro::Task<std::optional<UnsettledWrites::Sighting>>
GeneralSettingProvider::entryHeld(bool holiday, Json body, QString key) {
    using Sighting = UnsettledWrites::Sighting;
    QPointer<GeneralSettingProvider> self(this);
    co_await fetchSection(Section::Hours);
    // When the hours could not be read, the held tables may be old, and deciding from them could
    // report an entry as absent that exists. So no sighting is given.
    if (!self || sectionFailure(Section::Hours))
        co_return std::nullopt;
    const QSet<QString> before = m_entriesBefore.value(key);
    qsizetype made = 0;
    // With {7} noted before, finding {7} gives 0 and Absent, {7, 9} gives 1 and Found, and {7, 9,
    // 10} gives 2 and Unsure, because either new entry could be the one sent.
    for (const QString &id : entriesAlike(holiday, body))
        made += before.contains(id) ? 0 : 1;
    if (made == 0)
        co_return Sighting::Absent;
    co_return made == 1 ? Sighting::Found : Sighting::Unsure;
}

// Saves one entry so that repeating it after an unknown outcome can be checked against what the
// server holds. The ids noted under the key stay until that outcome is settled, because a fresh
// note would already contain an entry made by the first attempt.
QCoro::Task<WriteOutcome> GeneralSettingProvider::saveEntry(bool holiday, Json body) {
    static const SaveRoute hourRoute{nullptr, Section::Hours, "Failed to save business hour"};
    static const SaveRoute holidayRoute{nullptr, Section::Hours, "Failed to save holiday"};
    QPointer<GeneralSettingProvider> self(this);
    const QString path =
        holiday ? QStringLiteral("/setting/holiday/store") : QStringLiteral("/setting/hours/store");
    // Address and body together identify the write. Saving the same values again gives the same
    // key, while a changed title gives another key and counts as a new entry.
    const QString key = path + QString::fromStdString(body.dump());
    // What was held alike before the first attempt: an entry found later must be new.
    if (!m_unsettledEntries.isUnsettled(key))
        m_entriesBefore.insert(key, entriesAlike(holiday, body));
    // The lambda returns the task of sent() and is no coroutine itself. Path and body are copied
    // into the parameters of sent(), so the running request does not depend on the captures.
    // `self` is tested before `this` is used.
    UnsettledWrites::Send send = [this, self, holiday, path, body]() -> QCoro::Task<WriteOutcome> {
        if (!self)
            return unsentWrite();
        return sent(holiday ? holidayRoute : hourRoute, path, body);
    };
    // Built the same way as the sender. The key comes in as `sought` and leads entryHeld() to the
    // ids noted above.
    UnsettledWrites::Look look = [this, self, holiday, body](QString sought) {
        if (!self)
            return hoursUnread();
        return entryHeld(holiday, body, std::move(sought));
    };
    QCoro::Task<WriteOutcome> write = m_unsettledEntries.run(key, std::move(look), std::move(send));
    WriteOutcome outcome = co_await std::move(write);
    if (!self)
        co_return outcome;
    // Once the write is settled the noted ids have served their purpose. While it is unsettled
    // they stay for the next attempt with the same key.
    if (!m_unsettledEntries.isUnsettled(key))
        m_entriesBefore.remove(key);
    if (outcome.unsure) {
        // Said once: the next save goes out.
        m_unsettledEntries.settle(key);
        m_entriesBefore.remove(key);
        // The unsure outcome is replaced by a plain failure with the text about entries that are
        // alike, so the caller handles it like any other failed save.
        outcome = WriteOutcome(false, UnsettledWrites::alikeText, UnsettledWrites::alikeText);
    }
    if (!outcome.ok && outcome.unknown) {
        // sent() has already notified for its own end, so the message set here needs a
        // notification of its own. It is given before the reread, which may take a while.
        m_message = outcome.message;
        notifyListeners();
        // The page's list of entries shows what the server holds meanwhile.
        co_await fetchSection(Section::Hours);
    }
    co_return outcome;
}

// Gives true only when the server confirmed the delete, the reread of the hours has been awaited
// and the provider still exists. Other endings give false, and m_message is left alone: an
// exception is only logged, a refusal is not.
QCoro::Task<bool> GeneralSettingProvider::remove(QString path, const char *failureLine) {
    QPointer<GeneralSettingProvider> self(this);
    try {
        const Json reply = co_await ApiClient::instance().deleteRequest(path);
        if (!self || !settingStatusIsTrue(reply))
            co_return false;
        co_await fetchHours();
        // The provider can disappear during the reread, so it is tested once more, and the result
        // is false in that case.
        co_return bool(self);
    } catch (const std::exception &error) {
        if (self)
            logLine(QString::fromLatin1(failureLine) + failureDescription(error));
    }
    co_return false;
}

QCoro::Task<bool> GeneralSettingProvider::deleteHoliday(qint64 id) {
    return remove(QStringLiteral("/setting/deleteholiday/") + settingSegment(id),
                  "Error deleting holiday: ");
}

QCoro::Task<bool> GeneralSettingProvider::deleteBusinessHour(qint64 id) {
    return remove(QStringLiteral("/setting/deletehours/") + settingSegment(id),
                  "Error deleting business hour: ");
}

QCoro::Task<bool> GeneralSettingProvider::sendTestEmail(QString receiver) {
    QPointer<GeneralSettingProvider> self(this);
    try {
        // A named body: GCC 12 destroys a braced temporary inside co_await twice.
        Json body = TestMail{receiver}.toJson();
        const Json reply = co_await ApiClient::instance().post(
            QStringLiteral("/setting/email_setting/sendTest"), std::move(body));
        // `self` comes first: if the provider went away during the request the result is false,
        // whatever the server answered.
        co_return self &&settingStatusIsTrue(reply);
    } catch (const std::exception &error) {
        if (self)
            logLine(QStringLiteral("sendTestEmail Error: ") + failureDescription(error));
    }
    co_return false;
}

// Changes the held access rights only; nothing is sent until saveAccessRights() is called with a
// body. A reread of the section replaces the change.
void GeneralSettingProvider::setPermission(int roleIndex, const QString &key, bool granted) {
    std::optional<Json> &rights = m_sections.at(std::size_t(Section::AccessRights));
    // Does nothing when the rights are not loaded or the index is outside the list. With three
    // roles only 0 to 2 are accepted.
    if (!rights || !rights->is_array() || roleIndex < 0 || roleIndex >= int(rights->size()))
        return;
    Json &role = rights->at(std::size_t(roleIndex));
    // The key is looked for before it is used with [], which would add an entry of null to a role
    // that has no permissions.
    if (!role.is_object() || !role.contains("permissions") || !role["permissions"].is_object())
        return;
    role["permissions"][JsonReader::toUtf8(key)] = granted;
    // The data changed in place without a read, so the number is raised here for readers that
    // compare it.
    ++m_sectionRevisions.at(std::size_t(Section::AccessRights));
    notifyListeners();
}
