#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class PersonDetailPanel;
class QVBoxLayout;

// Everything in which the person detail panels differ. The generic panel does the rest: the top
// bar with its close icon, the load through the people service, the loading and "Data not
// available" states and the two failure snack bars.
struct PersonDetailKind {
    QString failedText; // the server gave no detail
    QString errorText;  // the request failed
    std::function<QCoro::Task<std::optional<Json>>(QString id)> load;
    // The bar's title once a detail is held; `givenName` is the list record's full name.
    std::function<QString(const Json &detail, const QString &givenName)> title;
    // The body under the bar for a held detail.
    std::function<QWidget *(const Json &detail, PersonDetailPanel *panel)> body;
};

// A read-only panel of one person, loaded by id when it is created.
//
// Object names for tests: "panelTitle", "panelClose", "centredProgress", "centredText" ("Data not
// available"), and whatever the kind's body names.
class PersonDetailPanel : public QWidget {
    Q_OBJECT
public:
    PersonDetailPanel(PersonDetailKind kind, QString id, QString givenName,
                      QWidget *parent = nullptr);
    ~PersonDetailPanel() override;

    bool isLoading() const { return m_loading; }
    const std::optional<Json> &detail() const { return m_detail; }

    // Loads (again); a detail loaded earlier stays shown when a reload fails.
    QCoro::Task<> loadData();

private:
    void rebuild();

    PersonDetailKind m_kind;
    QString m_id;
    QString m_givenName;
    bool m_loading = true;
    std::optional<Json> m_detail;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};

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
