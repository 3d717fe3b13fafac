#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;
class ServiceLineModel;
class ServiceProvider;

// A staff profile page ("/user-detail", reached by name only): the person described by the route's
// map (every missing entry takes a fixed default), the workshop's service bookings, and review
// notes that live as long as the page. It sends nothing to the server.
//
// Object names for tests: "panelTitle", "panelClose", "userName", "userRole", "userMobile",
// "userEmail", "userStatus" (a StatusBadge), "userTabs", "infoRow" (accessible name: the label)
// with "infoValue", "serviceRows" (the painted list of bookings), "noteRow" with "noteNumber",
// "noteText", "noteSubtitle" and "noteDelete", "addNoteButton"; the note dialog "noteDialog" with
// "noteField", "noteCancel" and "noteSave".
class UserDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The person shown: the map's entries, else the defaults.
    struct Person {
        QString name;
        QString role;
        QString email;
        QString mobile;
        QString status;
        QString joiningDate;
        QString branch;
        QString salary;

        static Person fromMap(const Json &map);
    };

    static const QStringList initialNotes;

    explicit UserDetailScreen(Json person, QWidget *parent = nullptr);
    ~UserDetailScreen() override;

    const Person &person() const { return m_person; }
    const QStringList &notes() const { return m_notes; }

    // Opens the dialog that adds a note.
    QCoro::Task<> showAddNoteDialog();

private:
    QWidget *buildPersonalTab();
    void rebuildServices();
    void rebuildNotes();
    ServiceProvider *services();

    Person m_person;
    QStringList m_notes;
    ServiceLineModel *m_serviceRows = nullptr;
    QVBoxLayout *m_notesList = nullptr;
    QPointer<ServiceProvider> m_services;
};
