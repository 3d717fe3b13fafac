// The vehicle sales as a user goes through them in the program against the development backend:
// the seeded sales, a sale recorded in the form and shown at the top, its bill of sale viewed, then
// the sale deleted again.

#include "document_screens/document_fixtures.h"
#include "e2e_session.h"
#include "records/common/elided_label.h"
#include "screens/sales/vehicle_sales_detail_screen.h"
#include "screens/sales/vehicle_sales_form_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "widgets/root_layout.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QTest>

using namespace ShellRootFixtures;
using Part = RecordRowDelegate::Part;

namespace {

QStringList billNumbers(RecordListView *view) {
    return ListRows::texts(view, &VehicleSaleRowView::subtitle);
}

} // namespace

class VehicleSalesE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aSaleIsRecordedAndDeleted() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        // Tall enough that the form's buttons stand clear of the window's lower edge: a synthetic
        // press within the last rows of this offscreen window does not arrive.
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/sales-list"));
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<VehicleSalesListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(ListRows::count(view) >= 3);
        const int seeded = ListRows::count(view);

        // A new sale for the first customer the backend holds.
        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(qobject_cast<VehicleSalesFormScreen *>(window.topPage()));
        auto *customer = window.visible<AppDropdown>(QStringLiteral("saleCustomer"));
        QVERIFY(customer);
        QTRY_VERIFY(customer->value().has_value());
        auto *bill = window.visible<AppTextField>(QStringLiteral("saleBillNumber"));
        QVERIFY(TestInput::retype(bill, QStringLiteral("VSL-E2E-1")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("saleVehicleName")),
                                QStringLiteral("Kia Seltos HTX")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("saleRegNumber")),
                                QStringLiteral("MH14E2E001")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("salePrice")),
                                QStringLiteral("1500000.50")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("saleDownPayment")),
                                QStringLiteral("500000")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Vehicle sale recorded successfully"));
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window.topPage()));
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        QVERIFY(billNumbers(view).first().startsWith(QStringLiteral("VSL-E2E-1 • ")));
        // The server's sale has replaced the local one.
        const QString id = view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString();
        QVERIFY2(!id.startsWith(QStringLiteral("VS-")), qPrintable(id));
        const std::optional<VehicleSaleRowView> listed =
            RowListModel<VehicleSaleRowView>::rowOf(view->model()->index(0, 0));
        QVERIFY(listed);
        QCOMPARE(listed->values.value(VehicleSaleRowView::BalanceLine), QStringLiteral("₹1000001"));
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/vehicle-sales -> 200")) +
                     session.backend().logged(QStringLiteral("POST /api/v1/vehicle-sales -> 201")),
                 1);

        // Its bill of sale: the number and figures given in the form, as the server keeps them.
        QVERIFY(ListRows::click(view, id, Part::View));
        QTRY_VERIFY(qobject_cast<VehicleSalesDetailScreen *>(window.topPage()));
        QCOMPARE(window.shell()->innerNavigator()->currentRoute()->name(),
                 QStringLiteral("/sales-detail"));
        QCOMPARE(window.visible<ElidedLabel>(QStringLiteral("headerTitle"))->text(),
                 QStringLiteral("Bill of Sale #VSL-E2E-1"));
        const DocumentCard *card = window.visible<DocumentCard>(QStringLiteral("documentCard"));
        QVERIFY(card);
        const QStringList lines = DocumentFixtures::linesOf(card);
        QVERIFY2(lines.contains(QStringLiteral("Bill No: VSL-E2E-1")), qPrintable(lines.join('|')));
        const QList<std::pair<QString, QString>> figures{
            {"Vehicle Model", "Kia Seltos HTX"},           {"Registration No.", "MH14E2E001"},
            {"Gross Vehicle Price", "₹1500000.50"},        {"Down Payment Received", "₹500000.00"},
            {"Balance Outstanding / Loan", "₹1000000.50"},
        };
        for (const auto &[label, value] : figures)
            QCOMPARE(DocumentFixtures::valueBeside(card, label), value);

        // Back on the list, where it still stands first.
        QVERIFY(window.shell()->innerNavigator()->maybePop());
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window.topPage()));
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(ListRows::count(view), seeded + 1);
        QCOMPARE(view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString(), id);

        // Deleted again, on the server too.
        QVERIFY(ListRows::click(view, id, Part::Delete));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Sale VSL-E2E-1 removed successfully"));
        QCOMPARE(ListRows::count(view), seeded);
        QTRY_VERIFY(session.backend().logged(QStringLiteral("DELETE /api/v1/vehicle-sales/") + id +
                                             QStringLiteral(" -> 200")) == 1);
    }
};

KESTROVE_TEST(VehicleSalesE2eTest)
#include "vehicle_sales_e2e_test.moc"
