/*
 * Builds the two tables that say which JSON keys a service booking and a service edit send, and
 * where each value comes from. A row either reads an input of the form by its object name or takes
 * a value the form supplies under the row's name, so those names must match the form's. Each table
 * is built on the first call and then shared by reference. Charges typed as text pass through one
 * parser before they are sent as numbers.
 */
#include "screens/services/service_body_rows.h"

#include "records/forms/record_form_rows.h"
#include "ui/field_validators.h"

#include <cmath>

namespace {

using ServiceBodyRow = FormRow<ServiceModel>;
using ServiceBodyInput = FormInput<ServiceModel>;

// For an input the form lays out itself: the name is the widget's object name, the key is the JSON
// field its text goes under.
ServiceBodyRow serviceTyped(const char *name, const char *key) {
    return ServiceBodyRow::placedByForm(
        ServiceBodyInput::custom(QString::fromLatin1(name), QString()).sentAsTyped(key));
}

// For a value with no input of its own: the form supplies it under this name, which need not
// resemble the key.
ServiceBodyInput serviceGiven(const char *name, const char *key) {
    return ServiceBodyInput::kept(QString::fromLatin1(name)).sentByForm(key);
}

} // namespace

const QList<FormRow<ServiceModel>> &ServiceBodyRows::booking() {
    using Row = ServiceBodyRow;
    // Ignores its text and gives the number 0, so both charges are in the booking body whatever
    // the form holds.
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

// Some keys differ from the booking's for the same matter: the wash bay is "washbay_status" here
// but "washbay" there. Changing one table does not change the other.
const QList<FormRow<ServiceModel>> &ServiceBodyRows::update() {
    using Row = ServiceBodyRow;
    using Input = ServiceBodyInput;
    // The typed charge is sent as a number: "1,250" goes as 1250, and text that is no number goes
    // as 0 rather than stopping the edit.
    static const QList<Row> rows{
        Row::placedByForm(serviceGiven("customerId", "customer_id")),
        Row::placedByForm(serviceGiven("vehicleId", "vehicle_id")),
        serviceTyped("serviceDate", "service_date"),
        Row::placedByForm(serviceGiven("branchId", "branch_id")),
        Row::placedByForm(serviceGiven("category", "service_category")),
        Row::placedByForm(serviceGiven("mechanicId", "assign_to")),
        Row::placedByForm(serviceGiven("serviceType", "service_type")),
        Row::placedByForm(
            Input::custom(QStringLiteral("serviceCharge"), QString())
                .sentAs("service_charge",
                        [](const QString &text) { return Json(chargeOf(text).value_or(0)); })),
        serviceTyped("serviceKms", "kms_run"),
        Row::placedByForm(Input::custom(QStringLiteral("serviceWarranty"), QString())
                              .sentAs("warranty",
                                      [](const QString &text) {
                                          // Both branches are std::string, which the JSON type
                                          // takes directly, so the value stays text: an empty
                                          // field gives "0" in quotes, not the number.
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

std::optional<double> ServiceBodyRows::chargeOf(const QString &text) {
    const std::optional<double> value = FieldValidators::amountOf(text);
    // JSON cannot write infinity or NaN, so such a value counts as no charge. The && binds before
    // the ?:, so the number is read only when there is one.
    return value && std::isfinite(*value) ? value : std::nullopt;
}
