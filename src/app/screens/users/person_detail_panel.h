#pragma once

#include "core/utils/json.h"
#include "records/detail/record_detail_panel.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

// The people's detail panels are the records' frame, typed by the person's detail model.
template <typename Detail> using PersonDetailKind = RecordDetailKind<Detail>;
using PersonDetailPanel = RecordDetailPanel;

// What the people's panels share: the object name "personDetailPanel", the failure snack bars
// "Failed to load <what> details" and "Error loading <what> details", and the load through the
// service's typed detail call (e.g. `&UserService::getEmployeeDetailData`).
template <typename Service, typename Detail>
PersonDetailKind<Detail>
personDetailKind(const QString &what,
                 QCoro::Task<std::optional<Detail>> (Service::*load)(QString)) {
    PersonDetailKind<Detail> k;
    k.look.objectName = QStringLiteral("personDetailPanel");
    k.look.failedText = QStringLiteral("Failed to load %1 details").arg(what);
    k.look.errorText = QStringLiteral("Error loading %1 details").arg(what);
    k.load = [load](QString id, QWidget *) { return (Service::instance().*load)(std::move(id)); };
    return k;
}

// The body shared by the employee, support-staff and accountant panels: a dark header band with
// the picture, name and contact lines, the single tab "GENERAL" with three labelled values and
// the cards.
struct ProfileView {
    // One card: its title and lines of label and value pairs (two pairs share a line), or, for the
    // service cards, the service objects listed as job items.
    struct Card {
        QString title;
        QList<QList<std::pair<QString, QString>>> lines;
        std::optional<QList<Json>> jobs;
    };

    QString imageUrl;
    QString avatarLetter;
    QString name;
    QString mobile;               // "N/A" already applied
    QString email;                // "N/A" already applied
    QString address;              // "No address" already applied
    std::function<void()> onEdit; // a pencil after the name when given

    QString displayName;
    QString dob;
    QString gender;
    QList<Card> cards;
    // The first two cards side by side when the tab is at least 600 pixels wide.
    bool cardsSideBySide = false;
};

// The profile's dark header band.
//
// Object names for tests: "profileBand", "profileName", "profileMobile", "profileEmail",
// "profileAddress", "profileEdit".
QWidget *profileBand(const ProfileView &view, QWidget *parent = nullptr);

// The profile's tab table: the single tab "GENERAL".
//
// Object names for tests: "generalTab", "stackedValue" (accessible name: its label),
// "personCard", "labelValue" (accessible name: label + value), "jobItem", "jobBadgeMonth",
// "jobBadgeDay", "jobLine", "jobSubline", "noDataText".
QList<DetailTab> profileTabs(const ProfileView &view);

// Lays a kind's body out as a profile ("profileBody": the band over the tabs "profileTabs"), the
// view made from the detail by `view`.
template <typename Detail>
void showAsProfile(
    PersonDetailKind<Detail> &kind,
    std::function<ProfileView(const Detail &detail, PersonDetailPanel *panel)> view) {
    kind.bodyName = QStringLiteral("profileBody");
    kind.tabsName = QStringLiteral("profileTabs");
    kind.header = [view](const Detail &detail, PersonDetailPanel *panel) {
        return profileBand(view(detail, panel));
    };
    kind.tabs = [view](const Detail &detail, PersonDetailPanel *panel) {
        return profileTabs(view(detail, panel));
    };
}

// Month and day of a job item's badge: from the first 10 characters of `date` when they are a
// "yyyy-MM-dd" date, else "N/A" and an empty day.
std::pair<QString, QString> jobBadge(const QString &date);
