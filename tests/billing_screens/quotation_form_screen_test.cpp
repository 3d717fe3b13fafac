// The quotation form through its real widgets against the fake server: its choices and their
// defaults, the picks it requires before anything is sent, the add and update bodies (none of the
// inputs that are not saved in them), the line saying so, and a save's success and failure.

#include "core/app_theme.h"
#include "providers/quotation_provider.h"
#include "quotation_screen_fixtures.h"
#include "screens/quotation/quotation_form_screen.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/type_ahead_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTime>

namespace QuotationFixtures {

namespace {

// The first form found anywhere under the window, or null when there is none. The tests use it
// both ways: non-null means the page is still open, and null, waited for with QTRY_VERIFY, means a
// save has closed it.
QuotationFormScreen *formIn(TestWindow &window) {
    return window.window()->findChild<QuotationFormScreen *>();
}

// The form (adding, or editing `edited`) once its metadata and branches are in.
std::unique_ptr<TestWindow> openQuotationForm(TestApp &app,
                                              std::optional<QuotationModel> edited = {},
                                              std::shared_ptr<std::any> result = {}) {
    // Stays empty when adding. With a quotation inside, the same route opens the form for editing.
    std::any argument;
    if (edited)
        argument = *edited;
    auto window = pushedAt(QStringLiteral("/quotation-form"), argument, std::move(result));
    // The form is ready when the category list holds its two names. An add also waits for two
    // branches, since the tests then choose among them. An edit asks just that the branch dropdown
    // exists, because its branch cannot be changed.
    const bool ready = TestWait::until([&] {
        auto *categories = window->find<AppDropdown>(QStringLiteral("quotationCategory"));
        auto *branch = window->find<AppDropdown>(QStringLiteral("quotationBranch"));
        return formIn(*window) && categories && categories->items().size() == 2 && branch &&
               (edited || branch->items().size() == 2);
    });
    // A form that is not ready in time gives null, so QVERIFY(window) in the caller stops the test
    // before anything is dereferenced. The std::move is needed: a unique_ptr inside a conditional
    // expression would otherwise be copied, which does not compile.
    return ready ? std::move(window) : nullptr;
}

AppTextField *text(TestWindow &window, const QString &name) {
    return window.find<AppTextField>(name);
}

QString errorOf(TestWindow &window, const QString &name) {
    auto *field = window.find<FormField>(name);
    return field ? field->errorText() : QStringLiteral("<none>");
}

QString shown(TestWindow &window, const QString &name) {
    auto *dropdown = window.find<AppDropdown>(name);
    return dropdown ? dropdown->comboBox()->currentText() : QStringLiteral("<none>");
}

// Types into a suggestion field and takes the suggestion `choice`.
bool pick(TestWindow &window, const QString &name, const QString &typed, const QString &choice) {
    // A click on a suggestion is what chooses a record; the typed text alone leaves the field
    // unchosen, as the "typed name" row below shows. Each step that cannot go on returns false, so
    // callers wrap the call in QVERIFY.
    auto *field = window.find<TypeAheadField>(name);
    if (!field)
        return false;
    // Text left from before would join the typed letters and change which suggestions match.
    field->lineEdit()->clear();
    TestInput::typeInto(field->lineEdit(), typed);
    // The suggestions need not be there as soon as the typing ends, so this waits for the wanted
    // one before looking for its item.
    if (!TestWait::until([&] { return field->suggestionTexts().contains(choice); }))
        return false;
    QListWidget *list = field->suggestionList();
    // value(0) gives null for an empty result, where first() would not be allowed. The match is on
    // the whole text, so a longer suggestion that merely contains the choice is not taken.
    QListWidgetItem *item = list->findItems(choice, Qt::MatchExactly).value(0);
    if (!item)
        return false;
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the list widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    // The field showing the whole suggestion, not the few letters typed, is the proof that the
    // click was taken.
    return field->text() == choice;
}

// Presses the button and does not wait for what follows. Callers wait themselves, with the QTRY
// macros, for a request, an error text or a message.
bool submit(TestWindow &window) {
    return TestInput::click(window.window(), QStringLiteral("saveButton"));
}

} // namespace

// Each test builds its own TestApp and scripts its server before it opens the form, so no test
// leans on another's state. The app is declared before the window and is therefore destroyed after
// it. Q_OBJECT in a .cpp file needs the .moc include at the end; without it the class does not
// link.
class QuotationFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    // A new quotation: the held number, today's date and time, the metadata's categories (name or
    // repair_category_name, repeats dropped), the first branch, "Paid", the tax boxes, and the line
    // saying which inputs are not saved.
    void aNewQuotationOpensWithItsChoices() {
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotationForm(app);
        QVERIFY(window);
        QCOMPARE(window->find<QLabel>("panelTitle")->text(), "Add Quotation");
        // The number the server suggests, read as the form opens.
        QTRY_COMPARE(text(*window, "quotationNumber")->text(), "QUO-2026-0036");
        // The shape of the whole text is checked first, then its day against today's. The time of
        // day moves on while the test runs, so no exact time is expected.
        const QString date = text(*window, "quotationDate")->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                     .match(date)
                     .hasMatch(),
                 qPrintable(date));
        QVERIFY(date.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        auto *categories = window->find<AppDropdown>("quotationCategory");
        // Both strings of an item are the category's name. There is no separate id, and a save
        // sends this name as repair_cat.
        QCOMPARE(categories->items(),
                 (QList<DropdownItem>{{"Brake Overhaul", "Brake Overhaul"},
                                      {"Engine Diagnostics", "Engine Diagnostics"}}));
        QCOMPARE(shown(*window, "quotationCategory"), "Brake Overhaul");
        QCOMPARE(shown(*window, "quotationBranch"), "Pune Main");
        QVERIFY(window->find<QRadioButton>("quotationPaid")->isChecked());
        QCOMPARE(window->find<QCheckBox>("quotationTax0")->text(), "GST 18%");
        QCOMPARE(window->find<QCheckBox>("quotationTax1")->text(), "CGST 9%");
        QCOMPARE(window->textOf("quotationNotSaved"),
                 "Title, Wash Bay, MOT Test, Tax and Notes are not saved with the quotation.");
        // The vehicles follow the chosen customer.
        QVERIFY(pick(*window, "quotationCustomer", "anita", "Anita Shetty"));
        auto *vehicle = window->find<TypeAheadField>("quotationVehicle");
        vehicle->lineEdit()->setFocus();
        // The letter "a" is also in "Maruti Swift", which the tests below pick for Rohan
        // Deshpande. Seeing Tata Nexon alone therefore shows that the list is limited by customer
        // and not just by the letters typed.
        TestInput::typeInto(vehicle->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(vehicle->suggestionTexts(), QStringList({"Tata Nexon"}));
    }

    // The last three columns are the error expected under each field, and an empty string means no
    // error there. No row picks a vehicle, so the vehicle error is expected in all of them.
    void nothingIsSentWithoutItsPicks_data() {
        QTest::addColumn<bool>("chooseCustomer");
        QTest::addColumn<QString>("typedCustomer");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("customerError");
        QTest::addColumn<QString>("vehicleError");
        QTest::addColumn<QString>("chargeError");
        const QString noCustomer = QStringLiteral("Choose a customer from the list");
        const QString noVehicle = QStringLiteral("Choose a vehicle from the list");
        QTest::newRow("nothing") << false << ""
                                 << "" << noCustomer << noVehicle << "Required";
        // The charge is valid here, so its error stays empty while the customer's remains: a name
        // in the field without a pick does not count as a customer.
        QTest::newRow("typed name") << false << "Rohan"
                                    << "1500" << noCustomer << noVehicle << "";
        // The comma is refused outright. Read leniently, "1,500" could become 1 or 1500, and a
        // wrong amount would be sent without a word.
        QTest::newRow("grouped charge") << true << ""
                                        << "1,500"
                                        << "" << noVehicle << "Invalid number";
        // The last two characters are capital letters O, not zeros. A parser that stopped at the
        // first bad character would take this as 15.
        QTest::newRow("letters") << true << ""
                                 << "15OO"
                                 << "" << noVehicle << "Invalid number";
        // This reads as a number, so it passes the "Invalid number" check and is stopped by the
        // lower bound, which has a message of its own.
        QTest::newRow("a negative charge") << true << ""
                                           << "-100"
                                           << "" << noVehicle << "Enter an amount of 0 or more";
        // Exponent form is accepted as a number, so the upper bound has to catch it. The limit in
        // the message is in Indian grouping: a 1 and eleven zeros, or 1e11, far below 1e18.
        QTest::newRow("a charge of 1e18")
            << true << ""
            << "1e18"
            << "" << noVehicle << "Enter an amount below 1,00,00,00,00,000";
        // Close to the largest finite double, about 1.8e308. It still parses as a finite number
        // and must end at the same bound as 1e18, not overflow on the way.
        QTest::newRow("a charge of 1e308")
            << true << ""
            << "1e308"
            << "" << noVehicle << "Enter an amount below 1,00,00,00,00,000";
    }
    // A customer or vehicle only typed, or a charge that does not read as a number, says so under
    // its field and sends nothing.
    void nothingIsSentWithoutItsPicks() {
        QFETCH(bool, chooseCustomer);
        QFETCH(QString, typedCustomer);
        QFETCH(QString, charge);
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotationForm(app);
        QVERIFY(window);
        if (chooseCustomer)
            QVERIFY(pick(*window, "quotationCustomer", "Roh", "Rohan Deshpande"));
        if (!typedCustomer.isEmpty())
            TestInput::typeInto(window->find<TypeAheadField>("quotationCustomer")->lineEdit(),
                                typedCustomer);
        // The "nothing" row retypes an empty string, which leaves the charge blank and brings up
        // "Required".
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), charge));
        QVERIFY(submit(*window));
        QFETCH(QString, vehicleError);
        // The vehicle error is the one to wait for because every row expects it. Once it is there
        // the validation has run, and the other two fields can be compared at once, even where
        // they should show no error.
        QTRY_COMPARE(errorOf(*window, "quotationVehicle"), vehicleError);
        QFETCH(QString, customerError);
        QCOMPARE(errorOf(*window, "quotationCustomer"), customerError);
        QFETCH(QString, chargeError);
        QCOMPARE(errorOf(*window, "quotationCharge"), chargeError);
        // A request that must not come cannot be waited for as an arriving one can. The fence
        // therefore stands before the count; keep this order when adding such a check.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/quotations").isEmpty());
        QVERIFY(formIn(*window));
    }

    // The add body carries the chosen ids and the typed service fields only; moving the cursor in
    // the customer field keeps the chosen customer. The page closes with true and a green message.
    void anAddSendsTheChosenIdsAndNothingUnsaved() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("POST", "/quotations", json(R"j({"status": true, "data": {"id": 90,
                                "quotation_no": "QUO-2026-0090", "customer_name": "Anita Shetty",
                                "status": "Pending", "status_code": 0, "grand_total": 2499.5}})j"),
                            201);
        // Shared with the opened page, so the answer can be read here after the page is gone.
        // While nothing is in it, the pointer form of any_cast yields null, and the check near the
        // end of the test keeps waiting instead of throwing.
        auto result = std::make_shared<std::any>();
        auto window = openQuotationForm(app, std::nullopt, result);
        QVERIFY(window);
        QVERIFY(pick(*window, "quotationCustomer", "ani", "Anita Shetty"));
        QVERIFY(pick(*window, "quotationVehicle", "nex", "Tata Nexon"));
        auto *customer = window->find<TypeAheadField>("quotationCustomer");
        customer->lineEdit()->setFocus();
        // Home and Right move the cursor and leave the text as it is. If they counted as an edit,
        // the chosen customer would be dropped and the save would stop at the customer error.
        QTest::keyClick(customer->lineEdit(), Qt::Key_Home);
        QTest::keyClick(customer->lineEdit(), Qt::Key_Right);
        // This branch and the category below differ from the defaults, "Pune Main" and "Brake
        // Overhaul". A form that ignored the choice would show up in the body.
        QVERIFY(TestInput::choose(window->find<AppDropdown>("quotationBranch"),
                                  "Bengaluru Indiranagar"));
        QVERIFY(TestInput::choose(window->find<AppDropdown>("quotationCategory"),
                                  "Engine Diagnostics"));
        TestInput::click(window->find<QRadioButton>("quotationFree"));
        // The leading blank is on purpose: the charge must still read as the number 2499.5.
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), QStringLiteral(" 2499.5")));
        QVERIFY(TestInput::type(text(*window, "quotationDetails"), QStringLiteral("Clutch plate")));
        // The title typed here differs from the details on purpose. The body's "title" is expected
        // to be "Clutch plate", the text of the details, so "Clutch" turning up anywhere in it
        // would fail the comparison.
        QVERIFY(TestInput::type(text(*window, "quotationTitle"), QStringLiteral("Clutch")));
        TestInput::click(window->find<QCheckBox>("quotationWashBay"));
        TestInput::click(window->find<QCheckBox>("quotationMot"));
        TestInput::click(window->find<QCheckBox>("quotationTax0"));
        QVERIFY(TestInput::type(text(*window, "quotationNote0"), QStringLiteral("Call first")));
        // Read before the save, because the field goes away with the page when the save succeeds.
        const QString date = text(*window, "quotationDate")->text();
        QVERIFY(submit(*window));
        QTRY_COMPARE(app.server().requestsTo("POST", "/quotations").size(), 1);
        const Json sent = app.server().requestsTo("POST", "/quotations").first().json();
        // Comparing lists checks the order of the keys as well as their names, and a failure names
        // the odd key. The spellings "Customername" and "vehicalname" are the ones the body uses,
        // so they must stay as they are.
        QCOMPARE(keysOf(sent),
                 QStringList({"Customername", "vehicalname", "date", "branch", "title",
                              "service_type", "repair_cat", "charge", "details"}));
        // Despite their names, the first two keys carry ids: 15 for Anita Shetty and 6 for Tata
        // Nexon, as numbers. The date is filled in from the form below, since it changes with each
        // run.
        Json expected = json(R"j({"Customername": 15, "vehicalname": 6, "date": "", "branch": 2,
            "title": "Clutch plate", "service_type": "free", "repair_cat": "Engine Diagnostics",
            "charge": 2499.5, "details": "Clutch plate"})j");
        expected["date"] = date.toStdString();
        COMPARE_JSON(sent, expected);
        QTRY_VERIFY(!formIn(*window));
        QTRY_COMPARE(window->snackText(), "Quotation saved successfully!");
        // The page's answer reaches its opener a turn after the page has gone.
        QTRY_VERIFY(std::any_cast<bool>(result.get()) && std::any_cast<bool>(*result));
        // The chosen tax stays with the quotation held here, under its name.
        const RecordStore<QuotationModel> &held =
            window->root().read<QuotationProvider>().quotationStore();
        QTRY_VERIFY(held.find("90"));
        // The scripted reply for quotation 90 has no taxes, so what is found here came from the
        // ticked box. Without any taxes, value_or gives an empty list and the size check fails
        // cleanly.
        const QList<Json> taxes = held.find("90")->taxes.value_or(QList<Json>());
        QCOMPARE(taxes.size(), 1);
        COMPARE_JSON(taxes.first(), json(R"j({"tax_name": "GST 18%"})j"));
    }

    // Only a free service may cost nothing: a paid one with a charge of 0 is refused under the
    // charge, as any other wrong amount is.
    void aPaidQuotationNeedsACharge_data() {
        // An empty error means the save is accepted, and the test then checks the request instead
        // of the field.
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("error");
        QTest::newRow("paid, 0") << true << "0"
                                 << "Enter an amount above 0";
        // The amount is judged by its value and not by its text, so "0.00" is refused just as "0"
        // is.
        QTest::newRow("paid, 0.00") << true << "0.00"
                                    << "Enter an amount above 0";
        QTest::newRow("paid, 500") << true << "500"
                                   << "";
        QTest::newRow("free, 0") << false << "0"
                                 << "";
    }
    void aPaidQuotationNeedsACharge() {
        QFETCH(bool, paid);
        QFETCH(QString, charge);
        QFETCH(QString, error);
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("POST", "/quotations", json(R"j({"status": true, "data": {"id": 90,
                                "quotation_no": "QUO-2026-0090", "status": "Pending"}})j"),
                            201);
        auto window = openQuotationForm(app);
        QVERIFY(window);
        QVERIFY(pick(*window, "quotationCustomer", "ani", "Anita Shetty"));
        QVERIFY(pick(*window, "quotationVehicle", "nex", "Tata Nexon"));
        QVERIFY(TestInput::choose(window->find<AppDropdown>("quotationBranch"),
                                  "Bengaluru Indiranagar"));
        QVERIFY(TestInput::choose(window->find<AppDropdown>("quotationCategory"),
                                  "Engine Diagnostics"));
        // A new form already stands on "Paid", but the click is made in both cases so that the
        // row, not the default, decides the type.
        TestInput::click(window->find<QRadioButton>(paid ? "quotationPaid" : "quotationFree"));
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), charge));
        QVERIFY(submit(*window));
        if (error.isEmpty()) {
            QTRY_COMPARE(app.server().requestsTo("POST", "/quotations").size(), 1);
            const Json sent = app.server().requestsTo("POST", "/quotations").first().json();
            // Compared as numbers, so the charge must be sent as a JSON number; a string would
            // make get<double>() throw.
            QCOMPARE(sent.at("charge").get<double>(), charge.toDouble());
            QCOMPARE(QString::fromStdString(sent.at("service_type").get<std::string>()),
                     paid ? QStringLiteral("paid") : QStringLiteral("free"));
            // The accepted rows end here. What follows expects an error, an open page and no
            // request.
            return;
        }
        QTRY_COMPARE(errorOf(*window, "quotationCharge"), error);
        QVERIFY(formIn(*window));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/quotations").isEmpty());
    }

    // Without a branch loaded the branch says so and nothing is sent.
    void noBranchSendsNothing() {
        TestApp app;
        scriptQuotationOpening(app);
        // Replaces the branch reply set by scriptQuotationOpening, so it has to come after that
        // call and before the page opens.
        app.server().replace("GET", "/branch/list",
                             ScriptedResponse::json(json(R"j({"message": "Down"})j"), 500));
        // openQuotationForm cannot be used here: it waits for two branches, which never arrive,
        // and would return null. The lines below wait for the form and its categories instead.
        auto window = pushedAt(QStringLiteral("/quotation-form"), std::any());
        QTRY_VERIFY(formIn(*window));
        QTRY_COMPARE(window->find<AppDropdown>("quotationCategory")->items().size(), 2);
        QVERIFY(pick(*window, "quotationCustomer", "roh", "Rohan Deshpande"));
        QVERIFY(pick(*window, "quotationVehicle", "swi", "Maruti Swift"));
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), QStringLiteral("800")));
        QVERIFY(submit(*window));
        // Customer, vehicle and charge are valid, which leaves the branch as the reason that the
        // save stops.
        QTRY_COMPARE(errorOf(*window, "quotationBranch"), "Please select a branch");
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/quotations").isEmpty());
    }

    // A refused add shows the server's message in red and keeps the page with its values.
    void aRefusedAddKeepsThePage() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("POST", "/quotations", json(R"j({"status": false,
                                      "message": "The selected vehicle is invalid."})j"),
                            422);
        auto window = openQuotationForm(app);
        QVERIFY(window);
        QVERIFY(pick(*window, "quotationCustomer", "roh", "Rohan Deshpande"));
        QVERIFY(pick(*window, "quotationVehicle", "swi", "Maruti Swift"));
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), QStringLiteral("800")));
        QVERIFY(submit(*window));
        QTRY_COMPARE(window->snackText(), "The selected vehicle is invalid.");
        // The text alone would not tell a failure from a success, so the colour is checked too.
        QCOMPARE(window->snackColour(), AppTheme::error);
        QVERIFY(formIn(*window));
        QCOMPARE(text(*window, "quotationCharge")->text(), "800");
        QCOMPARE(window->find<TypeAheadField>("quotationVehicle")->text(), "Maruti Swift");
    }

    // A save whose answer broke off says the outcome is unknown and keeps the page. Saved again,
    // the quotations are read first: one made since with the same customer, vehicle, date and
    // charge is the one sent (shown saved, not sent again); two such may each be it, so the user
    // is asked, and keeps it or saves another.
    void aSaveLeftUnansweredIsLookedForFirst_data() {
        QTest::addColumn<int>("made");
        QTest::addColumn<QString>("choice"); // the question's button, when asked
        QTest::addColumn<int>("posts");      // the second save's POSTs
        // Zero POSTs with one match: the row found is taken as the first save, and the user is not
        // asked. With two matches the button pressed decides between zero and one.
        QTest::newRow("one made") << 1 << QString() << 0;
        QTest::newRow("none made") << 0 << QString() << 1;
        QTest::newRow("two made, kept") << 2 << "unsureKeep" << 0;
        QTest::newRow("two made, another") << 2 << "unsureAnother" << 1;
    }
    void aSaveLeftUnansweredIsLookedForFirst() {
        QFETCH(int, made);
        QFETCH(QString, choice);
        QFETCH(int, posts);
        TestApp app;
        scriptQuotationOpening(app);
        ScriptedResponse cut = ScriptedResponse::json(json(R"j({"status": true})j"));
        // The server receives the whole request but breaks off its answer after four bytes. The
        // form therefore cannot tell whether the quotation was made.
        cut.closeAfterBytes = 4;
        app.server().on("POST", "/quotations", cut);
        auto result = std::make_shared<std::any>();
        auto window = openQuotationForm(app, std::nullopt, result);
        QVERIFY(window);
        // The quotations held before the first save are known: one alike found later is new.
        const RecordStore<QuotationModel> &held =
            window->root().read<QuotationProvider>().quotationStore();
        // Quotation 35 is the last of the five scripted rows. The wait may take up to 20 seconds,
        // since saving before this first read has ended would leave the form without a list to
        // compare with later.
        QTRY_VERIFY_WITH_TIMEOUT(held.find("35") && !held.loadRunning(), 20000);
        QVERIFY(pick(*window, "quotationCustomer", "roh", "Rohan Deshpande"));
        QVERIFY(pick(*window, "quotationVehicle", "swi", "Maruti Swift"));
        QVERIFY(TestInput::retype(text(*window, "quotationCharge"), QStringLiteral("777")));
        const QTime firstSave = QTime::currentTime();
        QVERIFY(submit(*window));
        QTRY_VERIFY(window->snackText().contains("not known whether it was saved"));
        QCOMPARE(window->snackColour(), AppTheme::error);
        QVERIFY(formIn(*window));
        QCOMPARE(text(*window, "quotationCharge")->text(), "777");
        // Copied now because clearRequests below forgets the first POST, while its date and its
        // whole body are still needed.
        const Json sent = app.server().requestsTo("POST", "/quotations").first().json();
        // The list is read again at once for the user to look among its rows; that read ends
        // before the next save.
        QTRY_VERIFY(!held.loadRunning());

        Json listed = quotations();
        // Each added row repeats what the first save sent: customer 12, vehicle 4, charge 777 and
        // the very date of its body. Only the ids differ, so made = 2 gives 90 and 91, and nothing
        // in the rows says which one is the user's.
        for (int i = 0; i < made; ++i) {
            Json alike = json(R"j({"customer_id": 12, "customer_name": "Rohan Deshpande",
                "vehicle_id": 4, "charge": 777, "grand_total": 777, "status": "Pending"})j");
            alike["id"] = 90 + i;
            alike["date"] = sent["date"];
            listed["data"].push_back(alike);
        }
        // From here on the counts cover the second save alone. Without this, the first POST and
        // the earlier reads of the list would be counted too.
        app.server().clearRequests();
        app.server().replaceJson("GET", "/quotations", listed);
        // This time the answer arrives whole, so a row that does send again ends in a plain
        // success.
        app.server().replaceJson("POST", "/quotations",
                                 json(R"j({"status": true, "data": {"id": 95}})j"));
        QVERIFY(submit(*window));
        // The list is asked for before any decision to send.
        QTRY_COMPARE(app.server().requestsTo("GET", "/quotations").size(), 1);
        if (!choice.isEmpty()) {
            QTRY_VERIFY(window->find("unsureDialog"));
            // The text before the time has 51 characters: 16 for "A quotation for ", 15 for the
            // name, 2 for the comma and blank, 4 for "₹777" and 14 for " was saved at ". That is
            // where mid(51, 5) below gets its position; another name or charge would move it.
            const QString question = window->textOf("dialogText");
            QVERIFY2(question.startsWith("A quotation for Rohan Deshpande, ₹777 was saved at ") &&
                         question.endsWith(". Keep it, or save another?"),
                     qPrintable(question));
            // The time of the first save, minutes at most apart from the moment it went.
            const QTime at = QTime::fromString(question.mid(51, 5), "HH:mm");
            // The question gives hours and minutes only, so the parsed time can lie up to 59
            // seconds before the real one. The limit of 120 seconds allows for that and for a slow
            // run.
            QVERIFY2(at.isValid() && qAbs(at.secsTo(firstSave)) < 120, qPrintable(question));
            QVERIFY(formIn(*window));
            QVERIFY(app.fence());
            // While the question is open nothing has been sent; the button clicked next decides.
            QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), 0);
            QVERIFY(TestInput::click(window->window(), choice));
        }
        QTRY_VERIFY(!formIn(*window));
        QTRY_COMPARE(window->snackText(), "Quotation saved successfully!");
        // The form is closed by now, so the count is final. Rows with zero POSTs reach the same
        // success message and the same answer to the opener.
        QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), posts);
        // The repeated save must equal the first one in full, date included. That shows the form
        // kept its values and did not take a new time.
        if (posts == 1)
            COMPARE_JSON(app.server().requestsTo("POST", "/quotations").first().json(), sent);
        QTRY_VERIFY(std::any_cast<bool>(result.get()) && std::any_cast<bool>(*result));
    }

    // An edit shows the quotation's customer, vehicle, date and branch read-only and its charge
    // exactly; the update sends the service fields only.
    void anEditSendsTheServiceFieldsOnly() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("PUT", "/quotations/31", json(R"j({"status": true})j"));
        QuotationModel edited = quotation(0);
        // Set to the second branch, so a form that fell back to the first one in the list would be
        // noticed.
        edited.branchId = QStringLiteral("2");
        edited.branchName = QStringLiteral("Bengaluru Indiranagar");
        auto window = openQuotationForm(app, edited);
        QVERIFY(window);
        QCOMPARE(window->find<QLabel>("panelTitle")->text(), "Edit Quotation");
        QCOMPARE(text(*window, "quotationNumber")->text(), "QUO-2026-0031");
        // The plain number, without the padded second decimal the list shows as "₹12500.50".
        QCOMPARE(text(*window, "quotationCharge")->text(), "12500.5");
        QCOMPARE(text(*window, "quotationTitle")->text(), "Brake pads");
        auto *customer = window->find<TypeAheadField>("quotationCustomer");
        QCOMPARE(customer->text(), "Rohan Deshpande");
        QVERIFY(!customer->isEnabled());
        QVERIFY(!window->find<TypeAheadField>("quotationVehicle")->isEnabled());
        QCOMPARE(shown(*window, "quotationBranch"), "Bengaluru Indiranagar");
        QVERIFY(!window->find<AppDropdown>("quotationBranch")->isEnabled());
        QCOMPARE(shown(*window, "quotationCategory"), "Brake Overhaul");
        // Only the details are changed. The body below carries them as "title" too, although the
        // title field showed "Brake pads", while the charge and category go out as they were
        // loaded.
        QVERIFY(TestInput::retype(text(*window, "quotationDetails"), QStringLiteral("Rear too")));
        QVERIFY(submit(*window));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/quotations/31").size(), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", "/quotations/31").first().json(),
                     json(R"j({"title": "Rear too", "service_type": "paid",
                               "repair_cat": "Brake Overhaul", "charge": 12500.5,
                               "details": "Rear too"})j"));
        QTRY_VERIFY(!formIn(*window));
        QTRY_COMPARE(window->snackText(), "Quotation saved successfully!");
    }
};

KESTROVE_TEST(QuotationFormScreenTest)
} // namespace QuotationFixtures

#include "quotation_form_screen_test.moc"
