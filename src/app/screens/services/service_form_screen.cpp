#include "screens/services/service_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "models/branch_model.h"
#include "models/extra_system_models.h"
#include "models/note_model.h"
#include "models/user_model.h"
#include "models/vehicle_model.h"
#include "platform/file_picker.h"
#include "platform/plugin_registry.h"
#include "providers/branch_provider.h"
#include "providers/service_provider.h"
#include "providers/settings_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "screens/services/damage_diagram_block.h"
#include "screens/services/service_form_choices.h"
#include "services/api/api_client.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/tab_stops.h"
#include "widgets/choice_load_failure.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_form_rows.h"
#include "widgets/record_form_save.h"
#include "widgets/record_ui.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

using Choices = QList<DropdownItem>;

namespace {

constexpr int serviceFormCardWidth = 1100;
// The second step's letterhead and job-card box, and its customer and vehicle details, stand side
// by side from this width of the form (a 1366-pixel window beside the drawer) up.
constexpr int servicePreviewTwoColumns = 1000;

// A booking's note as the server reads it: the text as typed, neither internal nor shared. A
// note left blank is no note: the server would keep an empty one on the booking.
const QList<FormRow<NoteModel>> &serviceNoteRows() {
    using Row = FormRow<NoteModel>;
    using Input = FormInput<NoteModel>;
    const auto never = [](const QString &) { return Json(0); };
    static const QList<Row> rows{
        Row::placedByForm(Input::multiLine(QStringLiteral("noteText"), QString(), 2)
                              .sentAsTyped("note_text")
                              .unlessEmpty()),
        Row::placedByForm(Input::kept(QStringLiteral("noteInternal")).sentAs("internal", never)),
        Row::placedByForm(Input::kept(QStringLiteral("noteShared")).sentAs("shared", never)),
    };
    return rows;
}

// The rows of the bodies below: an input of the form's own layout, found by its object name and
// sent as typed (the server keeps the text as it came), or a value the form keeps itself, given
// by the row's name (ServiceFormScreen::givenValues).
using ServiceBodyRow = FormRow<ServiceModel>;
using ServiceBodyInput = FormInput<ServiceModel>;

ServiceBodyRow serviceTyped(const char *name, const char *key) {
    return ServiceBodyRow::placedByForm(
        ServiceBodyInput::custom(QString::fromLatin1(name), QString()).sentAsTyped(key));
}

ServiceBodyInput serviceGiven(const char *name, const char *key) {
    return ServiceBodyInput::kept(QString::fromLatin1(name)).sentByForm(key);
}

// What a booking sends beside the service itself: the job card's extras. A booking has no wash
// bay or MOT charge yet; a note-less booking sends no notes.
const QList<ServiceBodyRow> &serviceBookingRows() {
    using Row = ServiceBodyRow;
    const auto none = [](const QString &) { return Json(0); };
    static const QList<Row> rows{
        serviceTyped("serviceWarranty", "warranty"),
        Row::placedByForm(serviceGiven("washbayTaken", "washbay")),
        Row::placedByForm(ServiceBodyInput::kept(QStringLiteral("bookedWashbayCharge"))
                              .sentAs("washbay_charge", none)),
        Row::placedByForm(serviceGiven("motTaken", "mot_status")),
        Row::placedByForm(
            ServiceBodyInput::kept(QStringLiteral("bookedMotCharge")).sentAs("mot_charge", none)),
        serviceTyped("serviceChecklist", "car_detail"),
        Row::placedByForm(serviceGiven("markers", "markers")),
        Row::placedByForm(serviceGiven("notes", "notes").unlessEmpty()),
        Row::placedByForm(serviceGiven("outDate", "out_date")),
    };
    return rows;
}

// The whole body of an edit. The wash bay and MOT go as "1"/"0" with the charges the service
// holds; an empty warranty goes as "0"; the checklist, notes and out date go too, so that an edit
// keeps them (an out date not picked stays out).
const QList<ServiceBodyRow> &serviceUpdateRows() {
    using Row = ServiceBodyRow;
    using Input = ServiceBodyInput;
    static const QList<Row> rows{
        Row::placedByForm(serviceGiven("customerId", "customer_id")),
        Row::placedByForm(serviceGiven("vehicleId", "vehicle_id")),
        serviceTyped("serviceDate", "service_date"),
        Row::placedByForm(serviceGiven("branchId", "branch_id")),
        Row::placedByForm(serviceGiven("category", "service_category")),
        Row::placedByForm(serviceGiven("mechanicId", "assign_to")),
        Row::placedByForm(serviceGiven("serviceType", "service_type")),
        Row::placedByForm(Input::custom(QStringLiteral("serviceCharge"), QString())
                              .sentAs("service_charge",
                                      [](const QString &text) {
                                          return Json(
                                              ServiceFormScreen::chargeOf(text).value_or(0));
                                      })),
        serviceTyped("serviceKms", "kms_run"),
        Row::placedByForm(Input::custom(QStringLiteral("serviceWarranty"), QString())
                              .sentAs("warranty",
                                      [](const QString &text) {
                                          return Json(text.isEmpty() ? std::string("0")
                                                                     : text.toStdString());
                                      })),
        serviceTyped("serviceDetails", "detail"),
        serviceTyped("serviceTitle", "title"),
        Row::placedByForm(serviceGiven("washbayStatus", "washbay_status")),
        Row::placedByForm(serviceGiven("washbayCharge", "washbay_charge")),
        Row::placedByForm(serviceGiven("motStatus", "mot_status")),
        Row::placedByForm(serviceGiven("motCharge", "mot_charge")),
        Row::placedByForm(serviceGiven("markers", "markers")),
        serviceTyped("serviceChecklist", "car_detail"),
        Row::placedByForm(serviceGiven("notes", "notes").unlessEmpty()),
        Row::placedByForm(serviceGiven("outDate", "out_date").unlessEmpty()),
    };
    return rows;
}

// A labelled box holding `content` (for inputs that are not form fields).
QWidget *serviceLabelled(const QString &label, QWidget *content, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, box);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(caption);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

// A picker with a "+" beside it.
QWidget *serviceWithAdd(AppDropdown *picker, QToolButton *add, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    picker->setParent(box);
    row->addWidget(picker, 1);
    add->setParent(box);
    add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 20));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    // As tall as the picker's box, so that the "+" stands level with it.
    add->setFixedSize(48, 48);
    row->addWidget(add, 0, Qt::AlignBottom);
    return box;
}

AppTextField *serviceField(const QString &name, const QString &label, QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(name);
    return field;
}

AppDropdown *servicePicker(const QString &name, const QString &label, QWidget *parent) {
    auto *picker = new AppDropdown(label, parent);
    picker->setObjectName(name);
    return picker;
}

QString serviceJsonText(const Json *object, JsonReader::Keys keys, const QString &fallback) {
    if (!object || !object->is_object())
        return fallback;
    const Json *value = JsonReader::find(*object, keys);
    return value ? JsonReader::text(*value) : fallback;
}

// A value the detail stores, "" for none (null, missing or the server's "-").
QString serviceStoredText(const Json *object, JsonReader::Keys keys) {
    const QString text = serviceJsonText(object, keys, QString()).trimmed();
    return text == QLatin1String("-") || text == QLatin1String("null") ? QString() : text;
}

// A stored expected out date, to the minute or the second, with a blank or a "T".
QDateTime serviceStoredDate(QString text) {
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime date = QDateTime::fromString(text.left(19), QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return QDateTime();
}

QString serviceOr(const QString &text, const QString &fallback) {
    return text.isEmpty() ? fallback : text;
}

// An id as the server keeps it: a whole number when it reads as one.
Json serviceIdValue(const QString &id) {
    bool whole = false;
    const qint64 number = id.toLongLong(&whole);
    return whole ? Json(number) : Json(id.toStdString());
}

// The failure line of `picker`'s list, named after the picker; under the picker and its "+" when
// `withAdd`, so that the "+" stays level with the picker's box.
ChoiceLoadFailure *serviceFailureLine(AppDropdown *picker, bool withAdd, const QString &text) {
    QWidget *place = withAdd ? picker->parentWidget() : picker;
    const QString own = place->objectName();
    place->setObjectName(picker->objectName());
    ChoiceLoadFailure *line = ChoiceLoadFailure::attach(place, text);
    place->setObjectName(own);
    return line;
}

QLabel *serviceHeading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTheme::fontSubtitle);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

} // namespace

std::optional<double> ServiceFormScreen::chargeOf(const QString &text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (plain.isEmpty() || !ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ServiceFormScreen::ServiceFormScreen(std::optional<ServiceModel> editing, QWidget *parent)
    : QWidget(parent)
    , m_editing(std::move(editing)) {
    setObjectName(QStringLiteral("serviceFormScreen"));
    setProperty("routeName", QStringLiteral("/service-add"));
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
    for (QPushButton *tab : {m_step1Tab, m_step2Tab}) {
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tabRow->addWidget(tab, 1);
    }
    connect(m_step1Tab, &QPushButton::clicked, this, [this] { showStep(1); });
    connect(m_step2Tab, &QPushButton::clicked, this, [this] { showStep(2); });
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

    if (isEditing()) {
        m_loading = true;
        m_tabs->hide();
        m_pages->setCurrentWidget(m_loadingPage);
    } else {
        m_date->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        showStep(1);
    }
    QTimer::singleShot(0, this, &ServiceFormScreen::afterFirstFrame);
}

ServiceFormScreen::~ServiceFormScreen() = default;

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

    m_jobNoField =
        serviceField(QStringLiteral("serviceJobNo"), QStringLiteral("Jobcard Number*"), card);
    m_jobNoField->setReadOnly(true);
    m_customer =
        servicePicker(QStringLiteral("serviceCustomer"), QStringLiteral("Customer Name*"), card);
    m_customer->setValidator(FieldValidators::required(QStringLiteral("Please select a customer")));
    // The keyboard starts here: the job number before it only shows.
    TabStops::markInitial(m_customer->comboBox());
    auto *addCustomer = new QToolButton;
    addCustomer->setObjectName(QStringLiteral("serviceAddCustomer"));
    addCustomer->setToolTip(QStringLiteral("Add Customer"));
    connect(addCustomer, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(QStringLiteral("/customer-add"));
    });
    m_step1->addInputs(m_jobNoField, serviceWithAdd(m_customer, addCustomer, card));

    m_vehicle =
        servicePicker(QStringLiteral("serviceVehicle"), QStringLiteral("Vehicle Name*"), card);
    m_vehicle->setValidator(FieldValidators::required(QStringLiteral("Please select a vehicle")));
    auto *addVehicle = new QToolButton;
    addVehicle->setObjectName(QStringLiteral("serviceAddVehicle"));
    addVehicle->setToolTip(QStringLiteral("Add Vehicle"));
    connect(addVehicle, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(QStringLiteral("/vehicle-add"));
    });
    m_date = serviceField(QStringLiteral("serviceDate"), QStringLiteral("Date*"), card);
    m_date->setValidator(FieldValidators::required(QStringLiteral("Required")));
    m_step1->addInputs(serviceWithAdd(m_vehicle, addVehicle, card), m_date);

    m_categoryPicker =
        servicePicker(QStringLiteral("serviceCategory"), QStringLiteral("Repair Category*"), card);
    m_mechanic =
        servicePicker(QStringLiteral("serviceMechanic"), QStringLiteral("Assign To*"), card);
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
    m_paid->setChecked(true);
    m_charge = serviceField(QStringLiteral("serviceCharge"),
                            QStringLiteral("Service Charge (\u20B9)*"), card);
    m_charge->setHint(QStringLiteral("Enter Service Charge"));
    // Plain text: grouping commas are welcome, and anything else gets a message, not a 0.
    m_charge->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        if (!chargeOf(text))
            return QStringLiteral("Enter the charge as a number");
        return std::nullopt;
    });
    m_step1->addInputs(serviceLabelled(QStringLiteral("Service Type*"), types, card), m_charge);

    m_branch = servicePicker(QStringLiteral("serviceBranch"), QStringLiteral("Branch*"), card);
    m_details = serviceField(QStringLiteral("serviceDetails"), QStringLiteral("Details"), card);
    m_details->setMultiLine(3);
    m_step1->addInputs(m_branch, m_details);

    m_kms = serviceField(QStringLiteral("serviceKms"), QStringLiteral("KMS Run:*"), card);
    m_kms->setInputKind(AppTextField::InputKind::Digits);
    m_kms->setValidator(FieldValidators::required(QStringLiteral("Required")));
    m_warranty =
        serviceField(QStringLiteral("serviceWarranty"), QStringLiteral("Warranty (Days):"), card);
    m_warranty->setInputKind(AppTextField::InputKind::Digits);
    m_warranty->setHint(QStringLiteral("Enter warranty in days"));
    m_step1->addInputs(m_kms, m_warranty);

    m_washbay = new QCheckBox(QStringLiteral("Wash Bay"), card);
    m_washbay->setObjectName(QStringLiteral("serviceWashbay"));
    m_mot = new QCheckBox(QStringLiteral("MOT Test"), card);
    m_mot->setObjectName(QStringLiteral("serviceMot"));
    m_step1->addInputs(m_washbay, m_mot);

    auto *images = new QWidget;
    auto *imageColumn = new QVBoxLayout(images);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    auto *chooseRow = new QHBoxLayout;
    auto *choose = new QPushButton(QStringLiteral("Choose Files"), images);
    choose->setObjectName(QStringLiteral("serviceChooseFiles"));
    choose->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(choose, AppTheme::ButtonStyle::Outlined);
    connect(choose, &QPushButton::clicked, this, [this] { pickImages(); });
    chooseRow->addWidget(choose);
    m_filesCount = new QLabel(images);
    m_filesCount->setObjectName(QStringLiteral("serviceFilesCount"));
    chooseRow->addWidget(m_filesCount, 1);
    imageColumn->addLayout(chooseRow);
    m_imageChips = new QWidget(images);
    auto *chipRow = new QHBoxLayout(m_imageChips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    chipRow->addStretch(1);
    imageColumn->addWidget(m_imageChips);
    m_title = serviceField(QStringLiteral("serviceTitle"), QStringLiteral("Title"), card);
    m_title->setHint(QStringLiteral("Enter Title"));
    m_step1->addInputs(serviceLabelled(QStringLiteral("Select Multiple Images"), images, card),
                       m_title);
    refreshImages();

    // The diagram on a line of its own, at its fixed size, with the checklist under it.
    m_diagram = new DamageDiagramBlock(card);
    m_step1->addInputs(m_diagram);
    m_checklist = serviceField(QStringLiteral("serviceChecklist"),
                               QStringLiteral("Add Pre-Inspection Checklist"), card);
    m_checklist->setMultiLine(12);
    m_step1->addInputs(m_checklist);

    m_step1->addSection(QStringLiteral("Add Notes"), QString());
    auto *notes = new QWidget(card);
    m_notesColumn = new QVBoxLayout(notes);
    m_notesColumn->setContentsMargins(0, 0, 0, 0);
    {
        NoteRow note;
        note.row = new QWidget(notes);
        auto *row = new QHBoxLayout(note.row);
        row->setContentsMargins(0, 0, 0, 0);
        note.text = serviceField(QStringLiteral("serviceNote"), QStringLiteral("Notes"), note.row);
        note.text->setMultiLine(2);
        row->addWidget(note.text, 1);
        auto *remove = new QToolButton(note.row);
        remove->setObjectName(QStringLiteral("serviceNoteDelete"));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 20));
        remove->setAutoRaise(true);
        QWidget *shown = note.row;
        connect(remove, &QToolButton::clicked, this, [this, shown] {
            for (int i = 0; i < m_notes.size(); ++i)
                if (m_notes.at(i).row == shown)
                    m_notes.removeAt(i);
            shown->deleteLater();
        });
        row->addWidget(remove, 0, Qt::AlignBottom);
        m_notesColumn->addWidget(note.row);
        m_notes.append(note);
    }
    m_step1->addInputs(notes);
    m_step1->addButtons();
    m_step1->submitButton()->setObjectName(QStringLiteral("serviceContinue"));
    connect(m_step1, &RecordFormFrame::submitClicked, this, [this] {
        if (m_form->validate())
            showStep(2);
    });
    m_pages->addWidget(m_step1);
    attachFailureLines();

    for (FormField *field :
         std::initializer_list<FormField *>{m_customer, m_vehicle, m_date, m_charge, m_kms})
        m_form->addField(field);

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
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (m_filling)
            return;
        m_heldBranch.touched = true;
        m_branchId = value;
    });
}

void ServiceFormScreen::attachFailureLines() {
    // A list that could not be loaded says so under its picker, with a retry; the picker keeps
    // what it holds meanwhile.
    m_customerFailure =
        serviceFailureLine(m_customer, true, QStringLiteral("The customers could not be loaded."));
    m_vehicleFailure =
        serviceFailureLine(m_vehicle, true, QStringLiteral("The vehicles could not be loaded."));
    m_mechanicFailure =
        serviceFailureLine(m_mechanic, false, QStringLiteral("The mechanics could not be loaded."));
    m_branchFailure =
        serviceFailureLine(m_branch, false, QStringLiteral("The branches could not be loaded."));
    connect(m_customerFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_users) {
            m_services->fetchMetadata();
            m_users->fetchCustomers();
        }
    });
    connect(m_vehicleFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_vehicles) {
            m_services->fetchMetadata();
            m_vehicles->fetchVehicles();
        }
    });
    connect(m_mechanicFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_users) {
            m_services->fetchMetadata();
            m_users->fetchEmployees();
        }
    });
    connect(m_branchFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_branches)
            m_branches->fetchBranches();
    });
}

void ServiceFormScreen::showFailures(const ServiceMetadataModel &metadata) {
    // The metadata's lists come first: a holder's failed list matters only where they are empty.
    m_customerFailure->setFailed(metadata.customers.isEmpty() &&
                                 m_users->customerStore().loadFailure().has_value());
    m_vehicleFailure->setFailed(metadata.vehicles.isEmpty() &&
                                m_vehicles->vehicleStore().loadFailure().has_value());
    m_mechanicFailure->setFailed(metadata.technicians.isEmpty() &&
                                 m_users->employeeStore().loadFailure().has_value());
    m_branchFailure->setFailed(m_branches->branchStore().loadFailure().has_value());
}

void ServiceFormScreen::buildStep2() {
    m_step2 = new RecordFormFrame(QString(), QStringLiteral("Submit"), false, m_pages);
    m_step2->setTopBarVisible(false);
    m_step2->setCardMaximumWidth(serviceFormCardWidth);
    m_step2->addSection(isEditing() ? QStringLiteral("Step - 2 : Edit Jobcard Details...")
                                    : QStringLiteral("Step - 2 : Add Jobcard Details..."),
                        QString());
    QWidget *card = m_step2->card();
    m_preview = new QWidget(card);
    m_preview->setObjectName(QStringLiteral("servicePreview"));
    new QVBoxLayout(m_preview);
    m_preview->layout()->setContentsMargins(0, 0, 0, 0);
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
    if (m_step == 2)
        refreshPreview();
}

void ServiceFormScreen::showStep(int step) {
    if (m_loading || (isEditing() && !m_detail))
        return;
    m_step = step == 2 ? 2 : 1;
    m_step1Tab->setChecked(m_step == 1);
    m_step2Tab->setChecked(m_step == 2);
    if (m_step == 2)
        refreshPreview();
    m_pages->setCurrentWidget(m_step == 2 ? m_step2 : m_step1);
}

void ServiceFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    findHolders();
}

void ServiceFormScreen::findHolders() {
    if (m_placed)
        return;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return;
    m_placed = true;
    m_services = &root->read<ServiceProvider>();
    m_users = &root->read<UserProvider>();
    m_vehicles = &root->read<VehicleProvider>();
    m_branches = &root->read<BranchProvider>();
    m_settings = &root->read<SettingsProvider>();
    for (ChangeNotifier *holder : std::initializer_list<ChangeNotifier *>{
             m_services, m_users, m_vehicles, m_branches, m_settings})
        connect(holder, &ChangeNotifier::changed, this, [this] {
            refreshChoices();
            if (m_step == 2)
                refreshPreview();
        });
    connect(m_services, &ChangeNotifier::changed, this,
            [this] { setBusy(m_services && m_services->isSaving()); });
    refreshChoices();
}

void ServiceFormScreen::afterFirstFrame() {
    findHolders();
    if (!m_placed)
        return;
    m_users->fetchCustomers();
    if (isEditing())
        loadService();
    else
        m_settings->fetchGeneralSettings();
}

QCoro::Task<> ServiceFormScreen::loadService() {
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
    m_detail = std::move(detail);
    const ServiceModel &service = m_detail->service;
    m_jobNo = service.jobNo;
    m_date->setText(service.serviceDate);
    m_customerId = service.customerId;
    m_vehicleId = service.vehicleId;
    m_technicianId = service.assignedToId;
    m_branchId = service.branchId;
    m_heldBranch = HeldChoice{service.branchId, service.branchName.value_or(QString())};
    m_category = service.repairCategory;
    m_serviceType = service.serviceType;
    m_paid->setChecked(m_serviceType == QLatin1String("Paid"));
    m_free->setChecked(m_serviceType == QLatin1String("Free"));
    if (service.estimatedCost > 0)
        m_charge->setText(QString::number(service.estimatedCost, 'g', 15));
    m_kms->setText(service.kms.value_or(QString()));
    m_title->setText(service.title.value_or(QString()));
    m_details->setText(service.details.value_or(QString()));
    const Json *washbay = m_detail->washbay ? &*m_detail->washbay : nullptr;
    const Json *chargeValue =
        washbay && washbay->is_object() ? JsonReader::find(*washbay, {"washbay_charge"}) : nullptr;
    const double washbayCharge = chargeValue ? JsonReader::_toDouble(*chargeValue) : 0;
    const QString taken = serviceJsonText(washbay, {"has_washbay"}, QString());
    const bool hasWashbay =
        washbayCharge > 0 || taken == QLatin1String("true") || taken == QLatin1String("1");
    m_washbay->setChecked(hasWashbay);
    m_washbayCharge = hasWashbay ? QString::number(washbayCharge, 'g', 15) : QString();
    m_mot->setChecked(m_detail->motCharge > 0);
    m_motCharge =
        m_detail->motCharge > 0 ? QString::number(m_detail->motCharge, 'g', 15) : QString();
    m_diagram->setPictureAddress(m_detail->carDiagramUrl ? *m_detail->carDiagramUrl
                                 : m_detail->carImageUrl ? *m_detail->carImageUrl
                                                         : QString());
    m_diagram->setMarkers(m_detail->markers.isEmpty() ? service.markers : m_detail->markers);
    const Json &more = m_detail->moreInfo;
    m_checklist->setText(serviceJsonText(&more, {"car_detail"}, QString()));
    // Shown as stored, so that saving the edit never sends an empty warranty as "0".
    m_warranty->setText(serviceStoredText(&more, {"warranty"}));
    const QDateTime out = serviceStoredDate(serviceStoredText(&more, {"out_date"}));
    if (out.isValid()) {
        m_outDay->setDate(out.date());
        m_outTime->setTime(out.time());
        m_outDate = out.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    m_tabs->show();
    refreshChoices();
    showStep(1);
}

void ServiceFormScreen::refreshChoices() {
    if (!m_placed || !m_services)
        return;
    const ServiceMetadataModel &metadata = m_services->metadata();
    // A booking's number follows the metadata until it is sent; an edit keeps the service's own.
    if (!isEditing() || m_jobNo.isEmpty())
        m_jobNo = isEditing() && m_detail ? m_detail->service.jobNo : metadata.nextJobNo;
    m_jobNoField->setText(m_jobNo);

    using Kept = ServiceFormChoices::Kept;
    std::optional<Kept> keptCustomer, keptVehicle, keptMechanic;
    if (m_detail) {
        const ServiceModel &service = m_detail->service;
        keptCustomer = Kept{service.customerId, service.customerName};
        keptVehicle = Kept{service.vehicleId, service.vehicleName};
        keptMechanic = Kept{service.assignedToId, service.assignedToName};
    }
    m_filling = true;
    const Choices customers =
        ServiceFormChoices::customers(metadata, m_users->customers(), keptCustomer);
    m_customerId = ServiceFormChoices::upkeep(customers, m_customerId);
    m_customer->setItems(customers);
    m_customer->setValue(m_customerId);
    // The edited service's vehicle stays offered only while its own customer is chosen.
    if (keptVehicle && m_customerId != m_detail->service.customerId)
        keptVehicle.reset();
    const Choices vehicles =
        ServiceFormChoices::vehicles(metadata, m_vehicles->vehicles(), m_customerId, keptVehicle);
    m_vehicleId = ServiceFormChoices::upkeep(vehicles, m_vehicleId);
    m_vehicle->setItems(vehicles);
    m_vehicle->setValue(m_vehicleId);
    const Choices mechanics =
        ServiceFormChoices::technicians(metadata, m_users->employees(), keptMechanic);
    m_technicianId = ServiceFormChoices::upkeep(mechanics, m_technicianId);
    m_mechanic->setItems(mechanics);
    m_mechanic->setValue(m_technicianId);
    Choices categories = ServiceFormChoices::repairCategories(metadata);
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
    m_branch->setItems(branches);
    m_branch->setValue(m_branchId);
    m_filling = false;
    showFailures(metadata);
}

void ServiceFormScreen::refreshImages() {
    m_filesCount->setText(m_images.isEmpty()
                              ? QStringLiteral("No file chosen")
                              : QStringLiteral("%1 files chosen").arg(m_images.size()));
    auto *row = static_cast<QHBoxLayout *>(m_imageChips->layout());
    for (QPushButton *chip : m_imageChips->findChildren<QPushButton *>())
        delete chip;
    int index = 0;
    for (const QString &path : std::as_const(m_images)) {
        QString name = path.section(QLatin1Char('/'), -1);
        name = name.section(QLatin1Char('\\'), -1);
        auto *chip = new QPushButton(name + QStringLiteral("  \u00D7"), m_imageChips);
        chip->setObjectName(QStringLiteral("serviceImageChip"));
        chip->setToolTip(QStringLiteral("Remove"));
        chip->setCursor(Qt::PointingHandCursor);
        // The navy text of the theme's tags on their light tint (a button's own text is white).
        chip->setStyleSheet(AppTheme::sheet(
            QStringLiteral("QPushButton { background: @primaryTint; color: @primary; border: none;"
                           " border-radius: 10px; padding: 2px 10px; font-size: 12px; }"
                           " QPushButton:hover { background: @avatarTint; }")));
        connect(chip, &QPushButton::clicked, this, [this, path] {
            m_images.removeOne(path);
            refreshImages();
        });
        row->insertWidget(index++, chip);
    }
    m_imageChips->setVisible(!m_images.isEmpty());
}

QCoro::Task<> ServiceFormScreen::pickImages() {
    QPointer<ServiceFormScreen> self(this);
    FilePicker::Options options;
    options.kind = FilePicker::Kind::Image;
    options.allowMultiple = true;
    const QStringList picked =
        co_await PluginRegistry::instance().filePicker().pickFiles(std::move(options));
    if (!self || picked.isEmpty())
        co_return;
    for (const QString &path : picked)
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            m_images.append(path);
    refreshImages();
}

QString ServiceFormScreen::customerName() const {
    const ServiceMetadataModel &metadata = m_services->metadata();
    if (const Json *customer = ServiceFormChoices::objectWithId(metadata.customers, m_customerId))
        return serviceJsonText(customer, {"name"}, QStringLiteral("Customer"));
    for (const CustomerModel &customer : m_users->customers())
        if (customer.id == m_customerId)
            return customer.fullName();
    if (m_detail && m_detail->service.customerId == m_customerId)
        return m_detail->service.customerName;
    return QStringLiteral("Customer");
}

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
    if (const Json *vehicle = ServiceFormChoices::objectWithId(metadata.vehicles, m_vehicleId)) {
        service.vehicleName = serviceJsonText(vehicle, {"modelname"}, QStringLiteral("Vehicle"));
        service.numberPlate = serviceJsonText(vehicle, {"number_plate"}, QString());
    } else {
        for (const VehicleModel &vehicle : m_vehicles->vehicles())
            if (vehicle.id == m_vehicleId) {
                service.vehicleName = vehicle.displayName();
                service.numberPlate = vehicle.numberPlate;
            }
    }
    service.serviceDate = m_date->text();
    service.repairCategory = m_category;
    service.serviceType = m_serviceType;
    service.assignedToId = m_technicianId;
    service.assignedToName = QStringLiteral("Mechanic");
    if (const Json *mechanic =
            ServiceFormChoices::objectWithId(metadata.technicians, m_technicianId))
        service.assignedToName = serviceJsonText(mechanic, {"name"}, QStringLiteral("Mechanic"));
    else
        for (const EmployeeModel &employee : m_users->employees())
            if (employee.id == m_technicianId)
                service.assignedToName = employee.fullName();
    service.status = QStringLiteral("Open");
    service.estimatedCost = chargeOf(m_charge->text()).value_or(0);
    service.branchId = m_branchId;
    const QString title = m_title->text().trimmed();
    service.title = title.isEmpty() ? QStringLiteral("Service Booking") : title;
    service.details = m_details->text().trimmed();
    service.kms = m_kms->text().trimmed();
    service.markers = m_diagram->markers();

    service.customFields = sentBody(serviceBookingRows());
    return service;
}

Json ServiceFormScreen::notesBody() const {
    Json notes = Json::array();
    for (const NoteRow &note : m_notes) {
        RecordFormRows<NoteModel> entry(serviceNoteRows(), isEditing());
        entry.adopt(QStringLiteral("noteText"), note.text);
        Json sent = Json::object();
        entry.writeInto(sent);
        if (sent.contains("note_text"))
            notes.push_back(std::move(sent));
    }
    return notes;
}

QHash<QString, Json> ServiceFormScreen::givenValues() const {
    bool whole = false;
    const qint64 branch = m_branchId ? m_branchId->toLongLong(&whole) : 0;
    Json markers = Json::array();
    for (const DamageMarker &marker : m_diagram->markers())
        markers.push_back(marker.toJson());
    const bool washbay = m_washbay->isChecked();
    const bool mot = m_mot->isChecked();
    return {
        {QStringLiteral("customerId"), serviceIdValue(m_customerId)},
        {QStringLiteral("vehicleId"), serviceIdValue(m_vehicleId)},
        // No branch chosen: the main branch.
        {QStringLiteral("branchId"), whole ? Json(branch) : Json(1)},
        {QStringLiteral("category"), m_category.toStdString()},
        {QStringLiteral("mechanicId"), serviceIdValue(m_technicianId)},
        {QStringLiteral("serviceType"), m_serviceType.toLower().toStdString()},
        {QStringLiteral("washbayTaken"), washbay},
        {QStringLiteral("washbayStatus"), washbay ? "1" : "0"},
        {QStringLiteral("washbayCharge"), chargeOf(m_washbayCharge).value_or(0)},
        {QStringLiteral("motTaken"), mot},
        {QStringLiteral("motStatus"), mot ? "1" : "0"},
        {QStringLiteral("motCharge"), chargeOf(m_motCharge).value_or(0)},
        {QStringLiteral("markers"), std::move(markers)},
        {QStringLiteral("notes"), notesBody()},
        {QStringLiteral("outDate"), m_outDate.toStdString()},
    };
}

Json ServiceFormScreen::sentBody(const QList<FormRow<ServiceModel>> &rows) const {
    RecordFormRows<ServiceModel> table(rows, isEditing());
    table.adoptByName(this);
    const QHash<QString, Json> given = givenValues();
    Json body = Json::object();
    table.writeInto(
        body, [&given](const FormInput<ServiceModel> &input) { return given.value(input.name); });
    return body;
}

Json ServiceFormScreen::updateBody() const {
    return sentBody(serviceUpdateRows());
}

void ServiceFormScreen::refreshPreview() {
    if (!m_placed || !m_services)
        return;
    QLayout *layout = m_preview->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    auto *content = new QWidget(m_preview);
    layout->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The letterhead: the garage information of the edited service, else of the metadata, then
    // the general settings, then built-in texts.
    const ServiceMetadataModel &metadata = m_services->metadata();
    const std::optional<Json> &info =
        isEditing() && m_detail ? m_detail->garageInfo : metadata.garageInfo;
    const Json *garage = info && info->is_object() ? &*info : nullptr;
    const GeneralSettingSummary &settings = m_settings->generalSettings;
    const auto letter = [&](JsonReader::Keys keys, const QString &setting,
                            const QString &fallback) {
        if (garage)
            if (const Json *value = JsonReader::find(*garage, keys))
                return JsonReader::text(*value);
        return isEditing() ? fallback : serviceOr(setting, fallback);
    };
    m_previewRows.clear();
    auto *top = new QBoxLayout(QBoxLayout::LeftToRight);
    top->setSpacing(24);
    m_previewRows.append(top);
    auto *letterhead = new QVBoxLayout;
    auto *name = new QLabel(
        letter({"system_name"}, settings.systemName, QStringLiteral("Quenmoor Garage")), content);
    name->setObjectName(QStringLiteral("serviceGarageName"));
    QFont big = name->font();
    big.setPixelSize(AppTheme::fontHeading);
    big.setBold(true);
    name->setFont(big);
    letterhead->addWidget(name);
    auto *logoRow = new QHBoxLayout;
    auto *logo = new NetworkImageView(content);
    logo->setObjectName(QStringLiteral("serviceGarageLogo"));
    logo->setFixedSize(120, 60);
    logo->setFit(NetworkImageView::Fit::Contain);
    logo->setPlaceholderColor(AppTheme::white);
    logo->setPlaceholderForeground(AppTheme::mutedIcon);
    logo->setPlaceholderIcon(QStringLiteral("building-2"));
    QUrl defaultLogo(ApiClient::instance().apiBase());
    defaultLogo.setPath(QStringLiteral("/public/general_setting/1770886300.png"));
    const QString logoAddress = letter({"logo_url"}, settings.logoUrl.value_or(QString()),
                                       isEditing() ? QString() : defaultLogo.toString());
    if (!logoAddress.isEmpty())
        logo->setSource(logoAddress);
    logoRow->addWidget(logo, 0, Qt::AlignTop);
    // A nested layout would take the 24 pixels between the halves as its own spacing: the
    // letterhead's lines and the details' rows stand as close as the job card box's rows.
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    const QString na = QStringLiteral("N/A");
    lines->addWidget(
        RecordUi::iconText(QStringLiteral("map-pin"), letter({"address"}, settings.address, na),
                           AppTheme::mutedText, content, QStringLiteral("serviceGarageAddress")));
    lines->addWidget(RecordUi::iconText(QStringLiteral("mail"),
                                        letter({"email"}, settings.email, na), AppTheme::mutedText,
                                        content, QStringLiteral("serviceGarageEmail")));
    lines->addWidget(RecordUi::iconText(
        QStringLiteral("phone"), letter({"phone_number", "phone"}, settings.phoneNumber, na),
        AppTheme::mutedText, content, QStringLiteral("serviceGaragePhone")));
    logoRow->addLayout(lines, 1);
    letterhead->addLayout(logoRow);
    letterhead->addStretch(1);
    top->addLayout(letterhead, 1);

    const auto previewRow = [content](QGridLayout *grid, int row, const QString &label,
                                      const QString &value) {
        auto *caption = new QLabel(label, content);
        caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        auto *shown = new QLabel(value, content);
        QString key = label;
        key.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        shown->setObjectName(QStringLiteral("preview_") + key);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setStyleSheet(AppTheme::sheet(
            QStringLiteral("border: 1px solid @divider; border-radius: 4px; padding: 6px;")));
        grid->addWidget(caption, row, 0);
        grid->addWidget(shown, row, 1);
    };
    auto *box = new QFrame(content);
    box->setObjectName(QStringLiteral("serviceJobCardBox"));
    box->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#serviceJobCardBox { border: 1px solid @divider; border-radius: 8px; }")));
    auto *boxGrid = new QGridLayout(box);
    boxGrid->setContentsMargins(12, 12, 12, 12);
    boxGrid->setColumnStretch(0, 2);
    boxGrid->setColumnStretch(1, 3);
    previewRow(boxGrid, 0, QStringLiteral("Job Card No:*"), m_jobNo);
    previewRow(boxGrid, 1, QStringLiteral("In Date/Time:*"), m_date->text());
    previewRow(boxGrid, 2, QStringLiteral("Expected Out Date/Time :"),
               m_outDate.isEmpty() ? QStringLiteral("Select Date/Time") : m_outDate);
    top->addWidget(box, 1);
    column->addLayout(top);

    // The customer and the vehicle: the holders' records first, the metadata's second (an edit
    // reads the metadata first).
    QString customer = QStringLiteral("Customer"), address = na, phone = na, email = na;
    const Json *metaCustomer = ServiceFormChoices::objectWithId(metadata.customers, m_customerId);
    const CustomerModel *heldCustomer = nullptr;
    for (const CustomerModel &held : m_users->customers())
        if (held.id == m_customerId)
            heldCustomer = &held;
    const auto fromMetadata = [&] {
        customer = (serviceJsonText(metaCustomer, {"name"}, QString()) + QLatin1Char(' ') +
                    serviceJsonText(metaCustomer, {"lastname"}, QString()))
                       .trimmed();
        address = serviceJsonText(metaCustomer, {"address"}, na);
        phone = serviceJsonText(metaCustomer, {"mobile_no"}, na);
        email = serviceJsonText(metaCustomer, {"email"}, na);
    };
    if (heldCustomer && !(isEditing() && metaCustomer)) {
        customer = heldCustomer->fullName();
        address = serviceOr(heldCustomer->address, na);
        phone = heldCustomer->mobile;
        email = heldCustomer->email;
    } else if (metaCustomer) {
        fromMetadata();
    }
    QString model = QStringLiteral("Vehicle"), chassis = na, engine = na;
    const Json *metaVehicle = ServiceFormChoices::objectWithId(metadata.vehicles, m_vehicleId);
    const VehicleModel *heldVehicle = nullptr;
    for (const VehicleModel &held : m_vehicles->vehicles())
        if (held.id == m_vehicleId)
            heldVehicle = &held;
    if (heldVehicle && !(isEditing() && metaVehicle)) {
        model = heldVehicle->displayName();
        chassis = serviceOr(heldVehicle->chassisNo, na);
        engine = serviceOr(heldVehicle->engineNo, na);
    } else if (metaVehicle) {
        model = serviceJsonText(metaVehicle, {"modelname"}, QStringLiteral("Vehicle"));
        chassis = serviceJsonText(metaVehicle, {"chassisno"}, na);
        engine = serviceJsonText(metaVehicle, {"engineno"}, na);
    }
    auto *details = new QBoxLayout(QBoxLayout::LeftToRight);
    details->setSpacing(24);
    m_previewRows.append(details);
    const auto detailBlock = [&](const QString &heading,
                                 const QList<std::pair<QString, QString>> &rows) {
        auto *block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(serviceHeading(heading, content));
        block->addWidget(RecordUi::divider(content));
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(boxGrid->verticalSpacing());
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        for (int i = 0; i < rows.size(); ++i)
            previewRow(grid, i, rows.at(i).first, rows.at(i).second);
        block->addLayout(grid);
        block->addStretch(1);
        details->addLayout(block, 1);
    };
    detailBlock(QStringLiteral("Customer Details"), {{QStringLiteral("Name:"), customer},
                                                     {QStringLiteral("Address:"), address},
                                                     {QStringLiteral("Contact No:"), phone},
                                                     {QStringLiteral("Email:"), email}});
    detailBlock(QStringLiteral("Vehicle Details"), {{QStringLiteral("Model Name:"), model},
                                                    {QStringLiteral("Chasis No:"), chassis},
                                                    {QStringLiteral("Engine No:"), engine}});
    column->addLayout(details);
    layOutPreviewRows();
}

void ServiceFormScreen::layOutPreviewRows() {
    // Side by side where both halves have room, else one under the other.
    const auto direction =
        width() < servicePreviewTwoColumns ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (const QPointer<QBoxLayout> &row : std::as_const(m_previewRows))
        if (row && row->direction() != direction)
            row->setDirection(direction);
}

void ServiceFormScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layOutPreviewRows();
}

void ServiceFormScreen::setBusy(bool busy) {
    m_step2->setBusy(busy);
}

namespace {

// The write, keeping the message a done write brought (a booking whose job card was not opened).
QCoro::Task<WriteOutcome> keepingMessage(QCoro::Task<WriteOutcome> write,
                                         std::shared_ptr<QString> message) {
    WriteOutcome outcome = co_await std::move(write);
    if (outcome.ok)
        *message = outcome.message;
    co_return outcome;
}

} // namespace

QCoro::Task<> ServiceFormScreen::submit() {
    if (!m_placed || !m_services || m_services->isSaving() || (isEditing() && !m_detail))
        co_return;
    // Step 1's checks hold whichever way step 2 was reached.
    if (!m_form->validate()) {
        showStep(1);
        co_return;
    }
    refreshOutDate();
    QPointer<ServiceProvider> services = m_services;
    const bool editing = isEditing();
    auto said = std::make_shared<QString>();
    QCoro::Task<WriteOutcome> write =
        editing ? services->updateService(m_editing->id, updateBody(), m_images)
                : keepingMessage(services->addService(bookedService(), m_images), said);
    RecordFormSave::Texts texts;
    texts.done = editing ? QStringLiteral("Service updated successfully!")
                         : QStringLiteral("Service booked successfully!");
    texts.failed = editing ? QStringLiteral("Failed to update service.")
                           : QStringLiteral("Failed to book service.");
    texts.announce = [said, done = texts.done](QWidget *window) {
        if (!said->isEmpty())
            // Booked, but its job card was not opened: the reason, in red.
            RecordUi::showFailure(window, *said);
        else
            RecordUi::showSuccess(window, done);
    };
    const auto holderError = [services] {
        return services && services->errorMessage() ? *services->errorMessage() : QString();
    };
    const std::function<void(bool)> busy = [this](bool on) { setBusy(on); };
    QCoro::Task<> saving =
        RecordFormSave::run(this, busy, std::move(write), std::move(texts), true, holderError);
    co_await std::move(saving);
}
