/*
 * Lets a customer book a workshop visit and confirms it in a dialog. The constructor builds two
 * cards of inputs and registers the required ones with the form. confirm() validates, has
 * booking() turn the inputs into a ServiceModel, sends that through ServiceProvider while the
 * button shows busy, and on success opens the dialog by showConfirmation(). Both coroutines watch
 * the page through a QPointer, since it may be closed while they wait.
 */
#include "screens/services/customer_booking_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"
#include "providers/service_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/form_keyboard.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/app_header.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Returns the card and hands its layout back through column, so the caller adds its inputs below
// the heading and the divider.
QFrame *bookingCard(const QString &title, QWidget *parent, QVBoxLayout **column) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("bookingCard"));
    // The rule is bound to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the border around the labels inside the card as well.
    card->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#bookingCard { background: @white; border: 1px solid "
                                       "@border; border-radius: 12px; }")));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    auto *heading = new QLabel(title, card);
    QFont font = heading->font();
    font.setPixelSize(AppTheme::fontSubtitle);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    layout->addWidget(RecordUi::divider(card));
    *column = layout;
    return card;
}

// Equal stretch gives both inputs the same share of the width. The row has no parent until the
// caller adds it to a card's layout, which then owns it.
QHBoxLayout *bookingPair(QWidget *left, QWidget *right) {
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

// The booking's own fields, sent after the service's: what was typed, the vehicle type given by
// the form.
const QList<FormRow<ServiceModel>> &bookingSentRows() {
    using Row = FormRow<ServiceModel>;
    using Input = FormInput<ServiceModel>;
    // Built once, on the first call, and shared from then on. The labels are empty because the
    // constructor makes the visible fields itself; the names must match those that booking()
    // adopts, and the texts at the end of each row are the keys it is sent under.
    static const QList<Row> rows{
        Row::placedByForm(
            Input::text(QStringLiteral("bookingMobile"), QString()).sentAsText("mobile_no")),
        Row::placedByForm(
            Input::text(QStringLiteral("bookingEmail"), QString()).sentAsText("email")),
        Row::placedByForm(
            Input::kept(QStringLiteral("bookingVehicleType")).sentByForm("vehicle_type")),
        Row::placedByForm(
            Input::dropdown(QStringLiteral("bookingSlot"), QString()).sentAsText("time_slot")),
    };
    return rows;
}

} // namespace

// The visit is set 86400 seconds, one day, after the page is built, not after it is confirmed. A
// page opened on 14 March at 10:00 books 15 March, even if the user confirms later.
CustomerBookingScreen::CustomerBookingScreen(QWidget *parent)
    : QWidget(parent)
    , m_bookingDate(QDateTime::currentDateTime().addSecs(86400)) {
    setObjectName(QStringLiteral("customerBookingScreen"));
    setProperty("routeName", Routes::customerBooking);
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppHeader::Fields header;
    header.title = QStringLiteral("Book Vehicle Service");
    header.subtitle =
        QStringLiteral("Online workshop appointment scheduling for cars & two-wheelers");
    layout->addWidget(new AppHeader(std::move(header), this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // The scroll area takes ownership of the page, which was made without a parent. Qt wants the
    // page's layout in place before this call, otherwise the contents may not show.
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    // An empty icon name leaves the field without a prefix icon, as for the plate and the
    // odometer.
    const auto field = [this, page](const char *name, const QString &label, const QString &icon) {
        auto *input = new AppTextField(label, page);
        input->setObjectName(QString::fromLatin1(name));
        if (!icon.isEmpty())
            input->setPrefixIcon(AppIcon::icon(icon, AppTheme::mutedIcon, 18));
        return input;
    };
    // In each item the first text is the value that gets stored and the second the label shown.
    const auto picker = [page](const char *name, const QString &label, QList<DropdownItem> items) {
        auto *input = new AppDropdown(label, page);
        input->setObjectName(QString::fromLatin1(name));
        input->setItems(std::move(items));
        return input;
    };

    QVBoxLayout *customer = nullptr;
    column->addWidget(bookingCard(QStringLiteral("Customer Information"), page, &customer));
    m_name = field("bookingName", QStringLiteral("Full Name *"), QStringLiteral("user"));
    m_name->setValidator(FieldValidators::required(QStringLiteral("Enter name")));
    customer->addWidget(m_name);
    m_mobile = field("bookingMobile", QStringLiteral("Mobile *"), QStringLiteral("phone"));
    m_mobile->setInputKind(AppTextField::InputKind::Phone);
    m_mobile->setValidator(FieldValidators::required(QStringLiteral("Enter mobile")));
    m_email = field("bookingEmail", QStringLiteral("Email"), QStringLiteral("mail"));
    // The email gets an input kind but no validator, so it may be left empty.
    m_email->setInputKind(AppTextField::InputKind::Email);
    customer->addLayout(bookingPair(m_mobile, m_email));

    QVBoxLayout *vehicle = nullptr;
    column->addWidget(bookingCard(QStringLiteral("Vehicle & Service Choice"), page, &vehicle));
    // The short value goes into the booking, not the label: choosing "Car (4-Wheeler)" stores
    // "Car".
    m_vehicleType =
        picker("bookingVehicleType", QStringLiteral("Vehicle Type"),
               {{QStringLiteral("Car"), QStringLiteral("Car (4-Wheeler)")},
                {QStringLiteral("Bike / Scooter"), QStringLiteral("Bike / Scooter (2-Wheeler)")}});
    m_vehicleType->setValue(QStringLiteral("Car"));
    m_plate =
        field("bookingPlate", QStringLiteral("Vehicle Number * (e.g. MH 12 AB 1234)"), QString());
    m_plate->setValidator(FieldValidators::required(QStringLiteral("Enter reg number")));
    vehicle->addLayout(bookingPair(m_vehicleType, m_plate));
    // The coupon's label differs from its stored value, so it is listed apart; the other packages
    // use one text for both.
    QList<DropdownItem> packages{
        {QStringLiteral("Free First Service Coupon"), QStringLiteral("Free 1st Service Coupon")}};
    for (const char *name :
         {"Periodic General Maintenance", "Engine Oil & Filter Replacement",
          "Brake Overhaul & Inspection", "AC Cooling & Filter Service", "Dent & Paint Bodywork"})
        packages.append({QString::fromUtf8(name), QString::fromUtf8(name)});
    m_package = picker("bookingPackage", QStringLiteral("Select Service Package"), packages);
    // Has to equal one of the item values above letter by letter, so a renamed package must be
    // changed here too.
    m_package->setValue(QStringLiteral("Periodic General Maintenance"));
    vehicle->addWidget(m_package);
    m_odometer = field("bookingOdometer", QStringLiteral("Current Odometer (KM)"), QString());
    m_odometer->setInputKind(AppTextField::InputKind::Digits);
    // A starting figure that is sent as it stands unless the user changes it.
    m_odometer->setText(QStringLiteral("15000"));
    QList<DropdownItem> timeSlots;
    for (const char *slot : {"09:00 AM - 11:00 AM", "11:00 AM - 01:00 PM", "02:00 PM - 04:00 PM",
                             "04:00 PM - 06:00 PM"})
        timeSlots.append({QString::fromLatin1(slot), QString::fromLatin1(slot)});
    // The picker takes its items by value and gets a copy here, so the list can still be read for
    // the starting slot.
    m_slot = picker("bookingSlot", QStringLiteral("Preferred Time Slot"), timeSlots);
    // The first offered slot, so that the slot booked is always one the workshop offers.
    m_slot->setValue(timeSlots.constFirst().value);
    vehicle->addLayout(bookingPair(m_odometer, m_slot));
    m_complaints =
        field("bookingComplaints", QStringLiteral("Specific Complaints or Requests (Optional)"),
              QStringLiteral("file-text"));
    m_complaints->setMultiLine(2);
    vehicle->addWidget(m_complaints);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(QStringLiteral("bookingCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(cancel, AppTheme::ButtonStyle::Outlined);
    cancel->setMinimumHeight(44);
    // Leaves the page without sending anything.
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    buttons->addWidget(cancel);
    m_confirm = new BusyButton(QStringLiteral("Confirm Service Booking"), page);
    m_confirm->setObjectName(QStringLiteral("bookingConfirm"));
    m_confirm->setIcon(AppIcon::icon(QStringLiteral("calendar"), AppTheme::white, 18));
    m_confirm->setRingColor(AppTheme::white);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setMinimumHeight(44);
    AppTheme::setButtonStyle(m_confirm, AppTheme::ButtonStyle::Primary);
    // The returned task is dropped; the coroutine runs on by itself, and setSubmitting() is what
    // keeps a second click out.
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    FormKeyboard::install(this, m_confirm);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    column->addStretch(1);

    // These three carry a validator. A field given one later must be added here as well, since
    // confirm() checks what the form knows.
    for (FormField *input : std::initializer_list<FormField *>{m_name, m_mobile, m_plate})
        m_form->addField(input);
}

CustomerBookingScreen::~CustomerBookingScreen() = default;

// Reads the inputs without changing them. The customer, vehicle and assignee ids stay empty
// because the page picks no stored record: the booking carries the typed name and plate instead.
ServiceModel CustomerBookingScreen::booking(const QString &jobNo) const {
    ServiceModel service;
    service.id = QString();
    service.jobNo = jobNo;
    service.customerId = QString();
    service.customerName = m_name->text().trimmed();
    service.vehicleId = QString();
    const QString plate = m_plate->text().trimmed();
    const QString type = m_vehicleType->value().value_or(QStringLiteral("Car"));
    // Type "Car" and plate "MH 12 AB 1234" give "Car (MH 12 AB 1234)". The plate is trimmed first,
    // so stray spaces do not end up inside the brackets.
    service.vehicleName = type + QStringLiteral(" (") + plate + QLatin1Char(')');
    service.numberPlate = plate;
    service.serviceDate = m_bookingDate.date().toString(QStringLiteral("yyyy-MM-dd"));
    service.repairCategory = m_package->value().value_or(QString());
    service.serviceType = QStringLiteral("Customer Booking");
    service.assignedToId = QString();
    service.assignedToName = QString();
    service.status = QStringLiteral("Pending");
    service.estimatedCost = 0;
    // Kept as text, so an emptied field is sent as an empty text and not as zero.
    service.kms = m_odometer->text().trimmed();
    service.details = m_complaints->text().trimmed();
    // These rows place nothing on the page. Each adopt() ties a row's name to an input already
    // shown, so that writeInto() can read it; the vehicle type is not adopted, as the form
    // supplies it.
    RecordFormRows<ServiceModel> sent(bookingSentRows(), false);
    sent.adopt(QStringLiteral("bookingMobile"), m_mobile);
    sent.adopt(QStringLiteral("bookingEmail"), m_email);
    sent.adopt(QStringLiteral("bookingSlot"), m_slot);
    Json custom = Json::object();
    // The function ignores which input it is asked about, which works while the vehicle type is
    // the single row sent by the form. A second such row would receive the vehicle type too.
    sent.writeInto(custom,
                   [&type](const FormInput<ServiceModel> &) { return Json(type.toStdString()); });
    service.customFields = std::move(custom);
    return service;
}

namespace {

// The booking, its failure written to the debug log.
QCoro::Task<WriteOutcome> loggedBooking(QCoro::Task<WriteOutcome> write) {
    // A QCoro task can be moved but not copied, hence the move. The outcome is passed on
    // unchanged, so the caller still sees the failure and can show it.
    WriteOutcome outcome = co_await std::move(write);
    if (!outcome.ok)
        qCDebug(lcWorkshop).noquote() << QStringLiteral("Booking error: ") + outcome.description;
    co_return outcome;
}

} // namespace

// The flag is what confirm() tests; the busy state and the text tell the user. Keeping the three
// together here means the button cannot say "Booking..." once the flag is cleared.
void CustomerBookingScreen::setSubmitting(bool submitting) {
    m_submitting = submitting;
    m_confirm->setBusy(submitting);
    m_confirm->setText(submitting ? QStringLiteral("Booking...")
                                  : QStringLiteral("Confirm Service Booking"));
}

QCoro::Task<> CustomerBookingScreen::confirm() {
    // The running booking is checked first, so a repeated click does not validate the fields again
    // or send the booking twice.
    if (m_submitting || !m_form->validate())
        co_return;
    // Outside a provider scope there is nothing to book with, and the click has no effect.
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    QPointer<CustomerBookingScreen> self(this);
    QPointer<ServiceProvider> services = &root->read<ServiceProvider>();
    // The job number is whatever the provider's metadata holds at this moment; the same number
    // appears in the confirmation.
    ServiceModel service = booking(services->metadata().nextJobNo);
    // Copied before the service is moved into addService(), because the dialog still needs the job
    // number, date and category afterwards.
    const ServiceModel booked = service;
    // May be called after the page is closed, so it goes through the guarded pointer and then does
    // nothing.
    const std::function<void(bool)> busy = [self](bool on) {
        if (self)
            self->setSubmitting(on);
    };
    // Booked: the confirmation tells of it. Not booked: the server's or the holder's reason.
    RecordFormSave::Texts texts(QString(), QStringLiteral("Failed to book service."));
    texts.announce = [](QWidget *) {};
    // Reads the provider's error when it is called, not now, so it can report what the failed
    // booking left there. A provider that is gone, or one without an error, gives an empty text.
    const std::function<QString()> holderError = [services] {
        return services && services->errorMessage() ? *services->errorMessage() : QString();
    };
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        this, busy, loggedBooking(services->addService(std::move(service))), std::move(texts),
        holderError);
    const bool done = co_await std::move(saving);
    // After a failure the page stays open with its entries, so the user can try again. The pointer
    // is tested first, as the page may have been closed during the wait.
    if (!self || !done)
        co_return;
    co_await showConfirmation(booked);
}

// Takes the booking by value: a coroutine keeps its value parameters across a wait, while a
// reference could outlive the object it names.
QCoro::Task<> CustomerBookingScreen::showConfirmation(ServiceModel booked) {
    QPointer<CustomerBookingScreen> self(this);
    // The slot and the name are read before the dialog opens and copied into the builder, so the
    // builder does not need the page's inputs. The slot is read from the input because the booking
    // holds it among its custom fields.
    const QString slot = m_slot->value().value_or(QString());
    const QString name = m_name->text().trimmed();
    const std::function<QWidget *(QWidget *)> build = [booked, slot, name](QWidget *parent) {
        auto *box = new QFrame(parent);
        box->setObjectName(QStringLiteral("bookingConfirmedDialog"));
        box->setStyleSheet(AppTheme::sheet(QStringLiteral(
            "QFrame#bookingConfirmedDialog { background: @white; border-radius: 12px; }")));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(10);
        column->addWidget(
            RecordUi::iconText(QStringLiteral("check-circle"), QStringLiteral("Booking Confirmed!"),
                               AppTheme::success, box, QStringLiteral("bookingConfirmedTitle")));
        auto *text = new QLabel(box);
        text->setObjectName(QStringLiteral("bookingConfirmedText"));
        // The text contains what the user typed; as plain text, a name such as "<b>A</b>" shows
        // letter for letter instead of as markup.
        text->setTextFormat(Qt::PlainText);
        // All five values are filled in by a single arg() call, which does not search inserted
        // text again: a name containing "%2" keeps it and does not swallow the job number.
        text->setText(
            QStringLiteral("Thank you, %1!\nBooking Reference Job No: %2\nDate: %3 (%4)\n"
                           "Category: %5")
                .arg(name, booked.jobNo, booked.serviceDate, slot, booked.repairCategory));
        column->addWidget(text);
        auto *note = new QLabel(
            QStringLiteral("Our service advisor will inspect your vehicle upon arrival at our "
                           "workshop."),
            box);
        note->setWordWrap(true);
        note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        column->addWidget(note);
        auto *home = new QPushButton(QStringLiteral("Back to Home"), box);
        home->setObjectName(QStringLiteral("bookingBackHome"));
        AppTheme::setButtonStyle(home, AppTheme::ButtonStyle::Primary);
        // The true passed back marks this button as the way the dialog was closed;
        // showConfirmation() looks for it below. With the box as context, the connection ends when
        // the box is destroyed.
        QObject::connect(home, &QPushButton::clicked, box,
                         [box] { Navigator::popFrom(box, std::any(true)); });
        column->addWidget(home, 0, Qt::AlignRight);
        box->setMinimumWidth(420);
        return box;
    };
    QCoro::Task<std::any> shown = showAppDialog(this, build);
    std::any result = co_await std::move(shown);
    // The page may have gone while the dialog was open, and popping from it would then use a
    // destroyed object.
    if (!self)
        co_return;
    // The pointer form of any_cast gives null for an empty result or another type instead of
    // throwing. A dialog closed in some other way therefore leaves the booking page open.
    if (const bool *home = std::any_cast<bool>(&result); home && *home)
        Navigator::popFrom(this);
}
