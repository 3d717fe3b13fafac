// The counter sales of parts as a user goes through them against the development backend: the
// seeded sales, a sale of two rows entered with products looked up per manufacturer and shown on
// top with its total, the sale edited, then deleted again.

#include "e2e_session.h"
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
    return window.visible<T>(QString::fromLatin1(name) + QString::number(row));
}

bool partSaleE2eChooseFirst(AppDropdown *dropdown) {
    return dropdown && !dropdown->items().isEmpty() &&
           TestInput::choose(dropdown, dropdown->items().constFirst().text);
}

bool partSaleE2eFillRow(AppWindow &window, int row, const QString &maker, const QString &product,
                        const QString &qty) {
    if (!TestInput::choose(partSaleE2eInput<AppDropdown>(window, "itemManufacturer", row), maker))
        return false;
    // The product list becomes the manufacturer's own.
    if (!QTest::qWaitFor([&] {
            AppDropdown *products = partSaleE2eInput<AppDropdown>(window, "itemProduct", row);
            return products && products->items().size() < 8 &&
                   std::any_of(products->items().cbegin(), products->items().cend(),
                               [&](const DropdownItem &item) { return item.text == product; });
        }))
        return false;
    return TestInput::choose(partSaleE2eInput<AppDropdown>(window, "itemProduct", row), product) &&
           TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemQuantity", row), qty);
}

bool partSaleE2eMenu(AppWindow &window, int row, const QString &entry) {
    auto *page = qobject_cast<SalesPartScreen *>(window.topPage());
    RecordTableView *view = page ? page->tableView() : nullptr;
    if (!view)
        return false;
    view->scrollTo(view->model()->index(row, PartSaleTableModel::ActionColumn));
    const QRect button = page->menuButtonRect(row);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    if (!QTest::qWaitFor([&] { return popupMenuEntry(window.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(window.window(), entry), Qt::LeftButton);
    return true;
}

} // namespace

class PartSalesE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aSaleOfTwoRowsIsAddedEditedAndDeleted() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/sales-part"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        auto *list = qobject_cast<SalesPartScreen *>(window.topPage());
        QTRY_VERIFY(list->tableView() && list->tableView()->model()->rowCount() >= 6);
        RecordTableView *view = list->tableView();
        const int seeded = view->model()->rowCount();

        // A new sale: two rows, products looked up per manufacturer, prices from the products.
        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(qobject_cast<SalesPartFormScreen *>(window.topPage()));
        auto *bill = window.visible<AppTextField>(QStringLiteral("partSaleBillNo"));
        QTRY_VERIFY(bill && bill->text().startsWith(QStringLiteral("SP")));
        const QString billNo = bill->text();
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("partSaleCustomer"))->value());
        QVERIFY(partSaleE2eChooseFirst(
            window.visible<AppDropdown>(QStringLiteral("partSaleSalesman"))));
        QVERIFY(partSaleE2eFillRow(window, 0, "Castrol", "Engine Oil 5W-30", "2"));
        QCOMPARE(partSaleE2eInput<AppTextField>(window, "itemPrice", 0)->text(),
                 QStringLiteral("680"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("partSaleAddRow")));
        QTRY_VERIFY(partSaleE2eInput<AppDropdown>(window, "itemManufacturer", 1));
        QVERIFY(partSaleE2eFillRow(window, 1, "Exide", "Battery 35Ah", "1"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Part Sale saved successfully"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        QTRY_COMPARE(view->model()->rowCount(), seeded + 1);
        QStringList top = partSaleE2eRow(view, 0);
        const QString id = top.value(0);
        QVERIFY2(!id.startsWith(QStringLiteral("PS-")), qPrintable(id));
        QCOMPARE(top.value(1), billNo);
        QCOMPARE(top.value(3), QStringLiteral("6160.00"));
        QCOMPARE(top.value(6), QStringLiteral("Paid"));

        // Edited: three of the oil; the server's sale replaces the listed one.
        QVERIFY(partSaleE2eMenu(window, 0, QStringLiteral("edit")));
        QTRY_VERIFY(qobject_cast<SalesPartFormScreen *>(window.topPage()));
        QTRY_VERIFY(partSaleE2eInput<AppTextField>(window, "itemQuantity", 1));
        QVERIFY(TestInput::retype(partSaleE2eInput<AppTextField>(window, "itemQuantity", 0), "3"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        QTRY_COMPARE(partSaleE2eRow(view, 0).value(3), QStringLiteral("6840.00"));
        QCOMPARE(partSaleE2eRow(view, 0).value(0), id);
        QCOMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/sales-part/") + id +
                                          QStringLiteral(" -> 200")),
                 1);

        // Deleted again, on the server too.
        QVERIFY(partSaleE2eMenu(window, 0, QStringLiteral("delete")));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(view->model()->rowCount(), seeded);
        QTRY_VERIFY(session.backend().logged(QStringLiteral("DELETE /api/v1/sales-part/") + id +
                                             QStringLiteral(" -> 200")) == 1);
    }
};

KESTROVE_TEST(PartSalesE2eTest)
#include "part_sales_e2e_test.moc"
