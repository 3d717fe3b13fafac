// What the program shows of records made from another once their source changes, against the
// development backend: a paid invoice after its tax rate is edited or deleted (its detail's rows
// and its printed document keep the tax it was issued with), and the stock list after a purchase
// made from its Add Stock. The figures are worked out here in paise.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "providers/account_provider.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/stock_list_screen.h"
#include "screens/inventory/stock_table.h"
#include "support/fake_plugins.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/providers.h"
#include "ui/type_ahead_field.h"

#include <QDate>
#include <QLabel>
#include <QListWidget>

using E2eApi::indian;
using E2eApi::rupees;
using ShellRootFixtures::AppWindow;

namespace {

// The shown texts of the detail's labels of that name, in order.
QStringList derivedShown(AppWindow &window, const QString &name) {
    QStringList texts;
    for (QLabel *label : window.window()->findChildren<QLabel *>(name))
        if (label->isVisible())
            texts << label->text();
    return texts;
}

// The run printed after a label in a document.
QString derivedPrintedAfter(const QStringList &runs, const QString &label) {
    const qsizetype at = runs.indexOf(label);
    return at < 0 ? QStringLiteral("<no %1>").arg(label) : runs.value(at + 1);
}

// The invoice list showing the row of that number; its view.
RecordListView *derivedInvoices(AppWindow &window, const QString &number) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
    RecordListView *view = nullptr;
    const bool shown = TestWait::until([&] {
        auto *list = qobject_cast<InvoiceListScreen *>(window.topPage());
        view = list ? list->listView() : nullptr;
        for (int row = 0; view && row < view->model()->rowCount(); ++row) {
            const std::optional<InvoiceRowView> one =
                RowListModel<InvoiceRowView>::rowOf(view->model()->index(row, 0));
            if (one && one->number == number)
                return true;
        }
        return false;
    });
    return shown ? view : nullptr;
}

// The stock table's quantity shown for a product number; empty while it shows none.
QString derivedStock(AppWindow &window, const QString &productNo) {
    auto *table = window.visible<StockTable>(QStringLiteral("stockTable"));
    QAbstractItemModel *rows = table ? table->model() : nullptr;
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        if (rows->index(row, StockTable::NumberColumn).data().toString() == productNo)
            return rows->index(row, StockTable::QuantityColumn).data().toString();
    }
    return {};
}

bool derivedSupplier(AppWindow &window, const QString &typed, const QString &name) {
    auto *supplier = window.visible<TypeAheadField>(QStringLiteral("purchaseSupplier"));
    if (!supplier)
        return false;
    TestInput::typeInto(supplier->lineEdit(), typed);
    if (!TestWait::until([&] { return supplier->suggestionTexts().contains(name); }))
        return false;
    QListWidget *list = supplier->suggestionList();
    QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).value(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return supplier->text() == name;
}

} // namespace

class DerivedRecordsE2eTest : public QObject {
    Q_OBJECT
private slots:
    // Seeded, paid: the 6th invoice bills 2 x 250 + 390 at GST 5 % (rate 3), the 4th 2,200 + 900
    // at GST 28 % (rate 2).
    void anIssuedInvoiceKeepsItsTaxWhenTheRateChanges_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("invoice");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<QString>("taxName");
        QTest::newRow("GST 5% edited to 6%")
            << "3" << false << 6 << qint64(2 * 25000 + 39000) << qint64(5) << "GST 5%";
        QTest::newRow("GST 28% deleted")
            << "2" << true << 4 << qint64(220000 + 90000) << qint64(28) << "GST 28%";
    }
    void anIssuedInvoiceKeepsItsTaxWhenTheRateChanges() {
        QFETCH(QString, rate);
        QFETCH(bool, deleted);
        QFETCH(int, invoice);
        QFETCH(qint64, total);
        QFETCH(qint64, percent);
        QFETCH(QString, taxName);
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const qint64 tax = (total * percent + 50) / 100;
        const qint64 grand = total + tax;
        const QString number = QStringLiteral("INV-%1-%2")
                                   .arg(QDate::currentDate().year())
                                   .arg(invoice, 4, 10, QLatin1Char('0'));

        // The rate changed through the program's own holder, as its dialog and list change it.
        AccountProvider &accounts = Providers::of(window.shell())->read<AccountProvider>();
        runTask(accounts.fetchTaxRates());
        const WriteOutcome changed =
            deleted ? runTask(accounts.deleteTaxRate(rate))
                    : runTask(accounts.updateTaxRate(
                          rate, Json{{"taxrate", "GST 6%"}, {"tax", "6"}, {"tax_number", ""}}));
        QVERIFY2(changed.ok, qPrintable(changed.message));

        // The detail: no discount, the total, the tax as issued, all paid, nothing due.
        RecordListView *view = derivedInvoices(window, number);
        QVERIFY(view);
        const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        QVERIFY(listed);
        const QString id = QString::fromStdString(listed->at("id").get<std::string>());
        QVERIFY(ListRows::click(view, id, RecordRowDelegate::Part::View));
        QTRY_COMPARE(derivedShown(window, QStringLiteral("detailGrandTotal")),
                     QStringList{indian(grand)});
        QCOMPARE(derivedShown(window, QStringLiteral("detailChargeValue")).mid(2),
                 (QStringList{indian(0), indian(total), indian(tax), indian(grand), indian(0)}));
        const QStringList captions = derivedShown(window, QStringLiteral("detailChargeLabel"));
        QVERIFY2(captions.value(4).startsWith(taxName), qPrintable(captions.join('|')));

        // Printed from the list: the same tax and grand total.
        TestInput::click(window.visible(QStringLiteral("invoiceDetailClose")));
        QTRY_VERIFY(!window.visible<InvoiceDetailScreen>());
        FakePrinting &printing = *session.app().plugins().printing;
        QVERIFY(
            ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::Print))));
        QTRY_COMPARE(printing.printed.size(), 1);
        const QStringList runs = PdfText::allRuns(printing.printed.constFirst().bytes);
        QCOMPARE(derivedPrintedAfter(runs, QStringLiteral("Sub Total:")), rupees(total));
        QCOMPARE(derivedPrintedAfter(runs, QStringLiteral("Tax:")), rupees(tax));
        QCOMPARE(derivedPrintedAfter(runs, QStringLiteral("Grand Total:")), rupees(grand));
    }

    // Battery 35Ah (PR-1007): 5 in stock; 4 more bought at 3,900.50 from the stock list's Add
    // Stock show there at once, and the stock report's purchases count them.
    void aPurchaseFromAddStockRaisesTheStockShown() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const qint64 held = 5;
        const qint64 bought = 4;
        const E2eApi::Reply before = E2eApi::get(QStringLiteral("/report/productreport"));
        const std::optional<Json> reported =
            E2eApi::findIn(before, "product_no", QStringLiteral("PR-1007"));
        QVERIFY(reported);
        const double purchasedBefore = reported->value("total_purchased_qty", 0.0);

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/stock-list"));
        QTRY_VERIFY(qobject_cast<StockListScreen *>(window.topPage()));
        QTRY_COMPARE(derivedStock(window, QStringLiteral("PR-1007")), QString::number(held));

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(window.visible<PurchaseFormScreen>());
        QTRY_VERIFY(
            window.visible<AppDropdown>(QStringLiteral("purchaseBranch")) &&
            window.visible<AppDropdown>(QStringLiteral("purchaseBranch"))->items().size() > 1 &&
            !window.visible<AppDropdown>(QStringLiteral("itemManufacturer0"))->items().isEmpty());
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("purchaseNo")),
                                  QStringLiteral("P-STOCK-1")));
        QVERIFY(derivedSupplier(window, QStringLiteral("karnataka"),
                                QStringLiteral("Karnataka Battery House")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("purchaseBranch")),
                                  QStringLiteral("Pune Main")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("itemManufacturer0")),
                                  QStringLiteral("Exide")));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("itemProduct0")),
                                  QStringLiteral("Battery 35Ah (PR-1007)")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("itemQuantity0")),
                                  QString::number(bought)));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("itemPrice0")),
                                  QStringLiteral("3900.50")));
        window.visible<QAbstractButton>(QStringLiteral("saveButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Purchase created successfully"));
        QTRY_VERIFY(!window.visible<PurchaseFormScreen>());

        // The list shows the stock the purchase raised, without a refresh.
        QTRY_COMPARE(derivedStock(window, QStringLiteral("PR-1007")),
                     QString::number(held + bought));
        const std::optional<Json> after =
            E2eApi::findIn(E2eApi::get(QStringLiteral("/report/productreport")), "product_no",
                           QStringLiteral("PR-1007"));
        QVERIFY(after);
        QCOMPARE(after->value("total_purchased_qty", 0.0), purchasedBefore + double(bought));
        QCOMPARE(after->value("current_stock_qty", 0.0), double(held + bought));
        qint64 billed = -1;
        const Json purchases =
            E2eApi::get(QStringLiteral("/inventory/purchases")).data().value("purchases", Json());
        for (const Json &purchase : purchases)
            if (purchase.value("purchase_no", Json()) == "P-STOCK-1")
                billed = E2eApi::paiseAt(purchase, "total_amount");
        QCOMPARE(billed, bought * 390050);
    }
};

KESTROVE_TEST(DerivedRecordsE2eTest)
#include "derived_records_e2e_test.moc"
