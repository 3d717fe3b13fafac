/*
 * Builds the admin dashboard's answer afresh on every request from the record lists and the
 * settings, keeping no result between requests. handle checks the path and then the verb,
 * dashboard gathers the counts and lists, and serviceItem turns a stored service into a row with
 * the customer and vehicle looked up by id. DoneServices decides for both the dashboard and the
 * seeding whether work is finished, so the two agree. spreadSeedDates writes to the store in a
 * fixed order, services, job cards, gate passes, because each step needs the days worked out in
 * the one before.
 */
#include "dashboard_routes.h"

#include "record_store.h"
#include "settings_routes.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace {

const QString kDashServices = QStringLiteral("/services");
const QString kDashJobCards = QStringLiteral("/jobcards");
const QString kDashCustomers = QStringLiteral("/users/customers");
const QString kDashVehicles = QStringLiteral("/vehicles");
const QString kDashGatePasses = QStringLiteral("/gatepass");
constexpr int kDashListLimit = 10;

// A missing key reads as empty text, so callers can join and compare fields without testing for
// them first.
QString dashText(const Json &record, const char *key) {
    const auto it = record.find(key);
    return it == record.end() ? QString() : textOf(*it);
}

// Only the first ten characters count, so "2024-03-05 14:30:00" and "2024-03-05" give the same
// day. A missing or malformed text gives an invalid date, which has to be tested with isValid
// before days are counted from it.
QDate dashDate(const Json &record, const char *key) {
    return QDate::fromString(dashText(record, key).left(10), Qt::ISODate);
}

QString dashPersonName(const Json &person) {
    QString first = dashText(person, "firstname");
    if (first.isEmpty())
        first = dashText(person, "name");
    // Trimming drops the joining space when either part is missing.
    return (first + QLatin1Char(' ') + dashText(person, "lastname")).trimmed();
}

// A date text moved to `day`, keeping any time after it.
std::string dashMovedTo(const Json &value, const QDate &day) {
    // "2024-03-05 14:30:00" moved to 1 April 2024 becomes "2024-04-01 14:30:00", as mid(10) keeps
    // the space and the time. A value that is not a string gives the plain day.
    const QString text = value.is_string() ? textOf(value) : QString();
    return utf8(day.toString(Qt::ISODate) + text.mid(10));
}

// Whether a service's work is done: its job card's word when it has one (the job-card list shows
// that), else the service's own status.
class DoneServices {
public:
    // Goes over the job cards once and indexes them, so that done needs no search per service. It
    // is a snapshot: cards changed afterwards are not seen.
    explicit DoneServices(const RecordStore &store) {
        for (const Json &card : store.list(kDashJobCards)) {
            const bool done = dashText(card, "done_status_code") == QLatin1String("1");
            const QString service = dashText(card, "service_id");
            // A later card for the same service replaces the earlier card's word. Empty keys are
            // left out here and below, or a service without a job number would match a card
            // without one.
            if (!service.isEmpty())
                m_byService.insert(service, done);
            const QString jobNo = dashText(card, "job_no");
            if (!jobNo.isEmpty())
                m_byJobNo.insert(jobNo, done);
        }
    }

    bool done(const Json &service) const {
        const QString id = dashText(service, "id");
        // The service id is asked before the job number. contains comes first because value alone
        // gives false both for a card that is not done and for no card at all.
        if (m_byService.contains(id))
            return m_byService.value(id);
        const QString jobNo = dashText(service, "job_no");
        if (m_byJobNo.contains(jobNo))
            return m_byJobNo.value(jobNo);
        return dashText(service, "status")
                   .compare(QLatin1String("completed"), Qt::CaseInsensitive) == 0;
    }

private:
    QHash<QString, bool> m_byService;
    QHash<QString, bool> m_byJobNo;
};

// The holidays from today on, soonest first.
Json upcomingHolidays(const Json &holidays, const QDate &today) {
    QList<Json> ahead;
    if (holidays.is_array()) {
        for (const Json &holiday : holidays) {
            const QDate day = holiday.is_object() ? dashDate(holiday, "date") : QDate();
            // Today's holiday still counts as ahead. Entries that are not objects or have no
            // readable date fail isValid and are left out, so the sort below compares real days
            // only.
            if (day.isValid() && day >= today)
                ahead << holiday;
        }
    }
    std::stable_sort(ahead.begin(), ahead.end(), [](const Json &a, const Json &b) {
        return dashDate(a, "date") < dashDate(b, "date");
    });
    Json list = Json::array();
    for (const Json &holiday : ahead)
        list.push_back(holiday);
    return list;
}

} // namespace

DashboardRoutes::DashboardRoutes(const RecordStore &store, const SettingsRoutes &settings)
    : m_store(store)
    , m_settings(settings) {}

bool DashboardRoutes::owns(const QStringList &segments) {
    return !segments.isEmpty() && segments.constFirst() == QLatin1String("dashboard");
}

DashboardRoutes::Answer DashboardRoutes::handle(const QByteArray &verb,
                                                const QStringList &segments) const {
    // The path is judged before the verb, so a POST to an unknown dashboard path is answered as
    // not found and not as a refused verb.
    if (segments.size() != 2 || segments.at(1) != QLatin1String("admin"))
        return notFound();
    if (verb != "GET")
        return notAllowed();
    const Json data = dashboard();
    return ok("Success", &data);
}

Json DashboardRoutes::serviceItem(const Json &service) const {
    Json item = Json::object();
    bool numeric = false;
    // An id of digits goes out as a number even when it is stored as text: "12" becomes 12. For
    // anything else toLongLong clears the flag and the stored value passes unchanged, or null when
    // there is none.
    const qint64 id = dashText(service, "id").toLongLong(&numeric);
    item["id"] = numeric ? Json(id) : service.value("id", Json());
    item["job_no"] = utf8(dashText(service, "job_no"));
    // Without a matching customer the key is left out, not sent empty. The vehicle name and the
    // assignee below keep the same rule.
    if (const auto customer = m_store.find(kDashCustomers, dashText(service, "customer_id")))
        item["customer_name"] = utf8(dashPersonName(*customer));
    if (const auto vehicle = m_store.find(kDashVehicles, dashText(service, "vehicle_id"))) {
        const QString name = (dashText(*vehicle, "vehicle_brand") + QLatin1Char(' ') +
                              dashText(*vehicle, "modelname"))
                                 .trimmed();
        const QString plate = dashText(*vehicle, "number_plate");
        item["vehicle_name"] =
            utf8(plate.isEmpty() ? name : name + QStringLiteral(" (") + plate + QLatin1Char(')'));
    }
    item["service_date"] = utf8(dashText(service, "service_date"));
    const QString assignee = dashText(service, "assignee_name");
    if (!assignee.isEmpty())
        item["assigned_to"] = utf8(assignee);
    item["service_type"] = utf8(dashText(service, "service_type"));
    return item;
}

Json DashboardRoutes::dashboard() const {
    // One list serves the total, the free and paid counts and both service lists, so these figures
    // cannot drift apart within an answer.
    const QList<Json> services = m_store.list(kDashServices);
    const QDate today = QDate::currentDate();
    Json cards = Json::object();
    cards["employees"] = m_store.list(QStringLiteral("/users/employees")).size();
    cards["customers"] = m_store.list(kDashCustomers).size();
    cards["suppliers"] = m_store.list(QStringLiteral("/inventory/suppliers")).size();
    cards["products"] = m_store.list(QStringLiteral("/inventory/products")).size();
    cards["vehicle_sell"] = m_store.list(QStringLiteral("/vehicle-sales")).size();
    cards["services"] = services.size();
    cards["total_vehicles"] = m_store.list(kDashVehicles).size();

    // Every service is free or paid (a repeat visit is charged), so the two add up to the total.
    const DoneServices doneServices(m_store);
    qint64 free = 0;
    qint64 paid = 0;
    QList<Json> upcoming;
    QList<Json> paidDone;
    for (const Json &service : services) {
        // Only "free", in any case, is free; a missing or unknown type counts as paid.
        const bool isFree = dashText(service, "service_type").toLower() == QLatin1String("free");
        free += isFree;
        paid += !isFree;
        const bool done = doneServices.done(service);
        const QDate day = dashDate(service, "service_date");
        // A service enters one list at most. Open work with a past or unreadable day enters
        // neither, nor does finished free work, yet all of them stay in the counts above.
        if (!done && day.isValid() && day >= today)
            upcoming << service;
        else if (done && !isFree && day.isValid())
            paidDone << service;
    }
    // Sorting comes before the cut to kDashListLimit, so the limit keeps the nearest days here and
    // the latest ones below. Services of the same day stay in the store's order.
    std::stable_sort(upcoming.begin(), upcoming.end(), [](const Json &a, const Json &b) {
        return dashDate(a, "service_date") < dashDate(b, "service_date");
    });
    std::stable_sort(paidDone.begin(), paidDone.end(), [](const Json &a, const Json &b) {
        return dashDate(a, "service_date") > dashDate(b, "service_date");
    });
    cards["free_services_count"] = free;
    cards["paid_services_count"] = paid;

    Json data = Json::object();
    data["summary_cards"] = cards;
    data["services_chart"] = {
        {"total_services", services.size()}, {"free_services", free}, {"paid_services", paid}};
    // Set to an empty array first, so that the key is present even when no service qualifies.
    data["upcoming_services"] = Json::array();
    for (qsizetype i = 0; i < upcoming.size() && i < kDashListLimit; ++i)
        data["upcoming_services"].push_back(serviceItem(upcoming.at(i)));
    data["paid_services"] = Json::array();
    for (qsizetype i = 0; i < paidDone.size() && i < kDashListLimit; ++i)
        data["paid_services"].push_back(serviceItem(paidDone.at(i)));

    QList<Json> customers = m_store.list(kDashCustomers);
    // Newest first: of those who joined at the same moment, the one added last.
    std::reverse(customers.begin(), customers.end());
    // These are text comparisons, which follow time as long as `created_at` is written year first
    // in one format. Customers without it sort last. The reversal above holds for ties only
    // because stable_sort keeps equal entries in place.
    std::stable_sort(customers.begin(), customers.end(), [](const Json &a, const Json &b) {
        return dashText(a, "created_at") > dashText(b, "created_at");
    });
    data["recently_joined_customers"] = Json::array();
    for (qsizetype i = 0; i < customers.size() && i < kDashListLimit; ++i) {
        const Json &customer = customers.at(i);
        data["recently_joined_customers"].push_back(
            {{"id", customer.value("id", Json())},
             {"name", utf8(dashPersonName(customer))},
             {"email", utf8(dashText(customer, "email"))},
             {"mobile_no", utf8(dashText(customer, "mobile_no"))},
             {"join_date", utf8(dashText(customer, "created_at").left(10))}});
    }
    const Json &hours = m_settings.hoursAndHolidays();
    data["business_hours"] = hours.value("business_hours", Json::array());
    data["holidays"] = upcomingHolidays(hours.value("holidays", Json::array()), today);
    return data;
}

void DashboardRoutes::spreadSeedDates(RecordStore &store) {
    const QDate today = QDate::currentDate();
    QHash<QString, QDate> serviceDays;
    const QList<Json> services = store.list(kDashServices);
    // Oldest seed first: from five weeks back to two weeks ahead, four days apart; work already
    // done lies in the past.
    const DoneServices doneServices(store);
    for (qsizetype i = 0; i < services.size(); ++i) {
        const Json &service = services.at(i);
        // The first service lands 35 days back, the ninth (i = 8) at 32 - 35, three days back, and
        // the tenth at 36 - 35, tomorrow.
        QDate day = today.addDays(qint64(i) * 4 - 35);
        // Finished work whose turn falls today or later goes to yesterday: at i = 10 the day would
        // be five ahead.
        if (doneServices.done(service) && day >= today)
            day = today.addDays(-1);
        const QString id = RecordStore::idText(service);
        serviceDays.insert(id, day);
        store.update(kDashServices, id,
                     {{"service_date", dashMovedTo(service["service_date"], day)}});
    }
    const QList<Json> jobCards = store.list(kDashJobCards);
    // How many days each job card moved: its gate pass moves with it.
    QHash<QString, qint64> cardShifts;
    for (qsizetype i = 0; i < jobCards.size(); ++i) {
        const Json &card = jobCards.at(i);
        // A card whose service is not in the list gets a day of its own, three days further back
        // for each position: the card at i = 4 lands twelve days ago.
        const QDate day =
            serviceDays.value(dashText(card, "service_id"), today.addDays(-qint64(i) * 3));
        // Measured from the card's old day, before the update below overwrites it. A card without
        // a readable day gets no entry, and its gate pass then stays where it is.
        if (const QDate was = dashDate(card, "service_date"); was.isValid())
            cardShifts.insert(RecordStore::idText(card), was.daysTo(day));
        Json moved = Json::object();
        moved["service_date"] = dashMovedTo(card.value("service_date", Json()), day);
        if (card.contains("jobcard_details") && card["jobcard_details"].is_object()) {
            // The whole object is copied and changed, so the details other than the two dates are
            // still in it when it is stored.
            Json details = card["jobcard_details"];
            details["in_date"] = dashMovedTo(details.value("in_date", Json()), day);
            if (details.value("out_date", Json()).is_string())
                details["out_date"] = dashMovedTo(details["out_date"], day);
            moved["jobcard_details"] = details;
        }
        store.update(kDashJobCards, RecordStore::idText(card), moved);
    }
    // A gate pass is issued once its job card's work ended: it keeps its distance from it.
    for (const Json &gatePass : store.list(kDashGatePasses)) {
        const auto shift = cardShifts.constFind(dashText(gatePass, "jobcard_id"));
        if (shift == cardShifts.cend())
            continue;
        Json moved = Json::object();
        for (const char *key : {"out_date", "created_at"}) {
            // Both dates move by the card's shift. If the card went from 1 March to 11 March, a
            // pass dated 3 March moves to 13 March and stays two days after it. An unreadable date
            // is left alone.
            if (const QDate was = dashDate(gatePass, key); was.isValid())
                moved[key] = dashMovedTo(gatePass.at(key), was.addDays(*shift));
        }
        store.update(kDashGatePasses, RecordStore::idText(gatePass), moved);
    }
}
