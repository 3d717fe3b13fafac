// The writes of quotations, invoices and their payments, the updates of incomes, expenses,
// payment methods and custom fields, the invoice template chosen, and every settings save.

#include "billing/billing_forms.h"
#include "billing/billing_test_support.h"
#include "providers/account_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/email_template_provider.h"
#include "providers/general_setting_provider.h"
#include "providers/invoice_provider.h"
#include "providers/profile_provider.h"
#include "providers/quotation_provider.h"
#include "providers/settings_provider.h"
#include "screens/settings/general_setting_screen.h"
#include "settings/settings_fixtures.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "write_outcomes/write_table.h"

#include <functional>

namespace {

using namespace WriteTable;

// ---- Lists that are not a plain `data` list --------------------------------------------------

// A settings section: its one object (the last of the records).
Json settingSectionOf(const Json &records) {
    Json answer = Json::object();
    answer["status"] = true;
    // The last record wins, so a list holding the old section followed by the stored one answers
    // with the stored one. The empty case needs its own branch because back() on an empty array is
    // undefined.
    answer["data"] = records.empty() ? Json::object() : records.back();
    return answer;
}

// Payments are listed under payment_records and not under data, so the plain list helper would not
// give an answer of this shape.
Json invoicePaymentsOf(const Json &records) {
    Json answer = Json::object();
    answer["status"] = true;
    answer["payment_records"] = records;
    return answer;
}

// Holidays and business hours come back in one object from the same address. The records go under
// holidays, and business_hours stays present but empty, so the answer keeps its full shape.
Json holidaysSectionOf(const Json &records) {
    Json hours = Json::object();
    hours["business_hours"] = Json::array();
    hours["holidays"] = records;
    Json answer = Json::object();
    answer["status"] = true;
    answer["data"] = hours;
    return answer;
}

// The mirror of the holiday answer: here the records are the business hours and the holiday list
// is empty.
Json businessHoursSectionOf(const Json &records) {
    Json hours = Json::object();
    hours["business_hours"] = records;
    hours["holidays"] = Json::array();
    Json answer = Json::object();
    answer["status"] = true;
    answer["data"] = hours;
    return answer;
}

Json emailTemplatesOf(const Json &records) {
    Json answer = Json::object();
    // This answer reports its result under success, where the other helpers here use status.
    answer["success"] = true;
    answer["data"] = records;
    return answer;
}

// ---- The general settings page seen saving --------------------------------------------------

// The settings page, its full load ended, the garage's name typed on its general tab; Save
// pressed there.
Press generalSettingsPage(TestApp &app) {
    // These are the further lists the page reads during its full load. The general settings list
    // is not among them because it is the list address of the table row that uses this function.
    FakeRestServer &server = app.server();
    server.onJson("GET", "/setting/stripe/list", SettingsFixtures::stripeAnswer());
    server.onJson("GET", "/setting/email_setting/list", SettingsFixtures::emailAnswer());
    server.onJson("GET", "/setting/timezone/list", SettingsFixtures::timezoneAnswer());
    server.onJson("GET", "/setting/accessrights/show", SettingsFixtures::accessRightsAnswer());
    server.onJson("GET", "/setting/customerOnboarding/list", SettingsFixtures::onboardingAnswer());
    server.onJson("GET", "/setting/hours/list", SettingsFixtures::hoursAnswer());
    server.onJson("GET", "/branch_setting/list", SettingsFixtures::branchSettingAnswer());
    TestWindow &window = app.show([](QWidget *parent) { return new GeneralSettingScreen(parent); });
    GeneralSettingProvider &store = window.root().read<GeneralSettingProvider>();
    GeneralSettingScreen *screen = nullptr;
    AppTextField *name = nullptr;
    // Typing must wait until the loaded name is in the field, since a load that ended later could
    // overwrite the typed text. The name compared with has to be the one in the general settings
    // fixture, or this wait runs out and the row reports that the page did not load.
    if (!TestWait::until([&] {
            screen = window.window()->findChild<GeneralSettingScreen *>();
            name = window.find<AppTextField>(QStringLiteral("generalSystemName"));
            return screen && screen->tabs() && name && store.loadEnded() && !store.isLoading() &&
                   name->text() == QLatin1String("Brindlecott Garage");
        }))
        return [] { return Attempt{false, QStringLiteral("<the page did not load>"), false}; };
    const QString typed = QStringLiteral("Seaport Motors");
    // The text is typed once, before the press is handed back. Calling the returned function
    // therefore just presses Save on what the form holds, and a further call does so without
    // typing again.
    TestInput::retype(name, typed);
    // A guarded pointer, because the press runs later and the page may have replaced the tab by
    // then. It becomes null if the tab is destroyed, which the press reports as having no Save.
    QPointer<QWidget> tab = screen->tabs()->currentWidget();
    // The window is captured by reference and so must outlive the returned function. The tab and
    // the typed text are copied, because the locals are gone by the time it runs.
    return [&window, tab, typed] {
        // Noted before the click, so that a message left from earlier is not taken for the answer
        // to this one.
        const QString before = window.snackText();
        // Save is looked for inside the tab and not in the whole window, so a button of the same
        // name on another tab is not pressed.
        if (!tab || !TestInput::click(tab, QStringLiteral("saveButton")))
            return Attempt{false, QStringLiteral("<no Save>"), false};
        if (!TestWait::until(
                [&] { return window.snackText() != before && !window.snackText().isEmpty(); }))
            return Attempt{false, QStringLiteral("<nothing said>"), false};
        // The field is looked up afresh, because the page may have rebuilt it since the name was
        // typed.
        auto *shown = window.find<AppTextField>(QStringLiteral("generalSystemName"));
        const QString said = window.snackText();
        // An outcome that may be saved is not told as an error.
        if (said.startsWith(QLatin1String("Error")))
            return Attempt{false, QStringLiteral("<told as an error>"), true};
        // The first value asks for the exact success text, the second passes on what was said, and
        // the third tells whether the typed name is still in the form.
        return Attempt{said == QLatin1String("General Settings updated successfully"), said,
                       shown && shown->text() == typed};
    };
}

// ---- The holders' writes ---------------------------------------------------------------------

// The holder's own loads have ended (its constructor starts some).
template <class Holder, class Store>
std::function<bool(Holder &)> settledStore(Store &(Holder::*store)()) {
    // The store is named by a pointer to a member function and fetched from the holder at each
    // call. The returned check holds no reference to a particular holder, so it can be made before
    // one exists.
    return [store](Holder &holder) { return !(holder.*store)().loadRunning(); };
}

// Wraps the read as a function of the holder, so that a table row can carry it and start it later
// on the holder made for that row.
std::function<QCoro::Task<>(GeneralSettingProvider &)> settingsRead() {
    return [](GeneralSettingProvider &holder) { return holder.fetchSettings(); };
}
bool settingsSettled(GeneralSettingProvider &holder) {
    // Both conditions are needed: a provider that is idle because its first load has not ended
    // must not count as settled, nor must one that is loading again.
    return holder.loadEnded() && !holder.isLoading();
}

using SettingSave = std::function<QCoro::Task<WriteOutcome>(GeneralSettingProvider &, Json)>;
// Builds the row for one save of the general settings provider. The defaults suit a section that
// is a single object whose values are overwritten; an entry that joins a list passes its own
// answer shape and false for update. The body is what gets sent and stored is how the server lists
// it afterwards, and the two often differ in keys or types.
Write settingSave(const char *name, const char *path, const char *listPath, const Json &before,
                  const Json &stored, SettingSave save, const Json &body,
                  Json (*listed)(const Json &) = &settingSectionOf, bool update = true) {
    Write row{name,
              "POST",
              QString::fromLatin1(path),
              QString::fromLatin1(listPath),
              before,
              stored,
              update,
              held<GeneralSettingProvider>(
                  settingsRead(),
                  [save, body](GeneralSettingProvider &holder) { return save(holder, body); },
                  &settingsSettled),
              listed};
    // A section's values stay in the form they were typed in; an entry joins the page's list.
    if (update)
        row.readAgain = QString();
    return row;
}

// Each row pairs a write with the list that shows its effect: the records before, the record as
// stored, and whether it replaces one or is new. Where records have ids, an update stores an id
// already in its list and a create stores a fresh one. Keep to that when adding a row, or the
// stored record will not match the kind of write it stands for.
QList<Write> billingAndSettingsWrites() {
    QList<Write> all;

    // Quotations.
    const Json quotations = json(R"j([{"id": 31, "customer_id": 11, "vehicle_id": 3,
        "date": "2026-12-01", "charge": 900}, {"id": 32, "customer_id": 12, "vehicle_id": 4,
        "date": "2026-12-02", "charge": 1200}])j");
    const auto quotationsRead = [](QuotationProvider &holder) {
        return holder.fetchQuotations(true);
    };
    // The cast spells out the non-const signature. That settles which quotationStore is meant
    // should there be overloads, and gives the template an exact type to work from.
    const auto quotationsSettled = settledStore<QuotationProvider>(
        static_cast<RecordStore<QuotationModel> &(QuotationProvider::*)()>(
            &QuotationProvider::quotationStore));
    // Id 40 is not among the listed 31 and 32, so the stored record can be told from what was
    // there before.
    all.append(Write{"quotation", "POST", "/quotations", "/quotations", quotations,
                     json(R"j({"id": 40, "customer_id": 12, "customer_name": "Asha",
                               "vehicle_id": 4, "date": "2026-12-10", "charge": 2500,
                               "grand_total": 2500})j"),
                     false,
                     held<QuotationProvider>(
                         quotationsRead,
                         [](QuotationProvider &holder) {
                             return holder.addQuotation(BillingForms::quotation());
                         },
                         quotationsSettled)});
    // The update goes to the second record, so 31 should stay as it is. Quotation 32 moves from a
    // charge of 1200 on 2026-12-02 to 2500 on 2026-12-10.
    all.append(Write{"quotation", "PUT", "/quotations/32", "/quotations", quotations,
                     json(R"j({"id": 32, "customer_id": 12, "vehicle_id": 4,
                               "date": "2026-12-10", "charge": 2500})j"),
                     true,
                     held<QuotationProvider>(
                         quotationsRead,
                         [](QuotationProvider &holder) {
                             // The create above sends this same form, which is why both stored
                             // records agree on customer 12, vehicle 4, the date and the charge. A
                             // change to the form has to be followed in both.
                             return holder.updateQuotation(QStringLiteral("32"),
                                                           BillingForms::quotation());
                         },
                         quotationsSettled)});

    // Sent with POST, yet it counts as an update because it alters a record that already exists.
    // Apart from the added status, the stored record equals the listed 32.
    all.append(Write{"quotation status", "POST", "/quotations/32/status-save", "/quotations",
                     quotations, json(R"j({"id": 32, "customer_id": 12, "vehicle_id": 4,
                               "date": "2026-12-02", "charge": 1200, "status": 1})j"),
                     true,
                     held<QuotationProvider>(
                         quotationsRead,
                         [](QuotationProvider &holder) {
                             // The action is sent as the word "approve", while the stored record
                             // shows the resulting status as the number 1.
                             return holder.updateStatus(QStringLiteral("32"),
                                                        QStringLiteral("approve"));
                         },
                         quotationsSettled)});

    // Invoices and their payments.
    const Json invoices = json(R"j([{"id": 7, "invoice_number": "INV-7", "grand_total": 1000},
        {"id": 8, "invoice_number": "INV-8", "total_amount": 400, "grand_total": 400}])j");
    const auto invoicesRead = [](InvoiceProvider &holder) { return holder.fetchInvoices(true); };
    // The same cast as for quotations, naming the non-const invoiceStore.
    const auto invoicesSettled = settledStore<InvoiceProvider>(
        static_cast<RecordStore<InvoiceModel> &(InvoiceProvider::*)()>(
            &InvoiceProvider::invoiceStore));
    // Id 100 is new beside 7 and 8, so this row adds an invoice and leaves both listed ones alone.
    all.append(Write{
        "invoice", "POST", "/invoices", "/invoices", invoices,
        json(R"j({"id": 100, "invoice_number": "INV-0100", "grand_total": 1000})j"), false,
        held<InvoiceProvider>(
            invoicesRead,
            [](InvoiceProvider &holder) { return holder.addInvoice(BillingForms::invoice()); },
            invoicesSettled)});
    // The same form as in the create, now sent for invoice 8, whose grand total goes from 400 to
    // 1000.
    all.append(Write{"invoice", "PUT", "/invoices/8", "/invoices", invoices,
                     json(R"j({"id": 8, "invoice_number": "INV-8", "grand_total": 1000})j"), true,
                     held<InvoiceProvider>(
                         invoicesRead,
                         [](InvoiceProvider &holder) {
                             return holder.updateInvoice(QStringLiteral("8"),
                                                         BillingForms::invoice());
                         },
                         invoicesSettled)});
    // The effect shows in the payment history of invoice 8, not in the invoice list. A payment is
    // a new record and not an update, so sending it twice would mean paying twice. The new number
    // P310501 tells it from the P0001 already there.
    all.append(Write{
        "invoice payment",
        "POST",
        "/invoices/8/pay",
        "/invoices/8/payment-history",
        json(R"j([{"payment_number": "P0001", "amount": 5, "payment_type": "Cash"}])j"),
        json(R"j({"payment_number": "P310501", "amount": 400, "payment_type": "Cash"})j"),
        false,
        [invoices](TestApp &app) -> Press {
            // The list address of this row is the payment history, so the invoices that the holder
            // reads first have to be served here, before the press is built. They are captured by
            // value because the local list is gone when the row runs.
            app.server().onJson("GET", "/invoices", listOf(invoices));
            return held<InvoiceProvider>(
                [](InvoiceProvider &holder) { return holder.fetchInvoices(true); },
                [](InvoiceProvider &holder) {
                    // The number, the type and the amount are those of the stored payment. The
                    // amount of 400 equals the grand total of invoice 8.
                    return holder.recordPayment(QStringLiteral("8"), QStringLiteral("2026-12-12"),
                                                QString(), QStringLiteral("P310501"),
                                                QStringLiteral("Cash"), 400);
                },
                settledStore<InvoiceProvider>(
                    static_cast<RecordStore<InvoiceModel> &(InvoiceProvider::*)()>(
                        &InvoiceProvider::invoiceStore)))(app);
        },
        &invoicePaymentsOf,
        false,
        {},
        // The invoice list shows the payment state the user would pay again on.
        QStringLiteral("/invoices")});
    // The templates answer is one object and not a list, so it is served as a section. The choice
    // goes from invoice_1 to invoice_3, and the holder is prepared by reading invoices, not
    // templates.
    all.append(keptInForm(Write{
        "invoice template chosen", "POST", "/invoices/templates/update", "/invoices/templates",
        json(R"j([{"templates": [], "selected_template": "invoice_1"}])j"),
        json(R"j({"templates": [], "selected_template": "invoice_3"})j"), true,
        held<InvoiceProvider>(
            invoicesRead,
            [](InvoiceProvider &holder) {
                return holder.updateSelectedTemplate(QStringLiteral("invoice_3"));
            },
            invoicesSettled),
        &settingSectionOf}));

    // Updates of incomes, expenses, payment methods and custom fields (their creates are rows of
    // their own).
    all.append(Write{
        "income", "PUT", "/income/1", "/income",
        json(R"j([{"id": 1, "main_label": "Service bill", "amount": 200,
                   "date": "2026-12-01"}])j"),
        json(R"j({"id": 1, "main_label": "Service bill", "amount": 250,
                  "date": "2026-12-01"})j"),
        true,
        held<AccountProvider>(
            [](AccountProvider &holder) { return holder.fetchIncomes(); },
            [](AccountProvider &holder) {
                // The amount is sent as the text "250" and listed as the number 250, so a
                // comparison of the two has to allow for the type.
                return holder.updateIncome(QStringLiteral("1"),
                                           json(R"j({"main_label": "Service bill", "amount": "250",
                              "date": "2026-12-01"})j"));
            },
            [](AccountProvider &holder) { return !holder.incomeStore().loadRunning(); })});
    // The expense counterpart of the income row: 150 becomes 175 under the same id 7, with the
    // label and date unchanged. The check for running loads asks the expense store, since the
    // provider keeps incomes in another one.
    all.append(
        Write{"expense", "PUT", "/expense/7", "/expense",
              json(R"j([{"id": 7, "main_label": "Electricity bill", "amount": 150,
                   "date": "2026-12-03"}])j"),
              json(R"j({"id": 7, "main_label": "Electricity bill", "amount": 175,
                  "date": "2026-12-03"})j"),
              true,
              held<AccountProvider>(
                  [](AccountProvider &holder) { return holder.fetchExpenses(); },
                  [](AccountProvider &holder) {
                      return holder.updateExpense(
                          QStringLiteral("7"),
                          json(R"j({"main_label": "Electricity bill", "amount": "175",
                              "date": "2026-12-03"})j"));
                  },
                  [](AccountProvider &holder) { return !holder.expenseStore().loadRunning(); })});
    // No settled check is given here, so this row relies on what held does without one.
    all.append(Write{"payment method", "PUT", "/payment-methods/1", "/payment-methods",
                     json(R"j([{"id": 1, "payment": "Cash"}])j"),
                     json(R"j({"id": 1, "payment": "Cash on delivery"})j"), true,
                     held<AccountProvider>(
                         [](AccountProvider &holder) { return holder.fetchPaymentMethods(); },
                         [](AccountProvider &holder) {
                             return holder.updatePaymentMethod(
                                 QStringLiteral("1"), json(R"j({"payment": "Cash on delivery"})j"));
                         })});
    all.append(
        Write{"custom field", "PUT", "/custom-fields/1", "/custom-fields/list",
              json(R"j([{"id": 1, "form_name": "customer", "label": "GSTIN"}])j"),
              json(R"j({"id": 1, "form_name": "customer", "label": "GST number"})j"), true,
              held<CustomFieldProvider>(
                  [](CustomFieldProvider &holder) { return holder.fetchCustomFields(); },
                  [](CustomFieldProvider &holder) {
                      // The whole model is passed, with its id inside it, unlike the updates above
                      // that take the id as a separate argument. The id in this record must
                      // therefore match the 1 in the row's address.
                      return holder.updateCustomField(CustomFieldModel::fromJson(
                          json(R"j({"id": 1, "form_name": "customer", "label": "GST number"})j")));
                  },
                  [](CustomFieldProvider &holder) { return !holder.store().loadRunning(); })});

    // Settings: each save sets a section's values (sent again, it sets them once more); a
    // holiday or a business hour is an entry of its own.
    all.append(settingSave(
        "general settings", "/setting/general_setting/store", "/setting/general_setting/list",
        json(R"j([{"settings": {"System_Name": "Kestrove Garage"}}])j"),
        json(R"j({"settings": {"System_Name": "Kestrove Motors"}})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveSettings(body); },
        json(R"j({"System_Name": "Kestrove Motors"})j")));
    // The page row starts from the full fixture, because the form shows more than the name.
    Json garage = SettingsFixtures::generalAnswer()["data"];
    Json renamed = garage;
    // Only the name differs between the two records. It must be the same text that
    // generalSettingsPage types, or the stored record would not be the one the page had sent.
    renamed["settings"]["system_name"] = "Seaport Motors";
    // The same address as in the row above, but pressed through the real page, so the message and
    // the kept text are judged as well. The fixture is a single object and is wrapped in an array
    // because the rows take their earlier records as a list.
    all.append(keptInForm(Write{"general settings page", "POST", "/setting/general_setting/store",
                                "/setting/general_setting/list", Json::array({garage}), renamed,
                                true, &generalSettingsPage, &settingSectionOf}));
    // The zone is sent and listed under the same key, so the body and the stored record are
    // identical here.
    all.append(settingSave(
        "timezone", "/setting/timezone/store", "/setting/timezone/list",
        json(R"j([{"timezone": "Asia/Kolkata"}])j"), json(R"j({"timezone": "Asia/Dubai"})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveTimezoneSetting(body); },
        json(R"j({"timezone": "Asia/Dubai"})j")));
    // The role id 12 appears in the address, in the records and in the call, and the three must
    // agree. Roles come as a plain list, so this row replaces the default section answer. The body
    // holds just the permissions, while the list also gives the id and the role name.
    all.append(settingSave(
        "access rights", "/setting/accessrights/access_store/12", "/setting/accessrights/show",
        json(R"j([{"id": 12, "role_name": "Employee", "permissions": {"Customers": false}}])j"),
        json(R"j({"id": 12, "role_name": "Employee", "permissions": {"Customers": true}})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveAccessRights(12, body); },
        json(R"j({"permissions": {"Customers": true}})j"), &listOf));
    all.append(settingSave(
        "customer onboarding", "/setting/customerOnboarding/store",
        "/setting/customerOnboarding/list", json(R"j([{"default_password_set": 0}])j"),
        json(R"j({"default_password_set": 1})j"),
        [](GeneralSettingProvider &holder, Json body) {
            // The flag goes from 0 to 1 and is sent as a number, in the same form as it is listed.
            return holder.saveCustomerOnboarding(body);
        },
        json(R"j({"default_password_set": 1})j")));
    // The branch is sent as the text "2" and listed as the number 2.
    all.append(settingSave(
        "branch setting", "/branch_setting/store", "/branch_setting/list",
        json(R"j([{"select_branch": 1}])j"), json(R"j({"select_branch": 2})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveBranchSetting(body); },
        json(R"j({"select_branch": "2"})j")));
    // The body uses adddate, addtitle and adddescription, which the list shows as date, title and
    // description. The final false marks a new entry: id 2 joins id 1 and does not replace it.
    all.append(settingSave(
        "holiday", "/setting/holiday/store", "/setting/hours/list",
        json(R"j([{"id": 1, "date": "2026-12-25", "title": "Christmas"}])j"),
        json(R"j({"id": 2, "date": "2027-01-26", "title": "Republic Day",
                  "description": "Closed"})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveHoliday(body); },
        json(R"j({"adddate": "2027-01-26", "addtitle": "Republic Day",
                  "adddescription": "Closed"})j"),
        &holidaysSectionOf, false));
    // The opening time is sent as start but listed as from, while to keeps its name. The list
    // address is the one the holiday row reads, so the answer helper decides which half of the
    // object is filled.
    all.append(settingSave(
        "business hours", "/setting/hours/store", "/setting/hours/list",
        json(R"j([{"id": 1, "day": "Monday", "from": "09:00", "to": "18:00"}])j"),
        json(R"j({"id": 2, "day": "Saturday", "from": "10:00", "to": "14:00"})j"),
        [](GeneralSettingProvider &holder, Json body) { return holder.saveBusinessHours(body); },
        json(R"j({"day": "Saturday", "start": "10:00", "to": "14:00"})j"), &businessHoursSectionOf,
        false));
    // This goes through a different provider and write address than the general settings above,
    // though both read the same list. The two rows are therefore separate writes and not
    // duplicates.
    all.append(keptInForm(Write{
        "garage settings", "POST", "/setting/general_setting", "/setting/general_setting/list",
        json(R"j([{"settings": {"System_Name": "Kestrove Garage"}}])j"),
        json(R"j({"settings": {"System_Name": "Kestrove Motors"}})j"), true,
        held<SettingsProvider>(
            [](SettingsProvider &holder) { return holder.fetchGeneralSettings(); },
            [](SettingsProvider &holder) {
                // The body is the bare set of values, while the list returns it wrapped under
                // settings.
                return holder.saveGeneralSettings(json(R"j({"System_Name": "Kestrove Motors"})j"));
            }),
        &settingSectionOf}));
    // The templates need their own answer helper because their list reports success where others
    // report status.
    all.append(
        Write{"e-mail template", "PUT", "/mail_template/1", "/mail_template/list",
              json(R"j([{"id": 1, "subject": "Your invoice", "send_from": "desk"}])j"),
              json(R"j({"id": 1, "subject": "Your bill", "send_from": "desk"})j"), true,
              held<EmailTemplateProvider>(
                  [](EmailTemplateProvider &holder) { return holder.fetchTemplates(); },
                  [](EmailTemplateProvider &holder) {
                      // The subject and the sender come back in the list. The text "Thank you" and
                      // the flag are sent too but are not part of the stored record, so this row
                      // does not show their effect.
                      return holder.updateTemplate(QStringLiteral("1"), QStringLiteral("Your bill"),
                                                   QStringLiteral("desk"),
                                                   QStringLiteral("Thank you"), true);
                  },
                  [](EmailTemplateProvider &holder) { return !holder.store().loadRunning(); }),
              &emailTemplatesOf});
    // The profile is a single object, served as a section whose latest record is the answer. Only
    // the last name changes, from Rao to Nair.
    all.append(keptInForm(
        Write{"profile", "POST", "/setting/profile/update", "/setting/profile",
              json(R"j([{"firstname": "Asha", "lastname": "Rao"}])j"),
              json(R"j({"firstname": "Asha", "lastname": "Nair"})j"), true,
              held<ProfileProvider>([](ProfileProvider &holder) { return holder.fetchProfile(); },
                                    [](ProfileProvider &holder) {
                                        // Both names are sent although one is unchanged, and the
                                        // body equals the stored record.
                                        return holder.updateProfile(
                                            json(R"j({"firstname": "Asha", "lastname": "Nair"})j"));
                                    }),
              &settingSectionOf}));
    return all;
}

// The constant exists for the call in its initialiser, which hands the table over during static
// initialisation without anything here being called by name. The object file must be linked in
// directly: a linker may leave it out of a static library when nothing refers to it, and its rows
// would then be absent without an error.
const int billingSettingsContributed =
    contribute("billing and settings", &billingAndSettingsWrites);

} // namespace
