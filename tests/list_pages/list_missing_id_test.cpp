// A row the server sent without an id can be neither deleted nor edited on any list: the page
// says so, asks nothing, sends nothing and keeps the row; a row with an id beside it still opens
// its question.

#include "core/app_theme.h"
#include "records/lists/record_list_page.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/admin/branch_list_screen.h"
#include "screens/admin/notes_screen.h"
#include "screens/inventory/product_list_screen.h"
#include "screens/inventory/supplier_list_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/record_list_view.h"

#include <QAbstractItemView>
#include <functional>

namespace MissingIdLists {

using Part = RecordRowDelegate::Part;

// One list: the GET of its load, its answer's two records (the first without an id) and its page.
struct IdlessList {
    const char *name;
    QString path;
    // Raw JSON text, parsed only when the test scripts the server. The record without an id has to
    // come first, because the test presses row 0 for the refusal and row 1 for the ordinary case.
    const char *records;
    std::function<QWidget *(QWidget *)> page;
    // The list offers a delete of its rows (the branches offer none), an edit (the notes none).
    bool deletes = true;
    // Both flags decide only which cases the data function adds, so a list with one of them false
    // is still tested for the other action.
    bool edits = true;
};

// Gives a factory for the page type, so the table below needs no lambda for each list. Page must
// be constructible from a parent widget alone, and the parent then owns it as usual in Qt.
template <class Page> std::function<QWidget *(QWidget *)> made() {
    return [](QWidget *parent) -> QWidget * { return new Page(parent); };
}

const char *const kPeople = R"([{"id": null, "firstname": "Asha", "lastname": "Rao",
    "email": "asha@rao.in", "mobile": "9876500001"},
    {"id": 2, "firstname": "Bala", "lastname": "Iyer", "email": "bala@iyer.in",
     "mobile": "9123400002"}])";
// Carries the keys of several record kinds side by side, so one text can stand for products,
// suppliers and notes.
const char *const kNamed = R"([{"id": null, "name": "Asha Rao", "branch_name": "Kochi",
    "product_name": "Oil", "supplier_name": "Acme", "note": "First", "description": "First"},
    {"id": 2, "name": "Bala Iyer", "branch_name": "Pune", "product_name": "Pad",
     "supplier_name": "Bolt", "note": "Second", "description": "Second"}])";
const char *const kFinance = R"([{"id": null, "main_label": "Service bill", "amount": 200,
    "invoice_no": "RCPT-1", "expense_entry": "MSEDCL", "date": "2026-12-01"},
    {"id": 2, "main_label": "Scrap sale", "amount": 300, "invoice_no": "RCPT-2",
     "expense_entry": "Rent", "date": "2026-12-02"}])";

const QList<IdlessList> &idlessLists() {
    // Built once, on the first call, so references taken from it stay good for the whole run. The
    // trailing flags are positional, first deletes and then edits: the notes must spell out true
    // to reach false for edits, while the branches give only false for deletes and keep the
    // default for edits.
    static const QList<IdlessList> all{
        {"customers", "/users/customers", kPeople, made<CustomerListScreen>()},
        {"employees", "/users/employees", kPeople, made<EmployeeListScreen>()},
        {"vehicles", "/vehicles", R"([{"id": null, "vehicle_brand": "Honda", "modelname": "City",
            "number_plate": "MH12AB1"}, {"id": 2, "vehicle_brand": "Bajaj",
            "modelname": "Pulsar", "number_plate": "KA01CD2"}])",
         made<VehicleListScreen>()},
        {"vehicle sales", "/vehicle-sales", R"([{"id": null, "bill_number": "VSL-11",
            "customer_name": "Asha Rao"}, {"id": 2, "bill_number": "VSL-12",
            "customer_name": "Bala Iyer"}])",
         made<VehicleSalesListScreen>()},
        {"products", "/inventory/products", kNamed, made<ProductListScreen>()},
        {"suppliers", "/inventory/suppliers", kNamed, made<SupplierListScreen>()},
        {"notes", "/notes", kNamed, made<NotesScreen>(), true, false},
        {"incomes", "/income", kFinance, made<IncomeListScreen>()},
        {"expenses", "/expense", kFinance, made<ExpenseListScreen>()},
        {"branches", "/branch/list", R"([{"id": null, "branch_name": "Kochi Road",
            "contact_number": "9822000003"}, {"id": 2, "branch_name": "Pune Camp",
            "contact_number": "9822000002"}])",
         made<BranchListScreen>(), false},
    };
    return all;
}

// The row's part pressed, on a list of rows by its button, on a table through its row menu.
bool press(TestWindow &screen, Part part, int row, const QString &id) {
    // A painted list finds its row by id and ignores the row number; the record without an id is
    // looked for by the empty string. The table route below does the reverse and uses only the row
    // number, so a caller has to pass an id and a row that mean the same record.
    if (RecordListView *rows = screen.listView())
        return ListRows::click(rows, id, part);
    auto *page = qobject_cast<FinanceRegisterScreen *>(screen.page());
    QAbstractItemView *table = page ? page->table() : nullptr;
    // A page with neither a row list nor a finance table gives false, which fails the caller's
    // QVERIFY instead of dereferencing null.
    if (!table)
        return false;
    // The click goes to the viewport, not the table, because the button's rectangle is taken in
    // the viewport's coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, page->menuButtonRect(row).center());
    const char *entry = part == Part::Delete ? "delete" : "edit";
    // The menu may not be up as soon as the click returns, so its entry is waited for. It is then
    // looked up again for the click, and no pointer is kept across the wait.
    if (!TestWait::until([&] { return popupMenuEntry(screen.window(), entry); }))
        return false;
    QTest::mouseClick(popupMenuEntry(screen.window(), entry), Qt::LeftButton);
    return true;
}

int shownRows(TestWindow &screen) {
    auto *page = qobject_cast<RecordListPage *>(screen.page());
    // The value -1 can match no expected count, so a wrong page is not mistaken for an empty list,
    // which gives 0.
    if (!page)
        return -1;
    // A page may hold a row list that is hidden; its model is then passed over and the table is
    // counted instead.
    if (RecordListView *rows = page->listView(); rows && rows->isVisibleTo(page))
        return rows->model()->rowCount();
    QAbstractItemView *table = page->table();
    return table && table->isVisibleTo(page) ? table->model()->rowCount() : 0;
}

} // namespace MissingIdLists

class ListMissingIdTest : public QObject {
    Q_OBJECT
private slots:
    void aRowWithoutAnIdIsNeitherDeletedNorEdited_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("part");
        // Ten lists give eighteen cases: nine deletes, without the branches, and nine edits,
        // without the notes. The part travels as an int column and is cast back to the enum in the
        // test.
        for (int list = 0; list < MissingIdLists::idlessLists().size(); ++list) {
            const MissingIdLists::IdlessList &idless = MissingIdLists::idlessLists().at(list);
            if (idless.deletes)
                QTest::addRow("%s, delete", idless.name)
                    << list << int(MissingIdLists::Part::Delete);
            if (idless.edits)
                QTest::addRow("%s, edit", idless.name) << list << int(MissingIdLists::Part::Edit);
        }
    }
    void aRowWithoutAnIdIsNeitherDeletedNorEdited() {
        QFETCH(int, list);
        QFETCH(int, part);
        const MissingIdLists::IdlessList &idless = MissingIdLists::idlessLists().at(list);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", idless.path,
                            Json{{"status", true}, {"data", Json::parse(idless.records)}});
        TestWindow &screen = app.show(idless.page);
        // Kept to compare after the press: if an edit form had opened in its place, the current
        // page would be another widget.
        QWidget *page = screen.page();
        QTRY_COMPARE(MissingIdLists::shownRows(screen), 2);
        // This has to follow the wait for the rows. Cleared earlier, the record could still take
        // in the GET of the page's own load, and the count of zero below would fail.
        app.server().clearRequests();

        QVERIFY(MissingIdLists::press(screen, MissingIdLists::Part(part), 0, QString()));
        const QString said = part == int(MissingIdLists::Part::Delete)
                                 ? QStringLiteral("This record has no id, so it cannot be deleted.")
                                 : QStringLiteral("This record has no id, so it cannot be edited.");
        QTRY_COMPARE(screen.snackText(), said);
        QCOMPARE(screen.snackColour(), AppTheme::error);
        // The refusal must be the only result: no question, no overlay, the same page, no request
        // and both rows still there.
        QVERIFY(!screen.find("dialogConfirm"));
        QCOMPARE(screen.openOverlays(), 0);
        QCOMPARE(screen.page(), page);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(MissingIdLists::shownRows(screen), 2);

        // The row beside it, with its id, is still asked about.
        if (part == int(MissingIdLists::Part::Delete)) {
            // Shows that the refusal depends on the missing id and not on the list: id 2 and row 1
            // name the same record, whichever of the two the press goes by. Only the delete is
            // tried here, since it is the action that asks first.
            QVERIFY(MissingIdLists::press(screen, MissingIdLists::Part::Delete, 1,
                                          QStringLiteral("2")));
            QTRY_VERIFY(screen.find("dialogConfirm"));
        }
    }
};

KESTROVE_TEST(ListMissingIdTest)
#include "list_missing_id_test.moc"
