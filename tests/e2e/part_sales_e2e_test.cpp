// The counter sales of parts as a user goes through them against the development backend: the
// seeded sales, a sale of two rows entered with products looked up per manufacturer and shown on
// top with its total, the sale edited, then deleted again; a sale made through the form, and a
// seeded one, open again for edit with everything they hold and save unchanged with the same body.

#include "e2e_form_input.h"
#include "screens/sales/part_sale_table_model.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/sales/sales_part_screen.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QTest>

using ShellRootFixtures::AppWindow;

namespace {

// The id goes in front of the visible columns, so value(1) of the result is column 0 and value(3)
// is column 2. A missing view or row gives an empty list, whose value() is empty text, so a
// retried comparison can go on waiting.
QStringList partSaleE2eRow(RecordTableView *view, int row) {
    QStringList texts;
    if (!view || row >= view->model()->rowCount())
        return texts;
    texts << view->model()->index(row, 0).data(RecordListModelBase::IdRole).toString();
    for (int column = 0; column < PartSaleTableModel::ActionColumn; ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// A row's input, its name numbered by row.
template <class T> T *partSaleE2eInput(AppWindow &window, const char *name, int row) {
    // For example, "itemQuantity" and row 1 give itemQuantity1. Callers take a null answer to mean
    // that the form does not show that row.
    return window.visible<T>(QString::fromLatin1(name) + QString::number(row));
}

bool partSaleE2eChooseFirst(AppDropdown *dropdown) {
    return dropdown && !dropdown->items().isEmpty() &&
           TestInput::choose(dropdown, dropdown->items().constFirst().text);
}

// The order matters: the manufacturer decides which products are offered, and the product fills in
// the price, so any price of the test's own has to be typed after this returns.
bool partSaleE2eFillRow(AppWindow &window, int row, const QString &maker, const QString &product,
                        const QString &qty) {
    if (!TestInput::choose(partSaleE2eInput<AppDropdown>(window, "itemManufacturer", row), maker))
        return false;
    // The product list becomes the manufacturer's own.
    if (!TestWait::until([&] {
            // The dropdown is looked up again on each try, so no pointer is kept while the form
            // changes. The wanted product alone proves little, as a list not yet narrowed may hold
            // it too; fewer than eight entries is the sign that the list has been narrowed.
            AppDropdown *products = partSaleE2eInput<AppDropdown>(window, "itemProduct", row);
            return products && products->items().size() < 8 &&
                   std::any_of(products->items().cbegin(), products->items().cend(),
                               [&](const DropdownItem &item) { return item.text == product; });
        }))
        return false;
    return TestInput::choose(partSaleE2eInput<AppDropdown>(window, "itemProduct", row), product) &&
           TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemQuantity", row), qty);
}

// Answers false if another page is on top, the row has no button or the entry does not appear. A
// true answer means only that the entry was clicked; callers wait for what it opens.
bool partSaleE2eMenu(AppWindow &window, int row, const QString &entry) {
    auto *page = qobject_cast<SalesPartScreen *>(window.topPage());
    RecordTableView *view = page ? page->tableView() : nullptr;
    if (!view)
        return false;
    // The scroll comes before the rectangle is read, because the click needs the button's place in
    // the viewport as it is after scrolling.
    view->scrollTo(view->model()->index(row, PartSaleTableModel::ActionColumn));
    const QRect button = page->menuButtonRect(row);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    // The menu opens some time after the click, so its entry is waited for and then looked up once
    // more to be clicked.
    if (!TestWait::until([&] { return popupMenuEntry(window.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(window.window(), entry), Qt::LeftButton);
    return true;
}

// The part sales list, once its seeded sales show.
RecordTableView *partSaleE2eList(AppWindow &window) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/sales-part"));
    RecordTableView *view = nullptr;
    const bool shown = TestWait::until([&] {
        auto *list = qobject_cast<SalesPartScreen *>(window.topPage());
        view = list ? list->tableView() : nullptr;
        // The tests take the row count as their starting point right after this, so a list that is
        // still loading must not pass.
        return view && view->model()->rowCount() >= 6;
    });
    // The flag decides and not the pointer: after a timeout, view may still point to a table with
    // too few rows.
    return shown ? view : nullptr;
}

// The add form opened from the header, once it proposes a bill number and a customer; answers
// the bill number's field.
AppTextField *partSaleE2eAddForm(AppWindow &window) {
    // The list page has to be on top, since its header holds the button.
    if (!TestInput::click(window.window(), QStringLiteral("headerAdd")))
        return nullptr;
    AppTextField *bill = nullptr;
    // Callers read or retype the bill number at once, so it must have arrived first. The form is
    // checked on every try because the list may still be the top page.
    const bool shown = TestWait::until([&] {
        bill = qobject_cast<SalesPartFormScreen *>(window.topPage())
                   ? window.visible<AppTextField>(QStringLiteral("partSaleBillNo"))
                   : nullptr;
        auto *customer = window.visible<AppDropdown>(QStringLiteral("partSaleCustomer"));
        return bill && bill->text().startsWith(QStringLiteral("SP")) && customer &&
               customer->value();
    });
    return shown ? bill : nullptr;
}

// What the open sale form shows: its header and every row, one line each.
QStringList partSaleE2eShown(AppWindow &window) {
    // The lines are plain text so that two openings of a form can be compared whole. A row reads
    // like "0:Castrol/Engine Oil 5W-30 x2 @650.00 w90": manufacturer, product, quantity, price and
    // warranty.
    QStringList shown;
    const auto chosen = [&](const QString &name) {
        auto *input = window.visible<AppDropdown>(name);
        const std::optional<DropdownItem> item =
            input ? input->selectedItem() : std::optional<DropdownItem>();
        // A dropdown that is absent and one without a choice give the same mark, which the tests
        // search for.
        return item ? item->text : QStringLiteral("<none>");
    };
    const auto typed = [&](const QString &name) {
        auto *input = window.visible<AppTextField>(name);
        return input ? input->text() : QStringLiteral("<missing>");
    };
    // An empty field leaves nothing after the equals sign. Once the lines are joined with '|',
    // that shows as "=|", which the check of the seeded sale looks for.
    for (const char *name : {"partSaleBillNo", "partSaleDate"})
        shown.append(QString::fromLatin1(name) + '=' + typed(QString::fromLatin1(name)));
    for (const char *name : {"partSaleCustomer", "partSaleBranch", "partSaleSalesman"})
        shown.append(QString::fromLatin1(name) + '=' + chosen(QString::fromLatin1(name)));
    // Rows are counted from 0 until a number has no manufacturer input, so they have to be
    // numbered without gaps.
    for (int row = 0; partSaleE2eInput<AppDropdown>(window, "itemManufacturer", row); ++row) {
        const QString n = QString::number(row);
        shown.append(n + ':' + chosen(QStringLiteral("itemManufacturer") + n) + '/' +
                     chosen(QStringLiteral("itemProduct") + n) + " x" +
                     typed(QStringLiteral("itemQuantity") + n) + " @" +
                     typed(QStringLiteral("itemPrice") + n) + " w" +
                     typed(QStringLiteral("itemWarranty") + n));
    }
    return shown;
}

// The sale in `row` opened for edit from its menu, once its choices have come.
bool partSaleE2eOpenForEdit(AppWindow &window, int row) {
    if (!partSaleE2eMenu(window, row, QStringLiteral("edit")))
        return false;
    return TestWait::until([&] {
        auto *form = qobject_cast<SalesPartFormScreen *>(window.topPage());
        auto *salesman = window.visible<AppDropdown>(QStringLiteral("partSaleSalesman"));
        auto *maker = partSaleE2eInput<AppDropdown>(window, "itemManufacturer", 0);
        return form && form->isEditing() && salesman && salesman->items().size() > 1 && maker &&
               maker->selectedItem();
    });
}

// The open form's body; `withLineIds` false drops the ids an edit's rows carry.
Json partSaleE2eBody(AppWindow &window, bool withLineIds = true) {
    auto *form = qobject_cast<SalesPartFormScreen *>(window.topPage());
    // Without a sale form on top the body is a null Json; contains() is false on it, so the loop
    // below is skipped.
    Json body = form ? form->body() : Json();
    // Erasing a key that a line does not have does nothing, so new rows pass through unchanged.
    if (!withLineIds && body.contains("products"))
        for (Json &line : body["products"])
            line.erase("tr_id");
    return body;
}

} // namespace

// Both tests reach the list, the add form and the edit form through the helpers above, and compare
// row counts with the count found at the start, so they do not depend on how many sales are seeded
// beyond the six waited for.
class PartSalesE2eTest : public QObject {
    Q_OBJECT
private slots:
    // One sale is followed through its whole life, and the backend's request log is checked as
    // well as the table, so a change made only on screen would not pass.
    void aSaleOfTwoRowsIsAddedEditedAndDeleted() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));

        RecordTableView *view = partSaleE2eList(window);
        QVERIFY(view);
        const int seeded = view->model()->rowCount();

        // A new sale: two rows, products looked up per manufacturer, prices from the products.
        AppTextField *bill = partSaleE2eAddForm(window);
        QVERIFY(bill);
        // The text is copied now because the field belongs to the form, which closes when the sale
        // is saved.
        const QString billNo = bill->text();
        QVERIFY(partSaleE2eChooseFirst(
            window.visible<AppDropdown>(QStringLiteral("partSaleSalesman"))));
        QVERIFY(partSaleE2eFillRow(window, 0, "Castrol", "Engine Oil 5W-30", "2"));
        // Nothing was typed here: choosing the product filled in the price.
        QCOMPARE(partSaleE2eInput<AppTextField>(window, "itemPrice", 0)->text(),
                 QStringLiteral("680"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("partSaleAddRow")));
        // The second row appears some time after the click, and filling it earlier would find no
        // inputs.
        QTRY_VERIFY(partSaleE2eInput<AppDropdown>(window, "itemManufacturer", 1));
        QVERIFY(partSaleE2eFillRow(window, 1, "Exide", "Battery 35Ah", "1"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Part Sale saved successfully"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        QTRY_COMPARE(view->model()->rowCount(), seeded + 1);
        QStringList top = partSaleE2eRow(view, 0);
        // The id is kept for the rest of the test: it shows that the edit left the same sale on
        // top, and it picks out this sale's PUT and DELETE in the log.
        const QString id = top.value(0);
        QVERIFY2(!id.startsWith(QStringLiteral("PS-")), qPrintable(id));
        QCOMPARE(top.value(1), billNo);
        // Two oils at 680 are 1,360, and the battery at 4,800 makes 6,160.
        QCOMPARE(top.value(3), QStringLiteral("6160.00"));
        QCOMPARE(top.value(6), QStringLiteral("Paid"));

        // Edited: three of the oil; the server's sale replaces the listed one.
        QVERIFY(partSaleE2eMenu(window, 0, QStringLiteral("edit")));
        QTRY_VERIFY(qobject_cast<SalesPartFormScreen *>(window.topPage()));
        // Waiting for the second row's quantity makes sure the sale's rows are in the form before
        // the first one is changed.
        QTRY_VERIFY(partSaleE2eInput<AppTextField>(window, "itemQuantity", 1));
        QVERIFY(TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemQuantity", 0), "3"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        // Three oils at 680 are 2,040, plus 4,800 for the battery. The old total may still show
        // for a moment, hence the retry.
        QTRY_COMPARE(partSaleE2eRow(view, 0).value(3), QStringLiteral("6840.00"));
        QCOMPARE(partSaleE2eRow(view, 0).value(0), id);
        // The count must be exactly one, so a save sent twice fails too.
        QCOMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/sales-part/") + id +
                                          QStringLiteral(" -> 200")),
                 1);

        // Deleted again, on the server too.
        QVERIFY(partSaleE2eMenu(window, 0, QStringLiteral("delete")));
        // The menu entry only asks; the sale is deleted after the dialog is confirmed.
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(view->model()->rowCount(), seeded);
        QTRY_VERIFY(session.backend().logged(QStringLiteral("DELETE /api/v1/sales-part/") + id +
                                             QStringLiteral(" -> 200")) == 1);
    }

    // What a form shows and the body it would send are recorded before a save and compared after
    // the sale is opened again, so a value lost on the way to the backend or back makes a
    // difference in one of them.
    void aSaleOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        RecordTableView *view = partSaleE2eList(window);
        QVERIFY(view);
        const int seeded = view->model()->rowCount();

        // Made through the form: choices other than the proposed ones, a price and warranties.
        AppTextField *bill = partSaleE2eAddForm(window);
        QVERIFY(bill);
        // The proposed number is replaced by one known in advance, by which the saved row is
        // recognised below.
        QVERIFY(TestInput::retype(bill, QStringLiteral("SP-RT-9")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("partSaleDate")),
                                  QStringLiteral("2026-11-21")));
        // The second entry is chosen so that the value differs from the first in the list. The
        // size is checked before at(1), and a failure prints the field's name.
        for (const char *name : {"partSaleCustomer", "partSaleBranch", "partSaleSalesman"}) {
            auto *choice = window.visible<AppDropdown>(QString::fromLatin1(name));
            QVERIFY2(choice && choice->items().size() > 1, name);
            QVERIFY(TestInput::choose(choice, choice->items().at(1).text));
        }
        QVERIFY(partSaleE2eFillRow(window, 0, "Castrol", "Engine Oil 5W-30", "2"));
        // This replaces the product's own 680. It has to follow partSaleE2eFillRow, because
        // choosing the product sets the price.
        QVERIFY(
            TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemPrice", 0), "650.00"));
        QVERIFY(TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemWarranty", 0), "90"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("partSaleAddRow")));
        QTRY_VERIFY(partSaleE2eInput<AppDropdown>(window, "itemManufacturer", 1));
        QVERIFY(partSaleE2eFillRow(window, 1, "Exide", "Battery 35Ah", "1"));
        // Prices in the form the form shows a stored one in.
        QVERIFY(
            TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemPrice", 1), "4800.00"));
        QVERIFY(
            TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemWarranty", 1), "730"));
        // The shown values and the body are both taken before saving, since the form is gone
        // afterwards.
        const QStringList made = partSaleE2eShown(window);
        QVERIFY2(!made.join('|').contains(QStringLiteral("<none>")), qPrintable(made.join('|')));
        const Json madeBody = partSaleE2eBody(window);
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Part Sale saved successfully"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        QTRY_COMPARE(view->model()->rowCount(), seeded + 1);
        // A new sale is listed on top, so row 0 is the one just made.
        const QString id = partSaleE2eRow(view, 0).value(0);
        QCOMPARE(partSaleE2eRow(view, 0).value(1), QStringLiteral("SP-RT-9"));

        // Edited unchanged: every value shows again and the same body goes, its rows now named.
        QVERIFY(partSaleE2eOpenForEdit(window, 0));
        QCOMPARE(partSaleE2eShown(window), made);
        // The ids are dropped from the edit's rows because the body of a new sale had none to
        // compare them with.
        QCOMPARE(QString::fromStdString(partSaleE2eBody(window, false).dump()),
                 QString::fromStdString(madeBody.dump()));
        // This body keeps the row ids. The next opening is compared with it in full, so an
        // unchanged save must not give the rows other ids.
        const Json editBody = partSaleE2eBody(window);
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        // The log is asked for this sale's own PUT, which ties the wait to this save and not to
        // the one that created the sale.
        QTRY_COMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/sales-part/") + id +
                                              QStringLiteral(" -> 200")),
                     1);
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        QVERIFY(partSaleE2eOpenForEdit(window, 0));
        QCOMPARE(partSaleE2eShown(window), made);
        QCOMPARE(QString::fromStdString(partSaleE2eBody(window).dump()),
                 QString::fromStdString(editBody.dump()));
        // The second opening is only looked at, so the form is left without saving.
        window.shell()->innerNavigator()->pop();
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));

        // Seeded: every value shows by its name, and an unchanged save keeps them.
        const int last = view->model()->rowCount() - 1;
        QVERIFY(partSaleE2eOpenForEdit(window, last));
        const QStringList held = partSaleE2eShown(window);
        const QString heldText = held.join('|');
        // These marks would mean a dropdown without a choice, a text with "Selected" in place of a
        // name, or an empty header field. The joined text is the failure message, so the field at
        // fault can be read from it.
        QVERIFY2(!heldText.contains(QStringLiteral("<none>")) &&
                     !heldText.contains(QStringLiteral("Selected")) &&
                     !heldText.contains(QStringLiteral("=|")),
                 qPrintable(heldText));
        // The ids stay in, as both bodies come from an edit of the same sale.
        const Json heldBody = partSaleE2eBody(window);
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Part Sale saved successfully"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        // An edit adds no row, so the index still points to the same sale.
        QVERIFY(partSaleE2eOpenForEdit(window, last));
        QCOMPARE(partSaleE2eShown(window), held);
        QCOMPARE(QString::fromStdString(partSaleE2eBody(window).dump()),
                 QString::fromStdString(heldBody.dump()));
    }
};

KESTROVE_TEST(PartSalesE2eTest)
#include "part_sales_e2e_test.moc"
