// The part sales list and form through the application's routes against the fake server: what
// the user sees (summary, table, search, prompts, messages, choices, amounts) and what goes over
// the wire (the form's body for a new sale and an edit, the manufacturer lookups).

#include "composition/app_routes.h"
#include "core/app_theme.h"
#include "core/utils/json.h"
#include "providers/account_provider.h"
#include "providers/sales_provider.h"
#include "records/common/elided_label.h"
#include "records/forms/item_row_editor.h"
#include "screens/sales/part_sale_table_model.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/sales/sales_part_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "ui/record_table_view.h"

#include <QDate>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The path on the fake server. The list page's route is spelled the same but is given as a literal
// of its own where the window is opened, so a change here leaves the route alone.
const QString kPartSalePath = QStringLiteral("/sales-part");

// Three sales: 1249.6 paid in cash, 500 part paid by UPI with an oil line, 99 in cash unpaid.
Json partSalesAnswer() {
    // Tests pick these sales by position, so their order matters: 31, 32, 33. Their shapes differ:
    // sale 32 names its customer in a nested object with an id, while 31 and 33 give a bare
    // customer_name, and only 32 has a salesman and a branch. The totals add up to 1848.6, which
    // the list's summary is compared with.
    return Json::parse(R"({"status": true, "data": [
        {"id": 31, "bill_no": "SP000031", "date": "2026-01-05", "customer_name": "Meera Nair",
         "total_amount": 1249.6, "payment": "Cash", "payment_status": 2,
         "items": [{"id": 301, "product_id": 4, "product_name": "Battery 35Ah", "qty": 1,
                    "price": 1249.6}]},
        {"id": 32, "bill_no": "SP000032", "date": "2026-01-06",
         "customer": {"id": 9, "name": "Kabir Shah"}, "total_amount": 500, "payment": "UPI",
         "payment_status": 1, "salesman": {"id": 3, "name": "Anil"}, "branch_id": 1,
         "items": [{"id": 321, "product_id": 5, "product_name": "Engine Oil 1L", "qty": 2,
                    "price": 250, "manufacturer_id": 6, "warranty": "30"},
                   {"id": 322, "product_id": 7, "product_name": "Oil Filter", "qty": 1,
                    "price": 0, "manufacturer_id": 6}]},
        {"id": 33, "bill_no": "SP000033", "date": "Today", "customer_name": "Walk-in",
         "total_amount": 99, "payment": "cash", "payment_status": 0, "items": []}]})");
}

// The choices the form offers. Customer 9 and product 7 of sale 32 are not among them, which the
// edit tests depend on. Branches and manufacturers give their names under two different keys. The
// second manufacturer with id 6 and the one with an empty id must not appear in the form's choice.
Json partSaleMetadata() {
    return Json::parse(R"({"status": true, "data": {"bill_no": "SP000034",
        "customers": [{"id": 7, "name": "Meera Nair"}, {"id": 8, "name": "Ravi Kumar"}],
        "employees": [{"id": 3, "name": "Anil"}, {"id": 4, "name": "Sunita"}],
        "branches": [{"id": 1, "branch_name": "Pune Main"}, {"id": 2, "name": "Kochi"}],
        "manufacturers": [{"id": 6, "manufacturer_name": "Castrol"}, {"id": 6, "name": "Dup"},
                          {"id": 12, "name": "Exide"}, {"id": "", "name": "No id"}],
        "products": [{"id": 4, "name": "Battery 35Ah", "price": 4800},
                     {"id": 5, "name": "Engine Oil 1L", "price": 450.5}]}})");
}

// Null when another page is on top, such as the form once an edit is chosen, because the cast
// checks the page's type. The helpers below test for that before they use the page.
SalesPartScreen *partSaleList(TestWindow &screen) {
    return qobject_cast<SalesPartScreen *>(screen.page());
}

// Gives the table only while it is visible. A hidden table and a missing page both come back as
// null, and the callers below treat them alike.
RecordTableView *partSaleTable(TestWindow &screen) {
    SalesPartScreen *page = partSaleList(screen);
    RecordTableView *view = page ? page->tableView() : nullptr;
    return view && view->isVisible() ? view : nullptr;
}

// The ids in row order, read through the view's model, so what a search leaves out is missing here
// too. The list is also empty when no table is visible, so an empty result alone does not tell a
// search without hits from a page that is not there.
QStringList partSaleIds(TestWindow &screen) {
    QStringList ids;
    if (RecordTableView *view = partSaleTable(screen))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            ids << view->model()->index(row, 0).data(RecordListModelBase::IdRole).toString();
    return ids;
}

// The texts of the cells left of the action column. A missing table or row gives the single text
// "<no row>", so a comparison fails with a readable difference and last() still has something to
// return. Only the upper bound is checked: the row must be 0 or more.
QStringList partSaleCells(TestWindow &screen, int row) {
    QStringList texts;
    RecordTableView *view = partSaleTable(screen);
    if (!view || row >= view->model()->rowCount())
        return {QStringLiteral("<no row>")};
    for (int column = 0; column < PartSaleTableModel::ActionColumn; ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Signs in and scripts the two reads that the list and the form tests share. It runs before a
// window is made, so that the answers are in place when a page asks. A test that needs another
// answer to one of these reads swaps it afterwards with replaceJson.
void scriptPartSales(TestApp &app, const Json &sales = partSalesAnswer()) {
    app.signIn();
    app.server().onJson("GET", kPartSalePath, sales);
    app.server().onJson("GET", kPartSalePath + QStringLiteral("/metadata"), partSaleMetadata());
}

std::unique_ptr<TestWindow> openPartSales(TestApp &app, int rows, QSize size = {1280, 800},
                                          const Json &sales = partSalesAnswer()) {
    scriptPartSales(app, sales);
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                               QStringLiteral("/sales-part"), size);
    // Waits until exactly the given number of rows is listed and they are laid out, since tests go
    // on to click at positions inside them. Any other count runs into the wait's limit and gives
    // null, which the callers check with QVERIFY before they use the window.
    if (!TestWait::until([&] {
            return partSaleIds(*screen).size() == rows && ListRows::laidOut(screen->window());
        }))
        return nullptr;
    return screen;
}

// Opens a row's menu with the mouse and clicks one entry. The page gives the button's rectangle
// and the click goes to its centre on the table's viewport. False means that the page, the table,
// the button or the entry was not found; true says only that the entry was clicked, so the caller
// must wait for what follows from it.
bool choosePartSaleMenu(TestWindow &screen, int row, const QString &entry) {
    SalesPartScreen *page = partSaleList(screen);
    RecordTableView *view = partSaleTable(screen);
    if (!page || !view)
        return false;
    const QRect button = page->menuButtonRect(row);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    // The menu may open some time after the click, so its entry is waited for. It is then looked
    // up afresh for the second click instead of being kept from the polling.
    if (!TestWait::until([&] { return popupMenuEntry(screen.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(screen.window(), entry), Qt::LeftButton);
    return true;
}

// The form for a new sale (none) or the given one, once its metadata has come.
std::unique_ptr<TestWindow> openPartSaleForm(TestApp &app, std::optional<PartSaleModel> sale = {}) {
    scriptPartSales(app);
    // Pushed over another page, as the list pushes it, so that a save can close it.
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                               QStringLiteral("/dashboard"), QSize(1280, 800));
    // The sale travels as the route's argument: a copy of the model for an edit, an empty std::any
    // for a new sale. The any holds the PartSaleModel itself, not the optional around it, so
    // whoever unpacks it must ask for that type.
    screen->navigator()->pushNamed(QStringLiteral("/sales-part-add"),
                                   sale ? std::any(*sale) : std::any());
    // Both conditions are needed: the form can be on top before its metadata has come, and a test
    // would then look at choices that are not filled in yet. As a failed metadata read leaves this
    // waiting until it gives null, the test for that case opens the form itself.
    if (!TestWait::until([&] {
            return qobject_cast<SalesPartFormScreen *>(screen->page()) &&
                   screen->root().read<SalesProvider>().partSaleMetadata();
        }))
        return nullptr;
    return screen;
}

// A row's input, its name numbered by row.
template <class T> T *rowInput(TestWindow &screen, const char *name, int row) {
    // Rows count from 0, so "itemQuantity" with row 1 looks for "itemQuantity1". The result is
    // null when the row has no such input, which the row count below uses as its end.
    return screen.find<T>(QString::fromLatin1(name) + QString::number(row));
}

// Counts up from row 0 to the first number without a quantity field, so it relies on the rows
// being numbered without gaps, also after one is removed.
int partSaleRowCount(TestWindow &screen) {
    int rows = 0;
    while (rowInput<AppTextField>(screen, "itemQuantity", rows))
        ++rows;
    return rows;
}

// A null dropdown gives an empty list, so the result of a lookup can be passed straight in. If the
// lookup found nothing, the comparison fails instead of the test crashing.
QStringList itemTexts(AppDropdown *dropdown) {
    QStringList texts;
    if (dropdown)
        for (const DropdownItem &item : dropdown->items())
            texts << item.text;
    return texts;
}

// Manufacturer, product and quantity of one row, as a user picks and types them.
bool fillPartSaleRow(TestWindow &screen, int row, const QString &maker, const QString &product,
                     const QString &qty) {
    if (!TestInput::choose(rowInput<AppDropdown>(screen, "itemManufacturer", row), maker))
        return false;
    // Choosing the manufacturer makes the form ask the server for that manufacturer's products, so
    // the product can be picked only when the answer has filled this row's list. The price is left
    // alone here: it comes with the chosen product, and a test that wants another types it
    // afterwards.
    if (!TestWait::until([&] {
            return itemTexts(rowInput<AppDropdown>(screen, "itemProduct", row)).contains(product);
        }))
        return false;
    return TestInput::choose(rowInput<AppDropdown>(screen, "itemProduct", row), product) &&
           TestInput::retype(rowInput<AppTextField>(screen, "itemQuantity", row), qty);
}

// A header field by its name, else a row's.
QString partSaleFieldText(TestWindow &screen, const char *name, int row = 0) {
    AppTextField *field = screen.find<AppTextField>(QString::fromLatin1(name));
    if (!field)
        field = rowInput<AppTextField>(screen, name, row);
    return field ? field->text() : QStringLiteral("<none>");
}

} // namespace

// Each test makes its own TestApp, so scripted answers and counted requests do not carry over to
// the next test or data row. The app is declared before the window in each of them, which means
// the window is destroyed first, while the server it talks to still exists. A new test should keep
// that order.
class PartSalesScreensTest : public QObject {
    Q_OBJECT
private slots:
    // ---- The list ------------------------------------------------------------------------------

    void listShowsTheSummaryAndTheTable() {
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        // 1249.60 + 500.00 + 99.00 = 1848.60: the figure takes in the totals of all three sales,
        // including the one that is unpaid and the one that is paid in part.
        QCOMPARE(screen->bandFigure("partSaleSummary"), QStringLiteral("₹1848.60"));
        QCOMPARE(screen->bandPill("partSaleSummary"), QStringLiteral("3 Orders"));
        // The customer reads the same whether the sale gives a bare name, as here, or a nested
        // object, as in the next row. Amounts are padded to two decimals: 1249.6 becomes "1249.60"
        // and 500 becomes "500.00".
        QCOMPARE(partSaleCells(*screen, 0),
                 QStringList({"SP000031", "Meera Nair", "1249.60", "Cash", "2026-01-05", "Paid"}));
        QCOMPARE(partSaleCells(*screen, 1), QStringList({"SP000032", "Kabir Shah", "500.00", "UPI",
                                                         "2026-01-06", "Partially Paid"}));
        // The last column comes from payment_status: 2 reads "Paid", 1 "Partially Paid" and 0
        // "Unpaid", so the three rows cover the three states.
        QCOMPARE(partSaleCells(*screen, 2).last(), QStringLiteral("Unpaid"));
        QTRY_COMPARE(app.server().requestsTo("GET", kPartSalePath + "/metadata").size(), 1);
        auto *title = screen->find<ElidedLabel>(QStringLiteral("headerTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Part Sells"));
    }

    void searchLooksInBillCustomerPaymentAndLines_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // Case is ignored on both sides: the query "CASH" finds sale 31, which holds "Cash", and
        // sale 33, which holds "cash".
        QTest::newRow("payment mode, any case") << "CASH" << QStringList{"31", "33"};
        QTest::newRow("bill number") << "sp000032" << QStringList{"32"};
        QTest::newRow("customer") << "meera" << QStringList{"31"};
        // "Oil Filter" is the second line of sale 32, so this row fails if only a sale's first
        // line is searched.
        QTest::newRow("line name") << "filter" << QStringList{"32"};
        QTest::newRow("nothing") << "gearbox" << QStringList{};
    }
    void searchLooksInBillCustomerPaymentAndLines() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>(QStringLiteral("searchField")), query));
        QTRY_COMPARE(partSaleIds(*screen), ids);
        // Compares two truths: the message must be shown exactly when no ids are expected. A
        // message left standing over found rows fails here just as a missing one does.
        QCOMPARE(screen->textOf("centredText") ==
                     QStringLiteral("No part sales transactions found"),
                 ids.isEmpty());
        // The summary counts every sale, whatever the search.
        QCOMPARE(screen->bandPill("partSaleSummary"), QStringLiteral("3 Orders"));
    }

    // The sales the holder changes while a search is typed are searched as they now are: a sale
    // taken out, put back after a refused delete, or added and then replaced by the server's.
    void aSearchFollowsTheSalesChangedUnderIt_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("deleted") << "delete" << QStringList{"33"};
        QTest::newRow("delete refused, put back") << "refused delete" << QStringList{"31", "33"};
        QTest::newRow("added, then the server's") << "add" << QStringList{"40", "31", "33"};
    }
    void aSearchFollowsTheSalesChangedUnderIt() {
        QFETCH(QString, change);
        QFETCH(QStringList, ids);
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>(QStringLiteral("searchField")), "cash"));
        QTRY_COMPARE(partSaleIds(*screen), (QStringList{"31", "33"}));
        // The sales are changed through the provider at the window's root, not through the page,
        // so the open list has to follow changes that it did not start itself.
        SalesProvider &sales = screen->root().read<SalesProvider>();
        if (change == "add") {
            // The request body names no payment, so the answer must say "Cash" for the typed
            // "cash" to find the sale. Sale 40 is expected ahead of 31 because a new sale goes to
            // the head of the list.
            app.server().onJson("POST", kPartSalePath, Json::parse(R"({"status":true,"data":{
                "id":40,"bill_no":"SP000040","customer_name":"Ravi Kumar","payment":"Cash",
                "total_amount":450}})"));
            const Json body = Json::parse(R"({"bill_no":"SP000040","date":"2026-02-01",
                "cus_name":8,"salesmanname":4,"branch":1,"create_invoice":true,"products":[
                {"product_id":5,"Manufacturer_id":6,"qty":1,"price":450.0,"total_price":450.0,
                 "warranty":""}]})");
            QVERIFY(runTask(sales.addPartSale(body)).ok);
        } else {
            // Both deletes send the same request and differ only in the answer: 200 with a true
            // status, or 422 with a message. After the refusal sale 31 must be back in its old
            // place, before 33.
            const bool refused = change == "refused delete";
            app.server().onJson("DELETE", kPartSalePath + "/31",
                                refused ? Json{{"message", "Invoice already issued"}}
                                        : Json{{"status", true}},
                                refused ? 422 : 200);
            QCOMPARE(runTask(sales.deletePartSale(QStringLiteral("31"))).ok, !refused);
        }
        QTRY_COMPARE(partSaleIds(*screen), ids);
        // Another query searches the sales as they now are.
        QVERIFY(
            TestInput::retype(screen->find<AppTextField>(QStringLiteral("searchField")), "cas"));
        // "cas" is part of "cash", so the same ids are expected although the query is a new one.
        // The expected lists therefore hold for both searches.
        QTRY_COMPARE(partSaleIds(*screen), ids);
    }

    // A list the server answers anew under the open page is searched as it now is: the new
    // sale's texts are found, the replaced sales' are gone.
    void aReloadedListIsSearchedAsReloaded() {
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        // Takes the place of the answer that openPartSales scripted. The new list keeps sale 32,
        // now without lines, drops 31 and 33 and adds 50. Each of the three searches that follow
        // looks at one of these changes.
        app.server().replaceJson("GET", kPartSalePath, Json::parse(R"({"status": true, "data": [
            {"id": 32, "bill_no": "SP000032", "date": "2026-01-06", "customer_name": "Kabir Shah",
             "total_amount": 500, "payment": "UPI", "payment_status": 1, "items": []},
            {"id": 50, "bill_no": "SP000050", "date": "2026-02-01", "customer_name": "Zoya Khan",
             "total_amount": 800, "payment": "Cheque", "payment_status": 2,
             "items": [{"id": 501, "product_id": 9, "product_name": "Brake Pads", "qty": 1,
                        "price": 800}]}]})"));
        runTask(screen->root().read<SalesProvider>().fetchPartSales());
        QTRY_COMPARE(partSaleIds(*screen), (QStringList{"32", "50"}));
        auto *search = screen->find<AppTextField>(QStringLiteral("searchField"));
        QVERIFY(TestInput::type(search, "brake"));
        QTRY_COMPARE(partSaleIds(*screen), QStringList{"50"});
        // Before the reload "cash" would have found 31 and 33. Both are gone, 32 is paid by UPI
        // and 50 by cheque, so a hit here could only come from the texts of the replaced sales.
        QVERIFY(TestInput::retype(search, "cash"));
        QTRY_COMPARE(partSaleIds(*screen), QStringList{});
        QVERIFY(TestInput::retype(search, "kabir"));
        QTRY_COMPARE(partSaleIds(*screen), QStringList{"32"});
    }

    void deleteAsksThenTellsTheOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmed")
            << Json{{"status", true}} << 200 << QStringList{"32", "33"} << QString();
        // A 200 alone does not confirm a delete. This answer says "success" where the confirmed
        // one says "status", so the sale stays in the list and a general message is shown. The 422
        // in the next row brings a message of its own, which is shown as it came.
        QTest::newRow("not confirmed")
            << Json{{"success", true}} << 200 << QStringList{"31", "32", "33"}
            << QStringLiteral("Failed to delete part sale");
        QTest::newRow("refused with a reason")
            << Json{{"message", "Invoice already issued"}} << 422 << QStringList{"31", "32", "33"}
            << QStringLiteral("Invoice already issued");
    }
    void deleteAsksThenTellsTheOutcome() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, idsAfter);
        QFETCH(QString, message);
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        app.server().onJson("DELETE", kPartSalePath + "/31", reply, status);
        QVERIFY(choosePartSaleMenu(*screen, 0, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogTitle"), QStringLiteral("Delete Part Sale Entry"));
        // The question gives the total in whole rupees: 1249.6 is rounded to ₹1250, while the
        // table shows the same sale as 1249.60.
        QCOMPARE(screen->textOf("dialogText"),
                 QStringLiteral("Are you sure you want to delete sale \"SP000031\" (₹1250)?"));
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        // The request is waited for before the ids are compared. In the two failing rows the
        // expected ids are the ones listed before the delete, so comparing them any earlier would
        // prove nothing.
        QTRY_COMPARE(app.server().requestsTo("DELETE", kPartSalePath + "/31").size(), 1);
        QTRY_COMPARE(partSaleIds(*screen), idsAfter);
        // An empty message stands for a delete that went through, about which the page says
        // nothing. That silence is checked only once the requests are answered. The other rows
        // wait for their message, which must come in the error colour.
        if (message.isEmpty()) {
            QVERIFY(app.allAnswered());
            QCOMPARE(screen->snackBarText(), QString());
        } else {
            QTRY_COMPARE(screen->snackBarText(), message);
            QCOMPARE(screen->snackBarColour(), AppTheme::error);
        }
    }

    // A sale with an invoice takes it along: the question says so, and what was received on it,
    // before the user confirms; once money went, the receipts are read again.
    void deleteSaysWhatGoesWithItsInvoice_data() {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("receiptReads");
        // The question writes its two amounts differently: the sale's total as whole rupees,
        // ₹1250, and the money received with a thousands separator and paisa, ₹1,249.60. The last
        // column is the number of times the receipts are read after the delete: once when payments
        // went with the invoice, not at all otherwise.
        QTest::newRow("money received on its invoice")
            << "INV-SP000031" << 1249.6
            << "Are you sure you want to delete sale \"SP000031\" (₹1250)? Its invoice "
               "\"INV-SP000031\" is deleted with it. ₹1,249.60 was received on it; its payments "
               "are deleted with it. This action cannot be undone."
            << 1;
        QTest::newRow("nothing received on its invoice")
            << "INV-SP000031" << 0.0
            << "Are you sure you want to delete sale \"SP000031\" (₹1250)? Its invoice "
               "\"INV-SP000031\" is deleted with it. This action cannot be undone."
            << 0;
        QTest::newRow("no invoice")
            << QString() << 0.0 << "Are you sure you want to delete sale \"SP000031\" (₹1250)?"
            << 0;
    }
    void deleteSaysWhatGoesWithItsInvoice() {
        QFETCH(QString, invoice);
        QFETCH(double, paid);
        QFETCH(QString, question);
        QFETCH(int, receiptReads);
        TestApp app;
        Json sales = partSalesAnswer();
        // The invoice is written into the first sale, 31, of this test's own copy of the answer.
        // Without an invoice neither key is added, so the 0.0 in that data row is not used and the
        // sale stays as the other tests know it.
        if (!invoice.isEmpty()) {
            sales["data"][0]["invoice_number"] = invoice.toStdString();
            sales["data"][0]["paid_amount"] = paid;
        }
        app.server().onJson("DELETE", kPartSalePath + "/31", Json{{"status", true}});
        app.server().onJson("GET", "/invoices/payment", json(R"({"status": true, "data": []})"));
        auto screen = openPartSales(app, 3, {1280, 800}, sales);
        QVERIFY(screen);
        // The account provider is read and the requests answered before the receipts' reads are
        // counted, so that a read made up to this point belongs to the starting figure. Only the
        // difference after the delete is compared with receiptReads.
        screen->root().read<AccountProvider>();
        QVERIFY(app.allAnswered());
        const qsizetype receipts = app.server().requestsTo("GET", "/invoices/payment").size();

        QVERIFY(choosePartSaleMenu(*screen, 0, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogText"), question);
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(partSaleIds(*screen), (QStringList{"32", "33"}));
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("DELETE", kPartSalePath + "/31").size(), 1);
        QCOMPARE(app.server().requestsTo("GET", "/invoices/payment").size() - receipts,
                 qsizetype(receiptReads));
    }

    void editOpensTheFormWithTheSale() {
        TestApp app;
        auto screen = openPartSales(app, 3);
        QVERIFY(screen);
        // Row 1 is sale 32, the one with two lines, which the count of the form's lines below
        // relies on. The form is looked up after the wait because the edit puts another page on
        // top.
        QVERIFY(choosePartSaleMenu(*screen, 1, "edit"));
        QTRY_VERIFY(qobject_cast<SalesPartFormScreen *>(screen->page()));
        auto *form = qobject_cast<SalesPartFormScreen *>(screen->page());
        QVERIFY(form->isEditing());
        QCOMPARE(screen->find<ElidedLabel>(QStringLiteral("headerTitle"))->text(),
                 QStringLiteral("Edit Part Sell"));
        QCOMPARE(partSaleFieldText(*screen, "partSaleBillNo"), QStringLiteral("SP000032"));
        QCOMPARE(int(form->rows()->lines().size()), 2);
        // A price held by the sale is shown with two decimals, 250 as "250.00". One filled in by
        // choosing a product is shown as it came, such as "540" or "450.5" in the tests below.
        QCOMPARE(partSaleFieldText(*screen, "itemPrice", 0), QStringLiteral("250.00"));
    }

    // ---- The form ------------------------------------------------------------------------------

    void aNewSaleTakesItsChoicesFromTheMetadata() {
        TestApp app;
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        QCOMPARE(screen->find<ElidedLabel>(QStringLiteral("headerTitle"))->text(),
                 QStringLiteral("Add Part Sell"));
        QTRY_COMPARE(partSaleFieldText(*screen, "partSaleBillNo"), QStringLiteral("SP000034"));
        QCOMPARE(partSaleFieldText(*screen, "partSaleDate"),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        auto *customer = screen->find<AppDropdown>(QStringLiteral("partSaleCustomer"));
        auto *branch = screen->find<AppDropdown>(QStringLiteral("partSaleBranch"));
        auto *salesman = screen->find<AppDropdown>(QStringLiteral("partSaleSalesman"));
        // With no sale to go by, the form takes the first customer and the first branch of the
        // metadata, 7 and 1, but leaves the salesman open. That is why the tests that save a new
        // sale choose a salesman first.
        QCOMPARE(customer->value(), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(branch->value(), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(itemTexts(branch), QStringList({"Pune Main", "Kochi"}));
        QCOMPARE(salesman->value(), std::nullopt);
        // Manufacturers without an id or listed already are left out.
        QCOMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemManufacturer", 0)),
                 QStringList({"Castrol", "Exide"}));
        QCOMPARE(partSaleFieldText(*screen, "itemQuantity"), QStringLiteral("1"));
        QCOMPARE(partSaleFieldText(*screen, "itemPrice"), QStringLiteral("0"));
    }

    void aManufacturerListsItsProductsAndAProductItsPrice() {
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[
                                {"id":5,"name":"Engine Oil 1L","price":450.5},
                                {"id":9,"name":"Gear Oil","price":540}]})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        // The price typed here shows that choosing a product writes over what was there: 99 has to
        // give way to the 540 of "Gear Oil".
        QVERIFY(TestInput::retype(rowInput<AppTextField>(*screen, "itemPrice", 0), "99"));
        QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Gear Oil", "2"));
        QCOMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemProduct", 0)),
                 QStringList({"Engine Oil 1L", "Gear Oil"}));
        QCOMPARE(partSaleFieldText(*screen, "itemPrice"), QStringLiteral("540"));
        // 2 x 540 = 1080.00. When the other product is chosen below, the quantity of 2 stays and
        // only the price changes, so the amount becomes 2 x 450.5 = 901.00.
        QCOMPARE(screen->textOf("itemAmount0"), QStringLiteral("1080.00"));
        QVERIFY(
            TestInput::choose(rowInput<AppDropdown>(*screen, "itemProduct", 0), "Engine Oil 1L"));
        QCOMPARE(partSaleFieldText(*screen, "itemPrice"), QStringLiteral("450.5"));
        QCOMPARE(screen->textOf("itemAmount0"), QStringLiteral("901.00"));
        // An empty answer falls back to every product of the metadata.
        QVERIFY(TestInput::choose(rowInput<AppDropdown>(*screen, "itemManufacturer", 0), "Exide"));
        // The old price belonged to a product of the other manufacturer, so it is emptied with the
        // change. The field is left blank, not set back to the "0" that a new row starts with.
        QCOMPARE(partSaleFieldText(*screen, "itemPrice"), QString());
        QTRY_COMPARE(
            app.server().requestsTo("GET", kPartSalePath + "/products-by-manufacturer/12").size(),
            1);
        QCOMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemProduct", 0)),
                 QStringList({"Battery 35Ah", "Engine Oil 1L"}));
    }

    // A product chosen before any manufacturer gives the line the product's own, shown in the
    // line's manufacturer choice and sent with it; a product that names none leaves it unset.
    void aProductChosenFirstNamesItsManufacturer_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("sent");
        QTest::newRow("held product of Castrol") << "Engine Oil 1L"
                                                 << "Castrol" << 6;
        QTest::newRow("held product of Exide") << "Battery 35Ah"
                                               << "Exide" << 12;
        QTest::newRow("product naming no manufacturer") << "Wiper Blade"
                                                        << "" << 0;
    }
    void aProductChosenFirstNamesItsManufacturer() {
        QFETCH(QString, product);
        QFETCH(QString, maker);
        QFETCH(int, sent);
        TestApp app;
        // Here product_type_id is the key by which a product names its manufacturer: 12 is Exide
        // and 6 is Castrol in the metadata. "Wiper Blade" has no such key, and it is not among the
        // metadata's products either, so seeing it in the row's list shows that this answer has
        // arrived.
        app.server().onJson("GET", "/inventory/products",
                            Json::parse(R"({"status": true, "data": {"products": [
            {"id": 4, "name": "Battery 35Ah", "product_type_id": 12, "selling_price": 4800,
             "stock_quantity": 3},
            {"id": 5, "name": "Engine Oil 1L", "product_type_id": 6, "selling_price": 450.5,
             "stock_quantity": 9},
            {"id": 8, "name": "Wiper Blade", "selling_price": 300, "stock_quantity": 4}]}})"));
        app.server().onJson("POST", kPartSalePath, Json::parse(R"({"status":true,"data":{
            "id":41,"bill_no":"SP000034","customer_name":"Meera Nair","total_amount":1}})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        auto *products = rowInput<AppDropdown>(*screen, "itemProduct", 0);
        // The held products, which name their manufacturers, have replaced the metadata's.
        QTRY_VERIFY(itemTexts(products).contains(QStringLiteral("Wiper Blade")));
        QVERIFY(TestInput::choose(products, product));
        auto *makers = rowInput<AppDropdown>(*screen, "itemManufacturer", 0);
        // Its hint whole, not cut short.
        QCOMPARE(makers->hint(), QStringLiteral("--Select Manufacturer"));
        // No selection is read as an empty text, so the same comparison covers the product that
        // names no manufacturer. It is waited for, since the choice of the product sets this
        // dropdown indirectly.
        QTRY_COMPARE(makers->selectedItem() ? makers->selectedItem()->text : QString(), maker);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Sunita"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("POST", kPartSalePath).size(), 1);
        const Json body = app.server().requestsTo("POST", kPartSalePath).first().json();
        // The id goes out as a number, 6 or 12, and a line without a manufacturer sends 0 rather
        // than null. The dump is printed on failure to show what was sent instead.
        const Json sentMaker = body["products"][0]["Manufacturer_id"];
        QVERIFY2(sentMaker == Json(sent), sentMaker.dump().c_str());
    }

    void aLateLookupForAnotherManufacturerIsDropped() {
        TestApp app;
        ScriptedResponse slow = ScriptedResponse::json(
            Json::parse(R"({"status":true,"data":[{"id":5,"name":"Slow Oil","price":1}]})"));
        // The delay makes the answers arrive in the opposite order to the requests: Castrol is
        // asked first but answers after Exide, whose answer has no delay.
        slow.delayMs = 300;
        app.server().on("GET", kPartSalePath + "/products-by-manufacturer/6", slow);
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/12",
                            Json::parse(R"({"status":true,"data":[{"id":4,"name":"Battery",
                                            "price":4800}]})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        auto *maker = rowInput<AppDropdown>(*screen, "itemManufacturer", 0);
        QVERIFY(TestInput::choose(maker, "Castrol"));
        QVERIFY(TestInput::choose(maker, "Exide"));
        QTRY_COMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemProduct", 0)),
                     QStringList({"Battery"}));
        QTRY_COMPARE(
            app.server().requestsTo("GET", kPartSalePath + "/products-by-manufacturer/6").size(),
            1);
        // The list showed Exide's "Battery" before, but Castrol's answer could still have been on
        // its way then. It is compared again now that the requests are answered, and "Slow Oil"
        // must not have taken its place.
        QVERIFY(app.allAnswered());
        QCOMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemProduct", 0)),
                 QStringList({"Battery"}));
    }

    void theLinesAreOneRowEachUnderTheirHeadings() {
        TestApp app;
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        TestInput::click(screen->find(QStringLiteral("partSaleAddRow")));
        QTRY_COMPARE(partSaleRowCount(*screen), 2);
        QWidget *window = screen->window();
        // Maps a widget's corner to the window's coordinates. Headings and inputs need not share a
        // parent, so their own positions could not be compared with each other.
        const auto rectOf = [window](const QWidget *widget) {
            return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        };
        const QStringList headings{"Manufacturer Name", "Product Name",    "Quantity", "Price (₹)",
                                   "Amount (₹)",        "Warranty (Days)", "Action"};
        // In the same order as the headings: one index stands for a heading and for the input
        // under it. The loops run to headings.size(), so a column added to one list has to be
        // added to the other, or the index runs past this array.
        const char *inputs[] = {"itemManufacturer", "itemProduct",  "itemQuantity", "itemPrice",
                                "itemAmount",       "itemWarranty", "itemRemove"};
        QList<QRect> columns;
        for (int column = 0; column < headings.size(); ++column) {
            auto *heading =
                screen->find<QLabel>(QStringLiteral("itemHeading") + QString::number(column));
            QVERIFY2(heading && heading->isVisible(), qPrintable(headings.at(column)));
            QCOMPARE(heading->text(), headings.at(column));
            columns << rectOf(heading);
            // One header line.
            QCOMPARE(columns.last().bottom(), columns.first().bottom());
            // QRect::right() is the last pixel inside the rectangle, so a column that starts
            // directly after the one before it passes, while one that shares a pixel with it
            // fails.
            if (column > 0)
                QVERIFY(columns.last().left() > columns.at(column - 1).right());
        }
        // Manufacturer and product twice as wide as each figure; the action column 60 pixels.
        for (int column : {0, 1})
            QVERIFY2(qAbs(columns.at(column).width() - 2 * columns.at(2).width()) <= 12,
                     qPrintable(QString::number(columns.at(column).width())));
        // Price, amount and warranty are held to the width of the quantity column, with 2 pixels
        // to spare. The quantity column is thus the measure for the other figures and for the two
        // wide columns above.
        for (int column : {3, 4, 5})
            QVERIFY(qAbs(columns.at(column).width() - columns.at(2).width()) <= 2);
        QCOMPARE(columns.at(6).width(), 60);
        for (int row = 0; row < 2; ++row) {
            // The first input of each row gives the top edge that the other inputs of that row
            // must share.
            const QRect first = rectOf(rowInput<QWidget>(*screen, inputs[0], row));
            for (int column = 0; column < headings.size(); ++column) {
                QWidget *input = rowInput<QWidget>(*screen, inputs[column], row);
                QVERIFY2(input && input->isVisible(), inputs[column]);
                const QRect cell = rectOf(input);
                // Names the input and its row and gives both horizontal spans, so that a failure
                // says how far off the cell was, for instance "itemPrice1 at 610..712 under
                // 610..709".
                const QString where = QStringLiteral("%1%2 at %3..%4 under %5..%6")
                                          .arg(QLatin1String(inputs[column]))
                                          .arg(row)
                                          .arg(cell.left())
                                          .arg(cell.right())
                                          .arg(columns.at(column).left())
                                          .arg(columns.at(column).right());
                // Below its heading, within its column, on the line of the row's first input.
                QVERIFY2(cell.top() > columns.at(column).bottom(), qPrintable(where));
                QVERIFY2(cell.left() >= columns.at(column).left() - 1 &&
                             cell.right() <= columns.at(column).right() + 1,
                         qPrintable(where));
                // The first six inputs fill their column to within 2 pixels. The remove button in
                // the last one may be narrower and only has to lie inside it.
                if (column < 6)
                    QVERIFY2(cell.width() >= columns.at(column).width() - 2, qPrintable(where));
                QVERIFY2(cell.top() == first.top(), qPrintable(where));
            }
            // No field carries a label of its own.
            for (const char *name :
                 {"itemManufacturer", "itemProduct", "itemQuantity", "itemPrice", "itemWarranty"})
                QVERIFY(rowInput<FormField>(*screen, name, row)->label().isEmpty());
        }
        // The second row must start below the bottom edge of the first, so that the rows do not
        // overlap even though each is in line within itself.
        QVERIFY(rectOf(rowInput<QWidget>(*screen, "itemQuantity", 1)).top() >
                rectOf(rowInput<QWidget>(*screen, "itemQuantity", 0)).bottom());
    }

    void quantitiesWrittenAsNumbersAreSent_data() {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("amount");
        // All three quantities are whole numbers, two of them written with decimals, and they go
        // out as the integers 2, 2 and 3. The amounts follow from the price of 450.5: 2 x 450.5 =
        // 901.00 and 3 x 450.5 = 1351.50.
        QTest::newRow("digits") << "2" << 2 << "901.00";
        QTest::newRow("with a decimal point") << "2.0" << 2 << "901.00";
        QTest::newRow("with zero cents") << "3.00" << 3 << "1351.50";
    }
    void quantitiesWrittenAsNumbersAreSent() {
        QFETCH(QString, qty);
        QFETCH(int, sent);
        QFETCH(QString, amount);
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[
                                {"id":5,"name":"Engine Oil 1L","price":450.5}]})"));
        app.server().onJson("POST", kPartSalePath, Json::parse(R"({"status":true,"data":{
            "id":41,"bill_no":"SP000034"}})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Sunita"));
        QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Engine Oil 1L", qty));
        QCOMPARE(screen->textOf("itemAmount0"), amount);
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("POST", kPartSalePath).size(), 1);
        const Json line =
            app.server().requestsTo("POST", kPartSalePath).first().json().at("products").at(0);
        COMPARE_JSON(line.at("qty"), Json(sent));
        // A double holds 450.5 exactly, so the products 901 and 1351.5 are exact too and can be
        // compared as numbers. That does not work for a price such as 0.1, which the next test
        // covers.
        COMPARE_JSON(line.at("total_price"), Json(sent * 450.5));
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Part Sale saved successfully"));
    }

    // A line's total goes as money to the paisa: 3 x 0.10 is 0.3 on the wire, not the double
    // 0.30000000000000004.
    void aLinesTotalIsSentToThePaisa() {
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[
                                {"id":5,"name":"Washer","price":0.1}]})"));
        app.server().onJson("POST", kPartSalePath, Json::parse(R"({"status":true,"data":{
            "id":41,"bill_no":"SP000034"}})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Sunita"));
        QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Washer", "3"));
        QCOMPARE(screen->textOf("itemAmount0"), QStringLiteral("0.30"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("POST", kPartSalePath).size(), 1);
        const Json line =
            app.server().requestsTo("POST", kPartSalePath).first().json().at("products").at(0);
        // The dumped text is compared, not the number, so that what is checked is the very digits
        // that go over the wire.
        QCOMPARE(QString::fromStdString(line.at("total_price").dump()), QStringLiteral("0.3"));
    }

    void aNewSaleSendsTheFormsBody() {
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[
                                {"id":5,"name":"Engine Oil 1L","price":450.5}]})"));
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/12",
                            Json::parse(R"({"status":true,"data":[
                                {"id":4,"name":"Battery 35Ah","price":4800}]})"));
        app.server().onJson("POST", kPartSalePath, Json::parse(R"({"status":true,"data":{
            "id":40,"bill_no":"SP000034","customer_name":"Ravi Kumar","total_amount":5701}})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleCustomer")),
                                  "Ravi Kumar"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Sunita"));
        QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Engine Oil 1L", "2"));
        TestInput::click(screen->find(QStringLiteral("partSaleAddRow")));
        // The second row has to exist before it is filled, as its inputs are looked up by the
        // number 1 in their names.
        QTRY_COMPARE(partSaleRowCount(*screen), 2);
        QVERIFY(fillPartSaleRow(*screen, 1, "Exide", "Battery 35Ah", "1"));
        QVERIFY(TestInput::type(rowInput<AppTextField>(*screen, "itemWarranty", 1), "730"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("POST", kPartSalePath).size(), 1);
        // The expected body is put together around today's date, which a new form fills in by
        // itself. The lines' totals are 2 x 450.5 = 901 and 1 x 4800 = 4800. Ids go out as numbers
        // although the dropdowns hold them as text, while the warranty stays text: "730" as typed
        // and "" where nothing was typed.
        COMPARE_JSON(app.server().requestsTo("POST", kPartSalePath).first().json(),
                     Json::parse(R"({"bill_no":"SP000034","date":")" +
                                 QDate::currentDate().toString("yyyy-MM-dd").toStdString() +
                                 R"(","cus_name":8,"salesmanname":4,"branch":1,
            "create_invoice":true,"products":[
            {"product_id":5,"Manufacturer_id":6,"qty":2,"price":450.5,"total_price":901.0,
             "warranty":""},
            {"product_id":4,"Manufacturer_id":12,"qty":1,"price":4800.0,"total_price":4800.0,
             "warranty":"730"}]})"));
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Part Sale saved successfully"));
        QCOMPARE(screen->snackBarColour(), AppTheme::success);
        // A confirmed save closes the form and uncovers the page it was pushed over. The
        // provider's first sale must then carry 40, the id from the server's answer.
        QTRY_VERIFY(!qobject_cast<SalesPartFormScreen *>(screen->page()));
        QCOMPARE(screen->root().read<SalesProvider>().partSales().first().id, QStringLiteral("40"));
    }

    void checksStopTheSaveBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("message");
        // Three spaces are not an empty text, yet they count as no bill number, so the field must
        // be judged by what remains without them.
        QTest::newRow("blank bill number") << "   "
                                           << "1"
                                           << "10" << true << "Required";
        QTest::newRow("part of a unit") << "SP1"
                                        << "2.5"
                                        << "100" << true << "Enter a whole number of at least 1";
        QTest::newRow("a unit and a half") << "SP1"
                                           << "1.5"
                                           << "100" << true << "Enter a whole number of at least 1";
        // A lone dot stays in the price field but is no number, so it gets a message of its own.
        // An empty price is told apart from it and reads "Required", as a row below shows.
        QTest::newRow("price not a number") << "SP1"
                                            << "1"
                                            << "." << true << "Enter a price of 0 or more";
        QTest::newRow("no units") << "SP1"
                                  << "0"
                                  << "100" << true << "Enter a whole number of at least 1";
        QTest::newRow("no price") << "SP1"
                                  << "1"
                                  << "" << true << "Required";
        // Quantity and price are good in this row, so the missing product is what has to stop the
        // save.
        QTest::newRow("no product") << "SP1"
                                    << "1"
                                    << "10" << false << "Please select at least one product";
    }
    void checksStopTheSaveBeforeAnythingIsSent() {
        QFETCH(QString, bill);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(bool, product);
        QFETCH(QString, message);
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[{"id":5,"name":"Oil"}]})"));
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        // The bill number from the metadata is waited for before another is typed, so that the
        // typed one comes last and is the one the save checks.
        QTRY_COMPARE(partSaleFieldText(*screen, "partSaleBillNo"), QStringLiteral("SP000034"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Anil"));
        QVERIFY(
            TestInput::retype(screen->find<AppTextField>(QStringLiteral("partSaleBillNo")), bill));
        // Without a product the quantity goes into the form's first row as it stands, and neither
        // a manufacturer nor a product is chosen.
        if (product)
            QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Oil", qty));
        else
            QVERIFY(TestInput::retype(rowInput<AppTextField>(*screen, "itemQuantity", 0), qty));
        // The price is typed after the product because choosing a product sets the price and would
        // write over the text that the data row asks for.
        QVERIFY(TestInput::retype(rowInput<AppTextField>(*screen, "itemPrice", 0), price));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        // The message may turn up in a snack bar or as the error of one of the fields, depending
        // on the check that failed. All these texts are gathered afresh on each poll, and they are
        // printed together if the expected one does not come.
        const auto shown = [&screen] {
            QStringList texts{screen->snackBarText(), screen->snackText()};
            for (const char *name :
                 {"partSaleBillNo", "partSaleDate", "itemQuantity0", "itemPrice0",
                  "partSaleCustomer", "partSaleBranch", "partSaleSalesman"})
                texts << screen->find<FormField>(QString::fromLatin1(name))->errorText();
            return texts;
        };
        QTRY_VERIFY2(shown().contains(message), qPrintable(shown().join(QLatin1String(" | "))));
        // The requests are counted only after the fence, not directly after the click. No POST may
        // have been made, and the form must still be open for the user to correct the entry.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", kPartSalePath).size(), 0);
        QVERIFY(qobject_cast<SalesPartFormScreen *>(screen->page()));
    }

    void aFailedSaveKeepsThePageAndSaysWhy_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << Json{{"message", "Bill number already used"}} << 422
                                 << "Bill number already used";
        // As with the delete, a 200 whose answer has no true "status" is not taken as a success,
        // and the form falls back to a general message.
        QTest::newRow("not confirmed")
            << Json{{"success", true}} << 200 << "Failed to save part sale";
    }
    void aFailedSaveKeepsThePageAndSaysWhy() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        app.server().onJson("GET", kPartSalePath + "/products-by-manufacturer/6",
                            Json::parse(R"({"status":true,"data":[{"id":5,"name":"Oil",
                                            "price":10}]})"));
        app.server().onJson("POST", kPartSalePath, reply, status);
        auto screen = openPartSaleForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman")),
                                  "Anil"));
        QVERIFY(fillPartSaleRow(*screen, 0, "Castrol", "Oil", "3"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(screen->snackBarText(), message);
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        QVERIFY(qobject_cast<SalesPartFormScreen *>(screen->page()));
        // The row still holds the typed quantity, so the user can correct the sale and save again
        // without entering it anew.
        QCOMPARE(partSaleFieldText(*screen, "itemQuantity"), QStringLiteral("3"));
        // The sale shown while it was sent is taken back.
        QVERIFY(screen->root().read<SalesProvider>().partSales().isEmpty());
    }

    void anEditKeepsItsOwnChoicesAndSendsLineIds() {
        TestApp app;
        PartSaleModel sale = PartSaleModel::fromJson(partSalesAnswer()["data"][1]);
        app.server().onJson("PUT", kPartSalePath + "/32", Json{{"status", true}});
        auto screen = openPartSaleForm(app, sale);
        QVERIFY(screen);
        auto *customer = screen->find<AppDropdown>(QStringLiteral("partSaleCustomer"));
        // The metadata does not list customer 9, so the form adds an entry for it at the end,
        // under a text of its own. Product 7 in the second row is treated the same way. This keeps
        // the sale's own choices selected, and the save below sends both ids unchanged.
        QCOMPARE(customer->value(), std::optional<QString>(QStringLiteral("9")));
        QCOMPARE(itemTexts(customer).last(), QStringLiteral("Selected Customer"));
        QCOMPARE(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman"))->value(),
                 std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(rowInput<AppDropdown>(*screen, "itemProduct", 1)->value(),
                 std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(itemTexts(rowInput<AppDropdown>(*screen, "itemProduct", 1)).last(),
                 QStringLiteral("Selected Product"));
        TestInput::click(screen->find(QStringLiteral("partSaleAddRow")));
        QTRY_COMPARE(partSaleRowCount(*screen), 3);
        // The added row is taken out again; a sale keeps at least one row.
        TestInput::click(rowInput<QToolButton>(*screen, "itemRemove", 2));
        QTRY_COMPARE(partSaleRowCount(*screen), 2);
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("PUT", kPartSalePath + "/32").size(), 1);
        const Json body = app.server().requestsTo("PUT", kPartSalePath + "/32").first().json();
        // Exactly these seven keys, as a new sale sends them. The payment is not among them
        // although this sale was paid by UPI, so an edit does not send it.
        QCOMPARE(keysOf(body), QStringList({"bill_no", "date", "cus_name", "salesmanname", "branch",
                                            "create_invoice", "products"}));
        COMPARE_JSON(body.at("cus_name"), Json(9));
        // Each line's own id goes out as tr_id, 321 and 322, which a new sale's lines do not have.
        // The second line shows two more rules: a price of 0 is accepted, and a warranty that the
        // sale does not hold is sent as "".
        COMPARE_JSON(body.at("products"), Json::parse(R"([
            {"tr_id":321,"product_id":5,"Manufacturer_id":6,"qty":2,"price":250.0,
             "total_price":500.0,"warranty":"30"},
            {"tr_id":322,"product_id":7,"Manufacturer_id":6,"qty":1,"price":0.0,
             "total_price":0.0,"warranty":""}])"));
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Part Sale saved successfully"));
    }

    // The metadata fails (502): an edited sale's choices show by the sale's own names and the
    // save sends them as the sale held them.
    void anEditKeepsItsNamedChoicesWhenTheMetadataFails() {
        TestApp app;
        // openPartSaleForm cannot be used here: it waits for the metadata to be there and would
        // give null. The usual answers are scripted first, and the metadata's is then replaced by
        // the failure before the form is opened.
        scriptPartSales(app);
        app.server().replaceJson("GET", kPartSalePath + QStringLiteral("/metadata"),
                                 json(R"({"message": "Bad gateway"})"), 502);
        app.server().onJson("PUT", kPartSalePath + "/32", Json{{"status", true}});
        const PartSaleModel sale = PartSaleModel::fromJson(partSalesAnswer()["data"][1]);
        auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                                   QStringLiteral("/dashboard"), QSize(1280, 800));
        screen->navigator()->pushNamed(QStringLiteral("/sales-part-add"), std::any(sale));
        QTRY_COMPARE(app.server().requestsTo("GET", kPartSalePath + "/metadata").size(), 1);
        auto *customer = screen->find<AppDropdown>(QStringLiteral("partSaleCustomer"));
        QVERIFY(customer);
        // The names come from the sale itself here, as there are no metadata choices to look them
        // up in. When the metadata is there but lacks the customer, the same sale shows "Selected
        // Customer" instead.
        QTRY_COMPARE(customer->comboBox()->currentText(), QStringLiteral("Kabir Shah"));
        QCOMPARE(screen->find<AppDropdown>(QStringLiteral("partSaleSalesman"))
                     ->comboBox()
                     ->currentText(),
                 QStringLiteral("Anil"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(app.server().requestsTo("PUT", kPartSalePath + "/32").size(), 1);
        const Json body = app.server().requestsTo("PUT", kPartSalePath + "/32").first().json();
        // The ids of the sale are sent, not the names on show: 9 for the customer, 3 for the
        // salesman and 1 for the branch.
        COMPARE_JSON(body.at("cus_name"), Json(9));
        COMPARE_JSON(body.at("salesmanname"), Json(3));
        COMPARE_JSON(body.at("branch"), Json(1));
    }

    // The body of an edit with no salesman and a customer known by name only: null for each
    // choice it lacks, 0 for a line's missing manufacturer, the line's id kept.
    void anEditSendsNullForTheChoicesItLacks() {
        TestApp app;
        auto screen = openPartSaleForm(app, PartSaleModel::fromJson(partSalesAnswer()["data"][0]));
        QVERIFY(screen);
        auto *form = qobject_cast<SalesPartFormScreen *>(screen->page());
        QVERIFY(form);
        // The body is read from the form without a save. The name "Meera Nair" also belongs to
        // customer 7 in the metadata, but a name is not turned into an id, so cus_name stays null.
        // The branch is 1 although the sale holds none: it is taken from the metadata, where 1
        // comes first.
        COMPARE_JSON(form->body(), json(R"({"bill_no":"SP000031","date":"2026-01-05",
            "cus_name":null,"salesmanname":null,"branch":1,"create_invoice":true,"products":[
            {"tr_id":301,"product_id":4,"Manufacturer_id":0,"qty":1,"price":1249.6,
             "total_price":1249.6,"warranty":""}]})"));
    }

    void anEditWithoutCustomerWaitsForOne() {
        TestApp app;
        Json withoutCustomer = partSalesAnswer()["data"][2];
        // Sale 33 comes without lines, so it is given one with a product, a quantity and a price.
        // The sale still has only the name "Walk-in" and no customer id.
        withoutCustomer["items"] = Json::parse(R"([{"id":1,"product_id":4,"qty":1,"price":99}])");
        auto screen = openPartSaleForm(app, PartSaleModel::fromJson(withoutCustomer));
        QVERIFY(screen);
        auto *customer = screen->find<AppDropdown>(QStringLiteral("partSaleCustomer"));
        // A new sale starts with the metadata's first customer, but an edit must not, or a save
        // would quietly give the sale to customer 7.
        QCOMPARE(customer->value(), std::nullopt);
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(customer->errorText(), QStringLiteral("Required"));
        QVERIFY(app.fence());
        // Looked at after the fence, so the error on the customer field must have held the save
        // back and not merely come before it.
        QVERIFY(app.server().requestsTo("PUT", kPartSalePath + "/33").isEmpty());
    }
};
// The class is declared in a .cpp file with Q_OBJECT, so the code that moc generates for it is
// included at the end, after the class it refers to.
KESTROVE_TEST(PartSalesScreensTest)

#include "part_sales_screens_test.moc"
