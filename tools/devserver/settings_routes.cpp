/*
 * Sends a settings request, already split into path segments, to the code that reads or changes
 * its section. owns() has to be true before handle() is called, because handle() indexes into the
 * segments without testing how many there are. The general settings go through the DocumentStore,
 * while the other sections are JSON members that the constructor seeds and section() changes in
 * place, so a new SettingsRoutes starts from the seeds again. A request that fits no name, verb
 * and action there falls through to the closing 404. Business hours and holidays share one member
 * and one id counter.
 */
#include "settings_routes.h"

#include "documents.h"

#include <QDate>

namespace {

// An absent key and a blank value both come back as empty text, so a single isEmpty() test covers
// a required field that is missing and one that was left empty.
QString fieldText(const Json &fields, const char *key) {
    return fields.contains(key) ? textOf(fields.at(key)).trimmed() : QString();
}

// The words match anywhere in the key and in either case: "Default_Password" and "secret_key" both
// count, "publish_key" does not.
bool isSecret(const std::string &key) {
    const QString name = QString::fromStdString(key).toLower();
    return name.contains(QLatin1String("password")) || name.contains(QLatin1String("secret"));
}

// The settings form's keys and the keys the list answers them under.
const std::pair<const char *, const char *> kStoreKeys[] = {
    {"System_Name", "system_name"},   {"start_year", "starting_year"},
    {"Phone_Number", "phone_number"}, {"Email", "email"},
    {"Paypal_Id", "paypal_id"},       {"Logo_Image", "logo_url"},
    {"Cover_Image", "cover_url"},
};

// Spells out four grants for each of five modules, 20 keys in all, and in three forms: view and
// add are the numbers 1 or 0, edit is the text yes or no, delete is a JSON boolean. With (true,
// false, false, false) the customer module gets view_customer 1, add_customer 0, edit_customer
// "no" and delete_customer false.
Json permissions(bool view, bool add, bool edit, bool remove) {
    Json all = Json::object();
    for (const char *module : {"customer", "vehicle", "jobcard", "invoice", "product"}) {
        all[std::string("view_") + module] = view ? 1 : 0;
        all[std::string("add_") + module] = add ? 1 : 0;
        all[std::string("edit_") + module] = edit ? "yes" : "no";
        all[std::string("delete_") + module] = remove;
    }
    return all;
}

// The key that holds the value differs from list to list, so the caller names it: {"hi", "Hindi"}
// with "code" becomes {"code": "hi", "name": "Hindi"}. Entries keep the order they are given in.
Json optionList(std::initializer_list<std::pair<const char *, const char *>> entries,
                const char *valueKey) {
    Json list = Json::array();
    for (const auto &[value, name] : entries) {
        Json entry = Json::object();
        entry[valueKey] = value;
        entry["name"] = name;
        list.push_back(entry);
    }
    return list;
}

} // namespace

// The general settings are not seeded here, as they are read from the store on each request. The
// store is held by reference and must outlive this object.
SettingsRoutes::SettingsRoutes(DocumentStore &documents)
    : m_documents(documents) {
    // Development placeholders only: no real account stands behind them.
    m_stripe = Json::parse(R"({"publish_key": "pk_test_kestrove_dev_publishable",
        "secret_key": "sk_test_kestrove_dev_placeholder"})");
    m_email = Json::parse(R"({"MAIL_DRIVER": "smtp", "MAIL_HOST": "smtp.garage.test",
        "MAIL_PORT": 587, "MAIL_USERNAME": "mailer@garage.test",
        "MAIL_PASSWORD": "dev-placeholder-password", "MAIL_ENCRYPTION": "tls",
        "MAIL_FROM_ADDRESS": "no-reply@garage.test"})");
    m_timezone =
        Json::parse(R"({"timezone": "Asia/Kolkata", "language": "en", "date_format": "d-m-Y"})");
    m_accessRights = Json::array();
    const std::tuple<int, const char *, Json> roles[] = {
        {2, "Employee", permissions(true, true, true, false)},
        {3, "Customer", permissions(true, false, false, false)},
        {4, "Accountant", permissions(true, true, false, false)},
    };
    // The role id is held as a number but reaches access_store as a path segment, which is why
    // section() compares the two as text.
    for (const auto &[id, name, granted] : roles) {
        Json role = Json::object();
        role["role_id"] = id;
        role["role_name"] = name;
        role["permissions"] = granted;
        m_accessRights.push_back(role);
    }
    m_onboarding =
        Json::parse(R"({"enable_customer_login": "yes", "customer_email_login": "yes"})");
    m_hours = Json::parse(R"({"business_hours": [
        {"id": 1, "day": "Monday", "from": "09:00 AM", "to": "06:00 PM"},
        {"id": 2, "day": "Tuesday", "from": "09:00 AM", "to": "06:00 PM"},
        {"id": 3, "day": "Wednesday", "from": "09:00 AM", "to": "06:00 PM"},
        {"id": 4, "day": "Thursday", "from": "09:00 AM", "to": "06:00 PM"},
        {"id": 5, "day": "Friday", "from": "09:00 AM", "to": "06:00 PM"},
        {"id": 6, "day": "Saturday", "from": "09:30 AM", "to": "02:00 PM"}],
      "holidays": [
        {"id": 1, "date": "01-26", "title": "Republic Day", "description": "Workshop closed"},
        {"id": 2, "date": "08-15", "title": "Independence Day", "description": "Workshop closed"},
        {"id": 3, "date": "08-26", "title": "Onam", "description": "Half day, pick-ups only"}]})");
    // Each holiday on its next date from today, so that a fresh server has holidays ahead.
    const QDate today = QDate::currentDate();
    // The seeds carry only month and day, so the current year is put in front before parsing, and
    // the loop works on references to change them in place. On 2026-03-10, "01-26" becomes
    // 2026-01-26, which has passed and moves to 2027-01-26, while "08-15" becomes 2026-08-15 and
    // stays. A holiday that falls today also stays. A new seed needs two-digit parts and a day
    // that exists in every year.
    for (Json &holiday : m_hours["holidays"]) {
        QDate day = QDate::fromString(QString::number(today.year()) + QLatin1Char('-') +
                                          QString::fromStdString(holiday["date"]),
                                      Qt::ISODate);
        if (day < today)
            day = day.addYears(1);
        holiday["date"] = day.toString(Qt::ISODate).toStdString();
    }
    // One above the highest seeded id, 6. The counter serves hours and holidays alike, so it has
    // to stay above the ids of both lists; raise it when more entries are seeded.
    m_nextHourId = 7;
    m_branchSetting = Json::parse(R"({"select_branch": 1})");
}

// Decides on the path alone; the verb is left to handle(). "/setting/general_setting" without a
// third segment is not claimed, and neither is one followed by anything but "list" or "store". For
// the other sections, whatever follows the name is claimed, and section() answers 404 for an
// action it does not know.
bool SettingsRoutes::owns(const QStringList &segments) {
    if (segments.isEmpty())
        return false;
    if (segments.at(0) == QLatin1String("branch_setting"))
        return true;
    if (segments.at(0) != QLatin1String("setting") || segments.size() < 2)
        return false;
    static const QStringList sections{
        "stripe", "email_setting", "timezone",    "accessrights",  "customerOnboarding",
        "hours",  "holiday",       "deletehours", "deleteholiday", "branch_setting"};
    if (segments.at(1) == QLatin1String("general_setting"))
        return segments.size() == 3 && (segments.at(2) == QLatin1String("list") ||
                                        segments.at(2) == QLatin1String("store"));
    return sections.contains(segments.at(1));
}

// The id counter is included because it is state too: after an hour is added and deleted again the
// lists are as before, but the next id has moved from 7 to 8. A new section member belongs in this
// array as well, or changes to it would not show.
Json SettingsRoutes::held() const {
    return Json::array({m_stripe, m_email, m_timezone, m_accessRights, m_onboarding, m_hours,
                        m_branchSetting, m_nextHourId});
}

// The default branch can be reached as "/branch_setting/..." and as "/setting/branch_setting/...".
// The first form has one segment less before the action, hence mid(1) here and mid(2) at the end,
// so that section() sees the same `rest` for both. A wrong verb gets 405 only for the general
// settings; in the sections it ends in 404.
SettingsRoutes::Answer SettingsRoutes::handle(const QByteArray &verb, const QStringList &segments,
                                              const QUrlQuery &, const Json &fields) {
    if (segments.at(0) == QLatin1String("branch_setting"))
        return section(verb, QStringLiteral("branch_setting"), segments.mid(1), fields);
    if (segments.at(1) == QLatin1String("general_setting")) {
        if (segments.at(2) == QLatin1String("list"))
            return verb == "GET" ? generalList() : refused(405, "Method not allowed");
        return verb == "POST" ? storeGeneral(fields) : refused(405, "Method not allowed");
    }
    return section(verb, segments.at(1), segments.mid(2), fields);
}

// Works on its own copy of the document, so taking keys out below leaves the stored settings as
// they are. A document that does not exist yet counts as an empty object, and the answer keeps its
// full shape.
SettingsRoutes::Answer SettingsRoutes::generalList() const {
    Json settings = m_documents.get(kGeneralSettingsDocument).value_or(Json::object());
    Json data = Json::object();
    // The two picture addresses are answered beside "settings" and not inside it, so they are
    // copied out first and then erased. An address that was never stored is answered as null.
    data["logo_url"] = settings.value("logo_url", Json());
    data["cover_url"] = settings.value("cover_url", Json());
    settings.erase("logo_url");
    settings.erase("cover_url");
    data["settings"] = settings;
    const Json places =
        m_documents.get(QStringLiteral("/branch/metadata")).value_or(Json::object());
    for (const char *list : {"countries", "states", "cities"})
        data[list] = places.value(list, Json::array());
    data["currencies"] = Json::parse(R"json([
        {"code": "INR", "symbol": "₹", "name": "Indian Rupee (₹)"
},
        {"code": "USD", "symbol": "$", "name": "US Dollar ($)"},
        {"code": "AED", "symbol": "د.إ", "name": "UAE Dirham"}])json");
    return ok("Success", &data);
}

SettingsRoutes::Answer SettingsRoutes::storeGeneral(const Json &fields) {
    // A blank name is refused before anything is stored, but a form that leaves the key out
    // passes, so a request may carry only some of the settings.
    if (fields.contains("System_Name") && fieldText(fields, "System_Name").isEmpty())
        return refused(422, "The system name field is required.");
    Json listed = Json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string key = it.key();
        // Keys without an entry in the table keep their own name. Going on through the table after
        // a match is harmless as long as no listed name is also a form key; "Logo_Image" becomes
        // "logo_url", which matches nothing further.
        for (const auto &[sent, stored] : kStoreKeys) {
            if (key == sent)
                key = stored;
        }
        // The default password of new users is the server's: it is never listed back.
        if (key != "id" && !isSecret(key))
            listed[key] = it.value();
    }
    m_documents.merge(kGeneralSettingsDocument, listed);
    return ok("Settings updated successfully");
}

// `rest` holds the segments after the section's name: an action such as "list" or "store", or the
// id itself for the two delete sections. Each test returns when it matches, and a known section
// with an unfit verb or action runs on to the 404 at the end.
SettingsRoutes::Answer SettingsRoutes::section(const QByteArray &verb, const QString &name,
                                               const QStringList &rest, const Json &fields) {
    // value() gives empty text when there is no such segment, where at() would require one.
    const QString action = rest.value(0);
    const bool listing = verb == "GET" && rest.size() == 1 &&
                         (action == QLatin1String("list") || action == QLatin1String("show"));
    if (name == QLatin1String("stripe") && listing)
        return ok("Success", &m_stripe);
    if (name == QLatin1String("email_setting")) {
        if (listing)
            return ok("Success", &m_email);
        if (verb == "POST" && action == QLatin1String("sendTest")) {
            // Nothing is sent from here: the answer only says the address was taken.
            if (fieldText(fields, "email").isEmpty())
                return refused(422, "The email field is required.");
            return ok("Test email sent successfully");
        }
    }
    if (name == QLatin1String("timezone")) {
        if (listing) {
            // The choices are added to a copy of the answer's body, beside its data, so m_timezone
            // keeps only the three chosen values and held() does not include the lists.
            Json body = ok("Success", &m_timezone).body;
            body["timezones"] = optionList({{"Asia/Kolkata", "Asia/Kolkata (IST)"},
                                            {"Asia/Dubai", "Asia/Dubai (GST)"},
                                            {"Europe/London", "Europe/London (GMT)"},
                                            {"UTC", "UTC"}},
                                           "id");
            body["languages"] = optionList(
                {{"en", "English"}, {"hi", "Hindi"}, {"ml", "Malayalam"}, {"ar", "Arabic"}},
                "code");
            body["date_formats"] = optionList({{"d-m-Y", "d-m-Y (26-01-2026)"},
                                               {"Y-m-d", "Y-m-d (2026-01-26)"},
                                               {"m/d/Y", "m/d/Y (01/26/2026)"}},
                                              "value");
            return {200, body};
        }
        if (verb == "POST" && action == QLatin1String("store")) {
            // Only these three keys are taken over, and one that was not sent keeps its earlier
            // value.
            for (const char *key : {"timezone", "language", "date_format"}) {
                if (fields.contains(key))
                    m_timezone[key] = fields.at(key);
            }
            return ok("Timezone settings saved");
        }
    }
    if (name == QLatin1String("accessrights")) {
        if (listing)
            return ok("Success", &m_accessRights);
        // The path must end in the role's id, as in "accessrights/access_store/3". The role is
        // looked up before the fields are checked, so an unknown id gets 404 whatever was sent
        // with it.
        if (verb == "POST" && action == QLatin1String("access_store") && rest.size() == 2) {
            for (Json &role : m_accessRights) {
                if (textOf(role.at("role_id")) != rest.at(1))
                    continue;
                if (!fields.contains("permissions") || !fields.at("permissions").is_object())
                    return refused(422, "The permissions field must be an object.");
                // The sent object replaces the old permissions as a whole; a key left out of it is
                // gone afterwards.
                role["permissions"] = fields.at("permissions");
                return ok("Access rights updated");
            }
            return refused(404, "Role not found");
        }
    }
    if (name == QLatin1String("customerOnboarding")) {
        if (listing)
            return ok("Success", &m_onboarding);
        if (verb == "POST" && action == QLatin1String("store")) {
            // Both keys are required, since a missing one reads as empty text, which is neither
            // yes nor no.
            for (const char *key : {"enable_customer_login", "customer_email_login"}) {
                const QString value = fieldText(fields, key);
                if (value != QLatin1String("yes") && value != QLatin1String("no"))
                    return refused(422, "Choose yes or no");
                m_onboarding[key] = value.toStdString();
            }
            return ok("Onboarding settings saved");
        }
    }
    // Listing the hours answers the holidays too, because both live in m_hours; the "holiday"
    // section therefore has no list of its own.
    if (name == QLatin1String("hours")) {
        if (listing)
            return ok("Success", &m_hours);
        if (verb == "POST" && action == QLatin1String("store"))
            return addHour(fields);
    }
    if (name == QLatin1String("holiday") && verb == "POST" && action == QLatin1String("store"))
        return addHoliday(fields);
    // For a delete, the first segment of `rest` is the entry's id, not an action.
    if (name == QLatin1String("deletehours") && verb == "DELETE" && rest.size() == 1)
        return removeFrom("business_hours", action);
    if (name == QLatin1String("deleteholiday") && verb == "DELETE" && rest.size() == 1)
        return removeFrom("holidays", action);
    if (name == QLatin1String("branch_setting")) {
        if (listing)
            return ok("Success", &m_branchSetting);
        if (verb == "POST" && action == QLatin1String("store")) {
            // The blank test also catches an absent key, so at() below finds one. The value is
            // stored in the type it was sent in.
            if (fieldText(fields, "select_branch").isEmpty())
                return refused(422, "Choose a branch");
            m_branchSetting["select_branch"] = fields.at("select_branch");
            return ok("Branch setting updated");
        }
    }
    return refused(404, "Not found");
}

// The form sends the opening time as "start", but it is stored as "from" to match the seeded
// entries. Only the day is required; a time left out is stored as empty text.
SettingsRoutes::Answer SettingsRoutes::addHour(const Json &fields) {
    const QString day = fieldText(fields, "day");
    if (day.isEmpty())
        return refused(422, "The day field is required.");
    Json hour = Json::object();
    // Taken after the check, so a refused request uses up no id.
    hour["id"] = m_nextHourId++;
    hour["day"] = day.toStdString();
    hour["from"] = fieldText(fields, "start").toStdString();
    hour["to"] = fieldText(fields, "to").toStdString();
    m_hours["business_hours"].push_back(hour);
    return ok("Business hour added");
}

// The form's keys carry the prefix "add", which the stored keys drop. The id comes from the
// counter that addHour() uses: an hour that got 7 is followed by a holiday with 8.
SettingsRoutes::Answer SettingsRoutes::addHoliday(const Json &fields) {
    const QString date = fieldText(fields, "adddate");
    if (date.isEmpty() || fieldText(fields, "addtitle").isEmpty())
        return refused(422, "The date and title fields are required.");
    Json holiday = Json::object();
    holiday["id"] = m_nextHourId++;
    holiday["date"] = date.toStdString();
    holiday["title"] = fieldText(fields, "addtitle").toStdString();
    holiday["description"] = fieldText(fields, "adddescription").toStdString();
    m_hours["holidays"].push_back(holiday);
    return ok("Holiday added");
}

// `list` is a key of m_hours, "business_hours" or "holidays". An hour and a holiday can have the
// same seeded id, so the list has to be right as well as the id. Ids are compared as text, as the
// path delivers them.
SettingsRoutes::Answer SettingsRoutes::removeFrom(const char *list, const QString &id) {
    Json &entries = m_hours[list];
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (textOf(it->at("id")) == id) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            entries.erase(it);
            return ok("Deleted successfully");
        }
    }
    return refused(404, "Record not found");
}
