#pragma once

#include "core/utils/json.h"
#include "widgets/record_detail_panel.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

// The people's detail panels are the records' frame.
using PersonDetailKind = RecordDetailKind;
using PersonDetailPanel = RecordDetailPanel;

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

// Object names for tests: "profileBand", "profileName", "profileMobile", "profileEmail",
// "profileAddress", "profileEdit", "stackedValue" (accessible name: its label), "personCard",
// "labelValue" (accessible name: label + value), "jobItem", "jobBadgeMonth", "jobBadgeDay",
// "jobLine", "jobSubline", "noDataText".
QWidget *buildProfileBody(const ProfileView &view, QWidget *parent = nullptr);

// Month and day of a job item's badge: from the first 10 characters of `date` when they are a
// "yyyy-MM-dd" date, else "N/A" and an empty day.
std::pair<QString, QString> jobBadge(const QString &date);
