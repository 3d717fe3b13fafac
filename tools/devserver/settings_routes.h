#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

#include "route_answers.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class DocumentStore;

// The general settings area of the development server.
//
// "/setting/general_setting/list" answers `{settings, countries, states, cities, logo_url,
// cover_url}` from the general settings document (the one "/setting/general_setting" and the
// set-up checklist write) and the places of "/branch/metadata"; ".../store" takes the settings
// form's capitalised keys and its "Logo_Image" / "Cover_Image" pictures into the listed keys.
// The sections (Stripe keys, e-mail, time zone with its option lists, access rights of three
// roles, customer onboarding, business hours and holidays, default branch) live here in memory.
// Passwords and secret keys sent by a client are never kept; the seeded ones are placeholders.
class SettingsRoutes {
public:
    explicit SettingsRoutes(DocumentStore &documents);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    // `verb` after any `_method` override; file parts already turned into addresses.
    // The query is not read: every settings answer is whole.
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);
    // `business_hours` and `holidays` as held.
    const Json &hoursAndHolidays() const { return m_hours; }
    // Every section as held, for the state's fingerprint.
    Json held() const;

private:
    Answer generalList() const;
    Answer storeGeneral(const Json &fields);
    Answer section(const QByteArray &verb, const QString &name, const QStringList &rest,
                   const Json &fields);
    Answer addHour(const Json &fields);
    Answer addHoliday(const Json &fields);
    Answer removeFrom(const char *list, const QString &id);

    DocumentStore &m_documents;
    Json m_stripe;
    Json m_email;
    Json m_timezone;
    Json m_accessRights;
    Json m_onboarding;
    Json m_hours;
    Json m_branchSetting;
    qint64 m_nextHourId = 1;
};
