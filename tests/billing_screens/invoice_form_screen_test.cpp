// The invoice form through the real widgets against the fake server: the grand total, the job
// card's fill, the number checks and the choices' snack bars, the create body, a failed save
// that keeps the form, and editing that keeps the recorded payment.

#include "invoice_screen_fixtures.h"
#include "providers/invoice_provider.h"
#include "screens/billing/invoice_form_screen.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "widgets/documents/pdf_generator.h"

#include <QCheckBox>
#include <QPointer>

using namespace InvoiceFixtures;

namespace {

// The metadata reply that the tests share and change by copy. Some entries are malformed on
// purpose: a job card with the id "x" and a status whose label is the number 5. SGST carries its
// rate as the text "9" where CGST has the number 9, so both spellings must give a working tax.
// JOB-311 belongs to customer 14, not to the first customer listed, and that lets tests tell a
// filled customer from a default one.
Json formMetadata() {
    return json(R"j({"data": {"next_invoice_no": "INV-2026-011",
        "customers": [{"id": 12, "name": "Asha Kulkarni", "mobile_no": "9822012345"},
                      {"id": 14, "name": "Ravi Deshpande", "mobile_no": "9845054321"}],
        "completed_services": [{"id": 31, "job_no": "JOB-311", "charge": 2400, "customer_id": 14},
                               {"id": "x", "job_no": "JOB-BAD", "charge": 1}],
        "taxes": [{"id": 1, "taxname": "CGST", "tax": 9}, {"id": 2, "taxname": "SGST", "tax": "9"}],
        "branches": [{"id": 2, "branch_name": "Kothrud"}],
        "payment_statuses": [{"label": "Unpaid"}, {"label": 5}, {"label": "Paid"},
                             {"label": "Partially Paid"}]}})j");
}

// The form (adding, or editing `invoice`), once the metadata's choices are in.
std::unique_ptr<TestWindow> openInvoiceForm(TestApp &app,
                                            std::optional<InvoiceModel> invoice = {}) {
    // The opening is scripted first and the metadata replaced after it, so the form reads the
    // choices above and not the ones the shared script set up.
    scriptInvoiceOpening(app);
    app.server().replaceJson("GET", "/invoices/metadata", formMetadata());
    app.server().onJson("GET", "/users/customers", json(R"({"status": true, "data": []})"));
    // The invoice is captured by value, so the builder holds its own copy and does not depend on
    // this function's argument.
    auto window = std::make_unique<TestWindow>(
        [invoice](QWidget *parent) -> QWidget * { return new InvoiceFormScreen(invoice, parent); });
    // The tax boxes are made from the metadata, so two of them on screen show that it has reached
    // the form. The 2 must match the number of taxes in formMetadata(). If they do not appear in
    // time the result is null, so a caller has to check the window before using it.
    const bool ready = TestWait::until(
        [&] { return window->findAll<QCheckBox>(QStringLiteral("invoiceTax")).size() == 2; });
    return ready ? std::move(window) : nullptr;
}

// Sets the text through the field itself, replacing what was there. The field is not checked for
// null, so the name must belong to a field that is on the form.
void type(TestWindow &window, const char *name, const QString &text) {
    window.find<AppTextField>(QString::fromLatin1(name))->setText(text);
}
QString text(TestWindow &window, const char *name) {
    auto *field = window.find<AppTextField>(QString::fromLatin1(name));
    return field ? field->text() : QStringLiteral("<none>");
}
// QVERIFY returns only from the function it stands in. A choice that cannot be made is recorded as
// a failure here, but the calling test carries on with its next line.
void choose(TestWindow &window, const char *name, const QString &shown) {
    QVERIFY(TestInput::choose(window.find<AppDropdown>(QString::fromLatin1(name)), shown));
}
// The index is the position among the boxes on the form: 0 is CGST (id 1) and 1 is SGST (id 2). It
// is a click and so a toggle: ticking the same index twice would clear the tax again.
void tick(TestWindow &window, int tax) {
    window.findAll<QCheckBox>(QStringLiteral("invoiceTax")).at(tax)->click();
}
// Only presses the button. The checks, the request and the reply show up through the event loop,
// so the tests poll for the outcome afterwards.
void saveForm(TestWindow &window) {
    TestInput::click(window.find(QStringLiteral("invoiceFormScreen")),
                     QStringLiteral("saveButton"));
}

} // namespace

// Each test builds its own TestApp and window, so no server script, recorded request or form value
// passes from one to the next. Where a function has a partner ending in _data, Qt Test runs it
// once per row, again with everything built anew.
class InvoiceFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    // A tax choice names the tax once, with its rate: a name that states the rate is not
    // followed by it again.
    void taxChoicesNameEachTaxOnceWithItsRate() {
        // The window is built by hand here, because openInvoiceForm() waits for exactly two tax
        // boxes and this metadata makes five.
        TestApp app;
        scriptInvoiceOpening(app);
        Json metadata = formMetadata();
        // The rates are compared as numbers, not as text: "12.5 %" in a name matches the rate
        // "12.50" despite the space and the extra zero. "Cess 1%" with a rate of 11 guards against
        // matching part of a number, so it must become "Cess 1% 11%". A tax without a name shows
        // its rate alone.
        metadata["data"]["taxes"] = json(R"([{"id": 1, "taxname": "GST 18%", "tax": "18"},
            {"id": 2, "taxname": "CGST", "tax": 9}, {"id": 3, "taxname": "VAT 12.5 %", "tax": "12.50"},
            {"id": 4, "taxname": "Cess 1%", "tax": "11"}, {"id": 5, "taxname": "", "tax": "5"}])");
        app.server().replaceJson("GET", "/invoices/metadata", metadata);
        app.server().onJson("GET", "/users/customers", json(R"({"status": true, "data": []})"));
        TestWindow window([](QWidget *parent) -> QWidget * {
            return new InvoiceFormScreen(std::nullopt, parent);
        });
        // Collects the labels anew at each call, since the boxes do not exist until the metadata
        // has arrived.
        const auto shown = [&window] {
            QStringList texts;
            for (QCheckBox *box : window.findAll<QCheckBox>(QStringLiteral("invoiceTax")))
                texts << box->text();
            return texts;
        };
        // The macro calls shown() again on each poll until the lists agree. The brackets around
        // the expected list are needed, because the preprocessor would otherwise split it at its
        // commas.
        QTRY_COMPARE_WITH_TIMEOUT(
            shown(), (QStringList{"GST 18%", "CGST 9%", "VAT 12.5 %", "Cess 1% 11%", "5%"}), 15000);
    }

    // The job-card list says why it offers nothing once the metadata has none to bill; while
    // there are some, it asks for one.
    void anEmptyJobCardListSaysWhy_data() {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("none completed") << false << "No completed job cards to bill";
        QTest::newRow("one completed") << true << "Select Jobcard";
    }
    void anEmptyJobCardListSaysWhy() {
        QFETCH(bool, completed);
        QFETCH(QString, hint);
        TestApp app;
        scriptInvoiceOpening(app);
        Json metadata = formMetadata();
        // The key stays and holds an empty array, so the row tests a list with nothing in it and
        // not a reply that lacks the list.
        if (!completed)
            metadata["data"]["completed_services"] = Json::array();
        app.server().replaceJson("GET", "/invoices/metadata", metadata);
        app.server().onJson("GET", "/users/customers", json(R"({"status": true, "data": []})"));
        TestWindow window([](QWidget *parent) -> QWidget * {
            return new InvoiceFormScreen(std::nullopt, parent);
        });
        // The dropdown is fetched before the metadata is known to be in and read after it, so the
        // form has to update this same widget and not put a new one in its place.
        auto *jobs = window.find<AppDropdown>(QStringLiteral("invoiceJobCard"));
        QVERIFY(jobs);
        // Waiting for the tax boxes first makes sure the hint is judged after the metadata came.
        // Before that the list is empty in both rows, and an empty list alone would not tell "none
        // to bill" from "not loaded yet".
        QTRY_COMPARE(window.findAll<QCheckBox>(QStringLiteral("invoiceTax")).size(), 2);
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(jobs->hint(), hint);
        QCOMPARE(jobs->items().isEmpty(), !completed);
    }

    void grandTotalFollowsTotalDiscountAndTaxes_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("taxes");
        QTest::addColumn<QString>("grand");
        // 1000 less 10 % is 900. Each tax of 9 % is 81, so 900 + 81 + 81 gives 1062.00. The taxes
        // are taken on the net after the discount, not on the total.
        QTest::newRow("10 % off and two taxes of 9") << "1000"
                                                     << "10" << 2 << "1062.00";
        // An empty discount counts as none while the grand total is worked out, although saving
        // with it empty is refused as "Required" in checksStopTheSave().
        QTest::newRow("paise are kept") << "999.5"
                                        << "" << 0 << "999.50";
        QTest::newRow("5 % off and GST 18 %") << "12500"
                                              << "5" << 2 << "14012.50";
        QTest::newRow("one tax") << "1000"
                                 << "0" << 1 << "1090.00";
        // A total the form refuses makes no grand total.
        QTest::newRow("letters make no grand total") << "abc"
                                                     << "10" << 0 << "";
        // Each tax rounded to the paisa on its own, the grand total their sum with the net.
        QTest::newRow("3.33 % off 18,500 and two taxes of 9") << "18500"
                                                              << "3.33" << 2 << "21103.07";
        // Shows the rounding per tax. 9 % of 111.17 is 10.0053, rounded up to 10.01, and twice
        // that with the net gives 131.19; 18 % taken in one go would give 20.0106 and end at
        // 131.18. In the row before, the net is 17883.95 and each tax 1609.5555, so 1609.56 twice
        // gives 21103.07, where one rounding would give 21103.06.
        QTest::newRow("two taxes of 9 on 111.17") << "111.17"
                                                  << "0" << 2 << "131.19";
    }
    void grandTotalFollowsTotalDiscountAndTaxes() {
        QFETCH(QString, total);
        QFETCH(QString, discount);
        QFETCH(int, taxes);
        QFETCH(QString, grand);
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        type(*window, "invoiceTotal", total);
        type(*window, "invoiceDiscount", discount);
        for (int tax = 0; tax < taxes; ++tax)
            tick(*window, tax);
        // Read without waiting, so the form must work out the grand total within the change of a
        // field or a box and not on a later turn of the event loop.
        QCOMPARE(text(*window, "invoiceGrandTotal"), grand);
    }

    void aJobCardFillsAnEmptyTotalAndAnUnchosenCustomer() {
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        // The number the holder knew when the form opened (its built-in one), kept afterwards.
        QVERIFY(text(*window, "invoiceNumber").startsWith("INV-"));
        auto *jobs = window->find<AppDropdown>(QStringLiteral("invoiceJobCard"));
        // The entry without a whole-number id is left out.
        QCOMPARE(jobs->comboBox()->count() - (jobs->comboBox()->findText("Select Jobcard") >= 0),
                 1);
        // The entry's text is built from the job number and the charge. Choosing it fills the
        // total with 2400 and the customer with 14, the two values this service carries in the
        // metadata.
        choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        QCOMPARE(text(*window, "invoiceTotal"), "2400");
        QCOMPARE(text(*window, "invoiceGrandTotal"), "2400.00");
        QCOMPARE(window->find<AppDropdown>("invoiceCustomer")->value(),
                 std::optional<QString>("14"));
        // A kind without "service" hides the row and clears the job card.
        choose(*window, "invoiceFor", "Sales Invoice");
        // The row is looked up again rather than through jobs, so the check holds whether the form
        // hides the old widget or makes a new one when the kind changes back.
        QVERIFY(!window->find<AppDropdown>(QStringLiteral("invoiceJobCard")));
        choose(*window, "invoiceFor", "Service Invoice");
        QCOMPARE(window->find<AppDropdown>("invoiceJobCard")->value(), std::nullopt);
    }

    // An invoice bills one customer: the job card brings its own, and another customer chosen
    // afterwards is refused beside the job card, nothing sent.
    void aJobCardBillsItsOwnCustomer() {
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        // Unlike in the test above, a customer is already chosen when the job card comes. The card
        // still replaces it: Asha (12) gives way to Ravi (14), the customer the card belongs to.
        choose(*window, "invoiceCustomer", "Asha Kulkarni");
        choose(*window, "invoiceStatus", "Unpaid");
        type(*window, "invoiceDiscount", "0");
        choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        QCOMPARE(window->find<AppDropdown>("invoiceCustomer")->value(),
                 std::optional<QString>("14"));
        choose(*window, "invoiceCustomer", "Asha Kulkarni");
        saveForm(*window);
        QTRY_COMPARE_WITH_TIMEOUT(errorOf(*window, "invoiceJobCard"),
                                  QStringLiteral("This jobcard belongs to another customer"),
                                  10000);
        // An absence cannot be polled for: a check made at once could pass before a late request
        // arrived. The fence therefore has to succeed before the list of posts is expected to be
        // empty.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices").isEmpty());
        // Its own customer again: the message goes and the invoice is sent.
        app.server().onJson("POST", "/invoices", json(R"({"status": true, "data": {"id": 40}})"));
        choose(*window, "invoiceCustomer", "Ravi Deshpande");
        // Compared straight after the choice and before the second save, so the right customer
        // alone must clear the message.
        QCOMPARE(errorOf(*window, "invoiceJobCard"), QString());
        saveForm(*window);
        QTRY_COMPARE_WITH_TIMEOUT(app.server().requestsTo("POST", "/invoices").size(), 1, 10000);
        QCOMPARE(app.server().requestsTo("POST", "/invoices").first().json().value("Customer", 0),
                 14);
    }

    // Only real choices show: the garage's one branch is chosen, no "Main Branch" that is none,
    // and every required field says so.
    void addingShowsOnlyRealChoicesAndMarksWhatIsRequired() {
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        auto *branch = window->find<AppDropdown>(QStringLiteral("invoiceBranch"));
        // The test chooses no branch itself, so "2" can only come from the form picking the single
        // branch in the metadata. aJobCardBillsItsOwnCustomer() relies on this too, as it saves
        // without choosing a branch.
        QTRY_COMPARE_WITH_TIMEOUT(branch->value(), std::optional<QString>("2"), 10000);
        QCOMPARE(branch->comboBox()->currentText(), QStringLiteral("Kothrud"));
        QCOMPARE(branch->comboBox()->placeholderText(), QStringLiteral("Select Branch"));
        QCOMPARE(window->find<FormField>(QStringLiteral("invoiceDiscount"))->label(),
                 QStringLiteral("Discount (%)*"));
    }

    // The errors show in two places: a wrong number is told beside its field with no snack bar,
    // and a missing customer is told in the snack bar with no field error. Each row therefore also
    // states the places that must stay empty.
    void checksStopTheSave_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("totalError");
        QTest::addColumn<QString>("discountError");
        QTest::addColumn<QString>("said");
        // Text that merely starts with digits is refused whole; the 12 in "12a" is not used.
        QTest::newRow("letters") << "12a"
                                 << "0" << true << "Invalid number"
                                 << ""
                                 << "";
        QTest::newRow("empty discount") << "100"
                                        << "" << true << ""
                                        << "Required"
                                        << "";
        QTest::newRow("discount above 100") << "100"
                                            << "150" << true << ""
                                            << "Enter a discount from 0 to 100"
                                            << "";
        // Both numbers are valid here, so only the missing choice can stop the save. The job card
        // has to stay unchosen as well, because it would bring customer 14 with it.
        QTest::newRow("no customer") << "100"
                                     << "0" << false << ""
                                     << ""
                                     << "Please select Customer Name";
        // The Indian grouping of 100000000000, that is 1 followed by eleven zeros. An amount has
        // to stay below it, so 1e18 is far past the limit though it reads as a proper number.
        const QString tooLarge = QStringLiteral("Enter an amount below 1,00,00,00,00,000");
        QTest::newRow("a negative total") << "-100"
                                          << "0" << true << "Enter an amount above 0"
                                          << ""
                                          << "";
        // A total must be above 0, so 0 itself is refused, while a discount may be exactly 0.
        QTest::newRow("a total of 0") << "0"
                                      << "0" << true << "Enter an amount above 0"
                                      << ""
                                      << "";
        QTest::newRow("a total of 1e18") << "1e18"
                                         << "0" << true << tooLarge << ""
                                         << "";
        // Close to the largest value a double can hold. It is still finite and so passes as a
        // number, but a multiplication by a tax rate such as 9 would overflow to infinity, so the
        // limit has to catch it.
        QTest::newRow("a total of 1e308") << "1e308"
                                          << "0" << true << tooLarge << ""
                                          << "";
        QTest::newRow("a negative discount") << "100"
                                             << "-100" << true << ""
                                             << "Enter a discount from 0 to 100"
                                             << "";
    }
    void checksStopTheSave() {
        QFETCH(QString, total);
        QFETCH(QString, discount);
        // This local hides the helper of the same name, so the calls below have to be written
        // ::choose.
        QFETCH(bool, choose);
        QFETCH(QString, totalError);
        QFETCH(QString, discountError);
        QFETCH(QString, said);
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        if (choose) {
            ::choose(*window, "invoiceCustomer", "Asha Kulkarni");
            ::choose(*window, "invoiceStatus", "Unpaid");
            ::choose(*window, "invoiceBranch", "Kothrud");
            ::choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        }
        // Typed after the job card was chosen, because the card fills an empty total with 2400.
        // The row's own text then replaces that value.
        type(*window, "invoiceTotal", total);
        type(*window, "invoiceDiscount", discount);
        saveForm(*window);
        QTRY_COMPARE(errorOf(*window, "invoiceTotal"), totalError);
        // Not polled: both fields must be checked in one go, so that the discount's error already
        // stands once the total's matches.
        QCOMPARE(errorOf(*window, "invoiceDiscount"), discountError);
        QTRY_COMPARE(window->snackText(), said);
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices").isEmpty());
    }

    // The form takes no paid amount: a new invoice is not saved as partly paid (it would be
    // Unpaid); the status says beside it where the part payment goes. The other statuses save.
    void aPartPaymentIsRecordedAfterSaving_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("sent");
        QTest::newRow("partially paid") << "Partially Paid"
                                        << "Record the part payment with Pay Now after saving" << 0;
        QTest::newRow("unpaid") << "Unpaid"
                                << "" << 1;
        QTest::newRow("paid") << "Paid"
                              << "" << 1;
    }
    void aPartPaymentIsRecordedAfterSaving() {
        QFETCH(QString, status);
        QFETCH(QString, error);
        QFETCH(int, sent);
        TestApp app;
        // The answer is scripted for the refused row too. Were the form to send the invoice by
        // mistake, the post would be answered and recorded like the others, and the empty list
        // below would catch it.
        app.server().onJson("POST", "/invoices", json(R"j({"status": true, "data": {"id": 92,
                                "invoice_number": "INV-92"}})j"),
                            201);
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        ::choose(*window, "invoiceCustomer", "Asha Kulkarni");
        ::choose(*window, "invoiceStatus", status);
        // Refused as soon as it is chosen.
        QCOMPARE(errorOf(*window, "invoiceStatus"), error);
        ::choose(*window, "invoiceBranch", "Kothrud");
        ::choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        type(*window, "invoiceTotal", "500");
        type(*window, "invoiceDiscount", "0");
        saveForm(*window);
        // The expected number of posts also picks the path: 1 waits for the request and ends the
        // test, and 0 goes on to show that nothing was sent.
        if (sent) {
            QTRY_COMPARE(app.server().requestsTo("POST", "/invoices").size(), sent);
            QCOMPARE(errorOf(*window, "invoiceStatus"), QString());
            return;
        }
        // The refusal stood before the save and must outlast it. The snack bar stays empty, since
        // the message already shows beside the status.
        QTRY_COMPARE(errorOf(*window, "invoiceStatus"), error);
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices").isEmpty());
        QCOMPARE(window->snackText(), QString());
        // Another status clears the refusal.
        ::choose(*window, "invoiceStatus", "Unpaid");
        QCOMPARE(errorOf(*window, "invoiceStatus"), QString());
    }

    // A grand total of 0 is refused under it, as any other wrong amount is, unless the total is
    // 0 or the discount takes all of it.
    void aGrandTotalOfNothingNeedsAReason_data() {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("grand");
        QTest::addColumn<QString>("error");
        QTest::newRow("no discount") << "0"
                                     << "0"
                                     << "Enter an amount above 0";
        // "0.00" is refused like "0", so the amount counts and not its spelling. A discount of 10
        // % on 500 leaves 450, which cannot explain a grand total of nothing.
        QTest::newRow("some discount") << "10"
                                       << "0.00"
                                       << "Enter an amount above 0";
        // 500 less 100 % is 0, so here a grand total of nothing is the true result and the invoice
        // is sent.
        QTest::newRow("all discounted") << "100"
                                        << "0"
                                        << "";
        QTest::newRow("a grand total") << "0"
                                       << "500"
                                       << "";
    }
    void aGrandTotalOfNothingNeedsAReason() {
        QFETCH(QString, discount);
        QFETCH(QString, grand);
        QFETCH(QString, error);
        TestApp app;
        app.server().onJson("POST", "/invoices", json(R"j({"status": true, "data": {"id": 91,
                                "invoice_number": "INV-91"}})j"),
                            201);
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        ::choose(*window, "invoiceCustomer", "Asha Kulkarni");
        ::choose(*window, "invoiceStatus", "Unpaid");
        ::choose(*window, "invoiceBranch", "Kothrud");
        ::choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        type(*window, "invoiceTotal", "500");
        type(*window, "invoiceDiscount", discount);
        // Has to come last: typing the total or the discount works out the grand total again and
        // would overwrite the amount entered here.
        type(*window, "invoiceGrandTotal", grand);
        saveForm(*window);
        if (error.isEmpty()) {
            QTRY_COMPARE(app.server().requestsTo("POST", "/invoices").size(), 1);
            QCOMPARE(errorOf(*window, "invoiceGrandTotal"), QString());
            return;
        }
        QTRY_COMPARE(errorOf(*window, "invoiceGrandTotal"), error);
        // The refused amount stays as typed, neither put back to the worked-out value nor given
        // two decimals.
        QCOMPARE(text(*window, "invoiceGrandTotal"), grand);
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices").isEmpty());
    }

    void theCreateBodyAndBothOutcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("saved") << 200 << "Invoice saved successfully!";
        QTest::newRow("refused") << 422 << "The invoice number has already been taken.";
    }
    void theCreateBodyAndBothOutcomes() {
        QFETCH(int, status);
        QFETCH(QString, said);
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        app.server().onJson("POST", "/invoices",
                            status == 200 ? json(R"({"status": true, "data": {"id": 40,
                                    "invoice_number": "INV-2026-011"}})")
                                          : json(R"({"message":
                                "The invoice number has already been taken."})"),
                            status);
        choose(*window, "invoiceCustomer", "Ravi Deshpande");
        choose(*window, "invoiceStatus", "Unpaid");
        choose(*window, "invoiceBranch", "Kothrud");
        choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        // Differs from the suggested INV-2026-011, so the refused row can show that the typed
        // number survives both the refusal and the new suggestion.
        type(*window, "invoiceNumber", "INV-2026-007");
        type(*window, "invoiceDetails", "Brake job");
        type(*window, "invoiceDiscount", "10");
        // The second tax is ticked before the first on purpose: the body must list the ids in the
        // order they were ticked, [2, 1], and not in the order of the metadata.
        tick(*window, 1);
        tick(*window, 0);
        // 2400 less 10 % is 2160, and each tax of 9 % is 194.40, which makes 2548.80.
        QCOMPARE(text(*window, "invoiceGrandTotal"), "2548.80");
        // The holder's first read and the form's own.
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices/metadata").size(), 2);
        const qsizetype metadataReads = 2;
        // A QPointer turns null when its widget is destroyed. If the form made its boxes again
        // these would be null, even though new boxes with the same name and ticks were on screen.
        QList<QPointer<QCheckBox>> taxBoxes;
        for (QCheckBox *box : window->findAll<QCheckBox>(QStringLiteral("invoiceTax")))
            taxBoxes.append(box);
        QCOMPARE(taxBoxes.size(), 2);
        saveForm(*window);
        QTRY_COMPARE(window->snackText(), said);
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/invoices");
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QVERIFY(sentText(body, "Invoice_Number").startsWith("INV-"));
        QCOMPARE(body.value("Customer", 0), 14);
        // Unpaid: no payment, so no payment number.
        QVERIFY(!body.contains("paymentno"));
        QCOMPARE(body.value("branch", 0), 2);
        QCOMPARE(sentText(body, "Job_card"), "JOB-311");
        // The job card goes out twice: Job_card is its readable number and jobcard_no its id, 31.
        QCOMPARE(body.value("jobcard_no", 0), 31);
        QCOMPARE(body.value("Total_Amount", 0.0), 2400.0);
        QCOMPARE(body.value("Discount", 0.0), 10.0);
        QCOMPARE(body.value("grandtotal", 0.0), 2548.8);
        // The fallback of -1 is needed because 0 is the expected value: with a fallback of 0 a
        // missing key would pass.
        QCOMPARE(body.value("Invoice_type", -1), 0);
        QVERIFY(body.at("Tax") == Json::parse("[2, 1]"));
        if (status == 200) {
            // The number is used: the next suggestion is asked for at once.
            QTRY_COMPARE(app.server().requestsTo("GET", "/invoices/metadata").size(),
                         metadataReads + 1);
        } else {
            // Refused: the server's reason shows and every value stays as entered.
            QCOMPARE(window->snackColour(), QColor(AppTheme::error));
            QVERIFY(window->find(QStringLiteral("invoiceFormScreen")));
            QCOMPARE(text(*window, "invoiceNumber"), "INV-2026-007");
            QCOMPARE(text(*window, "invoiceTotal"), "2400");
            QCOMPARE(text(*window, "invoiceDiscount"), "10");
            QCOMPARE(text(*window, "invoiceGrandTotal"), "2548.80");
            QCOMPARE(text(*window, "invoiceDetails"), "Brake job");
            const QStringList chosen{
                window->find<AppDropdown>("invoiceCustomer")->value().value_or(""),
                window->find<AppDropdown>("invoiceStatus")->value().value_or(""),
                window->find<AppDropdown>("invoiceBranch")->value().value_or(""),
                window->find<AppDropdown>("invoiceJobCard")->value().value_or("")};
            // The values are the entries' ids, except for the status, which has only a label in
            // the metadata and uses that as its value.
            QCOMPARE(chosen, (QStringList{"14", "Unpaid", "2", "31"}));
            // The same boxes, still ticked: the holder's news after the refusal does not make
            // them again (which took the focus away and hid them until the next paint).
            for (const QPointer<QCheckBox> &box : taxBoxes)
                QVERIFY(box && box->isVisible() && box->isChecked());
            // A refusal may mean the number was taken meanwhile: the next suggestion is read
            // again, while the number typed here stays as entered.
            QTRY_COMPARE(app.server().requestsTo("GET", "/invoices/metadata").size(),
                         metadataReads + 1);
        }
    }

    // A save answered 200 `null` (no invoice) is not taken as saved on trust: the invoices are
    // read again, and only once they hold its number does the form close as saved. Not there,
    // the form stays with every value and says what happened.
    void aSaveAnsweredWithoutTheInvoiceIsLookedFor_data() {
        QTest::addColumn<bool>("listed");
        QTest::newRow("the list holds it") << true;
        QTest::newRow("the list does not") << false;
    }
    void aSaveAnsweredWithoutTheInvoiceIsLookedFor() {
        QFETCH(bool, listed);
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        ScriptedResponse nothing;
        nothing.body = "null";
        app.server().on("POST", "/invoices", nothing);
        Json list = invoices();
        if (listed)
            list["data"]["data"].push_back(json(R"({"id": 40, "invoice_number": "INV-2026-011",
                "customer_name": "Ravi Deshpande", "grand_total": 2400})"));
        // The list is replaced after the form has opened and before the save, so the read that
        // follows the save finds the new invoice in it or does not.
        app.server().replaceJson("GET", "/invoices", list);
        choose(*window, "invoiceCustomer", "Asha Kulkarni");
        choose(*window, "invoiceStatus", "Unpaid");
        choose(*window, "invoiceBranch", "Kothrud");
        // Choosing the card moves the customer from Asha to Ravi, so the form agrees with the
        // invoice that was added to the list.
        choose(*window, "invoiceJobCard", "JOB-311 - ₹2400");
        // Typed, so that the number is the same whichever metadata read has landed. It is the
        // number the added invoice carries, and the one the form looks for.
        type(*window, "invoiceNumber", "INV-2026-011");
        type(*window, "invoiceDetails", "Brake job");
        type(*window, "invoiceDiscount", "0");
        // The opening may already have read the invoices. With the records cleared here, a GET
        // found after the save must belong to the check that the save set off.
        app.server().clearRequests();
        saveForm(*window);
        QTRY_COMPARE(window->snackText(), listed ? QStringLiteral("Invoice saved successfully!")
                                                 : UnsettledWrites::unseenText);
        // Exactly one post: an unclear answer leads to reading the list and not to sending the
        // invoice again, which could create it twice.
        QCOMPARE(app.server().requestsTo("POST", "/invoices").size(), 1);
        QVERIFY(!app.server().requestsTo("GET", "/invoices").isEmpty());
        if (listed)
            return;
        QCOMPARE(window->snackColour(), QColor(AppTheme::error));
        QVERIFY(window->find(QStringLiteral("invoiceFormScreen")));
        QCOMPARE(text(*window, "invoiceNumber"), "INV-2026-011");
        QCOMPARE(text(*window, "invoiceDetails"), "Brake job");
    }

    void editingKeepsTheRecordedPayment() {
        TestApp app;
        InvoiceModel invoice;
        invoice.id = QStringLiteral("7");
        invoice.invoiceNumber = QStringLiteral("INV-2026-007");
        invoice.customerId = QStringLiteral("12");
        invoice.branchId = QStringLiteral("2");
        invoice.date = QStringLiteral("2026-12-01");
        invoice.totalAmount = 1000;
        invoice.grandTotal = 1180;
        invoice.paidAmount = 500;
        invoice.paymentMethod = QStringLiteral("UPI");
        invoice.paymentStatus = QStringLiteral("Paid");
        invoice.typeCode = 1;
        auto window = openInvoiceForm(app, invoice);
        QVERIFY(window);
        // The 1180 comes from the record: the model above names no taxes that could turn the total
        // of 1000 into it.
        QCOMPARE(text(*window, "invoiceGrandTotal"), "1180.00");
        // On an edit the amount and the customer are locked, while the details can still be
        // changed.
        QVERIFY(!window->find(QStringLiteral("invoiceTotal"))->isEnabled());
        QVERIFY(!window->find(QStringLiteral("invoiceCustomer"))->isEnabled());
        QVERIFY(window->find(QStringLiteral("invoiceDetails"))->isEnabled());
        type(*window, "invoiceDetails", "Brake pads replaced");
        // The update carries the recorded payment, not a reset to 0 and "Cash".
        const InvoiceModel sent = window->find<InvoiceFormScreen>(QString())->invoiceNow();
        QCOMPARE(sent.paidAmount, 500.0);
        QCOMPARE(sent.paymentMethod, "UPI");
        QCOMPARE(sent.details.value_or(QString()), "Brake pads replaced");
        QCOMPARE(sent.id, "7");
    }

    // The suggested number follows the metadata while the user leaves it as it is; a typed
    // number stays.
    void anUntouchedSuggestionFollowsFreshMetadata() {
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        QTRY_COMPARE(text(*window, "invoiceNumber"), "INV-2026-011");
        // The provider the form itself listens to, so a fetch started here reaches the form just
        // as one started by the app would.
        InvoiceProvider &holder = window->root().read<InvoiceProvider>();
        Json newer = formMetadata();
        newer["data"]["next_invoice_no"] = "INV-2026-012";
        app.server().replaceJson("GET", "/invoices/metadata", newer);
        runTask(holder.fetchMetadata());
        // The form's own first read may still be under way: whichever of the two started last
        // decides, and both of them are answered with the fresh number from here on.
        QTRY_COMPARE(text(*window, "invoiceNumber"), "INV-2026-012");
        // From here on the number is the user's. The next fetch brings INV-2026-013, which differs
        // from both earlier suggestions, so a wrongly replaced number would show.
        type(*window, "invoiceNumber", "SPECIAL-1");
        newer["data"]["next_invoice_no"] = "INV-2026-013";
        app.server().replaceJson("GET", "/invoices/metadata", newer);
        runTask(holder.fetchMetadata());
        QCOMPARE(text(*window, "invoiceNumber"), "SPECIAL-1");
    }

    // 12,500 less 5 % with GST 18 % is 14,012.50: saved, shown and printed to the paisa.
    void moneyIsKeptToThePaisa() {
        TestApp app;
        auto window = openInvoiceForm(app);
        QVERIFY(window);
        app.server().onJson("POST", "/invoices", json(R"({"status": true, "data": {"id": 41,
                                "invoice_number": "INV-2026-011"}})"));
        choose(*window, "invoiceCustomer", "Asha Kulkarni");
        choose(*window, "invoiceStatus", "Unpaid");
        choose(*window, "invoiceBranch", "Kothrud");
        // A sales invoice has no job card row, so nothing fills the total or changes the customer
        // chosen above.
        choose(*window, "invoiceFor", "Sales Invoice");
        type(*window, "invoiceTotal", "12500");
        type(*window, "invoiceDiscount", "5");
        tick(*window, 0);
        tick(*window, 1);
        // 12500 less 5 % is 11875. Each tax of 9 % is 1068.75, together the 2137.50 looked for
        // below, and the sum is 14012.50.
        QCOMPARE(text(*window, "invoiceGrandTotal"), "14012.50");
        saveForm(*window);
        QTRY_COMPARE(app.server().requestsTo("POST", "/invoices").size(), 1);
        const Json body = app.server().requestsTo("POST", "/invoices").constFirst().json();
        QCOMPARE(body.value("grandtotal", 0.0), 14012.5);
        QTRY_COMPARE(window->snackText(), "Invoice saved successfully!");
        // The reply held only an id and a number, so the amounts here have to come from what the
        // form sent. The new invoice is expected first in the list.
        const InvoiceModel &held = window->root().read<InvoiceProvider>().invoices().at(0);
        QCOMPARE(held.grandTotal, 14012.5);
        QCOMPARE(held.taxAmount, 2137.5);
        // A PDF may draw one line of text in several runs. Joining them with a space lets "Rs."
        // and the amount be found even if they were drawn apart.
        QVERIFY(PdfText::allRuns(PdfGenerator::generateInvoicePdf(held))
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("Rs. 2137.50")));
    }

    // An edit opened before the metadata came (and with metadata that lists none of them) shows
    // the record's own customer, branch, job card and status, and saves them unchanged.
    void anEditKeepsItsOwnChoicesWhateverTheMetadata_data() {
        QTest::addColumn<bool>("metadataFirst");
        QTest::newRow("opened before the metadata") << false;
        QTest::newRow("metadata without them") << true;
    }
    void anEditKeepsItsOwnChoicesWhateverTheMetadata() {
        QFETCH(bool, metadataFirst);
        TestApp app;
        scriptInvoiceOpening(app);
        app.server().onJson("GET", "/users/customers", json(R"({"status": true, "data": []})"));
        ScriptedResponse late = ScriptedResponse::json(formMetadata());
        // With 400 ms the form is on screen for a while without metadata; with 0 the metadata
        // comes at once but lists none of the record's choices.
        late.delayMs = metadataFirst ? 0 : 400;
        app.server().replace("GET", "/invoices/metadata", late);
        // Customer 99, branch 9, job card 77 and the status "On Hold" do not occur in
        // formMetadata(), so the form can take their names only from the record.
        InvoiceModel invoice = InvoiceModel::fromJson(json(R"j({"id": 70,
            "invoice_number": "INV-2026-070", "customer_id": 99, "customer_name": "Nikhil Rao",
            "branch_id": 9, "branch_name": "Baner", "jobcard_no": 77, "job_card": "JOB-770",
            "date": "2026-11-30", "total_amount": 500, "grand_total": 590,
            "payment_status": "On Hold", "payment_status_code": 4, "type_code": 0})j"));
        app.server().onJson("PUT", "/invoices/70", json(R"({"status": true})"));
        // Built by hand because openInvoiceForm() returns only once the metadata is in, which
        // would skip the time before it.
        TestWindow window([invoice](QWidget *parent) -> QWidget * {
            return new InvoiceFormScreen(invoice, parent);
        });
        const auto shown = [&window](const char *name) {
            auto *dropdown = window.find<AppDropdown>(QString::fromLatin1(name));
            return dropdown && dropdown->selectedItem() ? dropdown->selectedItem()->text
                                                        : QStringLiteral("<none>");
        };
        const QStringList own{"Nikhil Rao", "Baner", "JOB-770", "On Hold"};
        QTRY_COMPARE((QStringList{shown("invoiceCustomer"), shown("invoiceBranch"),
                                  shown("invoiceJobCard"), shown("invoiceStatus")}),
                     own);
        QTRY_COMPARE(window.findAll<QCheckBox>(QStringLiteral("invoiceTax")).size(), 2);
        // The same comparison a second time, now that the tax boxes show the metadata has arrived:
        // filling the lists must not drop a choice that they do not contain.
        QCOMPARE((QStringList{shown("invoiceCustomer"), shown("invoiceBranch"),
                              shown("invoiceJobCard"), shown("invoiceStatus")}),
                 own);
        saveForm(window);
        QTRY_COMPARE(app.server().requestsTo("PUT", "/invoices/70").size(), 1);
        const Json sent = app.server().requestsTo("PUT", "/invoices/70").constFirst().json();
        // The status goes out as its code. The metadata knows no "On Hold", so the 4 must be
        // carried over from the record.
        QCOMPARE(sent.value("Status", -1), 4);
        QTRY_COMPARE(window.snackText(), "Invoice saved successfully!");
        // The reply to the update holds no invoice, only its status, so these values show that the
        // form kept the record's ids and names through the save.
        const InvoiceModel saved = window.find<InvoiceFormScreen>(QString())->invoiceNow();
        QCOMPARE((QStringList{saved.customerId, saved.customerName, saved.branchId.value_or(""),
                              QString::number(saved.jobCardId.value_or(0)), saved.paymentStatus}),
                 (QStringList{"99", "Nikhil Rao", "9", "77", "On Hold"}));
    }
};

// The generated include below has to come after the class, because a class with Q_OBJECT that is
// defined in a .cpp needs its full definition in view there.
KESTROVE_TEST(InvoiceFormScreenTest)

#include "invoice_form_screen_test.moc"
