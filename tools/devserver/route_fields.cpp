/*
 * Holds one table of the paths a write may reach, each row pointing at the keys and kinds kept
 * there, or at none. The constants and the lists inside `routeTable` are the data; the table is
 * built from them on the first call and then only read. `writeRouteOf` tidies a path's segments
 * and walks the rows from the top, so the first fit wins and the order of rows decides between a
 * fixed segment and `{id}`. `writeRouteList` turns the same rows into JSON. Rows hold plain
 * pointers, so the lists must live as long as the table.
 */
#include "route_fields.h"

#include <QString>

// Named: the backend is built as one unit, and other files name their collections alike.
namespace RouteFieldTable {

using K = FieldKind;

// Appends `more` to `fields`.
KnownFields joined(KnownFields fields, const KnownFields &more) {
    // `fields` is a copy, so the list handed in stays as it was. Nothing drops doubles: a key in
    // both lists would stand twice, and `writeRouteList` would then show the kind from `more`, the
    // later one.
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// What the person forms send (and the seeded people hold), whichever kind of person.
const KnownFields kPerson{
    {"firstname", K::Text},   {"lastname", K::Text},    {"name", K::Text},
    {"gender", K::Text},      {"mobile", K::Text},      {"mobile_no", K::Text},
    {"email", K::Text},       {"password", K::Text},    {"password_confirmation", K::Text},
    {"dob", K::Text},         {"displayname", K::Text}, {"company_name", K::Text},
    {"landlineno", K::Text},  {"tax_id", K::Text},      {"join_date", K::Text},
    {"designation", K::Text}, {"left_date", K::Text},   {"salary", K::Money},
    {"status", K::Text},      {"branch", K::Text},      {"branch_id", K::Text},
    {"address", K::Text},     {"country_id", K::Text},  {"state_id", K::Text},
    {"city_id", K::Text},     {"city", K::Text},        {"country_name", K::Text},
    {"state_name", K::Text},  {"city_name", K::Text},   {"image", K::File},
    {"customField", K::Any},  {"created_at", K::Text},  {"staff_type", K::Text},
};

// A branch takes every person key besides its own, so a key added to `kPerson` is taken here too.
// The copy is made while the constants are initialised, from top to bottom, so `kPerson` has to
// stay above.
const KnownFields kBranch = joined(kPerson, {
                                                {"branch_name", K::Text},
                                                {"branch_code", K::Text},
                                                {"contact_number", K::Text},
                                                {"branch_email", K::Text},
                                                {"branch_address", K::Text},
                                                {"branch_status", K::Flag},
                                                {"branchname", K::Text},
                                            });

// `color`, `description` and `notes` are lists here, but `kProduct` has `color` as a text and
// `kNote` has the other two as texts. A key's kind belongs to its route, so check it before
// copying an entry from one list to another.
const KnownFields kVehicle{
    {"vehical_id", K::Text},
    {"vehicabrand", K::Text},
    {"fueltype", K::Text},
    {"customer", K::Text},
    {"branch", K::Text},
    {"modelname", K::Text},
    {"number_plate", K::Text},
    {"chasicno", K::Text},
    {"engineno", K::Text},
    {"modelyear", K::Text},
    {"price", K::Money},
    {"dom", K::Text},
    {"gearbox", K::Text},
    {"gearboxno", K::Text},
    {"enginesize", K::Text},
    {"keyno", K::Text},
    {"gearno", K::Text},
    {"engine", K::Text},
    {"odometerreading", K::Number},
    {"color", K::List},
    {"description", K::List},
    {"notes", K::List},
    {"image", K::File},
};

const KnownFields kVehicleSale{
    {"bill_no", K::Text},
    {"date", K::Text},
    {"sale_date", K::Text},
    {"customer_id", K::Text},
    {"customer_name", K::Text},
    {"mobile_no", K::Text},
    {"vehicle_id", K::Text},
    {"vehicle_name", K::Text},
    {"vehicle_type", K::Text},
    {"modelname", K::Text},
    {"chassisno", K::Text},
    {"color_id", K::Text},
    {"registration_no", K::Text},
    {"vehicle_reg_no", K::Text},
    {"salesmanname", K::Text},
    {"price", K::Money},
    {"discount", K::Money},
    {"total_price", K::Money},
    {"down_payment", K::Money},
    {"remaining_amount", K::Money},
    {"no_of_services", K::Number},
    {"free_coupons", K::Text},
    {"payment_type", K::Text},
    {"status", K::Text},
    {"type", K::Text},
    {"branch", K::Text},
    {"branch_id", K::Text},
    {"branch_name", K::Text},
    {"bill_number", K::Text},
    {"customer_mobile", K::Text},
    {"salesperson", K::Text},
};

// All six charges are Money; as a Number, a tax would be let through with a third decimal. `v_id`
// and `vehicle_id` both need an entry, since a key that isn't listed is dropped.
const KnownFields kCompliance{
    {"v_id", K::Text},
    {"vehicle_id", K::Text},
    {"rto_tax", K::Money},
    {"registration_tax", K::Money},
    {"num_plate_tax", K::Money},
    {"number_plate_charge", K::Money},
    {"mun_tax", K::Money},
    {"muncipal_road_tax", K::Money},
    {"branch", K::Text},
    {"branch_id", K::Text},
    {"compliance_type", K::Text},
    {"created_at", K::Text},
    {"expiry_date", K::Text},
    {"status", K::Text},
};

const KnownFields kPayment{
    {"invoice_number", K::Text}, {"customer_id", K::Text}, {"amount", K::Money},
    {"payment_method", K::Text}, {"date", K::Text},        {"payment_status", K::Text},
};

// `notes` is one text here, while vehicles, products, suppliers, purchases and services keep a
// list under that key.
const KnownFields kNote{
    {"notes", K::Text},       {"description", K::Text}, {"title", K::Text},
    {"entity_type", K::Text}, {"entity_id", K::Text},   {"created_by", K::Text},
    {"created_at", K::Text},
};

// `required` and `is_required` differ in kind: the first takes any text, the second only true or
// false, 0 or 1, or their texts. The three option keys are lists, and a lone value will do for
// each.
const KnownFields kCustomField{
    {"form_name", K::Text},      {"label", K::Text},         {"type", K::Text},
    {"always_visable", K::Text}, {"required", K::Text},      {"is_required", K::Flag},
    {"options", K::List},        {"radio_options", K::List}, {"checkbox_options", K::List},
};

const KnownFields kMailTemplate{
    {"notification_label", K::Text}, {"subject", K::Text}, {"send_from", K::Text},
    {"notification_text", K::Text},  {"is_send", K::Flag}, {"description_of_mailformate", K::Text},
};

// The registers: an amount sent alone or as the one element of a form's list.
const KnownFields kIncome{
    {"main_label", K::Text},    {"amount", K::Amounts},   {"income_entry", K::Amounts},
    {"invoice_no", K::Text},    {"invoice", K::Text},     {"income_label", K::List},
    {"customer_name", K::Text}, {"customer_id", K::Text}, {"payment_type", K::List},
    {"status", K::Text},        {"date", K::Text},        {"branch", K::Text},
    {"branch_id", K::Text},
};

const KnownFields kExpense{
    {"main_label", K::Text},    {"amount", K::Amounts},    {"expense_entry", K::Amounts},
    {"expense_label", K::List}, {"payment_type", K::List}, {"status", K::Text},
    {"date", K::Text},          {"branch", K::Text},       {"branch_id", K::Text},
};

// JSON keys are told apart by case, so `discount` and `Discount` each need an entry. Both are
// Numbers, which leaves them free of the two-decimal rule the prices keep. `tax_id` is a list
// here, although `kPerson` has it as a text.
const KnownFields kProduct{
    {"name", K::Text},
    {"product_name", K::Text},
    {"product_no", K::Text},
    {"p_no", K::Text},
    {"warranty", K::Text},
    {"product_date", K::Text},
    {"purchase_date", K::Text},
    {"p_date", K::Text},
    {"branch_id", K::Text},
    {"image", K::File},
    {"price", K::Money},
    {"selling_price", K::Money},
    {"sellingprice", K::Money},
    {"discount", K::Number},
    {"Discount", K::Number},
    {"margin", K::Number},
    {"markup_margin", K::Number},
    {"stock_quantity", K::Number},
    {"quantity", K::Number},
    {"product_type_id", K::Text},
    {"p_type", K::Text},
    {"unit_id", K::Text},
    {"unit", K::Text},
    {"supplier_id", K::Text},
    {"sup_id", K::Text},
    {"color_id", K::Text},
    {"color", K::Text},
    {"Tax", K::List},
    {"tax_id", K::List},
    {"notes", K::List},
};

// `products_supplied` is a Text in spite of its plural name, so a list of values sent under it is
// refused.
const KnownFields kSupplier{
    {"company_name", K::Text}, {"firstname", K::Text},         {"lastname", K::Text},
    {"email", K::Text},        {"landline_no", K::Text},       {"address", K::Text},
    {"gender", K::Text},       {"products_supplied", K::Text}, {"image", K::File},
    {"country_id", K::Text},   {"state_id", K::Text},          {"city_id", K::Text},
    {"city", K::Text},         {"mobile_no", K::Text},         {"mobile", K::Text},
    {"notes", K::List},
};

// The kinds go one level deep: `items` has to be a list, but this entry says nothing of what an
// item holds.
const KnownFields kPurchase{
    {"purchase_no", K::Text},   {"date", K::Text},        {"mobile", K::Text},
    {"email", K::Text},         {"branch_id", K::Text},   {"billing_address", K::Text},
    {"address", K::Text},       {"supplier_id", K::Text}, {"items", K::List},
    {"total_amount", K::Money}, {"notes", K::List},       {"mobile_no", K::Text},
};

// A booked service keeps what its form sends, under the form's keys.
const KnownFields kService{
    {"AssigneTo", K::Text},
    {"assign_to", K::Text},
    {"Customername", K::Text},
    {"customer_id", K::Text},
    {"vehicalname", K::Text},
    {"vehicle_id", K::Text},
    {"branch", K::Text},
    {"branch_id", K::Text},
    {"job_no", K::Text},
    {"jobno", K::Text},
    {"title", K::Text},
    {"date", K::Text},
    {"service_date", K::Text},
    {"out_date", K::Text},
    {"detail", K::Text},
    {"details", K::Text},
    {"car_detail", K::Text},
    {"repair_cat", K::Text},
    {"service_category", K::Text},
    {"service_type", K::Text},
    {"warranty", K::Text},
    {"kms", K::Text},
    {"kms_run", K::Text},
    {"charge", K::Money},
    {"service_charge", K::Money},
    {"mot_charge", K::Money},
    {"mot_status", K::Flag},
    {"washbay", K::Flag},
    {"washbay_status", K::Flag},
    {"washbay_charge", K::Money},
    {"markers", K::List},
    {"notes", K::List},
    {"image", K::File},
    {"status", K::Text},
    {"customField", K::Any},
};

// An invoice's create and update as the invoice form sends them.
const KnownFields kInvoice{
    {"Customer", K::Text},      {"branch", K::Text},         {"Job_card", K::Text},
    {"jobcard_no", K::Text},    {"Invoice_Number", K::Text}, {"Date", K::Text},
    {"Total_Amount", K::Money}, {"Discount", K::Number},     {"grandtotal", K::Money},
    {"Tax", K::List},           {"Payment_type", K::Text},   {"Invoice_type", K::Text},
    {"Details", K::Text},       {"Status", K::Text},         {"paymentno", K::Text},
    {"paidamount", K::Money},
};

// Ten of the keys of `kService`, with the same kinds. Other keys of that form, such as `washbay`,
// are dropped from a quotation, not refused, since unknown keys go before the kinds are judged.
const KnownFields kQuotation{
    {"Customername", K::Text}, {"vehicalname", K::Text}, {"branch", K::Text},
    {"title", K::Text},        {"charge", K::Money},     {"details", K::Text},
    {"date", K::Text},         {"repair_cat", K::Text},  {"service_type", K::Text},
    {"status", K::Text},
};

// `payment` is Any, so its shape is not judged by this list and is left to the route that reads
// it.
const KnownFields kPartSale{
    {"bill_no", K::Text},      {"date", K::Text},           {"cus_name", K::Text},
    {"salesmanname", K::Text}, {"branch", K::Text},         {"products", K::List},
    {"payment", K::Any},       {"payment_status", K::Text}, {"create_invoice", K::Flag},
};

// A collection and its records' addresses.
void collection(QList<WriteRoute> &rows, const QString &path, const KnownFields *fields) {
    // Both rows share one list, so a create and an update are judged by the same keys. For "units"
    // the rows are "units" and "units/{id}". Only the pointer is stored, so `fields` must name a
    // list that lives as long as the table.
    rows.append({path, fields});
    rows.append({path + QStringLiteral("/{id}"), fields});
}

// Where one row's `{id}` could swallow another row's fixed segment, the fixed one has to stand
// first. Rows with different numbers of segments never compete, so their order is free.
const QList<WriteRoute> &routeTable() {
    // Built once, by the first caller. Nothing changes the list afterwards, so a pointer to one of
    // its rows, such as `writeRouteOf` returns, stays good while the program runs.
    static const QList<WriteRoute> rows = [] {
        QList<WriteRoute> all;
        // Five kinds of people give ten rows, all judged by `kPerson`, so `salary` is a known key
        // of a customer as well as of an employee.
        for (const char *kind :
             {"customers", "employees", "support-staff", "accountants", "branch-admins"})
            collection(all, QStringLiteral("users/") + QLatin1String(kind), &kPerson);
        collection(all, QStringLiteral("branch"), &kBranch);
        collection(all, QStringLiteral("vehicle-sales"), &kVehicleSale);
        collection(all, QStringLiteral("rto"), &kCompliance);
        collection(all, QStringLiteral("payments"), &kPayment);
        collection(all, QStringLiteral("notes"), &kNote);
        collection(all, QStringLiteral("custom-fields"), &kCustomField);
        collection(all, QStringLiteral("mail_template"), &kMailTemplate);
        collection(all, QStringLiteral("inventory/products"), &kProduct);
        collection(all, QStringLiteral("inventory/suppliers"), &kSupplier);
        collection(all, QStringLiteral("inventory/purchases"), &kPurchase);
        // Static because the row keeps only its address: an ordinary local would be gone once the
        // lambda returns. The same goes for the lists below. `quantity` is a Text here and a
        // Number in `kProduct`, so a 5 sent as a number is taken as "5".
        static const KnownFields stockLevel{{"product_id", K::Text}, {"quantity", K::Text}};
        all.append({QStringLiteral("inventory/stock/manage"), &stockLevel});
        static const KnownFields purchasePayment{{"amount", K::Money},
                                                 {"payment_date", K::Text},
                                                 {"payment_mode", K::Text},
                                                 {"notes", K::Text}};
        all.append({QStringLiteral("purchases/{id}/pay"), &purchasePayment});
        static const KnownFields makers{{"manufacturer_name", K::Text}};
        static const KnownFields units{{"unit_measurement", K::Text}};
        collection(all, QStringLiteral("manufacturers"), &makers);
        collection(all, QStringLiteral("units"), &units);
        collection(all, QStringLiteral("services"), &kService);
        static const KnownFields bookedJobCard{{"job_no", K::Text},  {"service_id", K::Text},
                                               {"cust_id", K::Text}, {"vehi_id", K::Text},
                                               {"in_date", K::Text}, {"out_date", K::Text},
                                               {"kms_run", K::Text}};
        // Put in front because the "services/{id}" row is already in the list and would take
        // "add-jobcard" for an id. The body would then be judged by `kService`, which lacks
        // `service_id`, `cust_id`, `vehi_id` and `in_date`, and those would be dropped.
        all.prepend({QStringLiteral("services/add-jobcard"), &bookedJobCard});
        static const KnownFields processed{{"kms", K::Text},
                                           {"out_date", K::Text},
                                           {"assign_to", K::Text},
                                           {"chasisno", K::Text},
                                           {"engineno", K::Text}};
        // Job cards have rows for their actions alone: "jobcards/7/process" and
        // "jobcards/7/create-invoice" fit, "jobcards/7" does not.
        all.append({QStringLiteral("jobcards/{id}/process"), &processed});
        // This list and `kInvoice` have no key in common (`total_amount` here, `Total_Amount`
        // there), so a body made for one path would be left without a known field on the other.
        static const KnownFields invoiced{
            {"branch_id", K::Text},      {"customer_id", K::Text}, {"date", K::Text},
            {"details", K::Text},        {"discount", K::Number},  {"grand_total", K::Money},
            {"invoice_number", K::Text}, {"job_no", K::Text},      {"paid_amount", K::Money},
            {"status", K::Text},         {"tax", K::List},         {"total_amount", K::Money}};
        all.append({QStringLiteral("jobcards/{id}/create-invoice"), &invoiced});
        static const KnownFields gatePass{{"jobcard_id", K::Text},
                                          {"jobcard", K::Text},
                                          {"out_date", K::Text},
                                          {"security_checked_by", K::Text}};
        all.append({QStringLiteral("gatepass"), &gatePass});
        static const KnownFields invoicePayment{{"amount", K::Money},
                                                {"paymentno", K::Text},
                                                {"Payment_type", K::Text},
                                                {"note", K::Text},
                                                {"Date", K::Text}};
        all.append({QStringLiteral("invoices/{id}/pay"), &invoicePayment});
        static const KnownFields chosenTemplate{{"invoice_template", K::Text}};
        // "invoices/{id}/pay" would accept "templates" as its id, but the last segments differ, so
        // the order of these two rows does not matter.
        all.append({QStringLiteral("invoices/templates/update"), &chosenTemplate});
        collection(all, QStringLiteral("invoices"), &kInvoice);
        static const KnownFields quotationStatus{{"status", K::Text}};
        // Only `status` is kept, so a body holding nothing but other keys is left with no known
        // field and is refused.
        all.append({QStringLiteral("quotations/{id}/status-save"), &quotationStatus});
        collection(all, QStringLiteral("quotations"), &kQuotation);
        collection(all, QStringLiteral("sales-part"), &kPartSale);
        static const KnownFields checkpoint{{"checkpoint", K::List},
                                            {"checkpoint_name", K::Text},
                                            {"veh_name", K::List},
                                            {"o_type_id", K::Text},
                                            {"checkpoint_category_id", K::Text}};
        collection(all, QStringLiteral("observation"), &checkpoint);
        // The settings, each section as its page sends it.
        static const KnownFields hours{
            {"day", K::Text}, {"start", K::Text}, {"from", K::Text}, {"to", K::Text}};
        all.append({QStringLiteral("setting/hours"), &hours});
        static const KnownFields holiday{
            {"adddate", K::Text}, {"addtitle", K::Text}, {"adddescription", K::Text}};
        all.append({QStringLiteral("setting/holiday"), &holiday});
        static const KnownFields timezone{
            {"timezone", K::Text}, {"language", K::Text}, {"date_format", K::Text}};
        all.append({QStringLiteral("setting/timezone"), &timezone});
        static const KnownFields onboarding{{"enable_customer_login", K::Text},
                                            {"customer_email_login", K::Text}};
        all.append({QStringLiteral("setting/customerOnboarding"), &onboarding});
        static const KnownFields branchSetting{{"select_branch", K::Text}};
        all.append({QStringLiteral("branch_setting"), &branchSetting});
        // One list for two addresses: a key added to `branchSetting` counts for both.
        all.append({QStringLiteral("setting/branch_setting"), &branchSetting});
        // The one Object in the table: a text or a list of values under `permissions` is of
        // another kind and is refused.
        static const KnownFields accessRights{{"permissions", K::Object}};
        all.append({QStringLiteral("setting/accessrights/access_store/{id}"), &accessRights});
        // `start_year` and the ids are texts, so a number sent for them is kept as its text;
        // `default_charge` is the only amount.
        static const KnownFields general{{"System_Name", K::Text},
                                         {"Phone_Number", K::Text},
                                         {"Email", K::Text},
                                         {"Paypal_Id", K::Text},
                                         {"start_year", K::Text},
                                         {"address", K::Text},
                                         {"country_id", K::Text},
                                         {"state_id", K::Text},
                                         {"city_id", K::Text},
                                         {"currancy", K::Text},
                                         {"currency", K::Text},
                                         {"edit_service", K::Flag},
                                         {"frontend_service", K::Flag},
                                         {"default_emp", K::Text},
                                         {"default_charge", K::Money},
                                         {"date_format", K::Text},
                                         {"timezone", K::Text},
                                         {"Logo_Image", K::File},
                                         {"Cover_Image", K::File},
                                         {"password", K::Text},
                                         {"default_password", K::Text}};
        all.append({QStringLiteral("setting/general_setting"), &general});
        // The signed-in user's own profile, as the profile page sends it.
        static const KnownFields profile{{"firstname", K::Text}, {"lastname", K::Text},
                                         {"email", K::Text},     {"mobile", K::Text},
                                         {"gender", K::Text},    {"dob", K::Text},
                                         {"password", K::Text},  {"image", K::File}};
        all.append({QStringLiteral("setting/profile/update"), &profile});
        all.append({QStringLiteral("setting/profile"), &profile});
        // A step of the first-run checklist: its name, and the garage settings its form sends.
        static const KnownFields setupStep{{"step", K::Text},        {"step_key", K::Text},
                                           {"system_name", K::Text}, {"phone_number", K::Text},
                                           {"email", K::Text},       {"address", K::Text}};
        all.append({QStringLiteral("setup-wizard"), &setupStep});
        static const KnownFields testMail{{"email", K::Text}};
        all.append({QStringLiteral("setting/email_setting/sendTest"), &testMail});
        // The one action: it adds the sample records, whatever it is sent.
        all.append({QStringLiteral("setup-wizard/sample-data"), nullptr});
        collection(all, QStringLiteral("income"), &kIncome);
        collection(all, QStringLiteral("expense"), &kExpense);
        static const KnownFields taxRates{
            {"taxrate", K::Text}, {"tax", K::Text}, {"tax_number", K::Text}};
        static const KnownFields paymentMethods{{"payment", K::Text}};
        collection(all, QStringLiteral("tax-rates"), &taxRates);
        collection(all, QStringLiteral("payment-methods"), &paymentMethods);
        // The vehicles' catalogues before the vehicles, whose ids are any segment.
        static const KnownFields types{{"vehicaltype", K::Text}};
        // `vehicaltypes` here and `vehicaltype` in the list above are two keys, one letter apart;
        // the wrong one is dropped as unknown.
        static const KnownFields brands{{"vehicaltypes", K::Text}, {"vehicalbrand", K::Text}};
        static const KnownFields models{{"brand_id", K::Text}, {"model_name", K::Text}};
        static const KnownFields colors{{"color", K::Text}, {"c_name", K::Text}};
        static const KnownFields fuels{{"fuel_type", K::Text}};
        collection(all, QStringLiteral("vehicles/types"), &types);
        collection(all, QStringLiteral("vehicles/brands"), &brands);
        collection(all, QStringLiteral("vehicles/models"), &models);
        collection(all, QStringLiteral("vehicles/colors"), &colors);
        collection(all, QStringLiteral("vehicles/fuel-types"), &fuels);
        // Placed first, this would take "vehicles/types" as the vehicle with the id "types" and
        // judge it by `kVehicle`, which lacks `vehicaltype`, so the new type would be dropped.
        // "vehicles/types/4" has three segments and would still find its own row.
        collection(all, QStringLiteral("vehicles"), &kVehicle);
        return all;
    }();
    return rows;
}

// These names go into what `writeRouteList` shows, so changing one changes that listing. Without a
// `default`, a compiler can warn of a kind added to the enum but not named here; such a kind would
// show as "any", as `Any` itself does by leaving the switch.
const char *kindName(FieldKind kind) {
    switch (kind) {
    case K::Text:
        return "text";
    case K::Number:
        return "number";
    case K::Money:
        return "money";
    case K::Flag:
        return "flag";
    case K::List:
        return "list";
    case K::Amounts:
        return "amounts";
    case K::Object:
        return "object";
    case K::File:
        return "file";
    case K::Any:
        break;
    }
    return "any";
}

// Segments are compared exactly, case included, and `{id}` accepts any one segment, a number or
// not: "branch/{id}" fits "branch/7" and "branch/north", but neither "branch" nor "branch/7/x".
bool matches(const QString &path, const QStringList &segments) {
    const QStringList pattern = path.split(QLatin1Char('/'));
    // The counts are compared first because the loop reads `segments` at every index of `pattern`
    // and would run past the end of a shorter path.
    if (pattern.size() != segments.size())
        return false;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern.at(at) != QLatin1String("{id}") && pattern.at(at) != segments.at(at))
            return false;
    }
    return true;
}

} // namespace RouteFieldTable

const QList<WriteRoute> &writeRoutes() {
    return RouteFieldTable::routeTable();
}

// Follows the order of the table, so the listing also shows which row wins where two could fit.
Json writeRouteList() {
    Json list = Json::array();
    for (const WriteRoute &route : writeRoutes()) {
        // Stays null for a row without fields, as for the sample data; a field list, even an empty
        // one, gives an object.
        Json fields;
        if (route.fields) {
            fields = Json::object();
            for (const KnownField &field : *route.fields)
                fields[field.key] = RouteFieldTable::kindName(field.kind);
        }
        list.push_back(Json{{"path", route.path.toStdString()}, {"fields", fields}});
    }
    return list;
}

// Returns a pointer into the table, not a copy, and null when no row fits. "/branch/store/" comes
// in as "", "branch", "store" and "", is cut down to "branch", and so finds the row that holds
// `kBranch`.
const WriteRoute *writeRouteOf(const QStringList &rawSegments) {
    QStringList segments = rawSegments;
    // Leading, trailing and doubled slashes leave empty segments in a split path, and these would
    // spoil the count that `matches` compares.
    segments.removeAll(QString());
    // "/branch/store" adds to "/branch", as the store reads it.
    if (segments.size() > 1 && (segments.constLast() == QLatin1String("list") ||
                                segments.constLast() == QLatin1String("store")))
        segments.removeLast();
    // With its ending cut, "vehicles/types/store" is looked up as "vehicles/types" and not as a
    // type with the id "store". A path that is only "list" or "store" keeps its segment, since an
    // ending is cut just from paths of two or more.
    for (const WriteRoute &route : RouteFieldTable::routeTable()) {
        if (RouteFieldTable::matches(route.path, segments))
            return &route;
    }
    return nullptr;
}
