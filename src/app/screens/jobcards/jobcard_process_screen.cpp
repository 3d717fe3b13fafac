/*
 * Shows one job card as a form and sends its completion to the server. The constructor builds a
 * progress page and a form page, fills the form from the card it was given and starts loadDetail,
 * which fills it again from the server's copy and turns to the form. Employees and garage settings
 * arrive separately through provider signals, so the chosen mechanic is kept in m_assignee, apart
 * from the dropdown that shows it. Submitting finds the inputs by object name, which ties the
 * constructor to processRows. The coroutines hold the screen by QPointer because it can be closed
 * while they wait.
 */
#include "screens/jobcards/jobcard_process_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "providers/jobcard_provider.h"
#include "providers/settings_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "records/store/write_outcome.h"
#include "services/api/jobcard_service.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/providers.h"

#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// A text of the job card's customer or vehicle object, empty when absent.
QString processObjectText(const std::optional<Json> &object, const char *key) {
    return object ? JsonReader::readText(*object, {key}) : QString();
}

// What a job card without an out date carries: the time it is completed takes its place.
bool processOutDateMissing(const QString &outDate) {
    // Text of spaces alone counts as missing, but the words are compared as they stand, so their
    // case and spacing matter.
    return outDate.trimmed().isEmpty() || outDate == QLatin1String("Pending Completion");
}

// What completing a job sends: the kilometres, out date and vehicle numbers as typed in the
// screen's fields (found by their names), and the mechanic chosen, as the id the screen keeps
// ("" for none).
const QList<FormRow<JobCardModel>> &processRows() {
    using Row = FormRow<JobCardModel>;
    using Input = FormInput<JobCardModel>;
    // The first argument is the object name given to the input by field(), the second its key in
    // the request body. An input renamed in the constructor must be renamed here too, or
    // adoptByName has nothing to match.
    const auto typed = [](const char *name, const char *key) {
        return Row::placedByForm(
            Input::custom(QString::fromLatin1(name), QString()).sentAsTyped(key));
    };
    // Built on first use and shared by later submits; the rows hold names and keys, not widgets,
    // so one list serves every screen.
    static const QList<Row> rows{
        typed("kmsField", "kms"),
        typed("outDateField", "out_date"),
        Row::placedByForm(
            Input::custom(QStringLiteral("assigneeField"), QString()).sentByForm("assign_to")),
        typed("chassisField", "chasisno"),
        typed("engineField", "engineno"),
    };
    return rows;
}

} // namespace

// The end of the constructor depends on its order: both stack pages, the provider pointers and the
// inputs must exist before showEmployees, showGarage and fill use them, and loadDetail comes last
// because it finishes by turning the stack to the form.
JobCardProcessScreen::JobCardProcessScreen(JobCardModel jobCard, QWidget *parent)
    : QWidget(parent)
    , m_jobCard(std::move(jobCard)) {
    setObjectName(QStringLiteral("jobCardProcessScreen"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the white would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#jobCardProcessScreen { background: @white; }")));
    // Without a provider root both pointers stay null, and each use checks for that: the mechanic
    // list is then empty and the letterhead falls back to its default name.
    if (ProviderRoot *root = Providers::of(this)) {
        m_users = &root->read<UserProvider>();
        m_settings = &root->read<SettingsProvider>();
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    // The ring must be added first: index 0 is the page a new stack shows and the one isLoading
    // tests. The form becomes index 1.
    m_stack->addWidget(RecordUi::centredProgress(m_stack));

    auto *content = new QWidget(m_stack);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(RecordUi::panelTopBar(
        QStringLiteral("Job Completed"), [this] { close(false); }, content));
    RecordUi::ScrollingColumn body = RecordUi::scrollingColumn(24, 16);
    column->addWidget(body.scroll, 1);

    m_title = new QLabel(body.page);
    m_title->setObjectName(QStringLiteral("processTitle"));
    m_title->setFont(AppTheme::pixelFont(m_title->font(), AppTheme::fontTitle, QFont::Bold));
    m_title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    body.column->addWidget(m_title);

    // The letterhead beside the job's fields.
    auto *top = new QHBoxLayout;
    top->setSpacing(24);
    auto *garage = new QHBoxLayout;
    garage->setSpacing(16);
    auto *logo = new NetworkImageView(body.page);
    logo->setObjectName(QStringLiteral("garageLogo"));
    logo->setFixedSize(120, 60);
    logo->setCornerRadius(8);
    logo->setFit(NetworkImageView::Fit::Contain);
    logo->setPlaceholderIcon(QStringLiteral("building-2"));
    m_logo = logo;
    garage->addWidget(logo, 0, Qt::AlignTop);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(6);
    m_garageName = new QLabel(body.page);
    m_garageName->setObjectName(QStringLiteral("garageName"));
    m_garageName->setFont(
        AppTheme::pixelFont(m_garageName->font(), AppTheme::fontHeading, QFont::Bold));
    m_garageName->setWordWrap(true);
    identity->addWidget(m_garageName);
    m_garageLines = new QLabel(body.page);
    m_garageLines->setObjectName(QStringLiteral("garageLines"));
    m_garageLines->setWordWrap(true);
    m_garageLines->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    identity->addWidget(m_garageLines);
    identity->addStretch(1);
    garage->addLayout(identity, 1);
    // The letterhead and the job's fields share the width (the fields need room for a date and
    // time in the narrow panel).
    top->addLayout(garage, 1);
    auto *jobFields = new QVBoxLayout;
    jobFields->setSpacing(8);
    // The fields made with true are for display: none of them is named in processRows, so none is
    // sent.
    m_jobNo = field("jobNoField", true);
    m_inDate = field("inDateField", false);
    m_outDate = field("outDateField", false);
    m_kms = field("kmsField", false);
    jobFields->addWidget(labelled(QStringLiteral("Job Card No*"), m_jobNo));
    jobFields->addWidget(labelled(QStringLiteral("In Date/Time*"), m_inDate));
    jobFields->addWidget(labelled(QStringLiteral("Out Date/Time*"), m_outDate));
    jobFields->addWidget(labelled(QStringLiteral("KMS Run:*"), m_kms));
    top->addLayout(jobFields, 1);
    body.column->addLayout(top);

    m_assigneeField = new AppDropdown(body.page);
    m_assigneeField->setObjectName(QStringLiteral("assigneeField"));
    m_assigneeField->setHint(QStringLiteral("Select"));
    m_assigneeField->setMinimumWidth(240);
    auto *assigneeRow = new QHBoxLayout;
    assigneeRow->addWidget(labelled(QStringLiteral("Assign To*"), m_assigneeField), 2);
    assigneeRow->addStretch(3);
    body.column->addLayout(assigneeRow);
    // The user's choice lands in m_assignee, which submit sends and showEmployees puts back after
    // it rebuilds the list.
    connect(m_assigneeField, &AppDropdown::valueChanged, this,
            [this](const std::optional<QString> &value) { m_assignee = value; });
    body.column->addWidget(RecordUi::divider(body.page));

    auto *details = new QHBoxLayout;
    details->setSpacing(24);
    auto *customer = new QVBoxLayout;
    customer->setSpacing(8);
    customer->addWidget(RecordUi::sectionHeader(QStringLiteral("Customer Details"),
                                                QStringLiteral("user"), body.page));
    m_customerName = field("customerNameField", true);
    m_customerAddress = field("customerAddressField", true);
    m_customerContact = field("customerContactField", true);
    m_customerEmail = field("customerEmailField", true);
    customer->addWidget(labelled(QStringLiteral("Name:"), m_customerName));
    customer->addWidget(labelled(QStringLiteral("Address:"), m_customerAddress));
    customer->addWidget(labelled(QStringLiteral("Contact No:"), m_customerContact));
    customer->addWidget(labelled(QStringLiteral("Email:"), m_customerEmail));
    customer->addStretch(1);
    details->addLayout(customer, 1);
    auto *vehicle = new QVBoxLayout;
    vehicle->setSpacing(8);
    vehicle->addWidget(RecordUi::sectionHeader(QStringLiteral("Vehicle Details"),
                                               QStringLiteral("car"), body.page));
    m_vehicleModel = field("vehicleModelField", true);
    m_chassis = field("chassisField", false);
    m_engine = field("engineField", false);
    vehicle->addWidget(labelled(QStringLiteral("Model Name:"), m_vehicleModel));
    vehicle->addWidget(labelled(QStringLiteral("Chasis No:"), m_chassis));
    vehicle->addWidget(labelled(QStringLiteral("Engine No:"), m_engine));
    vehicle->addStretch(1);
    details->addLayout(vehicle, 1);
    body.column->addLayout(details);

    m_error = new QLabel(body.page);
    m_error->setObjectName(QStringLiteral("processError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
    m_error->hide();
    body.column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto *back = new QPushButton(QStringLiteral("Go Back"), body.page);
    back->setObjectName(QStringLiteral("goBackButton"));
    AppTheme::setButtonStyle(back, AppTheme::ButtonStyle::Outlined);
    buttons->addWidget(back);
    m_submit = new BusyButton(QStringLiteral("Submit / Complete Job"), body.page);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setRingColor(AppTheme::white);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    buttons->addWidget(m_submit);
    body.column->addLayout(buttons);
    body.column->addStretch(1);
    m_stack->addWidget(content);
    connect(back, &QPushButton::clicked, this, [this] { close(false); });
    // The busy test keeps a second click from starting another completion while one is running.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!m_submit->isBusy())
            submit(this);
    });

    // These signals bring later changes; the direct calls below show what the providers already
    // hold, which may be nothing yet.
    if (m_users)
        connect(m_users.data(), &ChangeNotifier::changed, this,
                &JobCardProcessScreen::showEmployees);
    if (m_settings)
        connect(m_settings.data(), &ChangeNotifier::changed, this,
                &JobCardProcessScreen::showGarage);
    showEmployees();
    showGarage();
    fill();
    loadDetail(this, m_jobCard.id);
}

// The screen is the input's parent until labelled() puts it in a row's layout, which reparents it.
// A read-only input is disabled as well, so it takes no focus.
AppTextField *JobCardProcessScreen::field(const char *name, bool readOnly) {
    auto *input = new AppTextField(this);
    input->setObjectName(QLatin1String(name));
    input->setReadOnly(readOnly);
    input->setEnabled(!readOnly);
    return input;
}

// The fixed caption width lines up the inputs of a column: each starts 128 pixels in, the
// caption's 120 plus the spacing of 8.
QWidget *JobCardProcessScreen::labelled(const QString &label, QWidget *input) {
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *caption = new QLabel(label, row);
    caption->setFixedWidth(120);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    layout->addWidget(caption);
    layout->addWidget(input, 1);
    return row;
}

// Relies on the order in which the constructor adds the pages. Once false it stays false, as
// nothing turns the stack back to index 0.
bool JobCardProcessScreen::isLoading() const {
    return m_stack->currentIndex() == 0;
}

QString JobCardProcessScreen::nowText() {
    // HH is the 24-hour clock: half past two in the afternoon ends in "14:30:00".
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void JobCardProcessScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the timer is queued, so that another show event arriving before it fires does not
    // queue the fetches twice.
    m_started = true;
    // The zero delay lets the show finish before the fetches begin. With the screen as its
    // context, the timer does nothing once the screen is destroyed.
    QTimer::singleShot(0, this, [this] {
        // Employees already held are reused, while the settings below are fetched anew for each
        // screen.
        if (m_users && m_users->employees().isEmpty())
            m_users->fetchEmployees();
        // The letterhead shows the garage's own name, e-mail, phone and address.
        if (m_settings)
            m_settings->fetchGeneralSettings();
    });
}

// Runs a second time when the load succeeds, and overwrites the fields both times. No typing is
// lost, because the form is still hidden behind the progress page.
void JobCardProcessScreen::fill() {
    m_title->setText(QStringLiteral("Processing Job for...") + m_jobCard.jobNo);
    m_jobNo->setText(m_jobCard.jobNo);
    m_inDate->setText(m_jobCard.inDate);
    // A stored out date is kept. A missing one becomes the time of this fill, not of the submit,
    // and the user can still edit it.
    m_outDate->setText(processOutDateMissing(m_jobCard.outDate) ? nowText() : m_jobCard.outDate);
    m_kms->setText(m_jobCard.kmsRun.value_or(QString()));
    // An assignee that is absent, not an object, empty or without an id sets no choice here. The
    // id is turned into text because the dropdown's values are strings.
    if (m_jobCard.assignee && m_jobCard.assignee->is_object() && !m_jobCard.assignee->empty()) {
        const Json *id = JsonReader::find(*m_jobCard.assignee, {"id"});
        if (id) {
            m_assignee = JsonReader::text(*id);
            // The employees may not have arrived yet; showEmployees applies the same value again
            // when they do.
            m_assigneeField->setValue(m_assignee);
        }
    }
    m_customerName->setText(m_jobCard.customerName);
    // The country shown for a customer without an address is display only, as the address is not
    // among the values sent.
    const QString address = processObjectText(m_jobCard.customer, "address");
    m_customerAddress->setText(address.isEmpty() ? QStringLiteral("India") : address);
    m_customerContact->setText(m_jobCard.customerMobile);
    m_customerEmail->setText(processObjectText(m_jobCard.customer, "email"));
    m_vehicleModel->setText(m_jobCard.vehicleName);
    m_engine->setText(processObjectText(m_jobCard.vehicle, "engineno"));
    m_chassis->setText(processObjectText(m_jobCard.vehicle, "chassisno"));
}

// Runs at construction and on each change of the user provider. Trimming the joined name removes
// the space a missing part leaves: "Anna" with an empty last name gives "Anna", not "Anna ".
void JobCardProcessScreen::showEmployees() {
    QList<DropdownItem> items;
    if (m_users)
        for (const EmployeeModel &employee : m_users->employees())
            items.append({employee.id,
                          (employee.firstName + QLatin1Char(' ') + employee.lastName).trimmed()});
    // The items go in before the value, so that the choice is applied to the new list and not to
    // the one being replaced.
    m_assigneeField->setItems(items);
    m_assigneeField->setValue(m_assignee);
}

void JobCardProcessScreen::showGarage() {
    // Keeps its default values when there is no settings provider, so one path below serves both
    // cases.
    GeneralSettingSummary garage;
    if (m_settings)
        garage = m_settings->generalSettings;
    const auto orDefault = [](const QString &value, const QString &fallback) {
        return value.trimmed().isEmpty() ? fallback : value;
    };
    m_garageName->setText(orDefault(garage.systemName, QStringLiteral("Quenmoor Garage")));
    // Blank details are left out rather than shown as empty lines: an e-mail and an address
    // without a phone number give two lines.
    QStringList lines;
    for (const QString &line : {garage.email, garage.phoneNumber, garage.address})
        if (!line.trimmed().isEmpty())
            lines.append(line);
    m_garageLines->setText(lines.join(QLatin1Char('\n')));
    // The cast holds because the constructor puts a NetworkImageView in m_logo; with another kind
    // of widget there it would be undefined behaviour.
    static_cast<NetworkImageView *>(m_logo)->setSource(garage.logoUrl.value_or(QString()));
}

// The screen may stand in an overlay or as a page of its own. The overlay is tried first, and the
// navigator pops the page when that returns false; either way done is passed on as the result.
void JobCardProcessScreen::close(bool done) {
    if (!OverlayHost::close(this, done))
        Navigator::popFrom(this, done);
}

QCoro::Task<> JobCardProcessScreen::loadDetail(QPointer<JobCardProcessScreen> screen, QString id) {
    std::optional<JobCardModel> live;
    // A failure is logged and goes no further: live stays empty and the form opens with the card
    // given to the constructor.
    try {
        live = co_await JobCardService::instance().getJobCardDetail(std::move(id));
    } catch (const std::exception &error) {
        qCDebug(lcWorkshop).noquote() << "JobCardProcessScreen load error:" << error.what();
    }
    // The panel may have been closed during the wait, so this check must come before the first use
    // of the screen.
    if (!screen)
        co_return;
    if (live) {
        screen->m_jobCard = std::move(*live);
        screen->fill();
    }
    // Reached after success and failure alike, so a failed load does not leave the ring showing.
    // It follows fill, so the old values are not seen changing.
    screen->m_stack->setCurrentIndex(1);
}

// A QCoro coroutine runs at once up to its first wait, so the screen still exists while the body
// is gathered. The callbacks can run later and therefore check it themselves.
QCoro::Task<> JobCardProcessScreen::submit(QPointer<JobCardProcessScreen> screen) {
    RecordFormRows<JobCardModel> table(processRows(), true);
    // Ties the rows to the inputs of the same object names; this must precede writeInto, which
    // takes the values from them.
    table.adoptByName(screen);
    const Json assignee = JsonReader::toUtf8(screen->m_assignee.value_or(QString()));
    Json body = Json::object();
    // The mechanic is the one value the screen gives itself.
    table.writeInto(body, [&assignee](const FormInput<JobCardModel> &) { return assignee; });
    ProviderRoot *root = Providers::of(screen);
    if (!root)
        co_return;
    // The call is made here, before RecordFormSave::run receives the task to wait for.
    QCoro::Task<WriteOutcome> write =
        root->read<JobCardProvider>().processJobCard(screen->m_jobCard.id, std::move(body));
    RecordFormSave::Texts texts(QStringLiteral("Jobcard marked as completed successfully."),
                                QStringLiteral("Failed to complete job card"));
    // The success text is copied into the callback because texts itself is moved away below.
    texts.announce = [done = texts.done](QWidget *window) { RecordUi::showPlain(window, done); };
    // A refused or failed completion says so above the buttons, in the panel that stays open.
    texts.announceFailure = [screen](QWidget *, const QString &text) {
        if (!screen)
            return;
        screen->m_error->setText(text);
        screen->m_error->show();
    };
    const std::function<void(bool)> busy = [screen](bool on) {
        if (!screen)
            return;
        screen->m_submit->setBusy(on);
        // A new attempt hides the message of the last one, so an old failure does not stand beside
        // a running submit.
        if (on)
            screen->m_error->hide();
    };
    QCoro::Task<> saving =
        RecordFormSave::run(screen.data(), busy, std::move(write), std::move(texts), true);
    co_await std::move(saving);
}
