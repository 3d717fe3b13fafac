// Purchases as a user goes through them against the development backend: the set-up card's
// purchase step, a purchase of two lines added through the form, part of it paid and seen as
// "Partially Paid" with the payment in its history, and the stock list.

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

bool purchaseE2eSupplier(AppWindow &window, const QString &typed, const QString &name) {
    auto *supplier = window.visible<TypeAheadField>(QStringLiteral("purchaseSupplier"));
    if (!supplier)
        return false;
    TestInput::typeInto(supplier->lineEdit(), typed);
    if (!QTest::qWaitFor([&] { return supplier->suggestionTexts().contains(name); }))
        return false;
    QListWidget *list = supplier->suggestionList();
    QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).value(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return supplier->text() == name;
}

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

bool purchaseE2eMenu(AppWindow &window, RecordListView *view, const QString &id,
                     const QString &value) {
    if (!ListRows::click(view, id, RecordRowDelegate::Part::Menu))
        return false;
    QAbstractButton *entry = nullptr;
    if (!QTest::qWaitFor([&] { return (entry = popupMenuEntry(window.window(), value)); }))
        return false;
    QTest::mouseClick(entry, Qt::LeftButton);
    return true;
}

} // namespace

class PurchaseE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aPurchaseIsAddedAndPartlyPaid() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        // The set-up card's purchase step opens the purchase form in its own panel.
        QCOMPARE(E2eForms::setupStepOpens<PurchaseFormScreen>(window, "purchase", "Add Purchase"),
                 QString());

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/purchase-list"));
        QTRY_VERIFY(qobject_cast<PurchaseListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<PurchaseListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(ListRows::count(view) >= 3);
        const int seeded = ListRows::count(view);

        // Two lines from one supplier.
        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(window.visible<PurchaseFormScreen>());
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("purchaseBranch"))->items().size() >
                    0);
        QTRY_VERIFY(
            window.visible<AppDropdown>(QStringLiteral("itemManufacturer0"))->items().size() > 0);
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseNo")),
                                  QStringLiteral("P-E2E-1")));
        QVERIFY(purchaseE2eSupplier(window, QStringLiteral("malabar"),
                                    QStringLiteral("Malabar Auto Spares")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("purchaseBranch")),
                                  QStringLiteral("Pune Main")));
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
        QStringList errors;
        for (FormField *input : window.window()->findChildren<FormField *>())
            if (input->hasError())
                errors << input->objectName() + QLatin1Char('=') + input->errorText();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char(','))));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase created successfully"));
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        const QString id = view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString();
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::number), "P-E2E-1");
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::total), "₹880");
        QCOMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::status), "Unpaid");

        // Part of it paid.
        QVERIFY(purchaseE2eMenu(window, view, id, QStringLiteral("pay_amount")));
        QTRY_VERIFY(window.visible<PurchasePaymentForm>());
        QCOMPARE(window.visible<AppTextField>(QStringLiteral("paymentAmount"))->text(), "880.00");
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("paymentAmount")),
                                  QStringLiteral("300")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("paymentType")),
                                  QStringLiteral("Cash")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Payment added successfully"));
        QTRY_COMPARE(ListRows::text<PurchaseRowView>(view, id, &PurchaseRowView::status),
                     "Partially Paid");

        // The payment in its history.
        QVERIFY(purchaseE2eMenu(window, view, id, QStringLiteral("payment_history")));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("historyAmount")));
        QVERIFY2(window.visible<QLabel>(QStringLiteral("historyAmount"))
                     ->text()
                     .startsWith(QStringLiteral("Amount: ₹300")),
                 qPrintable(window.visible<QLabel>(QStringLiteral("historyAmount"))->text()));
        QVERIFY(window.visible<QLabel>(QStringLiteral("historyDue"))->text().endsWith("580.00"));
        TestInput::click(window.visible(QStringLiteral("historyClose")));
        QTRY_VERIFY(!window.visible(QStringLiteral("historyClose")));

        // The stock list.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/stock-list"));
        QTRY_VERIFY(qobject_cast<StockListScreen *>(window.topPage()));
        QTRY_VERIFY(window.visible<StockTable>(QStringLiteral("stockTable")));
        QTRY_VERIFY(window.visible<StockTable>(QStringLiteral("stockTable"))->model()->rowCount() >
                    0);
    }
};

KESTROVE_TEST(PurchaseE2eTest)
#include "purchase_e2e_test.moc"
