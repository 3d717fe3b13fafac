/*
 * Builds canned JSON replies for the settings endpoints and wires them to a fake REST server. Each
 * builder parses a raw string literal on call, and scriptFullLoad pairs those replies with their
 * GET paths, so a test can script a whole load in one call or use a single reply alone. Values of
 * one kind deliberately vary in type between replies, so tidying them would narrow what the tests
 * cover.
 */
#pragma once

#include "support/fake_rest_server.h"
#include "support/test_json.h"

#include <QString>

// The settings answers of a garage whose server holds every secret: a Stripe secret key, an SMTP
// password and a default password for new users. No test may find them anywhere.
namespace SettingsFixtures {

// The three constants are typed out again inside the raw strings below, which cannot refer to
// them. Change both places together, or a search for the constant no longer looks for what the
// server sent.
inline const char *const stripeSecret = "sk_live_7Hq2ZtSecretValue";
inline const char *const smtpPassword = "mail-Pa55-word!";
inline const char *const defaultPassword = "NewStaff#2024";

// The country_id is the text "101" while the country's id is the number 101, so finding India
// takes a comparison that accepts both. The cover image is null and the second currency has no
// name.
inline Json generalAnswer() {
    return json(R"({"status":true,"data":{
        "settings":{"id":"1","system_name":"Brindlecott Garage","starting_year":2012,
            "phone_number":"+91 98460 00000","email":"hello@garage.test",
            "address":"42 Seaport Road, Kochi","country_id":"101","state_id":1,"city_id":1,
            "paypal_id":"pp-77","currancy":"INR","edit_service":1,"frontend_service":"0",
            "default_emp":"2","default_charge":"450","default_password":"NewStaff#2024",
            "logo_image":"logo.png","cover_image":null},
        "countries":[{"id":101,"name":"India"},{"id":102,"name":"Nepal"}],
        "states":[{"id":1,"name":"Kerala","country_id":101}],
        "cities":[{"id":1,"name":"Kochi","state_id":1}],
        "logo_url":"http://127.0.0.1:1/logo.png","cover_url":null,
        "currencies":[{"code":"INR","symbol":"₹","name":"Indian Rupee"},{"code":"USD","symbol":"$"}]}})");
}

inline Json stripeAnswer() {
    return json(R"({"status":true,"data":{"publish_key":"pk_live_public",
        "secret_key":"sk_live_7Hq2ZtSecretValue"}})");
}

// MAIL_HOST is null while the lower-case smtp_host carries a host name.
inline Json emailAnswer() {
    return json(R"({"status":true,"data":{"MAIL_DRIVER":"smtp","MAIL_HOST":null,
        "smtp_host":"smtp.garage.test","MAIL_PORT":587,"MAIL_USERNAME":"mailer@garage.test",
        "MAIL_PASSWORD":"mail-Pa55-word!","MAIL_ENCRYPTION":"tls",
        "MAIL_FROM_ADDRESS":"no-reply@garage.test"}})");
}

inline Json timezoneAnswer() {
    return json(R"({"status":true,"data":{"timezone":"Asia/Kolkata","language":"en",
        "date_format":"d-m-Y"}})");
}

// Flags come as 1, "yes", "no" and false. The second role's id is not numeric, and the third has
// no name and a string where the others have a permissions object.
inline Json accessRightsAnswer() {
    return json(R"({"status":true,"data":[
        {"role_id":2,"role_name":"Employee","permissions":{"view_customer":1,"add_customer":"no",
            "edit_vehicle":"yes","delete_invoice":false}},
        {"role_id":"x3","role_name":"Customer","permissions":{"view_vehicle":true}},
        {"role_id":4,"permissions":"none"}]})");
}

inline Json onboardingAnswer() {
    return json(R"({"status":true,"data":{"enable_customer_login":true,
        "customer_email_login":"yes"}})");
}

// The Sunday row has a non-numeric id and no "from".
inline Json hoursAnswer() {
    return json(R"({"status":true,"data":{
        "business_hours":[{"id":1,"day":"Monday","from":"09:00 AM","to":"06:00 PM"},
                          {"id":"abc","day":"Sunday","to":"01:00 PM"}],
        "holidays":[{"id":7,"date":"2026-01-26","title":"Republic Day","description":"Closed"}]}})");
}

inline Json branchSettingAnswer() {
    return json(R"({"status":true,"data":{"select_branch":2}})");
}

// Every GET of a full load answered.
inline void scriptFullLoad(FakeRestServer &server) {
    server.onJson("GET", "/setting/general_setting/list", generalAnswer());
    server.onJson("GET", "/setting/stripe/list", stripeAnswer());
    server.onJson("GET", "/setting/email_setting/list", emailAnswer());
    server.onJson("GET", "/setting/timezone/list", timezoneAnswer());
    server.onJson("GET", "/setting/accessrights/show", accessRightsAnswer());
    server.onJson("GET", "/setting/customerOnboarding/list", onboardingAnswer());
    server.onJson("GET", "/setting/hours/list", hoursAnswer());
    server.onJson("GET", "/branch_setting/list", branchSettingAnswer());
    // Country 101 has two states only if "101" and 101 both match; likewise state 1 has Kochi and
    // Thrissur. Bagmati's country 102 is absent from this list.
    server.onJson("GET", "/branch/metadata",
                  json(R"({"status":true,"data":{"countries":[{"id":101,"name":"India"}],
                      "states":[{"id":1,"name":"Kerala","country_id":"101"},
                                {"id":17,"name":"Karnataka","country_id":101},
                                {"id":40,"name":"Bagmati","country_id":102}],
                      "cities":[{"id":1,"name":"Kochi","state_id":1},
                                {"id":2,"name":"Thrissur","state_id":"1"},
                                {"id":1558,"name":"Bengaluru","state_id":17}]}})"));
}

// Unlike the builders, this is one shared object made during static initialisation; it carries no
// "data".
inline const Json ok = json(R"({"status":true,"message":"Saved"})");

} // namespace SettingsFixtures
