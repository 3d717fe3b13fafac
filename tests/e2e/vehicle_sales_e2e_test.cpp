// The vehicle sales as a user goes through them in the program against the development backend:
// the seeded sales, a sale recorded in the form and shown at the top, then deleted again.

#include "dev_backend.h"
#include "screens/sales/vehicle_sale_card_delegate.h"
#include "screens/sales/vehicle_sales_form_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "services/api/api_client.h"
#include "shell/shell_root_fixtures.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"
#include "ui/snack_bar_host.h"
#include "widgets/root_layout.h"

#include <QFile>
#include <QTest>

using namespace ShellRootFixtures;
using Part = RecordRowDelegate::Part;

namespace {

QString snackText(const AppWindow &window) {
    SnackBar *bar = SnackBarHost::of(window.window())->current();
    return bar ? bar->text() : QString();
}

QStringList billNumbers(RecordListView *view) {
    return ListRows::texts(view, VehicleSaleRowView::SubtitleRole);
}

} // namespace

class VehicleSalesE2eTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void aSaleIsRecordedAndDeleted() {
        if (!QFile::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        TestApp app;
        ApiClient::instance().setApiBase(backend.apiBase());
        const Json credentials = {{"login", DevBackend::login.toStdString()},
                                  {"password", DevBackend::password.toStdString()}};
        const Json answer =
            runTask(ApiClient::instance().post(QStringLiteral("/auth/login"), credentials, false));
        app.signIn(QString::fromStdString(answer["data"]["token"].get<std::string>()));
        // Tall enough that the form's buttons stand clear of the window's lower edge: a synthetic
        // press within the last rows of this offscreen window does not arrive.
        AppWindow window(QSize(1366, 900));
        window.start();
        QTRY_VERIFY(window.shell());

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
        QTRY_COMPARE(snackText(window), QStringLiteral("Vehicle sale recorded successfully"));
        QTRY_VERIFY(qobject_cast<VehicleSalesListScreen *>(window.topPage()));
        QTRY_COMPARE(ListRows::count(view), seeded + 1);
        QVERIFY(billNumbers(view).first().startsWith(QStringLiteral("VSL-E2E-1 • ")));
        // The server's sale has replaced the local one.
        const QString id = view->model()->index(0, 0).data(RecordListModelBase::IdRole).toString();
        QVERIFY2(!id.startsWith(QStringLiteral("VS-")), qPrintable(id));
        QCOMPARE(view->model()->index(0, 0).data(VehicleSaleRowView::BalanceRole).toString(),
                 QStringLiteral("₹1000001"));
        QCOMPARE(backend.logged(QStringLiteral("POST /api/v1/vehicle-sales -> 200")) +
                     backend.logged(QStringLiteral("POST /api/v1/vehicle-sales -> 201")),
                 1);

        // Deleted again, on the server too.
        QVERIFY(ListRows::click(view, id, Part::Delete));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(snackText(window), QStringLiteral("Sale VSL-E2E-1 removed successfully"));
        QCOMPARE(ListRows::count(view), seeded);
        QTRY_VERIFY(backend.logged(QStringLiteral("DELETE /api/v1/vehicle-sales/") + id +
                                   QStringLiteral(" -> 200")) == 1);
    }
};

KESTROVE_TEST(VehicleSalesE2eTest)
#include "vehicle_sales_e2e_test.moc"
