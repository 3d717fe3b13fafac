/*
 * Runs a two-step service form: the details first, then a job card preview with the expected out
 * date, ending in one write that books a new service or updates an existing one. The constructor
 * builds the pages; findHolders() connects the providers once the form sits under their root, and
 * their change signals lead back to refreshChoices() and refreshPreview(). Chosen ids live in
 * members, which the pickers write and refreshChoices() checks against the current lists. An edit
 * stays on the loading page until loadService() has filled those members. submit() validates step
 * 1 and builds what is sent from members and widgets.
 */
#include "screens/services/service_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "models/branch_model.h"
#include "models/extra_system_models.h"
#include "models/user_model.h"
#include "models/vehicle_model.h"
#include "providers/branch_provider.h"
#include "providers/service_provider.h"
#include "providers/settings_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/services/damage_diagram_block.h"
#include "screens/services/service_body_rows.h"
#include "screens/services/service_choice_failures.h"
#include "screens/services/service_form_choices.h"
#include "screens/services/service_form_parts.h"
#include "screens/services/service_image_picker.h"
#include "screens/services/service_job_card_preview.h"
#include "screens/services/service_json_text.h"
#include "screens/services/service_note_list.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/tab_stops.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using Choices = QList<DropdownItem>;

namespace {

// Shared by both steps, so that the card keeps its maximum width when the tabs switch pages.
constexpr int serviceFormCardWidth = 1100;

} // namespace

// Both steps are built up front in either mode, so that the widgets and members they create exist
// before a provider signal, a resize or the loaded service touches them. What differs is the first
// page: a new booking opens on step 1 dated with the current time, an edit on the loading page.
ServiceFormScreen::ServiceFormScreen(std::optional<ServiceModel> editing, QWidget *parent)
    : QWidget(parent)
    , m_editing(std::move(editing)) {
    setObjectName(QStringLiteral("serviceFormScreen"));
    setProperty("routeName", Routes::serviceAdd);
    setAutoFillBackground(true);
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *bar = RecordUi::panelTopBar(
        isEditing() ? QStringLiteral("Edit Service") : QStringLiteral("Add Services"),
        [this] { Navigator::popFrom(this); }, this);
    layout->addWidget(bar);

    // The step tabs: two halves, the current one underlined in navy.
    m_tabs = new QWidget(this);
    m_tabs->setObjectName(QStringLiteral("serviceStepTabs"));
    m_tabs->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QWidget#serviceStepTabs { background: @white; border-bottom: 1px solid @divider; }"
        " QPushButton { background: @white; border: none; border-bottom: 3px solid @white;"
        " color: @appBarForeground; font-size: 16px; font-weight: bold; padding: 12px; }"
        " QPushButton:checked { color: @primary; border-bottom: 3px solid @primary; }")));
    m_tabs->setAttribute(Qt::WA_StyledBackground);
    auto *tabRow = new QHBoxLayout(m_tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    m_step1Tab = new QPushButton(isEditing() ? QStringLiteral("Step 1: Edit Service")
                                             : QStringLiteral("Step 1: Add Service"),
                                 m_tabs);
    m_step1Tab->setObjectName(QStringLiteral("serviceStep1Tab"));
    m_step2Tab = new QPushButton(QStringLiteral("Step 2: Job Card Details"), m_tabs);
    m_step2Tab->setObjectName(QStringLiteral("serviceStep2Tab"));
    // The tabs are checkable but belong to no button group, so a click toggles just the clicked
    // one. showStep(), reached through enterStep(), then sets both from m_step; without that,
    // clicking the current tab would switch its underline off.
    for (QPushButton *tab : {m_step1Tab, m_step2Tab}) {
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tabRow->addWidget(tab, 1);
    }
    connect(m_step1Tab, &QPushButton::clicked, this, [this] { enterStep(1); });
    connect(m_step2Tab, &QPushButton::clicked, this, [this] { enterStep(2); });
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    buildStep1();
    buildStep2();
    m_loadingPage = RecordUi::centredProgress(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("serviceLoading"));
    m_pages->addWidget(m_loadingPage);
    QLabel *failed = RecordUi::centredText(QStringLiteral("Failed to load service details."));
    failed->setObjectName(QStringLiteral("serviceLoadFailed"));
    m_failedPage = failed;
    m_pages->addWidget(m_failedPage);

    // With m_loading set, showStep() returns early, so the empty fields cannot come up before the
    // service has arrived. loadService() clears the flag and brings the tabs back.
    if (isEditing()) {
        m_loading = true;
        m_tabs->hide();
        m_pages->setCurrentWidget(m_loadingPage);
    } else {
        m_date->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        showStep(1);
    }
    // A zero timer fires when control returns to the event loop, by which time the caller has had
    // the chance to put the form into its window. With this as its context, the call is dropped if
    // the form is destroyed first.
    QTimer::singleShot(0, this, &ServiceFormScreen::afterFirstFrame);
}

ServiceFormScreen::~ServiceFormScreen() = default;

// Pushes the form for an existing service and waits for the result of that page. Without a context
// or a navigator above it no page is created, and the caller gets an empty std::any.
QCoro::Task<std::any> ServiceFormScreen::openForEditing(QWidget *context, ServiceModel service) {
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::any();
    auto *page = new ServiceFormScreen(std::move(service));
    QCoro::Task<std::any> pushed = navigator->pushPage(page);
    co_return co_await std::move(pushed);
}

void ServiceFormScreen::buildStep1() {
    m_step1 = new RecordFormFrame(QString(), QStringLiteral("Save and continue"), false, m_pages);
    m_step1->setTopBarVisible(false);
    m_step1->setCardMaximumWidth(serviceFormCardWidth);
    QWidget *card = m_step1->card();
    m_step1->addSection(isEditing() ? QStringLiteral("STEP - 1: EDIT SERVICE DETAILS...")
                                    : QStringLiteral("STEP - 1: ADD SERVICE DETAILS..."),
                        QString());

    m_jobNoField = ServiceFormParts::field(QStringLiteral("serviceJobNo"),
                                           QStringLiteral("Jobcard Number*"), card);
    m_jobNoField->setReadOnly(true);
    m_customer = ServiceFormParts::picker(QStringLiteral("serviceCustomer"),
                                          QStringLiteral("Customer Name*"), card);
    m_customer->setValidator(FieldValidators::required(QStringLiteral("Please select a customer")));
    // The keyboard starts here: the job number before it only shows.
    TabStops::markInitial(m_customer->comboBox());
    auto *addCustomer = new QToolButton;
    addCustomer->setObjectName(QStringLiteral("serviceAddCustomer"));
    addCustomer->setToolTip(QStringLiteral("Add Customer"));
    // The navigator is looked up at the click and not here, because the form has no place in a
    // window yet while it is being built. The button needs no parent either: withAdd() gives it
    // one.
    connect(addCustomer, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::customerAdd);
    });
    m_step1->addInputs(m_jobNoField, ServiceFormParts::withAdd(m_customer, addCustomer, card));

    m_vehicle = ServiceFormParts::picker(QStringLiteral("serviceVehicle"),
                                         QStringLiteral("Vehicle Name*"), card);
    m_vehicle->setValidator(FieldValidators::required(QStringLiteral("Please select a vehicle")));
    auto *addVehicle = new QToolButton;
    addVehicle->setObjectName(QStringLiteral("serviceAddVehicle"));
    addVehicle->setToolTip(QStringLiteral("Add Vehicle"));
    connect(addVehicle, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::vehicleAdd);
    });
    m_date = ServiceFormParts::field(QStringLiteral("serviceDate"), QStringLiteral("Date*"), card);
    m_date->setValidator(FieldValidators::required(QStringLiteral("Required")));
    m_step1->addInputs(ServiceFormParts::withAdd(m_vehicle, addVehicle, card), m_date);

    m_categoryPicker = ServiceFormParts::picker(QStringLiteral("serviceCategory"),
                                                QStringLiteral("Repair Category*"), card);
    m_mechanic = ServiceFormParts::picker(QStringLiteral("serviceMechanic"),
                                          QStringLiteral("Assign To*"), card);
    m_step1->addInputs(m_categoryPicker, m_mechanic);

    auto *types = new QWidget;
    auto *typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 4, 0, 4);
    m_paid = new QRadioButton(QStringLiteral("Paid"), types);
    m_paid->setObjectName(QStringLiteral("serviceTypePaid"));
    m_free = new QRadioButton(QStringLiteral("Free"), types);
    m_free->setObjectName(QStringLiteral("serviceTypeFree"));
    auto *group = new QButtonGroup(types);
    group->addButton(m_paid);
    group->addButton(m_free);
    typeRow->addWidget(m_paid);
    typeRow->addWidget(m_free);
    typeRow->addStretch(1);
    connect(m_paid, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_serviceType = QStringLiteral("Paid");
    });
    connect(m_free, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_serviceType = QStringLiteral("Free");
    });
    // Checked after the handlers above are connected, so that the toggled signal also writes
    // "Paid" into m_serviceType. Done before the connections, the button would look chosen while
    // the member stayed untouched.
    m_paid->setChecked(true);
    m_charge = ServiceFormParts::field(QStringLiteral("serviceCharge"),
                                       QStringLiteral("Service Charge (\u20B9)*"), card);
    m_charge->setHint(QStringLiteral("Enter Service Charge"));
    // Plain text: grouping commas are welcome, and anything else gets a message, not a 0.
    m_charge->setValidator([](const QString &text) -> std::optional<QString> {
        // The first check that fails gives the message. Blank or space-only text stops at
        // "Required", a decimal comma gets its own explanation, and text that chargeOf() cannot
        // read stops at the number message. What is left goes to the amount rule, where a charge
        // of 0 passes.
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        if (std::optional<QString> comma = FieldValidators::decimalCommaError(text))
            return comma;
        if (!ServiceBodyRows::chargeOf(text))
            return QStringLiteral("Enter the charge as a number");
        return FieldValidators::amount(FieldValidators::Zero::Allowed)(text);
    });
    m_step1->addInputs(ServiceFormParts::labelled(QStringLiteral("Service Type*"), types, card),
                       m_charge);

    m_branch =
        ServiceFormParts::picker(QStringLiteral("serviceBranch"), QStringLiteral("Branch*"), card);
    m_details =
        ServiceFormParts::field(QStringLiteral("serviceDetails"), QStringLiteral("Details"), card);
    m_details->setMultiLine(3);
    m_step1->addInputs(m_branch, m_details);

    m_kms =
        ServiceFormParts::field(QStringLiteral("serviceKms"), QStringLiteral("KMS Run:*"), card);
    m_kms->setInputKind(AppTextField::InputKind::Digits);
    m_kms->setValidator(FieldValidators::required(QStringLiteral("Required")));
    m_warranty = ServiceFormParts::field(QStringLiteral("serviceWarranty"),
                                         QStringLiteral("Warranty (Days):"), card);
    m_warranty->setInputKind(AppTextField::InputKind::Digits);
    m_warranty->setHint(QStringLiteral("Enter warranty in days"));
    m_step1->addInputs(m_kms, m_warranty);

    m_washbay = new QCheckBox(QStringLiteral("Wash Bay"), card);
    m_washbay->setObjectName(QStringLiteral("serviceWashbay"));
    m_mot = new QCheckBox(QStringLiteral("MOT Test"), card);
    m_mot->setObjectName(QStringLiteral("serviceMot"));
    m_step1->addInputs(m_washbay, m_mot);

    m_images = new ServiceImagePicker;
    m_title =
        ServiceFormParts::field(QStringLiteral("serviceTitle"), QStringLiteral("Title"), card);
    m_title->setHint(QStringLiteral("Enter Title"));
    m_step1->addInputs(
        ServiceFormParts::labelled(QStringLiteral("Select Multiple Images"), m_images, card),
        m_title);

    // The diagram on a line of its own, at its fixed size, with the checklist under it.
    m_diagram = new DamageDiagramBlock(card);
    m_step1->addInputs(m_diagram);
    m_checklist = ServiceFormParts::field(QStringLiteral("serviceChecklist"),
                                          QStringLiteral("Add Pre-Inspection Checklist"), card);
    m_checklist->setMultiLine(12);
    m_step1->addInputs(m_checklist);

    m_step1->addSection(QStringLiteral("Add Notes"), QString());
    auto *notes = new ServiceNoteList(card);
    m_notes = notes;
    m_step1->addInputs(notes);
    m_step1->addButtons();
    m_step1->submitButton()->setObjectName(QStringLiteral("serviceContinue"));
    connect(m_step1, &RecordFormFrame::submitClicked, this, [this] {
        if (m_form->validate())
            enterStep(2);
    });
    m_pages->addWidget(m_step1);
    // Created after the four pickers it is given, and still without a data source; findHolders()
    // hands it the providers through follow().
    m_failures = new ServiceChoiceFailures(m_customer, m_vehicle, m_mechanic, m_branch, this);

    // These are the fields handed to m_form, whose validate() guards both the "Save and continue"
    // button and submit(). A new field with a validator has to be listed here as well for those
    // two checks to cover it.
    for (FormField *field :
         std::initializer_list<FormField *>{m_customer, m_vehicle, m_date, m_charge, m_kms})
        m_form->addField(field);

    // Makes one handler per picker, writing the choice to the member behind target; a cleared
    // picker stores an empty string. The pointer stays good because the member lives as long as
    // the form that receives the signal. All lists are then refreshed, since the vehicles on offer
    // depend on the customer. While m_filling is set the change comes from refreshChoices()
    // itself, and answering it would call that method again from inside.
    const auto chosen = [this](QString *target) {
        return [this, target](std::optional<QString> value) {
            if (m_filling)
                return;
            *target = value.value_or(QString());
            refreshChoices();
        };
    };
    connect(m_customer, &AppDropdown::valueChanged, this, chosen(&m_customerId));
    connect(m_vehicle, &AppDropdown::valueChanged, this, chosen(&m_vehicleId));
    connect(m_mechanic, &AppDropdown::valueChanged, this, chosen(&m_technicianId));
    connect(m_categoryPicker, &AppDropdown::valueChanged, this, chosen(&m_category));
    // The branch has its own handler because m_branchId is an optional and can be unset, unlike
    // the plain strings above. The touched mark tells m_heldBranch that the choice is now the
    // user's. No other list is built from the branch, so nothing is refreshed.
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (m_filling)
            return;
        m_heldBranch.touched = true;
        m_branchId = value;
    });
}

void ServiceFormScreen::buildStep2() {
    m_step2 = new RecordFormFrame(QString(), QStringLiteral("Submit"), false, m_pages);
    m_step2->setTopBarVisible(false);
    m_step2->setCardMaximumWidth(serviceFormCardWidth);
    m_step2->addSection(isEditing() ? QStringLiteral("Step - 2 : Edit Jobcard Details...")
                                    : QStringLiteral("Step - 2 : Add Jobcard Details..."),
                        QString());
    QWidget *card = m_step2->card();
    m_preview = new ServiceJobCardPreview(card);
    // Across the card's whole width: in one half of a row the letterhead and the details would be
    // squeezed, and wider than a 1000-pixel window's page.
    m_step2->addWide(m_preview);

    // The expected out date: a day, then a time.
    m_outDay = new AppDatePicker(QStringLiteral("Expected Out Date :"), card);
    m_outDay->setObjectName(QStringLiteral("serviceOutDate"));
    m_outDay->setHint(QStringLiteral("Select Date/Time"));
    m_outDay->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_outDay->setOpenOnToday(true);
    m_outTime = new AppTimePicker(QStringLiteral("Expected Out Time :"), card);
    m_outTime->setObjectName(QStringLiteral("serviceOutTime"));
    m_outTime->setHint(QStringLiteral("Select Date/Time"));
    // Both pickers lead to the same slot, so the day and the time can be picked in either order;
    // the one that completes the pair writes m_outDate.
    connect(m_outDay, &AppDatePicker::dateChanged, this, &ServiceFormScreen::refreshOutDate);
    connect(m_outTime, &AppTimePicker::timeChanged, this, &ServiceFormScreen::refreshOutDate);
    m_step2->addInputs(m_outDay, m_outTime);

    m_step2->addButtons();
    BusyButton *submitButton = m_step2->submitButton();
    submitButton->setObjectName(QStringLiteral("serviceSubmit"));
    submitButton->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QPushButton { background: @success; color: @white; border: none; border-radius: 8px;"
        " font-weight: 600; padding: 0 32px; } QPushButton:disabled { background: @success/150; "
        "}")));
    connect(m_step2, &RecordFormFrame::submitClicked, this, [this] { submit(); });
    m_pages->addWidget(m_step2);
}

void ServiceFormScreen::refreshOutDate() {
    // Set once both a day and a time were picked; a cancelled picker changes nothing.
    const std::optional<QDate> day = m_outDay->date();
    const std::optional<QTime> time = m_outTime->time();
    if (day && time)
        m_outDate = QDateTime(*day, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The preview is filled just while step 2 is current. On step 1 the work can wait, because
    // showStep() refreshes it on the way in.
    if (m_step == 2)
        refreshPreview();
}

void ServiceFormScreen::showStep(int step) {
    // Refuses while the service is loading and, in an edit, for as long as there is no loaded
    // detail. After a failed load the failure page therefore stays, and an edit form without its
    // data cannot be reached.
    if (m_loading || (isEditing() && !m_detail))
        return;
    // Any number other than 2 counts as step 1, so m_step holds 1 or 2 after this line and the two
    // tabs cannot both be checked.
    m_step = step == 2 ? 2 : 1;
    m_step1Tab->setChecked(m_step == 1);
    m_step2Tab->setChecked(m_step == 2);
    // Filled before the page is switched, so that step 2 does not come up with an earlier
    // customer, vehicle or job number.
    if (m_step == 2)
        refreshPreview();
    m_pages->setCurrentWidget(m_step == 2 ? m_step2 : m_step1);
}

void ServiceFormScreen::enterStep(int step) {
    // showStep() may refuse the change. The cast below then finds the loading or failure page,
    // which is no RecordFormFrame, and the keyboard focus is left alone.
    showStep(step);
    // Reached by the form's own way (its button or a step's tab), a step starts at its first
    // field: Qt would leave the keyboard on whatever follows the hidden button, out of sight.
    if (auto *shown = qobject_cast<RecordFormFrame *>(m_pages->currentWidget()))
        shown->startAtFirstInput();
}

void ServiceFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    findHolders();
}

// Looks up the providers and connects to them once. It is called from both showEvent() and
// afterFirstFrame(), whichever comes first, and showEvent() runs again whenever the form is shown
// anew; without the m_placed guard the signals would be connected several times over.
void ServiceFormScreen::findHolders() {
    if (m_placed)
        return;
    // No root means the form is not yet placed under one. m_placed stays false, so that a later
    // call can try again, and the methods that need the providers test it first.
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return;
    m_placed = true;
    m_services = &root->read<ServiceProvider>();
    m_users = &root->read<UserProvider>();
    m_vehicles = &root->read<VehicleProvider>();
    m_branches = &root->read<BranchProvider>();
    m_settings = &root->read<SettingsProvider>();
    m_failures->follow(m_services, m_users, m_vehicles, m_branches);
    // One handler serves all five providers: a change in any of them can alter the offered choices
    // or the job card, so the pickers are refilled and, on step 2, the preview too.
    for (ChangeNotifier *holder : std::initializer_list<ChangeNotifier *>{
             m_services, m_users, m_vehicles, m_branches, m_settings})
        connect(holder, &ChangeNotifier::changed, this, [this] {
            refreshChoices();
            if (m_step == 2)
                refreshPreview();
        });
    // The busy state follows the provider and not just this form's own submit(), so a write
    // started elsewhere through the same provider also shows on the Submit button.
    connect(m_services, &ChangeNotifier::changed, this,
            [this] { setBusy(m_services && m_services->isSaving()); });
    // The providers may already hold records from earlier screens; these are offered at once,
    // without waiting for the next change signal.
    refreshChoices();
}

void ServiceFormScreen::afterFirstFrame() {
    findHolders();
    if (!m_placed)
        return;
    // The lists the pickers offer are read again: records added since the last read show.
    m_users->fetchCustomers();
    // A read that is already running is left to finish instead of being started a second time; its
    // result arrives through the change signal connected in findHolders(). The vehicles below
    // follow the same rule.
    if (!m_users->employeeStore().loadRunning())
        m_users->fetchEmployees();
    if (!m_vehicles->vehicleStore().loadRunning())
        m_vehicles->fetchVehicles(true);
    if (isEditing()) {
        loadService();
    } else {
        m_settings->fetchGeneralSettings();
        // The job number offered is the server's next one as the form opens.
        m_services->fetchMetadata();
    }
}

// Reads the full service and copies it into the members and widgets. The order counts: the ids go
// into the members first, then refreshChoices() fills the pickers from them, and showStep() comes
// last because it refuses until m_loading is cleared and m_detail is set.
QCoro::Task<> ServiceFormScreen::loadService() {
    // The user may close the form while the request is under way. The guarded pointer turns null
    // in that case, and the check after the wait returns before a member of the destroyed form is
    // touched.
    QPointer<ServiceFormScreen> self(this);
    QPointer<ServiceProvider> services = m_services;
    std::optional<ServiceDetailDataModel> detail =
        co_await services->getServiceDetail(m_editing->id);
    if (!self)
        co_return;
    m_loading = false;
    if (!detail) {
        // Nothing to edit: no defaults are ever saved over the service.
        m_pages->setCurrentWidget(m_failedPage);
        co_return;
    }
    // Kept for the life of the form, not just for this fill: refreshChoices() takes the service's
    // own records from it, the preview reads it, and submit() refuses an edit without it. The
    // service reference below points into this member.
    m_detail = std::move(detail);
    const ServiceModel &service = m_detail->service;
    m_jobNo = service.jobNo;
    m_date->setText(service.serviceDate);
    m_customerId = service.customerId;
    m_vehicleId = service.vehicleId;
    m_technicianId = service.assignedToId;
    m_branchId = service.branchId;
    // The name is held beside the id, so that the branch can still be shown when the branch list
    // has not come or has failed.
    m_heldBranch = HeldChoice{service.branchId, service.branchName.value_or(QString())};
    m_category = service.repairCategory;
    m_serviceType = service.serviceType;
    // The two buttons form an exclusive group, in which the checked one cannot be unchecked
    // directly. For a stored "Free", the first call leaves "Paid" checked; the second checks
    // "Free", and the group then releases "Paid".
    m_paid->setChecked(m_serviceType == QLatin1String("Paid"));
    m_free->setChecked(m_serviceType == QLatin1String("Free"));
    // Fifteen significant digits keep large amounts readable: 1234567 becomes "1234567", where the
    // default six digits would give "1.23457e+06". A cost of 0 leaves the field empty, so its
    // validator asks for a charge before the edit can be saved.
    if (service.estimatedCost > 0)
        m_charge->setText(QString::number(service.estimatedCost, 'g', 15));
    m_kms->setText(service.kms.value_or(QString()));
    m_title->setText(service.title.value_or(QString()));
    m_details->setText(service.details.value_or(QString()));
    // The wash bay data may be absent, or something other than an object. The pointer stays null
    // in the first case and the key is not searched in the second, so both end with a charge of 0.
    const Json *washbay = m_detail->washbay ? &*m_detail->washbay : nullptr;
    const Json *chargeValue =
        washbay && washbay->is_object() ? JsonReader::find(*washbay, {"washbay_charge"}) : nullptr;
    const double washbayCharge = chargeValue ? JsonReader::_toDouble(*chargeValue) : 0;
    const QString taken = ServiceJsonText::text(washbay, {"has_washbay"}, QString());
    // Either sign is enough: a charge above 0, or a stored flag of "true" or "1". A charge of 150
    // without a flag ticks the box and keeps "150"; a flag of "1" without a charge ticks it and
    // keeps "0"; with neither, the box is unticked and the kept charge is empty.
    const bool hasWashbay =
        washbayCharge > 0 || taken == QLatin1String("true") || taken == QLatin1String("1");
    m_washbay->setChecked(hasWashbay);
    m_washbayCharge = hasWashbay ? QString::number(washbayCharge, 'g', 15) : QString();
    // For the MOT test the charge is the sole sign: above 0 it ticks the box and is kept as text
    // for givenValues(), otherwise the box is unticked and the text empty.
    m_mot->setChecked(m_detail->motCharge > 0);
    m_motCharge =
        m_detail->motCharge > 0 ? QString::number(m_detail->motCharge, 'g', 15) : QString();
    // The picture is the car diagram when the detail has one, else the car image, else an empty
    // address. The markers set next come from the detail, with the service's own list standing in
    // when that one is empty.
    m_diagram->setPictureAddress(m_detail->carDiagramUrl ? *m_detail->carDiagramUrl
                                 : m_detail->carImageUrl ? *m_detail->carImageUrl
                                                         : QString());
    m_diagram->setMarkers(m_detail->markers.isEmpty() ? service.markers : m_detail->markers);
    const Json &more = m_detail->moreInfo;
    m_checklist->setText(ServiceJsonText::text(&more, {"car_detail"}, QString()));
    // Shown as stored, so that saving the edit never sends an empty warranty as "0".
    m_warranty->setText(ServiceJsonText::stored(&more, {"warranty"}));
    // An invalid date, as from an empty or unreadable value, leaves both pickers and m_outDate
    // alone. A valid one is split over the two pickers and also written to m_outDate, in the same
    // format as refreshOutDate() uses.
    const QDateTime out = ServiceJsonText::storedDate(ServiceJsonText::stored(&more, {"out_date"}));
    if (out.isValid()) {
        m_outDay->setDate(out.date());
        m_outTime->setTime(out.time());
        m_outDate = out.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    m_tabs->show();
    // Run after the members are filled, so that the pickers take up the loaded ids; provider
    // signals during the wait may have put other values there, which the lines above replaced.
    refreshChoices();
    showStep(1);
}

// Rebuilds the pickers from the providers' current lists. For the customer, vehicle, mechanic and
// category the steps are the same: build the list, pass the chosen id through upkeep(), then set
// the items and the value. It runs after each provider change and after a choice in one of those
// four pickers, so it must be able to run repeatedly without losing what the user chose.
void ServiceFormScreen::refreshChoices() {
    if (!m_placed || !m_services)
        return;
    const ServiceMetadataModel &metadata = m_services->metadata();
    // A booking's number follows the metadata until it is sent; an edit keeps the service's own.
    if (!isEditing() || m_jobNo.isEmpty())
        m_jobNo = isEditing() && m_detail ? m_detail->service.jobNo : metadata.nextJobNo;
    m_jobNoField->setText(m_jobNo);

    using Kept = ServiceFormChoices::Kept;
    // For an edit, the records the service already names are passed along with their names, so
    // that they can be offered even when the current lists lack them. A new booking leaves all
    // three unset.
    std::optional<Kept> keptCustomer, keptVehicle, keptMechanic;
    if (m_detail) {
        const ServiceModel &service = m_detail->service;
        keptCustomer = Kept{service.customerId, service.customerName};
        keptVehicle = Kept{service.vehicleId, service.vehicleName};
        keptMechanic = Kept{service.assignedToId, service.assignedToName};
    }
    // Setting items and values can raise valueChanged. Until the flag is cleared at the end, the
    // handlers ignore those signals; otherwise they would overwrite the ids half way through and
    // start this method again.
    m_filling = true;
    // The customer comes before the vehicle on purpose: the vehicle list is built for
    // m_customerId, which has to be settled first.
    const Choices customers = ServiceFormChoices::customers(metadata, *m_users, keptCustomer);
    m_customerId = ServiceFormChoices::upkeep(customers, m_customerId);
    m_customer->setItems(customers);
    m_customer->setValue(m_customerId);
    // The edited service's vehicle stays offered only while its own customer is chosen.
    if (keptVehicle && m_customerId != m_detail->service.customerId)
        keptVehicle.reset();
    const Choices vehicles =
        ServiceFormChoices::vehicles(metadata, *m_vehicles, m_customerId, keptVehicle);
    m_vehicleId = ServiceFormChoices::upkeep(vehicles, m_vehicleId);
    m_vehicle->setItems(vehicles);
    m_vehicle->setValue(m_vehicleId);
    const Choices mechanics = ServiceFormChoices::technicians(metadata, *m_users, keptMechanic);
    m_technicianId = ServiceFormChoices::upkeep(mechanics, m_technicianId);
    m_mechanic->setItems(mechanics);
    m_mechanic->setValue(m_technicianId);
    Choices categories = ServiceFormChoices::repairCategories(metadata);
    // Asks upkeep() on trial whether the list would keep the current category. When it would not,
    // the category is added as a row of its own, its text being both value and label, so that
    // editing a service whose category is no longer offered does not change it unnoticed.
    if (m_detail && !m_category.isEmpty() &&
        ServiceFormChoices::upkeep(categories, m_category) != m_category)
        categories.append({m_category, m_category});
    m_category = ServiceFormChoices::upkeep(categories, m_category);
    m_categoryPicker->setItems(categories);
    m_categoryPicker->setValue(m_category);
    // While the branch list is missing or failed, the edited service's branch shows by its name.
    const Choices branches =
        m_heldBranch.shownItems(ServiceFormChoices::branches(m_branches->branches()),
                                m_branches->branchStore().loadFailure().has_value());
    if (!m_branchId && !branches.isEmpty())
        m_branchId = branches.constFirst().value;
    // The items go in before the value, as for the other pickers, so that the value has a row to
    // select. By now m_branchId is the earlier choice or, when there was none, the first branch on
    // offer; it stays unset when the list is empty.
    m_branch->setItems(branches);
    m_branch->setValue(m_branchId);
    m_filling = false;
    m_failures->show(metadata);
}

// Finds the chosen customer's name by trying sources in turn: the held customers, the metadata,
// then the loaded service, whose name is used just while its own customer is still the chosen one.
// If none of them knows the id, the plain word "Customer" is returned.
QString ServiceFormScreen::customerName() const {
    // The held customer's full name first; the metadata names the first name alone.
    for (const CustomerModel &customer : m_users->customers())
        if (customer.id == m_customerId)
            return customer.fullName();
    const ServiceMetadataModel &metadata = m_services->metadata();
    if (const Json *customer = ServiceFormChoices::objectWithId(metadata.customers, m_customerId))
        return ServiceJsonText::text(customer, {"name"}, QStringLiteral("Customer"));
    if (m_detail && m_detail->service.customerId == m_customerId)
        return m_detail->service.customerName;
    return QStringLiteral("Customer");
}

// Collects the form's state into the model that addService() takes. The names and the plate are
// looked up from the chosen ids, and customFields carries the body built from the booking rows. It
// reads the providers without a check, so it must be called after findHolders() has succeeded, as
// submit() ensures.
ServiceModel ServiceFormScreen::bookedService() const {
    const ServiceMetadataModel &metadata = m_services->metadata();
    ServiceModel service;
    service.id = QString();
    service.jobNo = m_jobNo;
    service.customerId = m_customerId;
    service.customerName = customerName();
    service.vehicleId = m_vehicleId;
    service.vehicleName = QStringLiteral("Vehicle");
    service.numberPlate = QStringLiteral("REG-001");
    // The held records' names first, as the pickers offer them; the metadata's stand in.
    const VehicleModel *heldVehicle = m_vehicles->vehicleStore().find(m_vehicleId);
    if (heldVehicle) {
        service.vehicleName = heldVehicle->displayName();
        service.numberPlate = heldVehicle->numberPlate;
    } else if (const Json *vehicle =
                   ServiceFormChoices::objectWithId(metadata.vehicles, m_vehicleId)) {
        service.vehicleName =
            ServiceJsonText::text(vehicle, {"modelname"}, QStringLiteral("Vehicle"));
        service.numberPlate = ServiceJsonText::text(vehicle, {"number_plate"}, QString());
    }
    service.serviceDate = m_date->text();
    service.repairCategory = m_category;
    service.serviceType = m_serviceType;
    service.assignedToId = m_technicianId;
    service.assignedToName = QStringLiteral("Mechanic");
    // Same order as for the vehicle: the held employee's full name, then the metadata's name. The
    // word set above stays when the id is in neither.
    if (const EmployeeModel *employee = m_users->employeeStore().find(m_technicianId))
        service.assignedToName = employee->fullName();
    else if (const Json *mechanic =
                 ServiceFormChoices::objectWithId(metadata.technicians, m_technicianId))
        service.assignedToName =
            ServiceJsonText::text(mechanic, {"name"}, QStringLiteral("Mechanic"));
    service.status = QStringLiteral("Open");
    // submit() validates the form before it calls this method, and the charge's validator refuses
    // text that chargeOf() cannot read, so the fallback of 0 does not hide a typing error there.
    service.estimatedCost = ServiceBodyRows::chargeOf(m_charge->text()).value_or(0);
    service.branchId = m_branchId;
    const QString title = m_title->text().trimmed();
    service.title = title.isEmpty() ? QStringLiteral("Service Booking") : title;
    service.details = m_details->text().trimmed();
    service.kms = m_kms->text().trimmed();
    service.markers = m_diagram->markers();

    service.customFields = sentBody(ServiceBodyRows::booking());
    return service;
}

// Gives the values that come from the form's members, check boxes, markers and notes, keyed by
// name for sentBody(). The keys must match the names of the rows in ServiceBodyRows: a row that
// asks for a name not listed here gets a default Json value.
QHash<QString, Json> ServiceFormScreen::givenValues() const {
    bool whole = false;
    // The id is sent as a number when it reads as a whole one: "3" becomes 3. With no branch,
    // toLongLong() is not called and whole stays false, which selects the 1 below.
    const qint64 branch = m_branchId ? m_branchId->toLongLong(&whole) : 0;
    Json markers = Json::array();
    for (const DamageMarker &marker : m_diagram->markers())
        markers.push_back(marker.toJson());
    // Each box is sent in two shapes, a boolean under the "Taken" name and the string "1" or "0"
    // under the "Status" name. Reading the box once keeps the two in step.
    const bool washbay = m_washbay->isChecked();
    const bool mot = m_mot->isChecked();
    return {
        {QStringLiteral("customerId"), ServiceJsonText::idValue(m_customerId)},
        {QStringLiteral("vehicleId"), ServiceJsonText::idValue(m_vehicleId)},
        // No branch chosen: the main branch.
        {QStringLiteral("branchId"), whole ? Json(branch) : Json(1)},
        {QStringLiteral("category"), m_category.toStdString()},
        {QStringLiteral("mechanicId"), ServiceJsonText::idValue(m_technicianId)},
        {QStringLiteral("serviceType"), m_serviceType.toLower().toStdString()},
        {QStringLiteral("washbayTaken"), washbay},
        {QStringLiteral("washbayStatus"), washbay ? "1" : "0"},
        {QStringLiteral("washbayCharge"), ServiceBodyRows::chargeOf(m_washbayCharge).value_or(0)},
        {QStringLiteral("motTaken"), mot},
        {QStringLiteral("motStatus"), mot ? "1" : "0"},
        {QStringLiteral("motCharge"), ServiceBodyRows::chargeOf(m_motCharge).value_or(0)},
        {QStringLiteral("markers"), std::move(markers)},
        {QStringLiteral("notes"), m_notes->body(isEditing())},
        {QStringLiteral("outDate"), m_outDate.toStdString()},
    };
}

// Builds the body for either write from the row list given: bookedService() passes the booking
// rows and updateBody() the update rows. The row table works on this form's widgets, and
// givenValues() answers by name for the values passed through the lambda.
Json ServiceFormScreen::sentBody(const QList<FormRow<ServiceModel>> &rows) const {
    RecordFormRows<ServiceModel> table(rows, isEditing());
    table.adoptByName(this);
    // Taken once, before writing, so that all rows see the same state; the lambda refers to this
    // local, which outlives the writeInto() call.
    const QHash<QString, Json> given = givenValues();
    Json body = Json::object();
    table.writeInto(
        body, [&given](const FormInput<ServiceModel> &input) { return given.value(input.name); });
    return body;
}

Json ServiceFormScreen::updateBody() const {
    return sentBody(ServiceBodyRows::update());
}

// Gathers what the job card shows and passes it on with the current width. It does nothing until
// the providers are connected, since most of the values are read from them.
void ServiceFormScreen::refreshPreview() {
    if (!m_placed || !m_services)
        return;
    ServiceJobCardPreview::Values values;
    values.editing = isEditing();
    // This and the next four values are bare pointers into m_detail and the providers' own
    // records, not copies. They are set afresh for each fill, so that a reload which replaces
    // those records is picked up. Null here means a new booking.
    values.detail = m_detail ? &*m_detail : nullptr;
    values.metadata = &m_services->metadata();
    values.settings = &m_settings->generalSettings;
    values.customers = &m_users->customers();
    values.vehicles = &m_vehicles->vehicles();
    values.jobNo = m_jobNo;
    values.inDate = m_date->text();
    values.outDate = m_outDate;
    values.customerId = m_customerId;
    values.vehicleId = m_vehicleId;
    m_preview->fill(values, width());
}

void ServiceFormScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The preview is laid out by the width of the whole form, the same measure that
    // refreshPreview() passes to fill(), so both calls must keep using it. The constructor has
    // created m_preview before a resize event can arrive.
    m_preview->layOut(width());
}

// Just step 2 is marked busy, since its button is the one that writes; the button of step 1
// validates and moves on.
void ServiceFormScreen::setBusy(bool busy) {
    m_step2->setBusy(busy);
}

namespace {

// The write, keeping the message a done write brought (a booking whose job card was not opened).
QCoro::Task<WriteOutcome> keepingMessage(QCoro::Task<WriteOutcome> write,
                                         std::shared_ptr<QString> message) {
    WriteOutcome outcome = co_await std::move(write);
    // Stored for a successful write alone. After a failure the shared string stays empty, and the
    // outcome itself carries the failure to the caller. The task and the shared pointer are taken
    // by value, so that both live in the coroutine's frame across the wait.
    if (outcome.ok)
        *message = outcome.message;
    co_return outcome;
}

} // namespace

// Sends the form once. The first check turns away a call before the providers are connected, a
// second call while a write is running, and an edit whose service has not loaded.
QCoro::Task<> ServiceFormScreen::submit() {
    if (!m_placed || !m_services || m_services->isSaving() || (isEditing() && !m_detail))
        co_return;
    // Step 1's checks hold whichever way step 2 was reached.
    if (!m_form->validate()) {
        // The invalid field is on step 1, so the form goes back there; on step 2 its message would
        // be out of sight.
        showStep(1);
        co_return;
    }
    // Brings m_outDate up to date with the pickers before the body is built, because givenValues()
    // reads the member and not the pickers.
    refreshOutDate();
    QPointer<ServiceProvider> services = m_services;
    const bool editing = isEditing();
    auto said = std::make_shared<QString>();
    // A QCoro task starts running when its coroutine is called, so the body and the images are
    // gathered here and the write is under way before the texts below are put together. Just the
    // booking is wrapped by keepingMessage(); for an update, said stays empty and the plain
    // success text is shown.
    QCoro::Task<WriteOutcome> write =
        editing ? services->updateService(m_editing->id, updateBody(), m_images->images())
                : keepingMessage(services->addService(bookedService(), m_images->images()), said);
    RecordFormSave::Texts texts;
    texts.done = editing ? QStringLiteral("Service updated successfully!")
                         : QStringLiteral("Service booked successfully!");
    texts.failed = editing ? QStringLiteral("Failed to update service.")
                           : QStringLiteral("Failed to book service.");
    // The success text is copied into the lambda because texts itself is moved away below. The
    // shared string is read when the announcement is made, after keepingMessage() has had the
    // chance to fill it. The lambda uses the window it is given and does not touch the form.
    texts.announce = [said, done = texts.done](QWidget *window) {
        if (!said->isEmpty())
            // Booked, but its job card was not opened: the reason, in red.
            RecordUi::showFailure(window, *said);
        else
            RecordUi::showSuccess(window, done);
    };
    // Asked for later, when the provider may be gone, so it holds a guarded pointer instead of a
    // plain one and answers with an empty string if there is no provider or no error.
    const auto holderError = [services] {
        return services && services->errorMessage() ? *services->errorMessage() : QString();
    };
    const std::function<void(bool)> busy = [this](bool on) { setBusy(on); };
    QCoro::Task<> saving =
        RecordFormSave::run(this, busy, std::move(write), std::move(texts), true, holderError);
    // The last statement on purpose: the form may have been closed by the time the save ends, so
    // nothing after this wait may use its members.
    co_await std::move(saving);
}
