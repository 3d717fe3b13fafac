// The registration-tax form through its real widgets against the fake server: the vehicle and
// branch choices from the tax metadata, an edited record's own values, the amounts' checks (a
// text that is not an amount sends nothing), the body on the wire, and a failed save that keeps
// the page and every entry.

#include "compliance_screen_fixtures.h"
#include "core/app_theme.h"
#include "providers/compliance_provider.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"

#include <QComboBox>
#include <QTest>

using namespace ComplianceFixtures;

namespace {

// Reads the items in the dropdown's own order, so comparing the result with a list checks order
// and count as well as wording.
QStringList choiceTexts(AppDropdown *dropdown) {
    QStringList texts;
    for (const DropdownItem &item : dropdown->items())
        texts << item.text;
    return texts;
}

// The form pushed over an empty page, over the given metadata answer, once it has asked for it.
std::unique_ptr<TestWindow> openForm(TestApp &app, const Json &metadataAnswer,
                                     std::optional<ComplianceModel> record = std::nullopt) {
    // The sign-in and the metadata route come before the form is pushed, because the form asks for
    // the metadata by itself and would otherwise meet a server without that answer.
    app.signIn();
    app.server().onJson("GET", "/rto/metadata", metadataAnswer);
    // The empty page underneath gives the form something to return to;
    // addingSendsTheFormsBodyAndCloses relies on this when it sees the current page change after a
    // save.
    auto screen = std::make_unique<TestWindow>(
        [](QWidget *parent) -> QWidget * { return new QWidget(parent); });
    screen->navigator()->pushPage(new RtoFormScreen(record));
    // A null result means that the request did not arrive or the fence failed. Callers therefore
    // check the pointer with QVERIFY before they use it.
    if (!TestWait::until(
            [&] { return !app.server().requestsTo("GET", "/rto/metadata").isEmpty(); }) ||
        !app.fence())
        return nullptr;
    return screen;
}

// Vehicle 99 and branch 7 are absent from the metadata fixture, so a form that knew only the
// listed choices would lose them. No branch name is set, which is why the form is expected to show
// "Branch 7". The total is the sum of the three amounts: 1500 + 250.5 + 0 = 1750.5.
ComplianceModel heldRecord() {
    ComplianceModel record;
    record.id = QStringLiteral("11");
    record.vehicleId = QStringLiteral("99");
    record.vehicleName = QStringLiteral("Honda City");
    record.branchId = 7;
    record.registrationTax = 1500;
    record.numberPlateCharge = 250.5;
    record.municipalRoadTax = 0;
    record.totalTax = 1750.5;
    return record;
}

// Looks the field up by its object name. Callers use the pointer without a check, so a renamed
// field breaks them at the point of use.
AppTextField *field(TestWindow &screen, const char *name) {
    return screen.find<AppTextField>(QString::fromLatin1(name));
}

} // namespace

// Each test function builds its own TestApp and opens its own form through openForm, so no entry
// or recorded request passes from one test to the next. Where a slot has a twin ending in _data,
// Qt Test runs it once for each row of that twin and QFETCH picks up the columns by name.
class RtoFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    void vehicleChoicesComeFromTheMetadata_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // The two vehicles spell their name key differently, "modelname" and "model_name", and the
        // first row expects both names, so both spellings have to be read.
        const Json two = Json::parse(R"([{"id": 1, "modelname": "Honda City",
            "number_plate": "MH 12 AB 1"}, {"id": 2, "model_name": "Tata Nexon",
            "number_plate": "KA 01 ZZ 9"}])");
        // An available list that is present but empty must fall back to all_vehicles instead of
        // leaving the form without a choice.
        QTest::newRow("none available: all of them, the first chosen")
            << Json{{"available_vehicles", Json::array()}, {"all_vehicles", two}}
            << QStringList{"Honda City - MH 12 AB 1", "Tata Nexon - KA 01 ZZ 9"}
            << "Honda City - MH 12 AB 1" << true;
        QTest::newRow("available ones only")
            << Json{{"available_vehicles", Json::array({two[1]})}, {"all_vehicles", two}}
            << QStringList{"Tata Nexon - KA 01 ZZ 9"} << "Tata Nexon - KA 01 ZZ 9" << true;
        // The number 5 and the text "5" count as the same id, so only "First" stays, and the entry
        // without an id is dropped. The missing plate leaves the separator standing, which gives
        // "First - ".
        QTest::newRow("repeated and missing ids")
            << Json{{"all_vehicles", Json::parse(R"([{"id": 5, "model_name": "First"},
                    {"id": "5", "model_name": "Second"}, {"model_name": "No id"}])")}}
            << QStringList{"First - "} << "First - " << true;
        QTest::newRow("no name, no plate") << Json{{"all_vehicles", Json::parse(R"([{"id": 8}])")}}
                                           << QStringList{"Vehicle - "} << "Vehicle - " << true;
        // The explanatory text is an item in the list but is not chosen, so the box shows its
        // placeholder and is disabled.
        QTest::newRow("no vehicles") << Json::object() << QStringList{"No vehicles available"}
                                     << "-- Select Vehicle --" << false;
    }
    void vehicleChoicesComeFromTheMetadata() {
        QFETCH(Json, data);
        QFETCH(QStringList, choices);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        TestApp app;
        auto screen = openForm(app, Json{{"status", true}, {"data", data}});
        QVERIFY(screen);
        auto *vehicle = screen->find<AppDropdown>("vehicleChoice");
        // Polls, because the choices are filled in only once the metadata answer has been handled.
        // The checks below rely on this wait and compare at once.
        QTRY_COMPARE(choiceTexts(vehicle), choices);
        // With nothing chosen the combo box has an empty current text and displays its
        // placeholder, so the comparison takes whichever of the two the user would see.
        QCOMPARE(vehicle->comboBox()->currentText().isEmpty()
                     ? vehicle->comboBox()->placeholderText()
                     : vehicle->comboBox()->currentText(),
                 shown);
        QCOMPARE(vehicle->isEnabled(), enabled);
        QCOMPARE(headerTitle(*screen), "Add RTO Taxes");
    }

    void branchChoicesNameEachBranchAndTheFirstIsChosen() {
        TestApp app;
        auto screen = openForm(app, metadata());
        QVERIFY(screen);
        auto *branch = screen->find<AppDropdown>("branchChoice");
        QTRY_COMPARE(choiceTexts(branch), (QStringList{"Pune Main", "Mumbai West"}));
        // The dropdown's value is the branch id held as text, not the name shown.
        QCOMPARE(branch->value(), std::optional<QString>("1"));
    }

    void editingShowsTheRecordsOwnVehicleBranchAndAmounts() {
        TestApp app;
        // The metadata lists neither of them.
        auto screen = openForm(app, metadata(), heldRecord());
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Edit RTO Taxes");
        auto *vehicle = screen->find<AppDropdown>("vehicleChoice");
        auto *branch = screen->find<AppDropdown>("branchChoice");
        // The record's own vehicle comes after the listed ones, under its bare name, since the
        // record carries no number plate.
        QTRY_COMPARE(choiceTexts(vehicle), (QStringList{"Hyundai i20 - MH 14 CD 5678",
                                                        "Tata Nexon - KA 01 ZZ 9", "Honda City"}));
        QCOMPARE(vehicle->value(), std::optional<QString>("99"));
        // Compared without polling: the wait for the vehicle list above must also cover the
        // branches, so both lists have to be filled together.
        QCOMPARE(choiceTexts(branch), (QStringList{"Pune Main", "Mumbai West", "Branch 7"}));
        QCOMPARE(branch->value(), std::optional<QString>("7"));
        // Stored amounts appear with at least one decimal, so 1500 reads "1500.0" while 250.5
        // stays as it is.
        QCOMPARE(field(*screen, "rtoTaxField")->text(), "1500.0");
        QCOMPARE(field(*screen, "plateChargeField")->text(), "250.5");
        // Both plate boxes show the same single charge of the record.
        QCOMPARE(field(*screen, "plateChargeFieldRight")->text(), "250.5");
        // A stored zero is an amount and must be shown, not left as an empty field that would then
        // count as missing.
        QCOMPARE(field(*screen, "municipalTaxField")->text(), "0.0");
    }

    void amountsMustBeNumbers_data() {
        QTest::addColumn<QString>("rto");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("municipal");
        QTest::addColumn<QStringList>("errors"); // rto, both plate boxes, municipal
        QTest::newRow("all empty")
            << ""
            << ""
            << "" << QStringList{"Required", "Required", "Required", "Required"};
        // "12a" begins with digits but is still refused: the whole text has to be a number, not
        // just its start.
        QTest::newRow("letters") << "abc"
                                 << "300"
                                 << "12a"
                                 << QStringList{"Enter a valid amount", "", "",
                                                "Enter a valid amount"};
        // Blanks count as no entry, so the message is "Required" and not the one for a malformed
        // amount.
        QTest::newRow("blanks only") << "  "
                                     << "300"
                                     << "5" << QStringList{"Required", "", "", ""};
        // 1e400 has the form of a number but lies beyond the range of a double, which ends near
        // 1.8e308. The lone "-" is typed into one plate box and both boxes report it.
        QTest::newRow("too large to be a number")
            << "1e400"
            << "-"
            << "5"
            << QStringList{"Enter a valid amount", "Enter a valid amount", "Enter a valid amount",
                           ""};
    }
    void amountsMustBeNumbers() {
        QFETCH(QString, rto);
        QFETCH(QString, plate);
        QFETCH(QString, municipal);
        QFETCH(QStringList, errors);
        TestApp app;
        auto screen = openForm(app, metadata());
        QVERIFY(screen);
        QVERIFY(TestInput::type(field(*screen, "rtoTaxField"), rto));
        // Only the left plate box is typed into; the right one has to follow it, or its error
        // would be "Required" in the rows that enter a plate charge.
        QVERIFY(TestInput::type(field(*screen, "plateChargeField"), plate));
        QVERIFY(TestInput::type(field(*screen, "municipalTaxField"), municipal));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // The fence comes before the request count, since a count of zero taken right after the
        // click could miss a request still on its way.
        QVERIFY(app.fence());
        QCOMPARE((QStringList{field(*screen, "rtoTaxField")->errorText(),
                              field(*screen, "plateChargeField")->errorText(),
                              field(*screen, "plateChargeFieldRight")->errorText(),
                              field(*screen, "municipalTaxField")->errorText()}),
                 errors);
        QCOMPARE(app.server().requestsTo("POST", "/rto").size(), 0);
        // Entry errors stay beside their fields; a snack bar would mean that the save had been
        // attempted.
        QCOMPARE(screen->snackBarText(), "");
    }

    void addingSendsTheFormsBodyAndCloses() {
        TestApp app;
        // The answer is a fixture record under the new id 31, so finding 31 in the provider at the
        // end shows that the server's record was taken over.
        Json created = records()["data"][0];
        created["id"] = 31;
        app.server().onJson("POST", "/rto", Json{{"status", true}, {"data", created}});
        auto screen = openForm(app, metadata());
        QVERIFY(screen);
        // Kept to compare identity after the save. The cast makes sure that it is the form on top
        // and not the empty page below.
        QWidget *page = screen->page();
        QVERIFY(qobject_cast<RtoFormScreen *>(page));
        QVERIFY(TestInput::type(field(*screen, "rtoTaxField"), "1500"));
        // Either plate box: the other follows.
        QVERIFY(TestInput::type(field(*screen, "plateChargeFieldRight"), "300"));
        QCOMPARE(field(*screen, "plateChargeField")->text(), "300");
        // The leading blank must not count as an error: the body below carries 250.5.
        QVERIFY(TestInput::type(field(*screen, "municipalTaxField"), " 250.5"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("branchChoice"), "Mumbai West"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), "RTO Tax record saved successfully!");
        QCOMPARE(screen->snackBarColour(), AppTheme::success);
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/rto");
        QCOMPARE(sent.size(), 1);
        // Vehicle 12 was never picked here; it is the form's own first choice. Both ids travel as
        // numbers although the dropdowns hold them as text, and "Mumbai West" becomes branch 2.
        COMPARE_JSON(sent.first().json(), Json::parse(R"({"v_id": 12, "rto_tax": 1500.0,
            "num_plate_tax": 300.0, "mun_tax": 250.5, "branch": 2})"));
        // Only the pointer is compared, since the old page may already be destroyed. It polls
        // because the page may close later than the message appears.
        QTRY_VERIFY(screen->page() != page);
        QCOMPARE(screen->root().read<ComplianceProvider>().compliances().first().id, "31");
    }

    // A held record saved without a change sends its own values.
    void savedUnchangedSendsTheRecordsOwnValues() {
        TestApp app;
        app.server().onJson("PUT", "/rto/11", Json{{"status", true}});
        ComplianceModel record = heldRecord();
        // Replaces the held zero, so that all three amounts differ and a mix-up between them would
        // show in the body.
        record.municipalRoadTax = 320.25;
        auto screen = openForm(app, metadata(), record);
        QVERIFY(screen);
        // Waits until the record's vehicle is chosen, so that the save is not made from a form
        // still being filled.
        QTRY_COMPARE(screen->find<AppDropdown>("vehicleChoice")->value(),
                     std::optional<QString>("99"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/rto/11").size(), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", "/rto/11").first().json(),
                     Json::parse(R"({"v_id": 99, "rto_tax": 1500.0, "num_plate_tax": 250.5,
                         "mun_tax": 320.25, "branch": 7})"));
    }

    void editingSendsAnUpdateOfTheRecord() {
        TestApp app;
        // The answer has a status and no record, and the update still has to count as saved.
        app.server().onJson("PUT", "/rto/11", Json{{"status", true}});
        auto screen = openForm(app, metadata(), heldRecord());
        QVERIFY(screen);
        // The field already holds "0.0", and the expected 75.0 requires that text to be replaced
        // rather than added to.
        QVERIFY(TestInput::retype(field(*screen, "municipalTaxField"), "75"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), "RTO Tax record saved successfully!");
        const QList<RecordedRequest> sent = app.server().requestsTo("PUT", "/rto/11");
        QCOMPARE(sent.size(), 1);
        COMPARE_JSON(sent.first().json(), Json::parse(R"({"v_id": 99, "rto_tax": 1500.0,
            "num_plate_tax": 250.5, "mun_tax": 75.0, "branch": 7})"));
    }

    void aFailedSaveKeepsThePageAndItsValues_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a reason")
            << Json{{"message", "Vehicle already taxed"}} << 422 << "Vehicle already taxed";
        // A 200 with `success` true but no record does not confirm a new entry, so the form falls
        // back to its own message.
        QTest::newRow("not confirmed, no reason")
            << Json{{"success", true}} << 200 << "Failed to save compliance record";
    }
    void aFailedSaveKeepsThePageAndItsValues() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        app.server().onJson("POST", "/rto", reply, status);
        auto screen = openForm(app, metadata());
        QVERIFY(screen);
        QWidget *page = screen->page();
        QVERIFY(TestInput::type(field(*screen, "rtoTaxField"), "1500"));
        QVERIFY(TestInput::type(field(*screen, "plateChargeField"), "300"));
        QVERIFY(TestInput::type(field(*screen, "municipalTaxField"), "250.5"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), message);
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        // The same page object must still be on top; a fresh form with equal values would not do.
        QCOMPARE(screen->page(), page);
        // The text stays as typed: "1500" is not rewritten as "1500.0", the form that a loaded
        // record gets.
        QCOMPARE(field(*screen, "rtoTaxField")->text(), "1500");
        QCOMPARE(field(*screen, "plateChargeFieldRight")->text(), "300");
        QCOMPARE(field(*screen, "municipalTaxField")->text(), "250.5");
        QCOMPARE(screen->find<AppDropdown>("vehicleChoice")->value(), std::optional<QString>("12"));
        // The button must leave its busy state, or the user could not try the save again.
        QVERIFY(!screen->find<BusyButton>("saveButton")->isBusy());
        // The provisional record is gone again.
        QVERIFY(screen->root().read<ComplianceProvider>().compliances().isEmpty());
    }

    void anEditedRecordWithoutVehicleAsksForOne() {
        TestApp app;
        ComplianceModel record = heldRecord();
        // The metadata does offer vehicles, but for an edited record the form must not silently
        // take the first one as it does for a new record; it has to ask.
        record.vehicleId.reset();
        auto screen = openForm(app, metadata(), record);
        QVERIFY(screen);
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), "Please select a vehicle");
        // As with the amounts, the fence precedes the count of zero so that a request under way is
        // not overlooked.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("PUT", "/rto/11").size(), 0);
    }
};

// The class with Q_OBJECT is declared in this source, so the moc output has to be included after
// it.
KESTROVE_TEST(RtoFormScreenTest)
#include "rto_form_screen_test.moc"
