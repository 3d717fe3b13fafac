#pragma once

#include "models/vehicle_sale_model.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class RecordFormFrame;
class SalesProvider;
class UserProvider;

// Records a vehicle sale ("/sales-add"), or changes the one it was given. Buyers come from the
// customers UserProvider holds (loaded after the first frame); an edited sale whose buyer is not
// among them keeps its own buyer, shown as the first choice, unless the user picks another.
// Required texts are checked trimmed; amounts must read as numbers (a message shows under the
// field otherwise, and nothing is sent) and an edited sale's amounts show exactly as held. A
// saved sale closes the page with a green message; a failed save shows the server's message (else
// "Failed to save vehicle sale") in red and keeps every entry.
//
// Object names for tests: "saleCustomer", "saleBillNumber", "saleVehicleName", "saleVehicleType",
// "saleRegNumber", "salePrice", "saleDiscount", "saleDownPayment", "salePaymentMode",
// "saleCoupons", "saleSalesperson", "cancelButton", "saveButton"; the header's "headerTitle".
class VehicleSalesFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit VehicleSalesFormScreen(std::optional<VehicleSaleModel> sale,
                                    QWidget *parent = nullptr);
    ~VehicleSalesFormScreen() override;

    bool isEditing() const { return m_sale.has_value(); }
    // "VSL-", the year, "-" and the number after the highest of that year's bill numbers held
    // (1 when none is held): a bill of sale is a legal document, its number never repeats.
    static QString newBillNumber(const QStringList &held, int year);

    // Validates, then adds or updates through the sales holder.
    QCoro::Task<> save();

private:
    UserProvider *users() const;
    SalesProvider *sales() const;
    void refreshCustomers();
    void refreshBillNumber();
    // The buyer saved with the sale: the chosen customer, the edited sale's own buyer, or the
    // chosen id alone.
    void buyerOf(const QString &id, VehicleSaleModel &sale) const;

    std::optional<VehicleSaleModel> m_sale;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    RecordFormRows<VehicleSaleModel> m_rows;
    AppDropdown *m_customer = nullptr;
    AppDropdown *m_vehicleType = nullptr;
    AppDropdown *m_paymentMode = nullptr;
    AppDropdown *m_coupons = nullptr;

    // The selections; a value no item carries is kept as it is unless the user picks an item.
    QString m_customerId;
    QString m_vehicleTypeValue;
    QString m_paymentValue;
    qint64 m_couponCount = 3;
    QString m_shownBillNumber; // the number this form made, while the user has not changed it

    QPointer<UserProvider> m_users;
    QPointer<SalesProvider> m_sales;
};
