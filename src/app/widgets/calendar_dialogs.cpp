/*
 * Runs the calendar's two modal dialogs as coroutines: one drafts an appointment for a chosen day
 * and hour, the other shows an existing entry. Each coroutine hands a builder to `showAppDialog`,
 * waits for the dialog to end and unpacks the `std::any` it gets back. The dialogs' buttons put
 * that value in through `OverlayHost::close`, so the type a button packs must be exactly the type
 * its coroutine casts to. Cancel and Close pass no value. The draft is only returned here; storing
 * it or acting on the answer is left to the caller.
 */
#include "widgets/calendar_dialogs.h"

#include "core/app_theme.h"
#include "models/user_model.h"
#include "models/vehicle_model.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"
#include "widgets/calendar_body_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <any>
#include <functional>

namespace {

// Word wrap lets a long heading, such as an entry's title, grow downwards within the dialog's
// maximum width. The object name is given by the caller because both dialogs use this helper.
QLabel *dialogHeading(const QString &text, const QString &name, QWidget *parent) {
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(name);
    heading->setWordWrap(true);
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontTitle, QFont::Bold));
    return heading;
}

QPushButton *dialogButton(const QString &text, const QString &name, AppTheme::ButtonStyle style,
                          QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    AppTheme::setButtonStyle(button, style);
    return button;
}

} // namespace

namespace CalendarDialogs {

// `entry()` writes this plate into each draft, whichever vehicle is picked in the menu.
const QString placeholderPlate = QStringLiteral("MH 12 XX 0000");

// Day and month come without leading zeros and without the year: 5 March at hour 9 reads "Schedule
// Appointment: 5/3 at 9:00". The minutes are fixed text, since slots are whole hours.
QString quickBookTitle(QDate day, int hour) {
    return QStringLiteral("Schedule Appointment: ") + QString::number(day.day()) +
           QLatin1Char('/') + QString::number(day.month()) + QStringLiteral(" at ") +
           QString::number(hour) + QStringLiteral(":00");
}

// Gives the drafted appointment, or `nullopt` when the dialog ended without one. The lists are
// taken by value so that the coroutine's frame holds its own copies while it is suspended;
// references could outlive the caller's lists.
QCoro::Task<std::optional<CalendarAppointment>> quickBook(QWidget *context, QDate day, int hour,
                                                          QList<CustomerModel> customers,
                                                          QList<VehicleModel> vehicles,
                                                          int noteNumber) {
    // Captures by copy, so the builder does not depend on the caller's variables. The new dialog
    // gets the parent handed to the builder, not `context`.
    const std::function<QWidget *(QWidget *)> builder = [=](QWidget *parent) -> QWidget * {
        return new CalendarQuickBookDialog(day, hour, customers, vehicles, noteNumber, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    const std::any result = co_await showAppDialog(context, builder, options);
    // The pointer form of `any_cast` gives null instead of throwing when the value is empty or of
    // another type, so a cancelled dialog falls through to `nullopt`.
    if (const auto *entry = std::any_cast<CalendarAppointment>(&result))
        co_return *entry;
    co_return std::nullopt;
}

// Resolves to true only when the user chose "View Job Cards"; the caller does the navigation. The
// entry is taken by value for the same reason as the lists in `quickBook`.
QCoro::Task<bool> showDetails(QWidget *context, CalendarAppointment entry) {
    const std::function<QWidget *(QWidget *)> builder = [entry](QWidget *parent) -> QWidget * {
        return new CalendarDetailDialog(entry, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    const std::any result = co_await showAppDialog(context, builder, options);
    const bool *chosen = std::any_cast<bool>(&result);
    // Both a missing value and a stored false count as "no", so closing the dialog in another way
    // never opens the job cards.
    co_return chosen &&*chosen;
}

} // namespace CalendarDialogs

// The lists are moved into members because `entry()` looks the chosen ids up again when the user
// books. After the initialisers the parameters `customers` and `vehicles` are moved-from, so the
// body must read `m_customers` and `m_vehicles`.
CalendarQuickBookDialog::CalendarQuickBookDialog(QDate day, int hour,
                                                 QList<CustomerModel> customers,
                                                 QList<VehicleModel> vehicles, int noteNumber,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_day(day)
    , m_hour(hour)
    , m_noteNumber(noteNumber)
    , m_customers(std::move(customers))
    , m_vehicles(std::move(vehicles)) {
    setObjectName(QStringLiteral("quickBookDialog"));
    setMinimumWidth(380);
    setMaximumWidth(460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    column->addWidget(dialogHeading(CalendarDialogs::quickBookTitle(day, hour),
                                    QStringLiteral("quickBookTitle"), this));
    auto *note = new QLabel(QStringLiteral("Noted on this calendar only, not saved. Book the "
                                           "service in the booking form to keep it."),
                            this);
    note->setObjectName(QStringLiteral("quickBookNote"));
    note->setWordWrap(true);
    note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    column->addWidget(note);

    m_purpose = new AppTextField(QStringLiteral("Service Purpose / Task"), this);
    m_purpose->setObjectName(QStringLiteral("quickBookPurpose"));
    m_purpose->setText(QStringLiteral("General Paid Service & Diagnostic"));
    column->addWidget(m_purpose);

    QList<DropdownItem> customerItems;
    // The menu offers at most the first `menuLimit` customers, while `m_customers` keeps the full
    // list. An item's value is the customer's id, which `entry()` matches on; the name is only
    // what is shown.
    for (qsizetype i = 0; i < m_customers.size() && i < menuLimit; ++i)
        customerItems.append({m_customers.at(i).id, m_customers.at(i).fullName()});
    // The menu must hold at least one item, because `constFirst()` below needs a list that is not
    // empty. The id used here is matched against customers only if there are some.
    if (customerItems.isEmpty())
        customerItems.append(
            {QStringLiteral("no_customer"), QStringLiteral("No customers found (General)")});
    m_customer = new AppDropdown(QStringLiteral("Customer"), this);
    m_customer->setObjectName(QStringLiteral("quickBookCustomer"));
    m_customer->setItems(customerItems);
    m_customer->setValue(customerItems.constFirst().value);
    column->addWidget(m_customer);

    QList<DropdownItem> vehicleItems;
    for (qsizetype i = 0; i < m_vehicles.size() && i < menuLimit; ++i) {
        const VehicleModel &vehicle = m_vehicles.at(i);
        // The menu shows brand and model together, whereas the finished entry carries the brand
        // alone.
        vehicleItems.append({vehicle.id, vehicle.brand + QLatin1Char(' ') + vehicle.model});
    }
    if (vehicleItems.isEmpty())
        vehicleItems.append(
            {QStringLiteral("no_vehicle"), QStringLiteral("No vehicles registered")});
    m_vehicle = new AppDropdown(QStringLiteral("Vehicle"), this);
    m_vehicle->setObjectName(QStringLiteral("quickBookVehicle"));
    m_vehicle->setItems(vehicleItems);
    m_vehicle->setValue(vehicleItems.constFirst().value);
    column->addWidget(m_vehicle);

    // Created without a parent; `addLayout` below hands it over to `column`. The stretch in front
    // pushes the buttons to the right.
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("dialogCancel"),
                                       AppTheme::ButtonStyle::Text, this);
    actions->addWidget(cancel);
    QPushButton *book =
        dialogButton(QStringLiteral("Book Appointment"), QStringLiteral("bookAppointmentButton"),
                     AppTheme::ButtonStyle::Primary, this);
    actions->addWidget(book);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // `entry()` is evaluated before `close` is called, so the fields are read while the dialog
    // still stands. It must be packed as a `CalendarAppointment`, or `quickBook` would take the
    // booking for a cancel.
    connect(book, &QPushButton::clicked, this,
            [this] { OverlayHost::close(this, std::any(entry())); });
}

CalendarQuickBookDialog::~CalendarQuickBookDialog() = default;

// Builds the draft from what the fields hold at this moment. Names are resolved from the ids in
// the menus; with an empty list the general wording set first stays.
CalendarAppointment CalendarQuickBookDialog::entry() const {
    const QString customerId = m_customer->value().value_or(QString());
    const QString vehicleId = m_vehicle->value().value_or(QString());
    CalendarAppointment entry;
    entry.title = m_purpose->text().trimmed();
    entry.customerName = QStringLiteral("Valued Customer");
    if (!m_customers.isEmpty()) {
        const auto chosen =
            std::find_if(m_customers.cbegin(), m_customers.cend(),
                         [&](const CustomerModel &customer) { return customer.id == customerId; });
        // An id that matches no customer falls back to the first one, which exists because the
        // list was checked above. The vehicle below follows the same pattern.
        entry.customerName =
            (chosen != m_customers.cend() ? *chosen : m_customers.constFirst()).fullName();
    }
    entry.vehicleName = QStringLiteral("General Vehicle");
    if (!m_vehicles.isEmpty()) {
        const auto chosen =
            std::find_if(m_vehicles.cbegin(), m_vehicles.cend(),
                         [&](const VehicleModel &vehicle) { return vehicle.id == vehicleId; });
        entry.vehicleName = (chosen != m_vehicles.cend() ? *chosen : m_vehicles.constFirst()).brand;
    }
    entry.numberPlate = CalendarDialogs::placeholderPlate;
    entry.day = m_day;
    entry.startHour = m_hour;
    // A draft always spans two hours: a slot at 9 gives 9 to 11.
    entry.endHour = m_hour + 2;
    // The number comes from the caller, so note 3 becomes "DRAFT-3"; keeping the numbers distinct
    // is up to the caller.
    entry.jobNumber = QStringLiteral("DRAFT-") + QString::number(m_noteNumber);
    entry.isLocal = true;
    return entry;
}

// Shows the entry read-only. The layout is installed on the dialog before the first `addRow`,
// which appends to it, so the order of the calls is the order on screen: title, detail rows,
// buttons.
CalendarDetailDialog::CalendarDetailDialog(const CalendarAppointment &entry, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appointmentDetailDialog"));
    setMinimumWidth(380);
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *dot = new QLabel(this);
    dot->setObjectName(QStringLiteral("appointmentDetailDot"));
    dot->setFixedSize(12, 12);
    // The radius is half of the fixed 12 pixel size, which turns the empty label into a round dot.
    // Its colour comes from `lookOf`, as in the calendar body, and the Status row uses it again.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;")
                           .arg(AppTheme::css(CalendarBodyView::lookOf(entry).dot)));
    titleRow->addWidget(dot, 0, Qt::AlignVCenter);
    titleRow->addWidget(dialogHeading(entry.title, QStringLiteral("appointmentDetailTitle"), this),
                        1);
    column->addLayout(titleRow);

    addRow(QStringLiteral("user"), QStringLiteral("Customer"), entry.customerName, std::nullopt);
    addRow(QStringLiteral("car"), QStringLiteral("Vehicle"), CalendarRules::vehicleWithPlate(entry),
           std::nullopt);
    // Start 9 and end 11 read "9:00 – 11:00".
    addRow(QStringLiteral("clock"), QStringLiteral("Slot Time"),
           QString::number(entry.startHour) + QStringLiteral(":00 \u2013 ") +
               QString::number(entry.endHour) + QStringLiteral(":00"),
           std::nullopt);
    addRow(QStringLiteral("tag"), QStringLiteral("Job Card"), entry.jobNumber, std::nullopt);
    addRow(QStringLiteral("badge-check"), QStringLiteral("Status"),
           CalendarRules::statusText(entry), CalendarBodyView::lookOf(entry).dot);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = dialogButton(QStringLiteral("Close"), QStringLiteral("dialogClose"),
                                      AppTheme::ButtonStyle::Text, this);
    actions->addWidget(close);
    QPushButton *view =
        dialogButton(QStringLiteral("View Job Cards"), QStringLiteral("viewJobCardsButton"),
                     AppTheme::ButtonStyle::Primary, this);
    view->setIcon(AppIcon::icon(QStringLiteral("receipt"), AppTheme::white, 16));
    actions->addWidget(view);
    column->addLayout(actions);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // The value must be a `bool`, the type `showDetails` casts to; Close sends none.
    connect(view, &QPushButton::clicked, this,
            [this] { OverlayHost::close(this, std::any(true)); });
}

// Appends one line of icon, label and value at the end of the dialog's layout. A given `colour`
// also makes the value bold; with `nullopt` it is normal weight in the theme's foreground colour.
void CalendarDetailDialog::addRow(const QString &icon, const QString &label, const QString &value,
                                  const std::optional<QColor> &colour) {
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *mark = new QLabel(this);
    mark->setPixmap(AppIcon::pixmap(icon, AppTheme::subtitleText, 18));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *name = new QLabel(label + QStringLiteral(": "), this);
    name->setFont(AppTheme::pixelFont(name->font(), AppTheme::fontBody, QFont::Bold));
    row->addWidget(name, 0, Qt::AlignTop);
    auto *shown = new QLabel(value, this);
    shown->setObjectName(QStringLiteral("detailValue"));
    // The value labels of all rows share one object name, so this property is what tells them
    // apart.
    shown->setProperty("label", label);
    shown->setWordWrap(true);
    shown->setFont(AppTheme::pixelFont(shown->font(), AppTheme::fontBody,
                                       colour ? QFont::Bold : QFont::Normal));
    shown->setStyleSheet(QStringLiteral("color: %1;")
                             .arg(AppTheme::css(colour.value_or(AppTheme::appBarForeground))));
    row->addWidget(shown, 1);
    // The cast is unchecked: it relies on the constructor having installed a `QVBoxLayout`
    // already. Before that `layout()` is null, and another layout type would make the cast
    // invalid.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}
