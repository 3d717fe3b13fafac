#pragma once

#include "core/utils/json.h"
#include "models/service_model.h"
#include "records/forms/held_choice.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <optional>

class AppDatePicker;
class AppDropdown;
class AppForm;
class AppTextField;
class AppTimePicker;
class BranchProvider;
class DamageDiagramBlock;
class ServiceChoiceFailures;
class ServiceImagePicker;
class ServiceJobCardPreview;
class ServiceNoteList;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RecordFormFrame;
class ServiceProvider;
class SettingsProvider;
class UserProvider;
class VehicleProvider;
template <class Record> struct FormRow;

// The two-step service form of "/service-add": without a service it books one (step 1 the
// booking, step 2 the job card it opens, then Submit); given a service (its `id` is what counts)
// it is the edit page, which loads the service's detail first and sends the changes.
//
// The pickers are made at each notification of the service, people, vehicle and branch holders
// (ServiceFormChoices); only vehicles without an owner and the chosen customer's own are offered.
// The job number follows the service metadata until the booking is sent. The step tabs switch
// freely, but Submit runs step 1's checks (date, charge as a number, kilometres, a customer and
// a vehicle) and shows step 1 when they fail, sending nothing. A booking that saved closes the
// page with true; one whose job card could not be opened says so in red and closes too. A
// failed save keeps everything entered.
//
// Object names for tests: "serviceFormScreen", "serviceStep1Tab", "serviceStep2Tab",
// "serviceJobNo", "serviceCustomer", "serviceVehicle", "serviceDate", "serviceCategory",
// "serviceMechanic", "serviceTypePaid", "serviceTypeFree", "serviceCharge", "serviceBranch",
// "serviceDetails", "serviceKms", "serviceWarranty", "serviceWashbay", "serviceMot",
// "serviceChooseFiles", "serviceFilesCount", "serviceImageChip", "serviceTitle",
// "serviceChecklist", "serviceNote", "serviceNoteDelete", "serviceAddCustomer",
// "serviceAddVehicle", "serviceContinue", "serviceOutDate", "serviceOutTime", "serviceSubmit",
// "serviceGarageName", "preview_<label>" (step 2's values), "serviceLoadFailed",
// "serviceLoading"; the diagram's own names (DamageDiagramBlock); "<picker>LoadFailure" and
// "<picker>Retry" for a choice list that could not be loaded (ChoiceLoadFailure).
//
// An edit keeps what the service holds: a customer, vehicle, mechanic or branch whose list is
// missing or failed shows by the service's own name and goes back unchanged, the failed list says
// so under its picker with a retry, and the warranty and expected out date show as stored.
class ServiceFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServiceFormScreen(std::optional<ServiceModel> editing = std::nullopt,
                               QWidget *parent = nullptr);
    ~ServiceFormScreen() override;

    // The edit page of `service` (its `id` is what counts), pushed on the navigator of `context`
    // as a page of its own, as "/service-add" always books a new one; completes with the page's
    // result (true after a saved change).
    static QCoro::Task<std::any> openForEditing(QWidget *context, ServiceModel service);

    bool isEditing() const { return m_editing.has_value(); }
    int currentStep() const { return m_step; }
    void showStep(int step);

    // Runs step 1's checks, then books or updates.
    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows `step` with the keyboard in its first field.
    void enterStep(int step);
    void buildStep1();
    void buildStep2();
    void afterFirstFrame();
    void findHolders();
    QCoro::Task<> loadService();
    // Rebuilds the pickers from the holders and keeps the choices in them.
    void refreshChoices();
    void refreshPreview();
    void refreshOutDate();
    // The booking as the form describes it.
    ServiceModel bookedService() const;
    // The changes sent for the edited service.
    Json updateBody() const;
    // The body `rows` describe: the form's inputs found by their names, the values it keeps
    // itself given by row name.
    Json sentBody(const QList<FormRow<ServiceModel>> &rows) const;
    // The values the form keeps itself, by the name of their row in the body tables.
    QHash<QString, Json> givenValues() const;
    QString customerName() const;
    void setBusy(bool busy);

    std::optional<ServiceModel> m_editing;
    std::optional<ServiceDetailDataModel> m_detail;
    int m_step = 1;
    bool m_loading = false;
    bool m_filling = false;
    bool m_placed = false;

    QString m_jobNo;
    QString m_customerId;
    QString m_vehicleId;
    QString m_technicianId;
    QString m_category = QStringLiteral("General Servicing");
    QString m_serviceType = QStringLiteral("Paid");
    std::optional<QString> m_branchId;
    HeldChoice m_heldBranch; // the edited service's branch while the branch list is missing
    QString m_outDate;
    QString m_washbayCharge;
    QString m_motCharge;

    QPointer<ServiceProvider> m_services;
    QPointer<UserProvider> m_users;
    QPointer<VehicleProvider> m_vehicles;
    QPointer<BranchProvider> m_branches;
    QPointer<SettingsProvider> m_settings;

    AppForm *m_form = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_tabs = nullptr;
    QPushButton *m_step1Tab = nullptr;
    QPushButton *m_step2Tab = nullptr;
    RecordFormFrame *m_step1 = nullptr;
    RecordFormFrame *m_step2 = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_failedPage = nullptr;

    AppTextField *m_jobNoField = nullptr;
    AppDropdown *m_customer = nullptr;
    AppDropdown *m_vehicle = nullptr;
    AppTextField *m_date = nullptr;
    AppDropdown *m_categoryPicker = nullptr;
    AppDropdown *m_mechanic = nullptr;
    QRadioButton *m_paid = nullptr;
    QRadioButton *m_free = nullptr;
    AppTextField *m_charge = nullptr;
    AppDropdown *m_branch = nullptr;
    AppTextField *m_details = nullptr;
    AppTextField *m_kms = nullptr;
    AppTextField *m_warranty = nullptr;
    QCheckBox *m_washbay = nullptr;
    QCheckBox *m_mot = nullptr;
    ServiceImagePicker *m_images = nullptr;
    AppTextField *m_title = nullptr;
    DamageDiagramBlock *m_diagram = nullptr;
    AppTextField *m_checklist = nullptr;
    ServiceNoteList *m_notes = nullptr;
    ServiceChoiceFailures *m_failures = nullptr;

    ServiceJobCardPreview *m_preview = nullptr;
    AppDatePicker *m_outDay = nullptr;
    AppTimePicker *m_outTime = nullptr;
};
