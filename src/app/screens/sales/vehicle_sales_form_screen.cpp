/*
 * Builds the page that adds or edits a vehicle sale and turns its inputs into one record to store.
 * A table of rows describes the inputs; the same rows place them on the frame, fill them from an
 * edited sale and read them back on saving. The four dropdowns name no member of the sale in that
 * table, so their choices live in separate fields that value signals update and save() copies over
 * by hand. Once the providers are found, the buyer list and the proposed bill number are refreshed
 * from them. save() validates first, composes the whole sale next and starts the write last.
 */
#include "screens/sales/vehicle_sales_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/app_header.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

constexpr int maxCardWidth = 960;

// Shared by the price, the discount and the down payment, which all get their number check from
// the amount helper in saleRows().
const QString invalidAmountText = QStringLiteral("Please enter a valid amount");

// Each text is both the stored value and the shown label. Rewording an entry therefore changes
// what new sales store, and a sale that holds the old wording no longer matches an item.
QList<DropdownItem> plainItems(std::initializer_list<const char *> texts) {
    QList<DropdownItem> items;
    for (const char *text : texts)
        items.append({QString::fromUtf8(text), QString::fromUtf8(text)});
    return items;
}

// The sale's inputs in the order the form builds and checks them.
QList<FormRow<VehicleSaleModel>> saleRows() {
    using Row = FormRow<VehicleSaleModel>;
    using Input = FormInput<VehicleSaleModel>;
    using V = VehicleSaleModel;
    // Ties a money field to a double member by pointer, so one helper serves the three amounts.
    // The caller adds required() where it is wanted, which is why an empty discount raises no
    // required message.
    const auto amount = [](const char *name, const char *label, double V::*member) {
        return Input::text(QString::fromUtf8(name), QString::fromUtf8(label))
            .number(invalidAmountText)
            .amount(member, MoneyText::plain);
    };
    // The names given here are lookup keys: the constructor and refreshBillNumber() find inputs by
    // them, so a rename must be made in both places. A dropdown has no member to fill or read, so
    // a new one also needs a signal handler, a starting value and a copy in save().
    return {
        Row::section("Customer & Vehicle Details", "user"),
        Row::pair(Input::dropdown("saleCustomer", "Customer *")
                      .withHint("Select Customer")
                      .required("Please select customer"),
                  Input::text("saleBillNumber", "Bill Number *")
                      .withIcon("receipt")
                      .required("Please enter bill number")
                      .member(&V::billNumber)),
        Row::wide(Input::text("saleVehicleName", "Vehicle Name & Model *")
                      .withIcon("car")
                      .required("Please enter vehicle name")
                      .member(&V::vehicleName)),
        Row::pair(
            Input::dropdown("saleVehicleType", "Vehicle Type")
                .withItems(plainItems({"Hatchback", "Sedan", "SUV", "Cruiser Bike", "Scooter"})),
            Input::text("saleRegNumber", "Reg Number *")
                .required("Enter reg number")
                .member(&V::vehicleRegNo)),
        Row::section("Pricing & Payment Terms", "wallet"),
        Row::pair(amount("salePrice", "Total Price (₹) *", &V::price).required("Enter price"),
                  amount("saleDiscount", "Discount (₹)", &V::discount)),
        Row::pair(amount("saleDownPayment", "Down Payment (₹) *", &V::downPayment)
                      .required("Enter down payment"),
                  Input::dropdown("salePaymentMode", "Payment Mode")
                      .withItems({{"Cash", "Cash"},
                                  {"UPI", "UPI"},
                                  {"Cheque", "Cheque"},
                                  {"Bank Loan / HDFC", "Bank Loan"}})),
        Row::pair(Input::dropdown("saleCoupons", "Free Service Coupons")
                      .withItems({{"0", "No Free Coupons"},
                                  {"1", "1 Free Service Coupon"},
                                  {"2", "2 Free Service Coupons"},
                                  {"3", "3 Free Service Coupons"},
                                  {"5", "5 Free Service Coupons"}}),
                  Input::text("saleSalesperson", "Sales Executive").member(&V::salesperson)),
    };
}

// A name "Buyer" with mobile "12345" reads "Buyer (12345)"; without a mobile the brackets stay, as
// "Buyer ()".
QString customerText(const QString &name, const QString &mobile) {
    return name + QStringLiteral(" (") + mobile + QLatin1Char(')');
}

} // namespace

// For 2025 and the held bills "VSL-2025-007", " vsl-2025-12" and "VSL-2024-90", the pattern
// captures 7 and 12 and passes over the 2024 bill, so the result is "VSL-2025-13". Bills of
// another form, such as hand-typed ones, are skipped too and do not disturb the count.
QString VehicleSalesFormScreen::newBillNumber(const QStringList &held, int year) {
    // Leading zeros are consumed before the captured group, so they do not count towards its 15
    // digits; for "000" one zero is given back and the group reads 0. Fifteen digits fit a qint64,
    // so the conversion cannot overflow, and a longer number simply does not match.
    const QRegularExpression ofYear(QStringLiteral("^\\s*VSL-%1-0*([0-9]{1,15})\\s*$").arg(year),
                                    QRegularExpression::CaseInsensitiveOption);
    qint64 highest = 0;
    for (const QString &bill : held)
        if (const QRegularExpressionMatch match = ofYear.match(bill); match.hasMatch())
            highest = std::max(highest, match.captured(1).toLongLong());
    // The number is written without padding: after "VSL-2025-009" comes "VSL-2025-10".
    return QStringLiteral("VSL-%1-%2").arg(year).arg(highest + 1);
}

// The rows are told at construction whether a sale is being edited, and they read that from
// m_sale. Members are initialised in the order of their declaration, so m_sale must stay declared
// ahead of m_rows in the class.
VehicleSalesFormScreen::VehicleSalesFormScreen(std::optional<VehicleSaleModel> sale,
                                               QWidget *parent)
    : QWidget(parent)
    , m_sale(std::move(sale))
    , m_rows(saleRows(), m_sale.has_value()) {
    setObjectName(QStringLiteral("vehicleSalesFormScreen"));
    setProperty("routeName", Routes::salesAdd);
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppHeader::Fields header;
    header.title =
        isEditing() ? QStringLiteral("Edit Vehicle Sale") : QStringLiteral("Create Vehicle Sale");
    header.subtitle = QStringLiteral("Vehicle sale bill, down payment & free service coupons");
    layout->addWidget(new AppHeader(std::move(header), this));

    m_frame = new RecordFormFrame(QString(),
                                  isEditing() ? QStringLiteral("Update Sale")
                                              : QStringLiteral("Complete Vehicle Sale"),
                                  true, this);
    // The page shows its own AppHeader above the frame, so the frame's bar, which was given an
    // empty title, is hidden.
    m_frame->setTopBarVisible(false);
    // The card takes the page's width (up to a readable measure), not just what its inputs ask.
    m_frame->setCardMaximumWidth(maxCardWidth);
    layout->addWidget(m_frame, 1);

    // Built in the order the form checks them.
    m_rows.placeOn(m_frame, m_form);
    m_customer = m_rows.inputAs<AppDropdown>(QStringLiteral("saleCustomer"));
    // An absent choice becomes an empty id here, unlike in the three handlers below, which keep
    // the last value.
    connect(m_customer, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_customerId = id.value_or(QString()); });
    m_vehicleType = m_rows.inputAs<AppDropdown>(QStringLiteral("saleVehicleType"));
    // An absent value is ignored, so a dropdown without a selection cannot wipe the type that an
    // edited sale already holds. The payment mode and the coupons follow the same rule.
    connect(m_vehicleType, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_vehicleTypeValue = *value;
    });
    m_paymentMode = m_rows.inputAs<AppDropdown>(QStringLiteral("salePaymentMode"));
    connect(m_paymentMode, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_paymentValue = *value;
    });
    m_coupons = m_rows.inputAs<AppDropdown>(QStringLiteral("saleCoupons"));
    connect(m_coupons, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        // The item values are digit texts from "0" to "5", so the conversion gives the count
        // itself.
        if (value)
            m_couponCount = value->toLongLong();
    });

    m_frame->addButtons();
    AppTheme::setButtonStyle(m_frame->cancelButton(), AppTheme::ButtonStyle::Outlined);
    m_frame->submitButton()->setIcon(AppIcon::icon(QStringLiteral("check"), AppTheme::white, 18));
    // The task that save() returns is dropped. A QCoro task starts when it is called and runs on
    // without its handle.
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    // Starting values: the edited sale's (amounts exactly as held), else a new sale's.
    if (m_sale) {
        // This covers the inputs bound to a member of the sale; the four selections after it have
        // no such binding and are copied one by one.
        m_rows.fill(*m_sale);
        m_customerId = m_sale->customerId;
        m_vehicleTypeValue = m_sale->vehicleType;
        m_paymentValue = m_sale->paymentType;
        m_couponCount = m_sale->freeCoupons;
    } else {
        const auto show = [this](const char *name, const QString &text) {
            FormInputs::setText(m_rows.input(QString::fromLatin1(name)), text);
        };
        // No held bills are known at this point, so the number is the year's first, such as
        // "VSL-2025-1". It is remembered so that refreshBillNumber() can tell it from one the user
        // typed.
        m_shownBillNumber = newBillNumber({}, QDate::currentDate().year());
        show("saleBillNumber", m_shownBillNumber);
        show("saleDiscount", QStringLiteral("0"));
        show("saleSalesperson", QStringLiteral("Sales Executive"));
        m_vehicleTypeValue = QStringLiteral("Hatchback");
        m_paymentValue = QStringLiteral("Cash");
        m_couponCount = 3;
    }
    m_vehicleType->setValue(m_vehicleTypeValue);
    m_paymentMode->setValue(m_paymentValue);
    // The items carry their values as text, so a count of 3 selects the item "3". A held count of
    // 4 matches no item and stays in m_couponCount.
    m_coupons->setValue(QString::number(m_couponCount));
    // No holder is known yet, so this first call offers an edited sale's own buyer or, for a new
    // sale, an empty list.
    refreshCustomers();

    // The customers load after the first frame, once the page sits under the provider scope.
    m_frame->follow({[this](ProviderRoot &root) {
                         // The first callback stores both holders and returns them as the
                         // notifiers to follow, the second redraws what depends on them, and the
                         // third starts the load. The third goes through m_users, so it relies on
                         // the first having run.
                         m_users = &root.read<UserProvider>();
                         m_sales = &root.read<SalesProvider>();
                         return QList<ChangeNotifier *>{m_users, m_sales};
                     },
                     [this] {
                         refreshCustomers();
                         refreshBillNumber();
                     },
                     [this] { m_users->fetchCustomers(); }});
}

// Defined here because the header only forward-declares several of the member types.
VehicleSalesFormScreen::~VehicleSalesFormScreen() = default;

// The holders, once the frame found them.
UserProvider *VehicleSalesFormScreen::users() const {
    return m_users;
}

SalesProvider *VehicleSalesFormScreen::sales() const {
    return m_sales;
}

// A new sale's number follows the bills held, as they arrive; a number the user typed stays.
void VehicleSalesFormScreen::refreshBillNumber() {
    const SalesProvider *held = sales();
    QWidget *input = m_rows.input(QStringLiteral("saleBillNumber"));
    // Comparing the input with the remembered number is how a typed one is recognised: if the form
    // showed "VSL-2025-1" and the field now reads "VSL-2025-40", the texts differ and the field is
    // left alone.
    if (m_sale || !held || !input || FormInputs::textOf(input) != m_shownBillNumber)
        return;
    QStringList bills;
    for (const VehicleSaleModel &sale : held->vehicleSales())
        bills << sale.billNumber;
    // The remembered number and the input must change together. If just the input changed, the
    // next refresh would take the number for a typed one and stop following the held bills.
    m_shownBillNumber = newBillNumber(bills, QDate::currentDate().year());
    FormInputs::setText(input, m_shownBillNumber);
}

// Collects the choices, settles which id is selected and then hands both to the dropdown. It runs
// again as the holders change, so it must give the same result when nothing has changed.
void VehicleSalesFormScreen::refreshCustomers() {
    QList<DropdownItem> items;
    const UserProvider *people = users();
    bool ownBuyerListed = false;
    if (people) {
        for (const CustomerModel &customer : people->customers()) {
            items.append({customer.id, customerText(customer.fullName(), customer.mobile)});
            if (m_sale && customer.id == m_sale->customerId)
                ownBuyerListed = true;
        }
    }
    // An edited sale's buyer stays a choice even when the loaded customers lack it.
    if (m_sale && !m_sale->customerId.isEmpty() && !ownBuyerListed)
        items.prepend(
            {m_sale->customerId, customerText(m_sale->customerName, m_sale->customerMobile)});

    // A selection missing from the new list moves to the first item: with 7 and 9 listed and 4
    // selected, 7 is chosen. A new sale starts with an empty id and so gets its first buyer this
    // way. With an empty list the id is left as it is.
    const bool chosenListed = std::any_of(items.cbegin(), items.cend(), [this](const auto &item) {
        return item.value == m_customerId;
    });
    if (!chosenListed && !items.isEmpty())
        m_customerId = items.first().value;
    // Replaced only when changed, so that an open menu is not disturbed.
    if (m_customer->items() != items)
        m_customer->setItems(items);
    // Set after the items, so that the id refers to the list now in place. An empty list shows no
    // choice, which the required check on the field then reports.
    m_customer->setValue(items.isEmpty() ? std::nullopt : std::optional<QString>(m_customerId));
}

// The fallback name is written first and replaced when something better is found. A held customer
// comes before the details stored with the edited sale, so saving an old sale again takes over
// that customer's present name and mobile.
void VehicleSalesFormScreen::buyerOf(const QString &id, VehicleSaleModel &sale) const {
    sale.customerId = id;
    sale.customerName = QStringLiteral("Customer");
    sale.customerMobile.clear();
    if (const UserProvider *people = m_users)
        if (const CustomerModel *customer = people->customerStore().find(id)) {
            sale.customerName = customer->fullName();
            sale.customerMobile = customer->mobile;
            return;
        }
    // The ids are compared so that the old buyer's name and mobile are not attached to a different
    // customer.
    if (m_sale && id == m_sale->customerId) {
        sale.customerName = m_sale->customerName;
        sale.customerMobile = m_sale->customerMobile;
    }
}

// A second submit while the frame is busy ends at the first check, so one click cannot lead to two
// writes.
QCoro::Task<> VehicleSalesFormScreen::save() {
    // Every message shows under its field; nothing is sent while one fails.
    if (m_frame->isBusy() || !m_form->validate())
        co_return;
    QPointer<SalesProvider> holder = sales();
    if (!holder)
        co_return;
    // The edited sale (or a new one) with what the form edits; everything else is kept.
    VehicleSaleModel sale = m_sale.value_or(VehicleSaleModel());
    // Writes the id, name and mobile together, so the three describe the same buyer.
    buyerOf(m_customerId, sale);
    m_rows.readInto(sale);
    sale.vehicleType = m_vehicleTypeValue;
    sale.paymentType = m_paymentValue;
    sale.freeCoupons = m_couponCount;
    // Must follow readInto(), which puts the typed price, discount and down payment into the sale;
    // before it the balance would come from the old amounts.
    sale.remainingAmount = VehicleSaleModel::balanceOf(sale.price, sale.discount, sale.downPayment);
    const bool editing = isEditing();
    // An edited sale keeps the id, date and status it came with, as the sale began as a copy of
    // m_sale.
    if (!editing) {
        sale.id = holder->newVehicleSaleId();
        sale.saleDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        sale.status = QStringLiteral("Completed");
    }
    // The id for an update is read from m_sale, not from the sale being moved in the same call,
    // because the order in which arguments are evaluated is not fixed.
    QCoro::Task<WriteOutcome> write = editing
                                          ? holder->updateVehicleSale(m_sale->id, std::move(sale))
                                          : holder->addVehicleSale(std::move(sale));
    // Everything typed stays on failure; the user can correct it and save again.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 {editing ? QStringLiteral("Vehicle sale updated successfully")
                                          : QStringLiteral("Vehicle sale recorded successfully"),
                                  QStringLiteral("Failed to save vehicle sale")});
}
