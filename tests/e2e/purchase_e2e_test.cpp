// Purchases as a user goes through them against the development backend: the set-up card's
// purchase step, a purchase of two lines added through the form, part of it paid and seen as
// "Partially Paid" with the payment in its history, and the stock list; a purchase made through
// the form, and a seeded one, open again for view and edit with everything they hold and save
// unchanged with the same body.

#include "e2e_form_input.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/purchase_list_screen.h"
#include "screens/inventory/purchase_payment_form.h"
#include "screens/inventory/purchase_row_delegate.h"
#include "screens/inventory/stock_list_screen.h"
#include "screens/inventory/stock_table.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "ui/type_ahead_field.h"
#include "widgets/root_layout.h"
#include "widgets/setup_wizard_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Types part of a name, waits for the full name among the suggestions and clicks it, as with
// "malabar" for "Malabar Auto Spares". True means that the field ended up holding the full name,
// not merely that a click was sent.
bool purchaseE2eSupplier(AppWindow &window, const QString &typed, const QString &name) {
    auto *supplier = window.visible<TypeAheadField>(QStringLiteral("purchaseSupplier"));
    if (!supplier)
        return false;
    TestInput::typeInto(supplier->lineEdit(), typed);
    // Suggestions follow the typing with a delay. The name must be among them before the list is
    // searched, since the item found below is used without a further check.
    if (!TestWait::until([&] { return supplier->suggestionTexts().contains(name); }))
        return false;
    QListWidget *list = supplier->suggestionList();
    QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).value(0);
    // The click goes to the viewport, because visualItemRect gives viewport coordinates and an
    // item view takes its mouse events there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return supplier->text() == name;
}

// Fills the line numbered from 0, whose number ends the names of its fields, as in
// itemManufacturer0. The steps are chained, so a failed choice leaves the later fields untouched.
// The price is not set here; a test that wants its own types it afterwards.
bool purchaseE2eLine(AppWindow &window, int line, const QString &maker, const QString &product,
                     const QString &quantity) {
    const QString n = QString::number(line);
    return TestInput::choose(window.visible<AppDropdown>(QStringLiteral("itemManufacturer") + n),
                             maker) &&
           TestInput::choose(window.visible<AppDropdown>(QStringLiteral("itemProduct") + n),
                             product) &&
           TestInput::retype(window.visible<AppTextField>(QStringLiteral("itemQuantity") + n),
                             quantity);
}

// Opens the row's menu and clicks the entry with the given value, such as "edit" or "pay_amount".
// True means the entry was clicked; what it opens may take longer, so callers wait for that
// themselves.
bool purchaseE2eMenu(AppWindow &window, RecordListView *view, const QString &id,
                     const QString &value) {
    if (!ListRows::click(view, id, RecordRowDelegate::Part::Menu))
        return false;
    QAbstractButton *entry = nullptr;
    // The assignment inside the condition is intended: the entry found by the last pass is the one
    // clicked below.
    if (!TestWait::until([&] { return (entry = popupMenuEntry(window.window(), value)); }))
        return false;
    QTest::mouseClick(entry, Qt::LeftButton);
    return true;
}

// The purchase list, once its seeded rows show.
RecordListView *purchaseE2eList(AppWindow &window) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/purchase-list"));
    RecordListView *view = nullptr;
    const bool shown = TestWait::until([&] {
        // Until the navigation is done another page may be on top, and then the cast gives null
        // and the wait goes on. At least three rows are asked for, so a list that has grown passes
        // as well.
        auto *page = qobject_cast<PurchaseListScreen *>(window.topPage());
        view = page ? page->listView() : nullptr;
        return view && ListRows::count(view) >= 3;
    });
    // Null stands for a list that did not show in time, so callers verify the pointer before they
    // use it.
    return shown ? view : nullptr;
}

// The add form opened from the header, once its branches and manufacturers have come.
bool purchaseE2eAddForm(AppWindow &window) {
    if (!TestInput::click(window.window(), QStringLiteral("headerAdd")))
        return false;
    return TestWait::until([&] {
        auto *branch = window.visible<AppDropdown>(QStringLiteral("purchaseBranch"));
        auto *maker = window.visible<AppDropdown>(QStringLiteral("itemManufacturer0"));
        return window.visible<PurchaseFormScreen>() && branch && branch->items().size() > 1 &&
               maker && !maker->items().isEmpty();
    });
}

// What the open purchase form shows: its texts, its branch and every line, one line each.
QStringList purchaseE2eShown(const AppWindow &window) {
    // Two openings are compared through this list, so its order must stay put: five texts, the
    // supplier, the item lines, then the branch.
    QStringList shown;
    for (const char *name :
         {"purchaseNo", "purchaseDate", "purchaseMobile", "purchaseEmail", "purchaseAddress"}) {
        // An absent field is written as "<missing>", so the comparison names it where a null
        // pointer would end the run.
        auto *input = window.visible<AppTextField>(QString::fromLatin1(name));
        shown.append(QString::fromLatin1(name) + '=' +
                     (input ? input->text() : QStringLiteral("<missing>")));
    }
    auto *supplier = window.visible<TypeAheadField>(QStringLiteral("purchaseSupplier"));
    shown.append(QStringLiteral("supplier=") +
                 (supplier ? supplier->text() : QStringLiteral("<missing>")));
    // Lines are numbered from 0 without gaps, so the first number with no manufacturer field ends
    // the loop. With two lines, it stops at itemManufacturer2.
    for (int line = 0;; ++line) {
        const QString n = QString::number(line);
        auto *maker = window.visible<AppDropdown>(QStringLiteral("itemManufacturer") + n);
        if (!maker)
            break;
        auto *product = window.visible<AppDropdown>(QStringLiteral("itemProduct") + n);
        const std::optional<DropdownItem> chosen = product->selectedItem();
        shown.append(
            n + ':' +
            (maker->selectedItem() ? maker->selectedItem()->text : QStringLiteral("<none>")) + '/' +
            (chosen ? chosen->text : QStringLiteral("<none>")) + " x" +
            window.visible<AppTextField>(QStringLiteral("itemQuantity") + n)->text() + " @" +
            window.visible<AppTextField>(QStringLiteral("itemPrice") + n)->text());
    }
    // Read without a null check, so this function is to be called while the purchase form is open.
    const std::optional<DropdownItem> branch =
        window.visible<AppDropdown>(QStringLiteral("purchaseBranch"))->selectedItem();
    shown.append(QStringLiteral("branch=") + (branch ? branch->text : QStringLiteral("<none>")));
    return shown;
}

// The purchase of `id` opened for edit from its row menu, once its branch and lines show.
bool purchaseE2eOpenForEdit(AppWindow &window, RecordListView *view, const QString &id) {
    if (!purchaseE2eMenu(window, view, id, QStringLiteral("edit")))
        return false;
    return TestWait::until([&] {
        auto *form = window.visible<PurchaseFormScreen>();
        auto *branch =
            form ? window.visible<AppDropdown>(QStringLiteral("purchaseBranch")) : nullptr;
        auto *product = window.visible<AppDropdown>(QStringLiteral("itemProduct0"));
        return form && form->isEditing() && branch && branch->items().size() > 1 &&
               branch->selectedItem() && product && product->selectedItem();
    });
}

// The open purchase form's body, without the note: an edit starts with no note typed.
Json purchaseE2eBody(const AppWindow &window) {
    // With no form open the result is a null Json. Removing a key works on an object alone, hence
    // the test before the erase.
    auto *form = window.visible<PurchaseFormScreen>();
    Json body = form ? form->body() : Json();
    if (body.is_object())
        body.erase("notes");
    return body;
}

// Every cell of the open detail panel's item table, row by row.
QStringList purchaseE2eCells(const AppWindow &window) {
    QStringList cells;
    // The cells share one object name, and findChildren returns hidden labels too, so those not on
    // screen are left out.
    for (QLabel *cell : window.window()->findChildren<QLabel *>(QStringLiteral("purchaseItemCell")))
        if (cell->isVisible())
            cells.append(cell->text());
    return cells;
}

} // namespace

// Both tests count the rows before adding and expect one more afterwards, so they do not depend on
// the exact number of seeded purchases.
class PurchaseE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aPurchaseIsAddedAndPartlyPaid() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));

        // The set-up card's purchase step opens the purchase form in its own panel.
        QCOMPARE(E2eForms::setupStepOpens<PurchaseFormScreen>(window, "purchase", "Add Purchase"),
                 QString());

        // The same view serves until the stock list opens: the new row, its changed status and its
        // menus are all read through it.
        RecordListView *view = purchaseE2eList(window);
        QVERIFY(view);
        const int seeded = ListRows::count(view);

        // Two lines from one supplier.
        QVERIFY(purchaseE2eAddForm(window));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseNo")),
                                  QStringLiteral("P-E2E-1")));
        QVERIFY(purchaseE2eSupplier(window, QStringLiteral("malabar"),
                                    QStringLiteral("Malabar Auto Spares")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("purchaseBranch")),
                                  QStringLiteral("Pune Main")));
        // No price is typed for either line, so the total of ₹880 checked below comes from the
        // products' own prices: two filters and one can of oil.
        QVERIFY(purchaseE2eLine(window, 0, "Bosch", "Oil Filter (PR-1001)", "2"));
        // The button may stand below the panel's fold: pressed as the keyboard would.
        auto *add = window.visible<QAbstractButton>(QStringLiteral("addItemButton"));
        QVERIFY(add);
        add->click();
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("itemManufacturer1")));
        QVERIFY(purchaseE2eLine(window, 1, "Castrol", "Engine Oil 5W-30 (PR-1003)", "1"));
        auto *save = window.visible<QAbstractButton>(QStringLiteral("saveButton"));
        QVERIFY(save);
        save->click();
        // Gathers the fields that show an error right after the save is pressed. A form that
        // refuses its input then fails with the field's name and message, instead of a bare
        // timeout on the snack text.
        QStringList errors;
        for (FormField *input : window.window()->findChildren<FormField *>())
            if (input->hasError())
                errors << input->objectName() + QLatin1Char('=') + input->errorText();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char(','))));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase created successfully"));
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        // The new purchase is expected in the first row. The number compared next confirms it, so
        // the id used from here on belongs to this purchase.
        const QString id = view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString();
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::number), "P-E2E-1");
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::total), "₹880");
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::status), "Unpaid");

        // Part of it paid.
        QVERIFY(purchaseE2eMenu(window, view, id, QStringLiteral("pay_amount")));
        QTRY_VERIFY(window.visible<PurchasePaymentForm>());
        // The form proposes the whole amount still due. The field writes it as "880.00", while the
        // row shows "₹880".
        QCOMPARE(window.visible<AppTextField>(QStringLiteral("paymentAmount"))->text(), "880.00");
        // retype replaces the proposed amount; 300 out of 880 leaves the purchase partly paid.
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("paymentAmount")),
                                  QStringLiteral("300")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("paymentType")),
                                  QStringLiteral("Cash")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Payment added successfully"));
        // The row changes from "Unpaid" some time after the message, hence the polling compare.
        QTRY_COMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::status),
                     "Partially Paid");

        // The payment in its history.
        QVERIFY(purchaseE2eMenu(window, view, id, QStringLiteral("payment_history")));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("historyAmount")));
        // Compared by its beginning, so any text after the amount does not matter. The full label
        // is printed on failure.
        QVERIFY2(window.visible<QLabel>(QStringLiteral("historyAmount"))
                     ->text()
                     .startsWith(QStringLiteral("Amount: ₹300")),
                 qPrintable(window.visible<QLabel>(QStringLiteral("historyAmount"))->text()));
        // What is left after the payment: 880.00 less 300.00 is 580.00.
        QVERIFY(window.visible<QLabel>(QStringLiteral("historyDue"))->text().endsWith("580.00"));
        TestInput::click(window.visible(QStringLiteral("historyClose")));
        // The history has to be gone before the next page is pushed.
        QTRY_VERIFY(!window.visible(QStringLiteral("historyClose")));

        // The stock list.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/stock-list"));
        QTRY_VERIFY(qobject_cast<StockListScreen *>(window.topPage()));
        QTRY_VERIFY(window.visible<StockTable>(QStringLiteral("stockTable")));
        // One row is enough here: the test asks that the stock list fills, not what it holds.
        QTRY_VERIFY(window.visible<StockTable>(QStringLiteral("stockTable"))->model()->rowCount() >
                    0);
    }

    void aPurchaseOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        RecordListView *view = purchaseE2eList(window);
        QVERIFY(view);
        const int seeded = ListRows::count(view);

        // Made through the form: contact details of its own, a price typed, a note.
        QVERIFY(purchaseE2eAddForm(window));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseNo")),
                                  QStringLiteral("P-RT-7")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseDate")),
                                  QStringLiteral("2026-11-20")));
        QVERIFY(purchaseE2eSupplier(window, QStringLiteral("malabar"),
                                    QStringLiteral("Malabar Auto Spares")));
        // The contact fields are typed after the supplier is chosen, so anything that choice may
        // put into them is replaced by the purchase's own details.
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseMobile")),
                                  QStringLiteral("9847012121")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseEmail")),
                                  QStringLiteral("orders@rt.test")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseAddress")),
                                  QStringLiteral("Dock Road, Kochi")));
        // Taken by position, so no branch name is tied to the test. Index 1 exists because
        // purchaseE2eAddForm waited for more than one branch.
        const QString secondBranch =
            window.visible<AppDropdown>(QStringLiteral("purchaseBranch"))->items().at(1).text;
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("purchaseBranch")),
                                  secondBranch));
        QVERIFY(purchaseE2eLine(window, 0, "Bosch", "Oil Filter (PR-1001)", "2"));
        // Typed after the product is chosen, so this price is the last one set. The detail panel
        // later shows it with two decimals, as 455.50.
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("itemPrice0")),
                                  QStringLiteral("455.5")));
        window.visible<QAbstractButton>(QStringLiteral("addItemButton"))->click();
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("itemManufacturer1")));
        QVERIFY(purchaseE2eLine(window, 1, "Castrol", "Engine Oil 5W-30 (PR-1003)", "3"));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("purchaseNotes")),
                                QStringLiteral("Deliver by Friday")));
        // Both snapshots are taken before the save, which closes the form. The shown texts cover
        // what the user sees; the body also covers what is sent, apart from the note.
        const QStringList made = purchaseE2eShown(window);
        const Json madeBody = purchaseE2eBody(window);
        // A choice missing now would be missing after reopening as well, and the two would compare
        // equal. This check keeps such a pair from passing.
        QVERIFY2(!made.join('|').contains(QStringLiteral("<none>")), qPrintable(made.join('|')));
        window.visible<QAbstractButton>(QStringLiteral("saveButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase created successfully"));
        // The form must be closed before the purchase is opened again, or the waits for the next
        // form could find this one.
        QTRY_VERIFY(!window.visible<PurchaseFormScreen>());
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        const QString id = view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString();
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::number), "P-RT-7");

        // Viewed: every field the detail has.
        QVERIFY(purchaseE2eMenu(window, view, id, QStringLiteral("view")));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("purchaseDetailNumber")));
        // Gives a label's text, or "<missing>" when the label is not on screen, so a comparison
        // fails with a readable value.
        const auto detail = [&](const char *name) {
            auto *label = window.visible<QLabel>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("<missing>");
        };
        QCOMPARE(detail("purchaseDetailSupplier"), QStringLiteral("Malabar Auto Spares"));
        QCOMPARE(detail("purchaseDetailNumber"), QStringLiteral("P-RT-7"));
        QCOMPARE(detail("purchaseDetailDate"), QStringLiteral("2026-11-20"));
        QCOMPARE(detail("purchaseDetailEmail"), QStringLiteral("orders@rt.test"));
        QCOMPARE(detail("purchaseDetailAddress"), QStringLiteral("Dock Road, Kochi"));
        const QStringList cells = purchaseE2eCells(window);
        // The joined cells put the quantity right after the product, as in "Oil Filter|2|". The
        // closing bar matters: a quantity of 20 would not match. The names stand here without the
        // part number the dropdown adds.
        QVERIFY2(cells.join('|').contains(QStringLiteral("Oil Filter|2|")) &&
                     cells.join('|').contains(QStringLiteral("Engine Oil 5W-30|3|")),
                 qPrintable(cells.join('|')));
        QVERIFY2(cells.join('|').contains(QStringLiteral("455.50")), qPrintable(cells.join('|')));
        // The note is checked in this view because neither purchaseE2eShown nor purchaseE2eBody
        // includes it.
        QCOMPARE(detail("purchaseNoteText"), QStringLiteral("Deliver by Friday"));
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible(QStringLiteral("purchaseDetailNumber")));

        // Edited unchanged: every value shows again, the same body goes and is stored.
        QVERIFY(purchaseE2eOpenForEdit(window, view, id));
        QCOMPARE(purchaseE2eShown(window), made);
        // The bodies are compared as text, so a mismatch prints both. This catches values that
        // differ although the form looks the same.
        QCOMPARE(QString::fromStdString(purchaseE2eBody(window).dump()),
                 QString::fromStdString(madeBody.dump()));
        window.visible<QAbstractButton>(QStringLiteral("saveButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase updated successfully"));
        // The update is a POST to the purchase's own path. The backend's log must hold exactly one
        // such request answered with 200, so a save sent twice fails as well.
        QTRY_COMPARE(session.backend().logged(QStringLiteral("POST /api/v1/inventory/purchases/") +
                                              id + QStringLiteral(" -> 200")),
                     1);
        QTRY_VERIFY(!window.visible<PurchaseFormScreen>());
        QVERIFY(purchaseE2eOpenForEdit(window, view, id));
        QCOMPARE(purchaseE2eShown(window), made);
        // Read once more after the update, which shows that the stored purchase still yields the
        // body it was created with.
        QCOMPARE(QString::fromStdString(purchaseE2eBody(window).dump()),
                 QString::fromStdString(madeBody.dump()));
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<PurchaseFormScreen>());

        // Seeded: every field holds a value, and an unchanged save keeps them.
        const QString first = QStringLiteral("1");
        QVERIFY(purchaseE2eOpenForEdit(window, view, first));
        // This purchase was not made through the form, so its first opening serves as the
        // reference for the second.
        const QStringList held = purchaseE2eShown(window);
        const Json heldBody = purchaseE2eBody(window);
        for (const QString &line : held)
            QVERIFY2(!line.endsWith('=') && !line.contains(QStringLiteral("<none>")),
                     qPrintable(held.join('|')));
        window.visible<QAbstractButton>(QStringLiteral("saveButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase updated successfully"));
        // The earlier update showed the same message, so the text alone may not mark this save as
        // done. The closed form does, and it must be gone before the purchase is opened again.
        QTRY_VERIFY(!window.visible<PurchaseFormScreen>());
        QVERIFY(purchaseE2eOpenForEdit(window, view, first));
        QCOMPARE(purchaseE2eShown(window), held);
        QCOMPARE(QString::fromStdString(purchaseE2eBody(window).dump()),
                 QString::fromStdString(heldBody.dump()));
    }
};

// As in the other test file, the moc include has to follow the class, since the Q_OBJECT class is
// declared in this .cpp.
KESTROVE_TEST(PurchaseE2eTest)
#include "purchase_e2e_test.moc"
