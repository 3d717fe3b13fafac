// The vehicle-sale form through its real widgets against the fake server: a new sale's starting
// values, the body it sends (balance, trimmed texts, no local id), the checks that keep anything
// from being sent, an edited sale's exact amounts and own buyer, and a failed save that keeps
// every entry.

#include "core/app_theme.h"
#include "sales_screen_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace SalesFixtures;
using Part = RecordRowDelegate::Part;

namespace {

// Both this and picker look a widget up by its object name, so the names used in the tests must
// match the ones the form gives its fields. The result is used unchecked in most places below,
// which relies on openForm having reached the form first.
AppTextField *text(TestWindow &window, const char *name) {
    return field<AppTextField>(window, name);
}

AppDropdown *picker(TestWindow &window, const char *name) {
    return field<AppDropdown>(window, name);
}

QString shown(AppDropdown *dropdown) {
    return dropdown ? dropdown->comboBox()->currentText() : QStringLiteral("<none>");
}

// The list, then the form: empty for a new sale, or the card's sale through its Edit button.
std::unique_ptr<TestWindow> openForm(TestApp &app, const QString &editId = QString()) {
    // Opens the list with the three scripted sales first, because both ways into the form start
    // there. Any step that fails returns null, so each caller checks the window before using it.
    auto window = openList(app, 3);
    if (!window)
        return nullptr;
    // An empty id stands for a new sale and goes through the header button. Any other id must
    // belong to a card in the list, since the click lands on that card's Edit part.
    const bool opened = editId.isEmpty()
                            ? TestInput::click(window->window(), QStringLiteral("headerAdd"))
                            : ListRows::click(cards(*window), editId, Part::Edit);
    // A failed click ends here at once and does not wait for a page that cannot come.
    if (!opened || !TestWait::until([&] {
            return qobject_cast<VehicleSalesFormScreen *>(window->page()) != nullptr;
        }))
        return nullptr;
    // The customers have come.
    if (!TestWait::until([&] {
            // Waits first for the customers request to be in the log and only then for all
            // answers. Asked the other way round, everything could count as answered before the
            // form had asked for its customers. It also matters for tests that clear the log
            // afterwards and expect it to stay empty.
            return !app.server().requestsTo("GET", QStringLiteral("/users/customers")).isEmpty();
        }) ||
        !app.allAnswered())
        return nullptr;
    return window;
}

// Fills the text fields that a valid new sale needs beyond its defaults; bill number, customer and
// the other choices stay as the form set them. The chain stops at the first field that cannot be
// typed into and returns false.
bool fillNewSale(TestWindow &window, const QString &price, const QString &discount,
                 const QString &downPayment) {
    // The blanks around the name are deliberate: the sent body must hold "Hyundai i20 Asta", while
    // a failed save must leave the field exactly as typed. The discount is retyped because it
    // opens holding "0", whereas price and down payment open empty.
    return TestInput::type(text(window, "saleVehicleName"),
                           QStringLiteral("  Hyundai i20 Asta ")) &&
           TestInput::type(text(window, "saleRegNumber"), QStringLiteral("MH12QZ7788")) &&
           TestInput::type(text(window, "salePrice"), price) &&
           TestInput::retype(text(window, "saleDiscount"), discount) &&
           TestInput::type(text(window, "saleDownPayment"), downPayment);
}

// True means only that the button was clicked. Whether the save went through shows later, so
// callers wait for a request, a snack message or an error text.
bool save(TestWindow &window) {
    return TestInput::click(window.window(), QStringLiteral("saveButton"));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once for each
// row. The class holds no fields: a test that needs the app builds its own TestApp, so no held
// sale or logged request passes from one test or row to the next.
class VehicleSalesFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    void newSaleStartsWithItsDefaults() {
        TestApp app;
        // The answers must be scripted before openForm, because the list and then the form send
        // their requests as they open.
        scriptOpening(app);
        auto window = openForm(app);
        QVERIFY(window);
        QCOMPARE(headerText(*window), "Create Vehicle Sale");
        QCOMPARE(headerText(*window, "headerSubtitle"),
                 "Vehicle sale bill, down payment & free service coupons");
        // This year's bill, numbered after the bills held (no leading zeros).
        const QRegularExpression bill(
            QStringLiteral("^VSL-%1-(0|[1-9][0-9]{0,3})$").arg(QDate::currentDate().year()));
        // A pattern is used because the number depends on the year the test runs in. The scripted
        // sales include VSL-2026-13 as the only bill of 2026, so the form offers 14 in that year,
        // and 1 in a year with no bill held.
        QVERIFY2(bill.match(text(*window, "saleBillNumber")->text()).hasMatch(),
                 qPrintable(text(*window, "saleBillNumber")->text()));
        QCOMPARE(text(*window, "saleDiscount")->text(), "0");
        QCOMPARE(text(*window, "salePrice")->text(), "");
        QCOMPARE(text(*window, "saleDownPayment")->text(), "");
        QCOMPARE(text(*window, "saleSalesperson")->text(), "Sales Executive");
        QCOMPARE(shown(picker(*window, "saleVehicleType")), "Hatchback");
        QCOMPARE(shown(picker(*window, "salePaymentMode")), "Cash");
        QCOMPARE(shown(picker(*window, "saleCoupons")), "3 Free Service Coupons");
        // The first loaded customer is the one shown and chosen.
        QTRY_COMPARE(shown(picker(*window, "saleCustomer")), "Neha Kulkarni (9000000021)");
        QCOMPARE(window->find<QPushButton>("saveButton")->text(), "Complete Vehicle Sale");
    }

    // A new bill number never equals one held for that year: the next after the highest.
    void billNumbersNeverRepeat_data() {
        // The held bills go in as plain texts and the year is passed as a fixed 2031, so these
        // rows give the same result whatever today's date is.
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("next");
        QTest::newRow("none held") << QStringList() << "VSL-2031-1";
        // The highest is found by number, not by text or position: 8620 is above 3537 and 935,
        // giving 8621. Compared as text, 935 would come out on top and the next number would be
        // 936.
        QTest::newRow("after the highest, in any order")
            << QStringList{"VSL-2031-8620", "VSL-2031-935", "VSL-2031-3537"} << "VSL-2031-8621";
        // Only the 2031 bill counts, so 12 gives 13. Were the year ignored, 9999 from 2030 would
        // lead to 10000.
        QTest::newRow("other years do not count")
            << QStringList{"VSL-2030-9999", "VSL-2031-12", "VSL-2032-40"} << "VSL-2031-13";
        // The first bill is read despite its blanks, small letters and zeros: 0042 counts as 42,
        // which beats 7 and gives 43. The new number is written without zeros in front.
        QTest::newRow("leading zeros, blanks and small letters")
            << QStringList{" vsl-2031-0042 ", "VSL-2031-7"} << "VSL-2031-43";
        // The number may grow past four digits. Wrapping round or stopping at 9999 would repeat a
        // bill that is already held.
        QTest::newRow("beyond four digits") << QStringList{"VSL-2031-9999"} << "VSL-2031-10000";
        // A bill counts only if the whole text fits: no digits, a letter after them, a letter
        // before the prefix, another prefix and an empty text are all skipped. With nothing left
        // to count, numbering starts at 1 and not at 13, 51 or 78.
        QTest::newRow("other forms are no bill of this series")
            << QStringList{"VSL-2031-", "VSL-2031-12a", "XVSL-2031-50", "INV-2031-77", ""}
            << "VSL-2031-1";
    }
    // The form opens on the number after this year's highest bill held.
    void aNewSaleTakesTheNumberAfterTheHighestHeld() {
        // The form numbers by today's year, so the scripted bills are rewritten to that year
        // before the app is given them. The third one, 99999, belongs to last year and would lead
        // to 100000 if years were mixed.
        const int year = QDate::currentDate().year();
        Json sales = threeSales();
        sales["data"][0]["bill_number"] = QStringLiteral("VSL-%1-8620").arg(year).toStdString();
        sales["data"][1]["bill_number"] = QStringLiteral("VSL-%1-935").arg(year).toStdString();
        sales["data"][2]["bill_number"] =
            QStringLiteral("VSL-%1-99999").arg(year - 1).toStdString();
        TestApp app;
        scriptOpening(app, sales);
        auto window = openForm(app);
        QVERIFY(window);
        // 8620 is the highest of this year's two bills, so the field must come to read 8621. The
        // comparison is retried, which allows for the field being filled a little after the form
        // appears.
        QTRY_COMPARE(text(*window, "saleBillNumber")->text(),
                     QStringLiteral("VSL-%1-8621").arg(year));
    }

    void billNumbersNeverRepeat() {
        QFETCH(QStringList, held);
        QFETCH(QString, next);
        // The numbering is called directly, without a form or server, since it depends on nothing
        // but the held bills and the year.
        const QString made = VehicleSalesFormScreen::newBillNumber(held, 2031);
        QCOMPARE(made, next);
        QVERIFY(!held.contains(made));
    }

    // The expected balance is price less discount less down payment, held at zero from below. It
    // is written out in each row and not computed by the test, so a wrong formula cannot agree
    // with itself.
    void newSaleSendsItsBalanceWithoutALocalId_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("downPayment");
        QTest::addColumn<double>("remaining");
        // 100000 - 5000 - 20000 = 75000.
        QTest::newRow("balance") << "100000"
                                 << "5000"
                                 << "20000" << 75000.0;
        // 100000 - 5000 - 120000 would be -25000; the body must carry 0 and no negative balance,
        // while the down payment still goes out as the full 120000.
        QTest::newRow("paid beyond the price") << "100000"
                                               << "5000"
                                               << "120000" << 0.0;
        // The blanks round the price are ignored and the decimals kept: 1500.75 - 0.25 - 500 =
        // 1000.5.
        QTest::newRow("decimals and blanks") << " 1500.75 "
                                             << "0.25"
                                             << "500" << 1000.5;
        // An empty discount is allowed and counts as 0, so 900 - 0 - 200 = 700. Price and down
        // payment have no such default: left empty, they stop the save.
        QTest::newRow("discount left empty") << "900"
                                             << ""
                                             << "200" << 700.0;
    }
    void newSaleSendsItsBalanceWithoutALocalId() {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, downPayment);
        QFETCH(double, remaining);
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app);
        QVERIFY(window);
        // Saving needs a chosen customer, so the test waits until the first loaded one has been
        // selected.
        QTRY_COMPARE(shown(picker(*window, "saleCustomer")), "Neha Kulkarni (9000000021)");
        // These three choices differ from the defaults (Hatchback, Cash, 3 coupons), so a body
        // built from the defaults would not match.
        QVERIFY(TestInput::choose(picker(*window, "saleVehicleType"), "SUV"));
        QVERIFY(TestInput::choose(picker(*window, "salePaymentMode"), "Bank Loan"));
        QVERIFY(TestInput::choose(picker(*window, "saleCoupons"), "5 Free Service Coupons"));
        // The field already holds a generated number, so it is replaced, not added to. The blanks
        // must be gone in both the held sale and the sent body.
        QVERIFY(TestInput::retype(text(*window, "saleBillNumber"), "  VSL-2031-42 "));
        QVERIFY(fillNewSale(*window, price, discount, downPayment));
        // The reply brings the server's id 555, which is to take the place of the local one.
        ScriptedResponse created = ScriptedResponse::json(
            confirmed(Json{{"id", 555}, {"bill_number", "VSL-2031-42"}, {"price", 100}}));
        // The delay keeps the save open long enough to see the sale under its local id. With an
        // immediate answer, the checks for VS-004 below could come too late.
        created.delayMs = 150;
        app.server().on("POST", salesPath, created);
        QVERIFY(save(*window));

        // Held at the top with a local id while the server has not answered.
        const SalesProvider &holder = window->root().read<SalesProvider>();
        // Three loaded sales plus the new one make four. The new one stands first and carries the
        // local id VS-004 until the answer comes.
        QTRY_COMPARE(holder.totalVehicleSalesCount(), 4);
        QCOMPARE(holder.vehicleSales().first().id, "VS-004");
        QCOMPARE(holder.vehicleSales().first().billNumber, "VSL-2031-42");
        QTRY_COMPARE(app.server().requestsTo("POST", salesPath).size(), 1);
        // There is no id key here, because the local VS-004 means nothing to the server. Amounts
        // and coupons are numbers while the customer id is text. The payment choice shown as "Bank
        // Loan" is sent as "Bank Loan / HDFC", and "5 Free Service Coupons" as 5, so label and
        // value must not be mixed up.
        const Json expected = {
            {"bill_number", "VSL-2031-42"},
            {"customer_id", "21"},
            {"customer_name", "Neha Kulkarni"},
            {"customer_mobile", "9000000021"},
            {"vehicle_name", "Hyundai i20 Asta"},
            {"vehicle_type", "SUV"},
            {"vehicle_reg_no", "MH12QZ7788"},
            {"salesperson", "Sales Executive"},
            {"sale_date", QDate::currentDate().toString("yyyy-MM-dd").toStdString()},
            {"price", price.trimmed().toDouble()},
            {"discount", discount.isEmpty() ? 0.0 : discount.toDouble()},
            {"down_payment", downPayment.toDouble()},
            {"remaining_amount", remaining},
            {"free_coupons", 5},
            {"payment_type", "Bank Loan / HDFC"},
            {"status", "Completed"},
        };
        COMPARE_JSON(app.server().requestsTo("POST", salesPath).first().json(), expected);
        // The list behind shows the new sale at the top before the server answers.
        QTRY_COMPARE(window->snackText(), "Vehicle sale recorded successfully");
        QCOMPARE(window->snackColour(), AppTheme::success);
        QVERIFY(qobject_cast<VehicleSalesListScreen *>(window->page()));
        // 555 stands where VS-004 stood, and there are four cards, not five: the confirmed sale
        // replaces the local one instead of being added beside it.
        QCOMPARE(shownIds(*window), (QStringList{"555", "101", "102", "103"}));
    }

    // Each row spoils one field of an otherwise valid form, so the message can come only from that
    // field. Blanks count as empty, and an empty required amount has a different message from one
    // that is not a number.
    void checksStopTheSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("bill of blanks") << "saleBillNumber"
                                        << "   "
                                        << "Please enter bill number";
        QTest::newRow("vehicle of blanks") << "saleVehicleName"
                                           << "  "
                                           << "Please enter vehicle name";
        QTest::newRow("registration of blanks") << "saleRegNumber"
                                                << " "
                                                << "Enter reg number";
        QTest::newRow("no price") << "salePrice"
                                  << ""
                                  << "Enter price";
        QTest::newRow("price not a number") << "salePrice"
                                            << "abc"
                                            << "Please enter a valid amount";
        // Grouped digits are refused, not read as 100000 or cut off at the first comma, so the
        // user has to type the plain number.
        QTest::newRow("price with grouping") << "salePrice"
                                             << "1,00,000"
                                             << "Please enter a valid amount";
        // The discount may be empty, but once something is typed it must be a number in full; "5k"
        // is not taken as 5.
        QTest::newRow("discount not a number") << "saleDiscount"
                                               << "5k"
                                               << "Please enter a valid amount";
        QTest::newRow("no down payment") << "saleDownPayment"
                                         << "  "
                                         << "Enter down payment";
        QTest::newRow("down payment not a number") << "saleDownPayment"
                                                   << "20000 cash"
                                                   << "Please enter a valid amount";
    }
    void checksStopTheSave() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app);
        QVERIFY(window);
        // The form is made valid first and one field is then replaced. The order matters, since
        // filling afterwards would write over the wrong value.
        QVERIFY(fillNewSale(*window, "100000", "0", "20000"));
        AppTextField *wrong = window->find<AppTextField>(name);
        QVERIFY(TestInput::retype(wrong, value));
        // Drops the requests made while opening, so that the zero below speaks only of the save.
        app.server().clearRequests();
        QVERIFY(save(*window));
        QTRY_COMPARE(wrong->errorText(), message);
        // A zero read straight after the click could come before a request had gone out, so the
        // count is taken only after the fence.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        QVERIFY(qobject_cast<VehicleSalesFormScreen *>(window->page()));
        // The field keeps what was typed, blanks included, so the user can correct it.
        QCOMPARE(wrong->text(), value);
    }

    void noCustomerLoadedStopsTheSave() {
        TestApp app;
        // The customers answer is a confirmed but empty list, so there is no first customer to
        // select and the dropdown shows nothing. The other fields are valid, which leaves the
        // customer as the one reason to stop.
        scriptOpening(app, threeSales(), confirmed(Json::array()));
        auto window = openForm(app);
        QVERIFY(window);
        QVERIFY(fillNewSale(*window, "100000", "0", "20000"));
        app.server().clearRequests();
        QVERIFY(save(*window));
        QTRY_COMPARE(picker(*window, "saleCustomer")->errorText(), "Please select customer");
        QCOMPARE(shown(picker(*window, "saleCustomer")), "");
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    // Sale 103 belongs to customer 9, who is not in the loaded list. The first row checks that
    // saving does not swap in the first loaded customer, the second that a deliberate choice still
    // replaces the buyer.
    void editShowsExactAmountsAndKeepsItsBuyer_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<Json>("buyer");
        QTest::newRow("untouched: its own buyer") << ""
                                                  << Json{{"customer_id", "9"},
                                                          {"customer_name", "Chitra Nair"},
                                                          {"customer_mobile", "9876500013"}};
        QTest::newRow("another picked") << "Omar Shaikh (9000000022)"
                                        << Json{{"customer_id", "22"},
                                                {"customer_name", "Omar Shaikh"},
                                                {"customer_mobile", "9000000022"}};
    }
    void editShowsExactAmountsAndKeepsItsBuyer() {
        QFETCH(QString, pick);
        QFETCH(Json, buyer);
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app, "103");
        QVERIFY(window);
        QCOMPARE(headerText(*window), "Edit Vehicle Sale");
        QCOMPARE(window->find<QPushButton>("saveButton")->text(), "Update Sale");
        // The form must show the stored amounts, not the whole rupees of the card, where 1500.75
        // reads ₹1501 and 500.25 reads ₹500. Filled from rounded texts, a save without any change
        // would alter the sale.
        QCOMPARE(text(*window, "salePrice")->text(), "1500.75");
        QCOMPARE(text(*window, "saleDiscount")->text(), "0");
        QCOMPARE(text(*window, "saleDownPayment")->text(), "500.25");
        QCOMPARE(text(*window, "saleBillNumber")->text(), "VSL-2026-13");
        QCOMPARE(shown(picker(*window, "saleCoupons")), "1 Free Service Coupon");
        // Its buyer is not among the loaded customers, and still the one shown.
        QCOMPARE(shown(picker(*window, "saleCustomer")), "Chitra Nair (9876500013)");
        // The sale's own buyer is offered as an item besides the loaded customers, so it can be
        // shown and picked again.
        QCOMPARE(picker(*window, "saleCustomer")->items().size(), 3);
        if (!pick.isEmpty())
            QVERIFY(TestInput::choose(picker(*window, "saleCustomer"), pick));

        app.server().onJson("PUT", salesPath + "/103", confirmed(Json::object()));
        QVERIFY(save(*window));
        QTRY_COMPARE(app.server().requestsTo("PUT", salesPath + "/103").size(), 1);
        const Json body = app.server().requestsTo("PUT", salesPath + "/103").first().json();
        // Id, name and mobile are checked as a set, because a body that joined one customer's id
        // to another's name would corrupt the sale.
        for (const char *key : {"customer_id", "customer_name", "customer_mobile"})
            COMPARE_JSON(body.at(key), buyer.at(key));
        COMPARE_JSON(body.at("price"), Json(1500.75));
        COMPARE_JSON(body.at("down_payment"), Json(500.25));
        // 1500.75 - 0 - 500.25 = 1000.5, worked out from the exact amounts.
        COMPARE_JSON(body.at("remaining_amount"), Json(1000.5));
        // Kept from the sale: its date, status, id and payment mode.
        COMPARE_JSON(body.at("sale_date"), Json("2026-01-10"));
        COMPARE_JSON(body.at("status"), Json("Completed"));
        // Unlike a new sale, an update carries its id in the body as well as in the address, and
        // as text.
        COMPARE_JSON(body.at("id"), Json("103"));
        QTRY_COMPARE(window->snackText(), "Vehicle sale updated successfully");
        QCOMPARE(window->snackColour(), AppTheme::success);
        QVERIFY(qobject_cast<VehicleSalesListScreen *>(window->page()));
    }

    // Each held sale saved without a change sends its own values, every field of them.
    void savedUnchangedSendsTheSalesOwnValues_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("bank loan, sedan") << 0;
        QTest::newRow("pending, cruiser") << 1;
        QTest::newRow("cash, its buyer not loaded") << 2;
    }
    void savedUnchangedSendsTheSalesOwnValues() {
        QFETCH(int, index);
        // The same scripted sale serves as input and as the source of the expected body. Passing
        // it through the model's own fromJson and toJson means a field later added to both is
        // covered here without a change to the test.
        const Json held = threeSales()["data"][index];
        // The server gives the id as a number, while cards and request paths use it as text.
        const QString id = QString::number(held["id"].get<int>());
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app, id);
        QVERIFY(window);
        app.server().onJson("PUT", salesPath + "/" + id, confirmed(Json::object()));
        QVERIFY(save(*window));
        QTRY_COMPARE(app.server().requestsTo("PUT", salesPath + "/" + id).size(), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", salesPath + "/" + id).first().json(),
                     VehicleSaleModel::fromJson(held).toJson());
    }

    // Here the sale's type, payment and coupon count match nothing the dropdowns offer. The two
    // dropdowns checked show blank, yet a save without a change must send Car, Card and 4 as they
    // came, and the blank choice must not stop it. Falling back to a first item or an empty text
    // would overwrite real data.
    void editKeepsAChoiceNoItemCarries() {
        TestApp app;
        Json sales = threeSales();
        sales["data"][1]["vehicle_type"] = "Car";
        sales["data"][1]["payment_type"] = "Card";
        sales["data"][1]["free_coupons"] = 4;
        scriptOpening(app, sales);
        auto window = openForm(app, "102");
        QVERIFY(window);
        QCOMPARE(shown(picker(*window, "saleVehicleType")), "");
        QCOMPARE(shown(picker(*window, "salePaymentMode")), "");
        app.server().onJson("PUT", salesPath + "/102", confirmed(Json::object()));
        QVERIFY(save(*window));
        QTRY_COMPARE(app.server().requestsTo("PUT", salesPath + "/102").size(), 1);
        const Json body = app.server().requestsTo("PUT", salesPath + "/102").first().json();
        COMPARE_JSON(body.at("vehicle_type"), Json("Car"));
        COMPARE_JSON(body.at("payment_type"), Json("Card"));
        COMPARE_JSON(body.at("free_coupons"), Json(4));
    }

    void failedSaveShowsWhyAndKeepsEveryEntry_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The server's own message is shown word for word when it gives one.
        QTest::newRow("refused with a message")
            << Json{{"message", "Bill number already used"}} << 422 << "Bill number already used";
        // Status 200 is not enough: without the confirmation the form looks for, the save counts
        // as failed, and with no message in the reply a general text is shown.
        QTest::newRow("not confirmed, no message")
            << Json{{"success", true}} << 200 << "Failed to save vehicle sale";
    }
    void failedSaveShowsWhyAndKeepsEveryEntry() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app);
        QVERIFY(window);
        // A known bill number is typed, because the generated one depends on the current year.
        QVERIFY(TestInput::retype(text(*window, "saleBillNumber"), "VSL-2031-7"));
        QVERIFY(fillNewSale(*window, "250000", "1000", "50000"));
        // The second customer is picked on purpose: had the failure reset the form to its first
        // customer, the check further down would notice.
        QVERIFY(TestInput::choose(picker(*window, "saleCustomer"), "Omar Shaikh (9000000022)"));
        app.server().onJson("POST", salesPath, reply, status);
        QVERIFY(save(*window));
        QTRY_COMPARE(window->snackText(), message);
        QCOMPARE(window->snackColour(), AppTheme::error);
        QVERIFY(qobject_cast<VehicleSalesFormScreen *>(window->page()));
        QCOMPARE(text(*window, "saleBillNumber")->text(), "VSL-2031-7");
        // The blanks are still there, so trimming applies to the sent copy and does not reach back
        // into the field.
        QCOMPARE(text(*window, "saleVehicleName")->text(), "  Hyundai i20 Asta ");
        QCOMPARE(text(*window, "salePrice")->text(), "250000");
        QCOMPARE(text(*window, "saleDiscount")->text(), "1000");
        QCOMPARE(text(*window, "saleDownPayment")->text(), "50000");
        QCOMPARE(shown(picker(*window, "saleCustomer")), "Omar Shaikh (9000000022)");
        // The button must be usable again, or the user could not retry after the failure.
        QVERIFY(window->find<QPushButton>("saveButton")->isEnabled());
        // The sale that was put in front has gone again.
        QVERIFY(window->navigator()->pop());
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window->page()));
        QCOMPARE(shownIds(*window), (QStringList{"101", "102", "103"}));
    }

    void cancelClosesWithoutSending() {
        TestApp app;
        scriptOpening(app);
        auto window = openForm(app);
        QVERIFY(window);
        // The form is filled validly before cancelling, so the missing POST is due to the cancel
        // and not to a failed check.
        QVERIFY(fillNewSale(*window, "100000", "0", "20000"));
        app.server().clearRequests();
        QVERIFY(TestInput::click(window->window(), "cancelButton"));
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window->page()));
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", salesPath).size(), 0);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the .moc file has to be included after
// it; without that the class's meta-object code would be missing at link time.
KESTROVE_TEST(VehicleSalesFormScreenTest)
#include "vehicle_sales_form_screen_test.moc"
