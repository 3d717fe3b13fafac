/*
 * Reads a vehicle sale and the lists offered alongside it, and writes a sale back to JSON. The
 * sale's reader works in steps: the field table fills the simple members, the buyer and the
 * vehicle are taken from nested objects or else from flat keys, and the amounts come last. The
 * amounts depend on one another, so their order is fixed: the price is needed for the default down
 * payment, and all three figures for the balance. Sums are made in paise and turned back into
 * rupees.
 */
#include "models/vehicle_sale_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"

#include <cmath>

namespace {

using FieldTable::Write;

// A value of another type, such as a customer given as plain text, counts as no object, which
// sends the reader to the flat keys. The pointer refers into json and is valid only as long as
// that is.
const Json *saleObjectAt(const Json &json, const char *key) {
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_object() ? value : nullptr;
}

// The first of the keys holding a JSON string.
std::optional<QString> stringAt(const Json &json, JsonReader::Keys keys) {
    // The keys are looked up one at a time so that a value of another type does not end the
    // search: {"modelname": 5, "name": "X"} gives "X". An empty string does count as found.
    for (std::string_view key : keys) {
        const Json *value = JsonReader::find(json, {key});
        if (value && value->is_string())
            return JsonReader::text(*value);
    }
    return std::nullopt;
}

// An amount must come as a figure: one that cannot be read fails the read of the sale.
std::optional<double> amountAt(const Json &json, const char *key) {
    // An absent key gives no value, which leaves the choice of a default to the caller.
    return JsonReader::readStrictAmount(json, {key});
}

} // namespace

const FieldTable::Table<VehicleSaleModel> &VehicleSaleModel::fields() {
    using V = VehicleSaleModel;
    // Rows with an empty key list are only written from here; fromJson reads those members itself,
    // so a new row of that kind needs its own read there.
    static const FieldTable::Table<V> table{
        {&V::id, {"id"}, "id", Write::Always},
        {&V::billNumber, {"bill_number", "bill_no"}, "bill_number", Write::Always, {}, false, true},
        {&V::customerId, {}, "customer_id", Write::Always},
        {&V::customerName, {}, "customer_name", Write::Always},
        {&V::customerMobile, {}, "customer_mobile", Write::Always},
        {&V::vehicleName, {}, "vehicle_name", Write::Always},
        {&V::vehicleType, {}, "vehicle_type", Write::Always},
        {&V::vehicleRegNo, {}, "vehicle_reg_no", Write::Always},
        {&V::salesperson,
         {"salesperson", "salesmanname"},
         "salesperson",
         Write::Always,
         {},
         false,
         true},
        {&V::saleDate, {"sale_date", "date"}, "sale_date", Write::Always, {}, false, true},
        {&V::price, {}, "price", Write::Always},
        {&V::discount, {}, "discount", Write::Always},
        {&V::downPayment, {}, "down_payment", Write::Always},
        {&V::remainingAmount, {}, "remaining_amount", Write::Always},
        {&V::freeCoupons, {}, "free_coupons", Write::Always},
        {&V::paymentType, {"payment_type"}, "payment_type", Write::Always, {}, false, true},
        {&V::status, {"status"}, "status", Write::Always, {}, false, true},
        {&V::vehicleId, {"vehicle_id"}, "vehicle_id", Write::WhenPresent},
        {&V::branchId, {"branch_id"}, "branch_id", Write::WhenPresent},
        {&V::branchName, {"branch_name"}, "branch_name", Write::WhenPresent},
        {&V::colorId, {"color_id"}, "color_id", Write::WhenPresent},
        {&V::chassisno, {}, "chassisno", Write::WhenPresent},
    };
    return table;
}

// Subtracts in paise to keep binary fractions out of the result: 1000.50 less 0.50 and 200 is
// 100050 - 50 - 20000 = 80000 paise, or 800 rupees. When discount and down payment exceed the
// price, the balance is 0 and not negative.
double VehicleSaleModel::balanceOf(double price, double discount, double downPayment) {
    const qint64 balance =
        MoneySums::paise(price) - MoneySums::paise(discount) - MoneySums::paise(downPayment);
    return balance > 0 ? MoneySums::rupees(balance) : 0.0;
}

VehicleSaleModel VehicleSaleModel::fromJson(const Json &json) {
    VehicleSaleModel s;
    // Comes first because the steps below use the members' present values as fallbacks and check
    // whether the branch name was found.
    FieldTable::read(s, fields(), json);

    // The buyer comes from a `customer` object alone when there is one.
    if (const Json *customer = saleObjectAt(json, "customer")) {
        // Once this object exists the flat customer keys are not consulted, so a name missing from
        // it keeps the default even if "customer_name" is present.
        s.customerId = JsonReader::readText(*customer, {"id"}, s.customerId);
        s.customerName = JsonReader::readText(*customer, {"name"}, s.customerName);
        s.customerMobile =
            JsonReader::readText(*customer, {"mobile", "mobile_no"}, s.customerMobile);
    } else {
        // The id and mobile are taken in any text form, but the name must be a JSON string: an id
        // of 12 reads as "12", while a name of 12 is ignored.
        s.customerId = JsonReader::readText(json, {"customer_id"}, s.customerId);
        s.customerName = stringAt(json, {"customer_name"}).value_or(s.customerName);
        s.customerMobile =
            JsonReader::readText(json, {"customer_mobile", "mobile_no"}, s.customerMobile);
    }

    // Likewise the vehicle from a `vehicle` object; its record id is always the top-level one.
    if (const Json *vehicle = saleObjectAt(json, "vehicle")) {
        // Name, type and registration number must be strings, and one that is missing leaves the
        // member as it was; as with the buyer, there is no fallback to the flat keys.
        s.vehicleName = stringAt(*vehicle, {"modelname", "name"}).value_or(s.vehicleName);
        s.vehicleType = stringAt(*vehicle, {"vehicle_type", "type"}).value_or(s.vehicleType);
        s.vehicleRegNo =
            stringAt(*vehicle, {"number_plate", "registration_no"}).value_or(s.vehicleRegNo);
        s.chassisno = JsonReader::readOptionalText(*vehicle, {"chassisno"});
    } else {
        s.vehicleName = stringAt(json, {"vehicle_name", "modelname"}).value_or(s.vehicleName);
        s.vehicleType = stringAt(json, {"vehicle_type"}).value_or(s.vehicleType);
        s.vehicleRegNo =
            stringAt(json, {"vehicle_reg_no", "registration_no"}).value_or(s.vehicleRegNo);
        s.chassisno = JsonReader::readOptionalText(json, {"chassisno"});
    }
    // The table has already tried the flat "branch_name"; the nested object only fills the gap.
    if (!s.branchName) {
        if (const Json *branch = saleObjectAt(json, "branch"))
            s.branchName = JsonReader::readOptionalText(*branch, {"branch_name"});
    }

    // The second key is tried only when "price" is absent. A price of 0 is a value like any other
    // and is kept.
    std::optional<double> price = amountAt(json, "price");
    if (!price)
        price = amountAt(json, "total_price");
    s.price = price.value_or(0.0);
    s.discount = amountAt(json, "discount").value_or(0.0);
    // Without a down payment, a fifth of the price before discount is assumed: 20000 for a price
    // of 100000. This needs s.price to be set already.
    s.downPayment =
        amountAt(json, "down_payment")
            .value_or(MoneySums::rupees(MoneySums::percentOf(MoneySums::paise(s.price), 20)));
    // A given remainder is taken as it stands, not compared with the other amounts, and only
    // raised to 0 when negative. Otherwise it is derived: 100000 less 5000 discount and 20000 down
    // leaves 75000.
    const std::optional<double> remaining = amountAt(json, "remaining_amount");
    s.remainingAmount = remaining ? (*remaining > 0 ? *remaining : 0.0)
                                  : balanceOf(s.price, s.discount, s.downPayment);

    // A count given as a number or numeric text is cut to a whole number; anything else gives 3.
    if (const Json *coupons = JsonReader::find(json, {"free_coupons", "no_of_services"})) {
        // The limit keeps the cast below within the range of qint64. A text of "4.9" gives 4; a
        // count that is unreadable or too large leaves the member's starting value.
        const std::optional<double> count = JsonReader::tryParseReal(*coupons);
        if (count && std::isfinite(*count) && std::abs(*count) < 1e9)
            s.freeCoupons = qint64(std::trunc(*count));
    }
    return s;
}

Json VehicleSaleModel::toJson() const {
    Json out = Json::object();
    FieldTable::write(*this, fields(), out);
    return out;
}

VehicleSaleMetadataModel VehicleSaleMetadataModel::fromJson(const Json &data) {
    VehicleSaleMetadataModel m;
    // A bill number sent as a JSON number is passed over, and the default stays if neither key
    // holds a string.
    m.nextBillNo = stringAt(data, {"bill_no", "next_bill_no"}).value_or(m.nextBillNo);
    // The lists are kept as objectList returns them; no record type's fromJson is run on their
    // items.
    m.customers = JsonReader::objectList(data, {"customers"});
    m.employees = JsonReader::objectList(data, {"employees"});
    m.vehicles = JsonReader::objectList(data, {"vehicles"});
    m.brands = JsonReader::objectList(data, {"brands"});
    m.colors = JsonReader::objectList(data, {"colors"});
    m.branches = JsonReader::objectList(data, {"branches"});
    m.paymentMethods = JsonReader::objectList(data, {"payment_methods"});
    return m;
}
