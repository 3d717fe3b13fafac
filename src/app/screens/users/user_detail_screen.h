#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AuthProvider;
class QTabWidget;
class QVBoxLayout;
class ServiceLineModel;
class ServiceProvider;
struct AuthUser;
struct UserRole;

// A staff profile page ("/user-detail", reached by name only): the person described by the route's
// map, or, when the map is empty, the signed-in user as the session holds them; the workshop's
// service bookings; and review notes that live as long as the page, which it starts without (no
// note is made up) and says where notes are kept ("notesKeptNote"). It shows no personal value it
// was not given: what neither the map nor the session holds reads "-" (the name, role and status
// fall back to "Staff Member", "Staff" and "Active"). It sends nothing to the server.
//
// Object names for tests: "panelTitle", "panelClose", "userName", "userRole", "userMobile",
// "userEmail", "userStatus" (a StatusBadge), "userTabs", "infoRow" (accessible name: the label)
// with "infoValue", "serviceRows" (the painted list of bookings), "noteRow" with "noteNumber",
// "noteText", "noteSubtitle" and "noteDelete", "addNoteButton"; the note dialog "noteDialog" with
// "noteField", "noteCancel" and "noteSave".
class UserDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The person shown.
    struct Person {
        QString name;
        QString role;
        QString email;
        QString mobile;
        QString status;
        QString joiningDate;
        QString branch;
        QString salary;
        QString address;

        // The map's entries; a missing one is "-", but for the name, role and status.
        static Person fromMap(const Json &map);
        // The signed-in user's own values where the session holds them, else as an empty map.
        static Person ownOf(const AuthUser &user, const std::optional<UserRole> &role);
    };
    static const QString noValue; // "-"

    static const QString notesKeptText;

    explicit UserDetailScreen(Json person, QWidget *parent = nullptr);
    ~UserDetailScreen() override;

    const Person &person() const { return m_person; }
    const QStringList &notes() const { return m_notes; }

    // Opens the dialog that adds a note.
    QCoro::Task<> showAddNoteDialog();

private:
    QWidget *buildHeader();
    QWidget *buildPersonalTab();
    // Shows the signed-in user when the map was empty and the session holds them.
    void showOwnProfile();
    void rebuildServices();
    void rebuildNotes();
    ServiceProvider *services();

    Person m_person;
    bool m_fromMap = false; // the map described someone
    QPointer<AuthProvider> m_session;
    QWidget *m_header = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStringList m_notes;
    ServiceLineModel *m_serviceRows = nullptr;
    QVBoxLayout *m_notesList = nullptr;
    QPointer<ServiceProvider> m_services;
};
