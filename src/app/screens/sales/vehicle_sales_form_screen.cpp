#include "screens/sales/vehicle_sales_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/app_header.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_ui.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int maxCardWidth = 960;

const QString invalidAmountText = QStringLiteral("Please enter a valid amount");

QList<DropdownItem> plainItems(std::initializer_list<const char *> texts) {
    QList<DropdownItem> items;
    for (const char *text : texts)
        items.append({QString::fromUtf8(text), QString::fromUtf8(text)});
    return items;
}

QString customerText(const QString &name, const QString &mobile) {
    return name + QStringLiteral(" (") + mobile + QLatin1Char(')');
}

} // namespace

QString VehicleSalesFormScreen::newBillNumber(qint64 epochMs, int year) {
    return QStringLiteral("VSL-%1-%2").arg(year).arg(epochMs % 10000);
}

std::optional<double> VehicleSalesFormScreen::amountOf(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

VehicleSalesFormScreen::VehicleSalesFormScreen(std::optional<VehicleSaleModel> sale,
                                               QWidget *parent)
    : QWidget(parent)
    , m_sale(std::move(sale)) {
    setObjectName(QStringLiteral("vehicleSalesFormScreen"));
    setProperty("routeName", QStringLiteral("/sales-add"));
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
    m_frame->setTopBarVisible(false);
    // The card takes the page's width (up to a readable measure), not just what its inputs ask.
    m_frame->setCardMaximumWidth(maxCardWidth);
    layout->addWidget(m_frame, 1);

    // Built in the order the form checks them.
    m_frame->addSection(QStringLiteral("Customer & Vehicle Details"), QStringLiteral("user"));
    m_customer = dropdown(QStringLiteral("saleCustomer"), QStringLiteral("Customer *"));
    m_customer->setHint(QStringLiteral("Select Customer"));
    m_customer->setValidator([](const QString &id) -> std::optional<QString> {
        if (id.isEmpty())
            return QStringLiteral("Please select customer");
        return std::nullopt;
    });
    m_form->addField(m_customer);
    connect(m_customer, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_customerId = id.value_or(QString()); });
    m_billNumber = textField(QStringLiteral("saleBillNumber"), QStringLiteral("Bill Number *"),
                             QStringLiteral("receipt"));
    m_billNumber->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Please enter bill number");
        return std::nullopt;
    });
    m_frame->addInputs(m_customer, m_billNumber);

    m_vehicleName = textField(QStringLiteral("saleVehicleName"),
                              QStringLiteral("Vehicle Name & Model *"), QStringLiteral("car"));
    m_vehicleName->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Please enter vehicle name");
        return std::nullopt;
    });
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_vehicleName);
    m_frame->addLayout(nameRow);

    m_vehicleType = dropdown(QStringLiteral("saleVehicleType"), QStringLiteral("Vehicle Type"));
    m_vehicleType->setItems(plainItems({"Hatchback", "Sedan", "SUV", "Cruiser Bike", "Scooter"}));
    connect(m_vehicleType, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_vehicleTypeValue = *value;
    });
    m_regNumber =
        textField(QStringLiteral("saleRegNumber"), QStringLiteral("Reg Number *"), QString());
    m_regNumber->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Enter reg number");
        return std::nullopt;
    });
    m_frame->addInputs(m_vehicleType, m_regNumber);

    m_frame->addSection(QStringLiteral("Pricing & Payment Terms"), QStringLiteral("wallet"));
    m_price = amountField(QStringLiteral("salePrice"), QStringLiteral("Total Price (₹) *"),
                          QStringLiteral("Enter price"));
    m_discount =
        amountField(QStringLiteral("saleDiscount"), QStringLiteral("Discount (₹)"), QString());
    m_frame->addInputs(m_price, m_discount);
    m_downPayment =
        amountField(QStringLiteral("saleDownPayment"), QStringLiteral("Down Payment (₹) *"),
                    QStringLiteral("Enter down payment"));
    m_paymentMode = dropdown(QStringLiteral("salePaymentMode"), QStringLiteral("Payment Mode"));
    m_paymentMode->setItems({{QStringLiteral("Cash"), QStringLiteral("Cash")},
                             {QStringLiteral("UPI"), QStringLiteral("UPI")},
                             {QStringLiteral("Cheque"), QStringLiteral("Cheque")},
                             {QStringLiteral("Bank Loan / HDFC"), QStringLiteral("Bank Loan")}});
    connect(m_paymentMode, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_paymentValue = *value;
    });
    m_frame->addInputs(m_downPayment, m_paymentMode);
    m_coupons = dropdown(QStringLiteral("saleCoupons"), QStringLiteral("Free Service Coupons"));
    m_coupons->setItems({{QStringLiteral("0"), QStringLiteral("No Free Coupons")},
                         {QStringLiteral("1"), QStringLiteral("1 Free Service Coupon")},
                         {QStringLiteral("2"), QStringLiteral("2 Free Service Coupons")},
                         {QStringLiteral("3"), QStringLiteral("3 Free Service Coupons")},
                         {QStringLiteral("5"), QStringLiteral("5 Free Service Coupons")}});
    connect(m_coupons, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_couponCount = value->toLongLong();
    });
    m_salesperson =
        textField(QStringLiteral("saleSalesperson"), QStringLiteral("Sales Executive"), QString());
    m_frame->addInputs(m_coupons, m_salesperson);

    m_frame->addButtons();
    AppTheme::setButtonStyle(m_frame->cancelButton(), AppTheme::ButtonStyle::Outlined);
    m_frame->submitButton()->setIcon(AppIcon::icon(QStringLiteral("check"), AppTheme::white, 18));
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    // Starting values: the edited sale's (amounts exactly as held), else a new sale's.
    if (m_sale) {
        m_billNumber->setText(m_sale->billNumber);
        m_vehicleName->setText(m_sale->vehicleName);
        m_regNumber->setText(m_sale->vehicleRegNo);
        m_price->setText(MoneyText::plain(m_sale->price));
        m_discount->setText(MoneyText::plain(m_sale->discount));
        m_downPayment->setText(MoneyText::plain(m_sale->downPayment));
        m_salesperson->setText(m_sale->salesperson);
        m_customerId = m_sale->customerId;
        m_vehicleTypeValue = m_sale->vehicleType;
        m_paymentValue = m_sale->paymentType;
        m_couponCount = m_sale->freeCoupons;
    } else {
        m_billNumber->setText(
            newBillNumber(QDateTime::currentMSecsSinceEpoch(), QDate::currentDate().year()));
        m_discount->setText(QStringLiteral("0"));
        m_salesperson->setText(QStringLiteral("Sales Executive"));
        m_vehicleTypeValue = QStringLiteral("Hatchback");
        m_paymentValue = QStringLiteral("Cash");
        m_couponCount = 3;
    }
    m_vehicleType->setValue(m_vehicleTypeValue);
    m_paymentMode->setValue(m_paymentValue);
    m_coupons->setValue(QString::number(m_couponCount));
    refreshCustomers();

    QTimer::singleShot(0, this, &VehicleSalesFormScreen::afterFirstFrame);
}

VehicleSalesFormScreen::~VehicleSalesFormScreen() = default;

AppTextField *VehicleSalesFormScreen::textField(const QString &name, const QString &label,
                                                const QString &icon) {
    auto *field = new AppTextField(label, m_frame->card());
    field->setObjectName(name);
    if (!icon.isEmpty())
        field->setPrefixIcon(AppIcon::icon(icon, AppTheme::fieldIcon, 18));
    m_form->addField(field);
    return field;
}

AppTextField *VehicleSalesFormScreen::amountField(const QString &name, const QString &label,
                                                  const QString &requiredText) {
    AppTextField *field = textField(name, label, QString());
    field->setValidator([requiredText](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) {
            if (requiredText.isEmpty())
                return std::nullopt; // an optional amount left empty is 0
            return requiredText;
        }
        if (!amountOf(text))
            return invalidAmountText;
        return std::nullopt;
    });
    return field;
}

AppDropdown *VehicleSalesFormScreen::dropdown(const QString &name, const QString &label) {
    auto *field = new AppDropdown(label, m_frame->card());
    field->setObjectName(name);
    return field;
}

UserProvider *VehicleSalesFormScreen::users() const {
    auto *self = const_cast<VehicleSalesFormScreen *>(this);
    if (m_users)
        return m_users;
    ProviderRoot *root = Providers::of(self);
    if (!root)
        return nullptr;
    self->m_users = &root->read<UserProvider>();
    connect(m_users, &ChangeNotifier::changed, self, &VehicleSalesFormScreen::refreshCustomers,
            Qt::UniqueConnection);
    return m_users;
}

SalesProvider *VehicleSalesFormScreen::sales() const {
    auto *self = const_cast<VehicleSalesFormScreen *>(this);
    if (m_sales)
        return m_sales;
    ProviderRoot *root = Providers::of(self);
    if (!root)
        return nullptr;
    self->m_sales = &root->read<SalesProvider>();
    return m_sales;
}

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

    const bool chosenListed = std::any_of(items.cbegin(), items.cend(), [this](const auto &item) {
        return item.value == m_customerId;
    });
    if (!chosenListed && !items.isEmpty())
        m_customerId = items.first().value;
    // Replaced only when changed, so that an open menu is not disturbed.
    if (m_customer->items() != items)
        m_customer->setItems(items);
    m_customer->setValue(items.isEmpty() ? std::nullopt : std::optional<QString>(m_customerId));
}

void VehicleSalesFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refreshCustomers();
}

// The customers load after the first frame, once the page sits under the provider scope.
void VehicleSalesFormScreen::afterFirstFrame() {
    refreshCustomers();
    UserProvider *people = users();
    if (m_loadStarted || !people)
        return;
    m_loadStarted = true;
    people->fetchCustomers();
}

void VehicleSalesFormScreen::buyerOf(const QString &id, VehicleSaleModel::Edit &edit) const {
    edit.customerId = id;
    edit.customerName = QStringLiteral("Customer");
    edit.customerMobile.clear();
    if (const UserProvider *people = m_users)
        if (const CustomerModel *customer = people->customerById(id)) {
            edit.customerName = customer->fullName();
            edit.customerMobile = customer->mobile;
            return;
        }
    if (m_sale && id == m_sale->customerId) {
        edit.customerName = m_sale->customerName;
        edit.customerMobile = m_sale->customerMobile;
    }
}

QCoro::Task<> VehicleSalesFormScreen::save() {
    try {
        if (m_saving)
            co_return;
        // Every message shows under its field; nothing is sent while one fails.
        if (!m_form->validate())
            co_return;

        VehicleSaleModel::Edit edit;
        buyerOf(m_customerId, edit);
        edit.billNumber = m_billNumber->text().trimmed();
        edit.vehicleName = m_vehicleName->text().trimmed();
        edit.vehicleRegNo = m_regNumber->text().trimmed();
        edit.salesperson = m_salesperson->text().trimmed();
        edit.vehicleType = m_vehicleTypeValue;
        edit.paymentType = m_paymentValue;
        edit.freeCoupons = m_couponCount;
        edit.price = amountOf(m_price->text()).value_or(0);
        edit.discount = amountOf(m_discount->text()).value_or(0);
        edit.downPayment = amountOf(m_downPayment->text()).value_or(0);
        edit.remainingAmount =
            VehicleSaleModel::balanceOf(edit.price, edit.discount, edit.downPayment);

        QPointer<VehicleSalesFormScreen> self(this);
        QPointer<SalesProvider> holder = sales();
        if (!holder)
            co_return;
        m_saving = true;
        m_frame->setBusy(true);
        const bool editing = isEditing();
        WriteOutcome result;
        if (editing) {
            result = co_await holder->updateVehicleSale(m_sale->id, m_sale->copyWith(edit));
        } else {
            VehicleSaleModel sale = VehicleSaleModel().copyWith(edit);
            sale.id = holder->newVehicleSaleId();
            sale.saleDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            sale.status = QStringLiteral("Completed");
            result = co_await holder->addVehicleSale(std::move(sale));
        }
        // Closed meanwhile: nothing to show.
        if (!self)
            co_return;
        m_saving = false;
        m_frame->setBusy(false);
        if (result.ok) {
            QPointer<QWidget> window = this->window();
            Navigator::popFrom(this);
            if (window)
                RecordUi::showSuccess(
                    window, editing ? QStringLiteral("Vehicle sale updated successfully")
                                    : QStringLiteral("Vehicle sale recorded successfully"));
            co_return;
        }
        // Everything typed stays; the user can correct it and save again.
        RecordUi::showFailure(this, result.message.isEmpty()
                                        ? QStringLiteral("Failed to save vehicle sale")
                                        : result.message);
    } catch (const std::exception &) {
        // The holder answers every failure with an outcome; nothing else throws here.
    }
}
