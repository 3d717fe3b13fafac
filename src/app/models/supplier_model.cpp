/*
 * Reads suppliers from the server's JSON and writes them back. The key table covers the plain
 * fields; reading then works out the contact name, uses it for the contact person and, where
 * needed, the company name, and last takes in the notes. Writing follows the table alone, so the
 * notes are not part of what goes out.
 */
#include "models/supplier_model.h"

#include "core/utils/json_reader.h"
#include "models/inventory_notes.h"

using FieldTable::readRecord;
using FieldTable::Write;

// Rows in the order the record is written. The company name's and contact person's fallbacks and
// the notes are read by hand below the table.
const FieldTable::Table<SupplierModel> &SupplierModel::fields() {
    using S = SupplierModel;
    // Rows with `nullptr` as the written key are read only, so the place ids and the gender are
    // missing from what toJson gives.
    static const FieldTable::Table<S> table{
        {&S::id, {"id"}, "id", Write::Always},
        {&S::companyName, {"company_name"}, "company_name", Write::Always},
        {&S::contactPerson, {}, "contact_person", Write::Always},
        {&S::email, {"email"}, "email", Write::Always},
        {&S::mobile, {"mobile_no", "mobile"}, "mobile_no", Write::Always},
        {&S::landline, {"landline_no", "landline"}, "landline_no", Write::Always},
        {&S::address, {"address"}, "address", Write::Always},
        {&S::country, {"country_name", "country"}, "country", Write::Always},
        {&S::state, {"state_name", "state"}, "state", Write::Always},
        {&S::city, {"city_name", "city"}, "city", Write::Always},
        {&S::image, {"image"}, "image"},
        {&S::productsSupplied, {"products_supplied"}, "products_supplied"},
        {&S::countryId, {"country_id"}, nullptr},
        {&S::stateId, {"state_id"}, nullptr},
        {&S::cityId, {"city_id"}, nullptr},
        {&S::heldCountry, {"country_name", "country"}, nullptr},
        {&S::gender, {"gender"}, nullptr},
    };
    return table;
}

// A blank `name` counts as missing. The outer trim drops the joining blank when one part is empty:
// `firstname` "Ravi" without a `lastname` gives "Ravi", and neither gives an empty text.
QString SupplierModel::contactNameOf(const Json &json) {
    const QString name = JsonReader::readText(json, {"name"}).trimmed();
    if (!name.isEmpty())
        return name;
    return (JsonReader::readText(json, {"firstname"}).trimmed() + QLatin1Char(' ') +
            JsonReader::readText(json, {"lastname"}).trimmed())
        .trimmed();
}

SupplierModel SupplierModel::fromJson(const Json &json) {
    SupplierModel s = readRecord<SupplierModel>(json);
    const QString contact = contactNameOf(json);
    // Presence decides, not content: an empty `company_name` stays empty.
    if (!JsonReader::find(json, {"company_name"}))
        s.companyName = contact;
    s.contactPerson = contact.isEmpty() ? JsonReader::readText(json, {"contact_person"}) : contact;
    if (const Json *notes = JsonReader::find(json, {"notes"})) {
        // Only a list is kept as it came, but the text is extracted from whatever form `notes`
        // has.
        if (notes->is_array())
            s.notes = *notes;
        s.notesText = InventoryNotes::extractNotesText(*notes, InventoryNotes::userEntity);
    }
    return s;
}

Json SupplierModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
