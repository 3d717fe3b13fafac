// The purchase list, its row menu and its panels through the real widgets against the fake
// server: the rows' texts, the menu by payment status, a detail that cannot be loaded, the
// delete question and a refused delete, the detail panel, the payment form's first amount, body
// and checks, and the payment history with its due amount and failure text.

#include "purchase_screen_fixtures.h"
#include "screens/inventory/purchase_detail_panel.h"
#include "screens/inventory/purchase_payment_form.h"
#include "screens/inventory/purchase_payment_history_dialog.h"
#include "screens/inventory/purchase_row_delegate.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"

#include <QDate>
#include <QLabel>

using namespace PurchaseFixtures;

namespace {

// The caller names the part of the row it wants by a member pointer such as
// &PurchaseRowView::total. Its type is a template parameter, so members of different types can be
// passed.
template <class Field> QString rowText(TestWindow &window, const char *id, Field field) {
    return ListRows::text<PurchaseRowView>(window.listView(), QString::fromLatin1(id), field);
}

QString labelText(TestWindow &window, const char *name) {
    auto *label = window.find<QLabel>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each test starts its own TestApp and scripts the answers it needs before the list opens; nothing
// is kept in the class between tests.
class PurchaseListScreenTest : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheirPurchase() {
        TestApp app;
        scriptOpening(app);
        auto window = openPurchases(app);
        QVERIFY(window);
        // Compares the whole list of ids, so a row too many, a missing one or a changed order
        // fails here before single rows are read.
        QCOMPARE(ListRows::texts(window->listView(), RecordListModelBase::IdRole),
                 QStringList({"9", "10", "11"}));
        QCOMPARE(rowText(*window, "9", &PurchaseRowView::total), "₹12500");
        QCOMPARE(rowText(*window, "9", &PurchaseRowView::mobile), "9847011111");
        // The count is of item lines, not of pieces: 4 brake pads and 1 oil filter make "2
        // item(s)", not 5.
        QCOMPARE(rowText(*window, "9", &PurchaseRowView::items),
                 "2 item(s): Brake pad (x4), Oil filter (x1)");
        QCOMPARE(rowText(*window, "9", &PurchaseRowView::supplier),
                 "Supplier Name: Malabar Spares");
        QCOMPARE(rowText(*window, "10", &PurchaseRowView::mobile), "");
        // With no items the summary keeps its count and colon and ends in a space, which the
        // comparison includes.
        QCOMPARE(rowText(*window, "10", &PurchaseRowView::items), "0 item(s): ");
        QCOMPARE(rowText(*window, "10", &PurchaseRowView::status), "Partially Paid");
        QCOMPARE(rowText(*window, "11", &PurchaseRowView::total), "₹1000");
    }

    // "Pay Amount" is offered unless the status reads "paid" in any case.
    void theMenuFollowsThePaymentStatus_data() {
        // The status is kept as raw JSON text, so a row can give a number (2) or, with its own
        // quotes, a string ("paid").
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("payable");
        QTest::newRow("paid, the server's code") << QByteArray("2") << false;
        QTest::newRow("paid, the server's own text") << QByteArray("\"paid\"") << false;
        QTest::newRow("partially paid") << QByteArray("1") << true;
        QTest::newRow("unpaid") << QByteArray("0") << true;
        // A status text that is not known still leaves the purchase payable.
        QTest::newRow("another text") << QByteArray("\"On Hold\"") << true;
    }
    void theMenuFollowsThePaymentStatus() {
        QFETCH(QByteArray, status);
        QFETCH(bool, payable);
        TestApp app;
        // The list is joined as text so that the status goes in just as the row spells it:
        // "payment_status": 2 in one row, "payment_status": "paid" in another.
        const std::string list = std::string(R"({"data": {"purchases": [{"id": 9,
            "purchase_no": "P100", "total_amount": 10, "payment_status": )") +
                                 status.toStdString() + "}]}}";
        scriptOpening(app, Json::parse(list));
        auto window = openPurchases(app, 1);
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "9", RecordRowDelegate::Part::Menu));
        // The menu needs a moment to open. Comparing at once could read an empty list of entries.
        QTRY_VERIFY(!menuValues(window->window()).isEmpty());
        // The two menus differ in one entry only, and its place between "edit" and
        // "payment_history" is checked along with its presence.
        const QStringList expected =
            payable ? QStringList{"view", "edit", "pay_amount", "payment_history", "delete"}
                    : QStringList{"view", "edit", "payment_history", "delete"};
        QCOMPARE(menuValues(window->window()), expected);
    }

    // A tap shows the purchase as the server has it now; a detail that cannot be loaded says so
    // and opens nothing.
    void theDetailIsLoadedBeforeItShows() {
        TestApp app;
        scriptOpening(app);
        app.server().onJson("GET", "/inventory/purchases/9", json(R"({"status": true, "data": {
            "id": 9, "purchase_no": "P100", "supplier_name": "Malabar Spares",
            "date": "2026-11-12", "total_amount": 1234.5,
            "notes": [{"notes": "Check the pads", "attachments": []}],
            "items": [{"product_id": 4, "product_no": "PR4", "manufacturer_name": "Bosch",
                       "name": "Brake Pad", "qty": 2, "price": 12.5}]}})"));
        app.server().on("GET", "/inventory/purchases/10",
                        ScriptedResponse::json(json(R"({"message": "Gone"})"), 404));
        auto window = openPurchases(app);
        QVERIFY(window);
        // The failing purchase is tapped first. Were the other one opened before it, a panel would
        // already be there and its absence could not be checked.
        QVERIFY(ListRows::click(window->listView(), "10", RecordRowDelegate::Part::Row));
        QTRY_COMPARE(window->snackText(), "Could not load purchase");
        QVERIFY(!window->window()->findChild<PurchaseDetailPanel *>());
        QVERIFY(ListRows::click(window->listView(), "9", RecordRowDelegate::Part::Row));
        QTRY_VERIFY(window->window()->findChild<PurchaseDetailPanel *>());
        QCOMPARE(labelText(*window, "purchaseDetailSupplier"), "Malabar Spares");
        // The two missing fields are treated differently: an absent address reads "N/A", while an
        // absent email gets no label at all.
        QCOMPARE(labelText(*window, "purchaseDetailAddress"), "N/A");
        QVERIFY(!window->find<QLabel>("purchaseDetailEmail"));
        QStringList cells;
        // The one item gives six cells in column order. The last is the line's amount, 2 x 12.5 =
        // 25, and both money cells have two decimals where the answer had one.
        for (QLabel *cell : window->findAll<QLabel>("purchaseItemCell"))
            cells << cell->text();
        QCOMPARE(cells, QStringList({"PR4", "Bosch", "Brake Pad", "2", "12.50", "25.00"}));
        QCOMPARE(labelText(*window, "purchaseNoteText"), "Check the pads");
        // The grand total is the server's "total_amount" of 1234.5 and not the sum of the items,
        // which would be 25.00.
        QCOMPARE(labelText(*window, "purchaseGrandTotal"), "Grand Total( ₹ ) :     1234.50");
    }

    // Delete asks first; "Cancel" keeps the row; a refused delete keeps it and says why.
    void deleteAsksAndKeepsARefusedRow() {
        TestApp app;
        scriptOpening(app);
        app.server().on("DELETE", "/inventory/purchases/9",
                        ScriptedResponse::json(json(R"({"message": "Payments exist"})"), 409));
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "9", "delete"));
        // The question names the purchase by its number, P100, not by the id 9 that the request
        // uses.
        QTRY_COMPARE(window->textOf("dialogText"),
                     "Are you sure you want to delete purchase #P100?");
        QVERIFY(TestInput::click(window->window(), QStringLiteral("dialogCancel")));
        // The dialog has to be gone before the row's menu is opened again.
        QTRY_COMPARE(window->openOverlays(), 0);
        QVERIFY(app.fence());
        // Checked after the fence, since there is nothing to wait for when no request may be sent.
        QVERIFY(app.server().requestsTo("DELETE", "/inventory/purchases/9").isEmpty());
        QVERIFY(chooseFromMenu(*window, "9", "delete"));
        QTRY_VERIFY(window->find("dialogConfirm"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(window->snackText(), "Payments exist");
        // All three rows are still listed, so a row may leave the list only once the server has
        // agreed.
        QCOMPARE(ListRows::count(window->listView()), 3);
    }

    // The amount starts as what is due; the body carries the typed values; the purchases are
    // loaded again and the panel closes.
    void aPaymentIsSentAndTheListReloads() {
        TestApp app;
        scriptOpening(app);
        app.server().onJson("POST", "/purchases/10/pay", json(R"({"status": true})"));
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "10", "pay_amount"));
        QTRY_VERIFY(window->window()->findChild<PurchasePaymentForm *>());
        QCOMPARE(window->find<AppTextField>("paymentAmount")->text(), "1000.00");
        QCOMPARE(window->find<AppTextField>("paymentPurchaseCode")->text(), "P101");
        // Less than what is due, so the request shows the typed amount and not the one the form
        // started with.
        QVERIFY(TestInput::retype(window->find<AppTextField>("paymentAmount"), "250.5"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        // This first save is made without a payment type and must stop at the form.
        QCOMPARE(errorOf(*window, "paymentType"), "Required");
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/purchases/10/pay").isEmpty());
        QVERIFY(TestInput::choose(window->find<AppDropdown>("paymentType"), "Bank Transfer"));
        // Opening the list has already loaded it, so the loads are counted just before the save
        // that is to add one.
        const int loads = int(app.server().requestsTo("GET", "/inventory/purchases").size());
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("POST", "/purchases/10/pay").size(), 1);
        // The date was never touched, so the form's own start value, today, is expected. The empty
        // notes are sent as an empty text, whereas the purchase form leaves its notes out.
        const Json expected{
            {"amount", 250.5},
            {"payment_date", QDate::currentDate().toString("yyyy-MM-dd").toStdString()},
            {"payment_mode", "Bank Transfer"},
            {"notes", ""}};
        QCOMPARE(dumped(app.server().requestsTo("POST", "/purchases/10/pay").first().json()),
                 dumped(expected));
        QTRY_VERIFY(!window->window()->findChild<PurchasePaymentForm *>());
        QTRY_COMPARE(window->snackText(), "Payment added successfully");
        // Read with no wait: by the time the message shows, the reload must already have been
        // asked for. Only the growth is checked, not an exact number of loads.
        QVERIFY(app.server().requestsTo("GET", "/inventory/purchases").size() > loads);
    }

    // The amount must be a number above 0; a paid purchase starts empty; a refused payment keeps
    // the panel open and says why.
    void paymentAmountsAreChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // There are two messages: an empty field is "Required", while a text that is there but
        // gives no amount above 0 gets the other one.
        QTest::newRow("nothing") << ""
                                 << "Required";
        QTest::newRow("zero") << "0"
                              << "Enter an amount above 0";
        QTest::newRow("a lone point") << "."
                                      << "Enter an amount above 0";
    }
    void paymentAmountsAreChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        TestApp app;
        scriptOpening(app);
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "9", "pay_amount"));
        QTRY_VERIFY(window->find<AppTextField>("paymentAmount"));
        // The field starts with the amount due, which has to be replaced. For the empty row this
        // leaves nothing in it.
        QVERIFY(TestInput::retype(window->find<AppTextField>("paymentAmount"), typed));
        // With a payment type chosen, the amount is the only thing left that can stop the save.
        QVERIFY(TestInput::choose(window->find<AppDropdown>("paymentType"), "Cash"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QCOMPARE(errorOf(*window, "paymentAmount"), error);
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/purchases/9/pay").isEmpty());
    }

    // The server's refusal must leave the panel open with the amount as it was, so the user can
    // correct it and save again.
    void aRefusedPaymentKeepsTheForm() {
        TestApp app;
        scriptOpening(app);
        app.server().on("POST", "/purchases/9/pay",
                        ScriptedResponse::json(json(R"({"message": "More than is due"})"), 422));
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "9", "pay_amount"));
        QTRY_VERIFY(window->find<AppTextField>("paymentAmount"));
        // The row's text for this purchase reads ₹12500, so the form cannot have taken its first
        // amount from what the list shows.
        QCOMPARE(window->find<AppTextField>("paymentAmount")->text(), "12499.50");
        QVERIFY(TestInput::choose(window->find<AppDropdown>("paymentType"), "Cash"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(window->snackText(), "More than is due");
        QVERIFY(window->window()->findChild<PurchasePaymentForm *>());
        QCOMPARE(window->find<AppTextField>("paymentAmount")->text(), "12499.50");
    }

    // Amounts sent as text still give the due amount; a failed load says so.
    void theHistoryShowsWhatIsDue() {
        TestApp app;
        scriptOpening(app);
        // The total and the paid amount are texts here, and the payments mix a text with a number.
        // The second payment has no "payment_number" and the first no "notes", so the dialog also
        // has to cope with missing fields.
        app.server().onJson("GET", "/purchases/10/payments", json(R"({"status": true, "data": {
            "purchase": {"purchase_no": "P101", "total_amount": "1500", "paid_amount": "500.00"},
            "payments": [{"amount": "500.00", "payment_date": "2026-11-06",
                          "payment_mode": "Cash", "payment_number": "PAY-1"},
                         {"amount": 0.5, "payment_date": "2026-11-07", "payment_mode": "Card",
                          "notes": "Rounding"}]}})"));
        app.server().on("GET", "/purchases/9/payments",
                        ScriptedResponse::json(json(R"({"message": "Ledger offline"})"), 503));
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "10", "payment_history"));
        QTRY_VERIFY(window->find<QLabel>("historyDue"));
        QCOMPARE(labelText(*window, "historyPurchaseCode"), "Purchase Code: P101");
        // Total and paid amount appear as the server wrote them, "1500" without decimals and
        // "500.00" with two; only the calculated amount below is formatted.
        QCOMPARE(labelText(*window, "historyTotal"), "Total Amount: ₹1500");
        QCOMPARE(labelText(*window, "historyPaid"), "Paid Amount: ₹500.00");
        // 1500 - 500.00 = 1000.00, taken from the purchase's "paid_amount". Adding up the listed
        // payments would give 500.50 paid and 999.50 due.
        QCOMPARE(labelText(*window, "historyDue"), "Due Amount: ₹1000.00");
        QStringList details;
        for (QLabel *label : window->findAll<QLabel>("historyDetails"))
            details << label->text();
        // One text per payment, in the order of the answer. A payment without notes reads "N/A".
        QCOMPARE(details, QStringList({"Date: 2026-11-06 | Mode: Cash\nNotes: N/A",
                                       "Date: 2026-11-07 | Mode: Card\nNotes: Rounding"}));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("historyClose")));
        // The first dialog must be gone before the second opens; otherwise the labels of both
        // could be found by the same names.
        QTRY_COMPARE(window->openOverlays(), 0);
        QVERIFY(chooseFromMenu(*window, "9", "payment_history"));
        QTRY_VERIFY(window->find<QLabel>("historyFailure"));
        // The heading is a fixed text, and the server's own message goes into a label of its own,
        // so both are checked.
        QCOMPARE(labelText(*window, "historyFailure"), "Failed to load history");
        QCOMPARE(labelText(*window, "historyFailureReason"), "Ledger offline");
    }
};

KESTROVE_TEST(PurchaseListScreenTest)
#include "purchase_list_screen_test.moc"
