#include "models/general_setting_model.h"

const FieldTable::Table<GeneralSettingModel> &GeneralSettingModel::fields() {
    using G = GeneralSettingModel;
    using FieldTable::Write;
    // Read under the list's keys, written under the store endpoint's; the defaults below the
    // picture row are saved by their own form and never written back from here.
    static const FieldTable::Table<G> table{
        {&G::id, {"id"}, "id", Write::Always},
        {&G::systemName, {"system_name"}, "System_Name", Write::Always},
        {&G::startingYear, {"starting_year"}, "start_year", Write::Always},
        {&G::phoneNumber, {"phone_number"}, "Phone_Number", Write::Always},
        {&G::email, {"email"}, "Email", Write::Always},
        {&G::address, {"address"}, "address", Write::Always},
        {&G::countryId, {"country_id"}, "country_id", Write::Always},
        {&G::stateId, {"state_id"}, "state_id", Write::Always},
        {&G::cityId, {"city_id"}, "city_id", Write::Always},
        {&G::paypalId, {"paypal_id"}, "Paypal_Id", Write::Always},
        {&G::currancy, {"currancy"}},
        {&G::editService, {"edit_service"}},
        {&G::frontendService, {"frontend_service"}},
        {&G::defaultEmp, {"default_emp"}},
        {&G::defaultCharge, {"default_charge"}},
    };
    return table;
}

GeneralSettingModel GeneralSettingModel::fromJson(const Json &json) {
    return FieldTable::readRecord<GeneralSettingModel>(json);
}

Json GeneralSettingModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

Json TestMail::toJson() const {
    static const FieldTable::Table<TestMail> table{
        {&TestMail::receiver, {}, "email", FieldTable::Write::Always},
    };
    Json json = Json::object();
    FieldTable::write(*this, table, json);
    return json;
}
