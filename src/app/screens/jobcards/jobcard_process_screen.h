#pragma once

#include "models/jobcard_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppDropdown;
class AppTextField;
class BusyButton;
class QLabel;
class QStackedWidget;
class SettingsProvider;
class UserProvider;

// Completes one job card: the garage's letterhead, the job's dates, kilometres and mechanic, the
// customer and the vehicle, and "Submit / Complete Job". Shown in the queue's side panel and as
// the "/jobcard-process" page. It opens with the job card given and loads the server's copy (only
// a progress ring shows until that answer, or its failure, arrives). A submit keeps its button
// busy; a refused or failed one says so in red and leaves the panel open.
//
// Object names: "jobCardProcessScreen", "processTitle", "jobNoField", "inDateField",
// "outDateField", "kmsField", "assigneeField", "customerNameField", "customerAddressField",
// "customerContactField", "customerEmailField", "vehicleModelField", "chassisField",
// "engineField", "goBackButton", "submitButton", "processError", "garageName".
class JobCardProcessScreen : public QWidget {
    Q_OBJECT
public:
    explicit JobCardProcessScreen(JobCardModel jobCard, QWidget *parent = nullptr);

    const JobCardModel &jobCard() const { return m_jobCard; }
    bool isLoading() const;
    // The current local time as the out date is written (to the second).
    static QString nowText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<> loadDetail(QPointer<JobCardProcessScreen> screen, QString id);
    static QCoro::Task<> submit(QPointer<JobCardProcessScreen> screen);
    void fill();
    void showEmployees();
    void showGarage();
    void close(bool done);
    AppTextField *field(const char *name, bool readOnly);
    QWidget *labelled(const QString &label, QWidget *field);

    JobCardModel m_jobCard;
    std::optional<QString> m_assignee;
    QPointer<UserProvider> m_users;
    QPointer<SettingsProvider> m_settings;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_garageName = nullptr;
    QLabel *m_garageLines = nullptr;
    QWidget *m_logo = nullptr;
    AppTextField *m_jobNo = nullptr;
    AppTextField *m_inDate = nullptr;
    AppTextField *m_outDate = nullptr;
    AppTextField *m_kms = nullptr;
    AppDropdown *m_assigneeField = nullptr;
    AppTextField *m_customerName = nullptr;
    AppTextField *m_customerAddress = nullptr;
    AppTextField *m_customerContact = nullptr;
    AppTextField *m_customerEmail = nullptr;
    AppTextField *m_vehicleModel = nullptr;
    AppTextField *m_chassis = nullptr;
    AppTextField *m_engine = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_submit = nullptr;
    bool m_started = false;
};
