// The bill of sale at "/sales-detail": the sale's figures, defaults and coupons as the card draws
// them, and the header over it.

#include "core/app_theme.h"
#include "document_fixtures.h"
#include "models/vehicle_sale_model.h"
#include "records/common/elided_label.h"
#include "records/lists/status_badge.h"
#include "screens/sales/vehicle_sales_detail_screen.h"
#include "support/test_registry.h"

#include <QTest>

using namespace DocumentFixtures;

namespace {

// Goes through the model's own JSON reader, so defaults and derived figures in the checks below
// come from fromJson and are not set up by hand.
VehicleSaleModel saleFrom(const char *json) {
    return VehicleSaleModel::fromJson(Json::parse(json));
}

// Hands the sale over as the route's argument. std::any keeps the exact type it was given, so the
// route receives a VehicleSaleModel held by value, not JSON or a pointer.
std::unique_ptr<TestWindow> openBill(const VehicleSaleModel &sale) {
    return openRoute(QStringLiteral("/sales-detail"), std::any(sale));
}

} // namespace

// Qt Test runs a slot once for each row of the function with the same name and a _data suffix.
// Each run starts its own TestApp, declared before the window so that it is destroyed after it.
class VehicleSalesDetailScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The record fills in the figures that otherwise have defaults, so a default cannot stand in
    // for a value that was not read. The balance agrees with the rest: 1500000.75 - 25000 - 300000
    // = 1175000.75.
    void showsTheSale() {
        TestApp app;
        auto screen = openBill(saleFrom(R"({"id": 7, "bill_number": "VS000123",
            "customer": {"id": "C-9", "name": "Meera Nair", "mobile": "9846012345"},
            "vehicle": {"modelname": "Tata Nexon EV", "vehicle_type": "SUV",
                        "number_plate": "KL 07 CD 1234"},
            "salesperson": "Anil", "sale_date": "2026-03-14", "price": 1500000.75,
            "discount": 25000, "down_payment": 300000, "remaining_amount": 1175000.75,
            "free_coupons": 5, "payment_type": "Bank Loan", "status": "Completed"})"));
        // The wait ends only when the page has the expected type, so the card is not looked up on
        // another page that may be showing first.
        QTRY_VERIFY(qobject_cast<VehicleSalesDetailScreen *>(screen->page()));
        const DocumentCard *card = cardOf(*screen);
        QVERIFY(card);

        QCOMPARE(screen->find<ElidedLabel>("headerTitle")->text(), "Bill of Sale #VS000123");
        QCOMPARE(screen->find<ElidedLabel>("headerSubtitle")->text(),
                 "Official Vehicle Delivery & Handover Document");
        // A window wide enough for the docked drawer: no menu button.
        QVERIFY(!screen->find("headerMenu"));
        QVERIFY(!screen->find("headerBack"));
        QVERIFY(!screen->find("headerRefresh"));
        QVERIFY(!screen->find("headerAdd"));

        // Only the first three lines have a fixed place. value() gives an empty string past the
        // end of the list, so a card with too few lines fails the comparison instead of stopping
        // the program.
        const QStringList lines = linesOf(card);
        QCOMPARE(lines.value(0), "BRINDLECOTT AUTO SALES");
        QCOMPARE(lines.value(1),
                 "14 Harbour Road, Kochi, Kerala 682001 \u2022 GSTIN: 32ABCDE1234F1Z5");
        QCOMPARE(lines.value(2), "Completed");
        // contains() matches whole lines, so a label and its value have to read as one line. The
        // second argument of QVERIFY2 names the line that was not found.
        for (const char *line : {"BUYER INFORMATION", "Meera Nair", "Mobile: 9846012345",
                                 "Customer ID: C-9", "DOCUMENT DETAILS", "Bill No: VS000123",
                                 "Date: 2026-03-14", "Sales Executive: Anil", "VEHICLE PARTICULARS",
                                 "FINANCIAL SUMMARY", "Customer Signature", "Authorized Signatory"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        QVERIFY(paintedText(card, "Meera Nair")->bold);
        QVERIFY(paintedText(card, "VS000123")->bold);
        QCOMPARE(valueBeside(card, "Vehicle Model"), "Tata Nexon EV");
        QCOMPARE(valueBeside(card, "Body / Category"), "SUV");
        QCOMPARE(valueBeside(card, "Registration No."), "KL 07 CD 1234");
        QCOMPARE(valueBeside(card, "Free Service Coupons Assigned"), "5 First-Party Coupons");
        QCOMPARE(valueBeside(card, "Payment Method"), "Bank Loan");
        // Two decimals and no digit grouping.
        QCOMPARE(valueBeside(card, "Gross Vehicle Price"), "\u20B91500000.75");
        QCOMPARE(valueBeside(card, "Balance Outstanding / Loan"), "\u20B91175000.75");
        // The balance row is bold in both its label and its value. The payment method is checked
        // as not bold, so a card drawn bold throughout would fail.
        QVERIFY(paintedText(card, "Balance Outstanding / Loan")->bold);
        QVERIFY(paintedText(card, "\u20B91175000.75")->bold);
        QVERIFY(!paintedText(card, "Payment Method")->bold);
        // The status pill in the status colours.
        QCOMPARE(paintedText(card, "Completed")->colour, StatusBadge::colorsFor("Completed").text);
    }

    // The figures are listed in the order in which the test below collects them from the card. A
    // discount carries its own minus sign in front of the currency sign.
    void showsTheFigures_data() {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QStringList>("figures"); // price, discount, net, down payment, balance
        // Net is price less discount, 900 - 50 = 850, and the down payment of 200 leaves the 650
        // that the record holds.
        QTest::newRow("paid down") << R"({"price": 900, "discount": 50, "down_payment": 200,
                                          "remaining_amount": 650})"
                                   << QStringList{"\u20B9900.00", "- \u20B950.00", "\u20B9850.00",
                                                  "\u20B9200.00", "\u20B9650.00"};
        // The net value has no lower bound; the balance is the sale's own, never below 0.
        QTest::newRow("discount above the price")
            << R"({"price": 100, "discount": 150})"
            << QStringList{"\u20B9100.00", "- \u20B9150.00", "\u20B9-50.00", "\u20B920.00",
                           "\u20B90.00"};
        // Working the balance out would give 1000 - 0 - 100 = 900. The card has to show the 5 that
        // the record holds.
        QTest::newRow("balance as held, not worked out again")
            << R"({"price": 1000, "discount": 0, "down_payment": 100, "remaining_amount": 5})"
            << QStringList{"\u20B91000.00", "- \u20B90.00", "\u20B91000.00", "\u20B9100.00",
                           "\u20B95.00"};
        // Both halves are exact in binary, so they are true ties: 1234567.125 becomes .13, and the
        // balance 1234567.125 - 0.5 = 1234566.625 becomes .63. Rounding half to even would give
        // .12 and .62. The record has no remaining amount, so here the balance is worked out.
        QTest::newRow("half paise round away from zero, no grouping")
            << R"({"price": 1234567.125, "discount": 0, "down_payment": 0.5})"
            << QStringList{"\u20B91234567.13", "- \u20B90.00", "\u20B91234567.13", "\u20B90.50",
                           "\u20B91234566.63"};
    }
    void showsTheFigures() {
        QFETCH(QString, sale);
        QFETCH(QStringList, figures);
        TestApp app;
        auto screen = openBill(VehicleSaleModel::fromJson(Json::parse(sale.toStdString())));
        QTRY_VERIFY(cardOf(*screen));
        const DocumentCard *card = cardOf(*screen);
        // Keep this order in step with the figures column. Comparing the five values as one list
        // lets a failure report the index of the first one that differs.
        const QStringList shown{valueBeside(card, "Gross Vehicle Price"),
                                valueBeside(card, "Trade / Promotional Discount"),
                                valueBeside(card, "Net Agreed Value"),
                                valueBeside(card, "Down Payment Received"),
                                valueBeside(card, "Balance Outstanding / Loan")};
        QCOMPARE(shown, figures);
    }

    // A sale read from almost nothing shows the record's defaults.
    void showsTheDefaults() {
        TestApp app;
        // Only the price is given, so whatever else the card shows comes from the model or from an
        // empty field.
        auto screen = openBill(saleFrom(R"({"price": 100000})"));
        QTRY_VERIFY(cardOf(*screen));
        const DocumentCard *card = cardOf(*screen);
        const QStringList lines = linesOf(card);
        // An empty field keeps its label and the space after it, so the line is still drawn. The
        // default salesperson has the same words as the label, hence the doubled text.
        for (const char *line : {"Customer", "Mobile: ", "Customer ID: ", "Bill No: ",
                                 "Date: Today", "Sales Executive: Sales Executive"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        QCOMPARE(valueBeside(card, "Vehicle Model"), "Vehicle");
        QCOMPARE(valueBeside(card, "Body / Category"), "Car");
        QCOMPARE(valueBeside(card, "Free Service Coupons Assigned"), "3 First-Party Coupons");
        QCOMPARE(valueBeside(card, "Payment Method"), "Cash");
        // Without a down payment in the record a fifth of the price is taken, 100000 x 0.2 =
        // 20000, and the missing balance is the rest, 80000.
        QCOMPARE(valueBeside(card, "Down Payment Received"), "\u20B920000.00");
        QCOMPARE(valueBeside(card, "Balance Outstanding / Loan"), "\u20B980000.00");
        // An empty bill number leaves the title ending in its number sign.
        QCOMPARE(screen->find<ElidedLabel>("headerTitle")->text(), "Bill of Sale #");
    }

    void couponsAndStatus_data() {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("coupons");
        QTest::addColumn<QString>("status");
        // No status is given, so the pill shows the default, Completed.
        QTest::newRow("five coupons") << R"({"free_coupons": 5})"
                                      << "5 First-Party Coupons"
                                      << "Completed";
        // The count can also come under no_of_services. Zero is a real count and must not be
        // replaced by the default of 3.
        QTest::newRow("none") << R"({"no_of_services": 0, "status": "Cancelled"})"
                              << "0 First-Party Coupons"
                              << "Cancelled";
        // A fractional count is cut, not rounded: 2.9 gives 2 coupons.
        QTest::newRow("other status") << R"({"free_coupons": 2.9, "status": "Draft"})"
                                      << "2 First-Party Coupons"
                                      << "Draft";
    }
    void couponsAndStatus() {
        QFETCH(QString, sale);
        QFETCH(QString, coupons);
        QFETCH(QString, status);
        TestApp app;
        auto screen = openBill(VehicleSaleModel::fromJson(Json::parse(sale.toStdString())));
        QTRY_VERIFY(cardOf(*screen));
        QCOMPARE(valueBeside(cardOf(*screen), "Free Service Coupons Assigned"), coupons);
        // paintedText answers an optional, which is empty when the text is not on the card, so it
        // is verified before its colours are read.
        const std::optional<Painted> badge = paintedText(cardOf(*screen), status);
        QVERIFY(badge);
        // The expected colours are asked of StatusBadge, so a change of palette there needs no
        // change here; a card with colours of its own would fail.
        QCOMPARE(badge->colour, StatusBadge::colorsFor(status).text);
        QCOMPARE(badge->background, StatusBadge::colorsFor(status).background);
    }

    // The seller is the garage of the general settings, read when the bill opens; a setting
    // without a value, or no settings at all, leaves the sample's line.
    void sellerFromTheSettings_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        // The fallback texts are the screen's own constants, so the rows follow them when the
        // sample seller changes.
        const QString sampleAddress = VehicleSalesDetailScreen::sellerAddress;
        const QString sampleName = VehicleSalesDetailScreen::sellerName;
        // The spaces around the name are trimmed before it is shown.
        QTest::newRow("name and address")
            << 200 << R"({"system_name": " Quenmoor Garage ", "address": "22 Canal Street"})"
            << "Quenmoor Garage"
            << "22 Canal Street";
        // A name of spaces alone counts as no value. Name and address fall back separately, so the
        // address of the settings is still used.
        QTest::newRow("blank name") << 200 << R"({"system_name": "  ", "address": "Ring Road"})"
                                    << sampleName << "Ring Road";
        QTest::newRow("no address") << 200 << R"({"system_name": "Kestrel Motors"})"
                                    << "Kestrel Motors" << sampleAddress;
        QTest::newRow("failed load") << 500 << R"({})" << sampleName << sampleAddress;
    }
    void sellerFromTheSettings() {
        QFETCH(int, status);
        QFETCH(QString, settings);
        QFETCH(QString, name);
        QFETCH(QString, address);
        TestApp app;
        Json answer = Json::parse(R"({"status": true, "data": {}})");
        answer["data"]["settings"] = Json::parse(settings.toStdString());
        // The answer has to be in place before the bill opens, because the page asks for the
        // settings as it opens.
        app.server().onJson("GET", "/setting/general_setting/list", answer, status);
        auto screen = openBill(saleFrom(R"({"bill_number": "VS7"})"));
        QTRY_VERIFY(cardOf(*screen));
        // Where the sample lines are expected they could match before anything was asked for, so
        // the test first waits for a request to reach the server.
        QTRY_VERIFY(!app.server().requests().isEmpty());
        // The lines are read from the card again on each try, since the seller changes only after
        // the answer has come in.
        QTRY_COMPARE(linesOf(cardOf(*screen)).value(0), name);
        // Only the address is taken from the settings. The tax number after it is the same in each
        // row.
        const QString second = address + QStringLiteral(" \u2022 GSTIN: 32ABCDE1234F1Z5");
        QTRY_COMPARE(linesOf(cardOf(*screen)).value(1), second);
        // A save or print renders the seller the card shows.
        auto *page = qobject_cast<DocumentPage *>(screen->page());
        QVERIFY(page);
        // Compares the texts handed to the actions with those drawn on the card, so a document
        // prepared before the settings arrived and then kept would show up here.
        QCOMPARE(page->actions()->document().texts(), page->card()->description().texts());
    }

    // The page needs its sale: without one the route shows its fallback page.
    void openingWithoutASaleShowsNoBill() {
        TestApp app;
        auto screen = openRoute(QStringLiteral("/sales-detail"), std::any());
        // Waits for some visible page first. The two negative checks below would otherwise hold
        // for a window that has not opened anything yet.
        QTRY_VERIFY(screen->page() && screen->page()->isVisible());
        QVERIFY(!qobject_cast<VehicleSalesDetailScreen *>(screen->page()));
        QVERIFY(!cardOf(*screen));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated meta-object code has to be
// included after it; without that include the test does not link.
KESTROVE_TEST(VehicleSalesDetailScreenTest)
#include "vehicle_sales_detail_screen_test.moc"
