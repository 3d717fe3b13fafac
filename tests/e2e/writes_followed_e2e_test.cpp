// Writes followed everywhere against the development backend, with no refresh pressed: two job
// cards made one after the other from Job Cards (the second offered the next free number), each
// found in the queue at once; the dashboard's tiles counting a customer and the bookings added;
// and an invoice made in a job card's Create Invoice dialog listed and printed with the customer
// and vehicle the backend holds.

#include "e2e_form_input.h"
#include "e2e_invoice_rows.h"
#include "e2e_job_queue.h"
#include "e2e_session.h"
#include "models/invoice_model.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "records/api/api_client.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/services/service_form_screen.h"
#include "support/fake_plugins.h"
#include "support/list_rows.h"
#include "support/pdf_text.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/root_layout.h"
#include "widgets/stat_card.h"

#include <QTest>

using namespace ShellRootFixtures;
using namespace E2eForms;

namespace {

// The records the backend lists under `path`, whole.
QList<Json> followedBackendList(const QString &path) {
    const Json answer = runTask(ApiClient::instance().get(path + QStringLiteral("?per_page=500")));
    Json data = answer.value("data", Json());
    if (data.is_object())
        data = data.value("data", Json::array());
    QList<Json> records;
    for (const Json &record : data)
        records << record;
    return records;
}

QString followedText(const Json &record, const char *key) {
    const Json value = record.value(key, Json());
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return value.is_number() ? QString::fromStdString(value.dump()) : QString();
}

// The first job number after `number` (PREFIX and four digits) that neither a booking nor a job
// card of the backend holds.
QString followingFreeJobNo(const QString &number) {
    QSet<QString> held;
    for (const QString &path : {QStringLiteral("/services"), QStringLiteral("/jobcards")})
        for (const Json &record : followedBackendList(path))
            held.insert(followedText(record, "job_no"));
    const QString prefix = number.left(number.size() - 4);
    for (int next = number.right(4).toInt() + 1;; ++next) {
        const QString candidate = prefix + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
        if (!held.contains(candidate))
            return candidate;
    }
}

qint64 followedTile(AppWindow &window, const QString &title) {
    auto *dashboard = qobject_cast<DashboardScreen *>(window.topPage());
    auto *tile =
        dashboard ? dashboard->findChild<StatCard *>(QStringLiteral("tile_") + title) : nullptr;
    bool whole = false;
    const qint64 value = tile ? tile->value().toLongLong(&whole) : -1;
    return whole ? value : -1;
}

// Job Cards > New Job Card: the job number the form offers, empty when it did not open. The form
// is then closed, and the booking made through the program's holder for a vehicle the backend
// holds and its owner (the booking form's own steps are walked in service_booking_e2e_test).
QString bookFromJobCards(AppWindow &window, const QString &expected = {}) {
    QWidget *add = window.visible(QStringLiteral("addButton"));
    if (!add)
        return QString();
    TestInput::click(add);
    if (!TestWait::until([&window] {
            auto *number = window.visible<AppTextField>(QStringLiteral("serviceJobNo"));
            return number && !number->text().isEmpty();
        }))
        return QString();
    // The number read as the form opened, where the test knows it.
    if (!expected.isEmpty() && !TestWait::until([&window, &expected] {
            return window.visible<AppTextField>(QStringLiteral("serviceJobNo"))->text() == expected;
        }))
        return window.visible<AppTextField>(QStringLiteral("serviceJobNo"))->text();
    const QString jobNo = window.visible<AppTextField>(QStringLiteral("serviceJobNo"))->text();
    ServiceModel booking;
    booking.jobNo = jobNo;
    const QList<Json> vehicles = followedBackendList(QStringLiteral("/vehicles"));
    for (const Json &vehicle : vehicles) {
        if (!followedText(vehicle, "customer_id").isEmpty()) {
            booking.vehicleId = followedText(vehicle, "id");
            booking.customerId = followedText(vehicle, "customer_id");
            break;
        }
    }
    booking.serviceDate = QDate::currentDate().toString(Qt::ISODate);
    ServiceProvider &services =
        Providers::of(window.visible<ServiceFormScreen>())->read<ServiceProvider>();
    Navigator::popFrom(window.visible<ServiceFormScreen>());
    const WriteOutcome booked = runTask(services.addService(booking));
    return booked.ok ? jobNo : QString();
}

} // namespace

class WritesFollowedE2eTest : public QObject {
    Q_OBJECT
private slots:
    void jobCardsAndDashboardFollowEveryWrite() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        // The dashboard's tiles as first read: the backend's counts.
        QTRY_VERIFY(followedTile(window, QStringLiteral("Services")) >= 0);
        const qint64 customers = followedBackendList(QStringLiteral("/users/customers")).size();
        const qint64 services = followedBackendList(QStringLiteral("/services")).size();
        QTRY_COMPARE(followedTile(window, QStringLiteral("Customers")), customers);
        QTRY_COMPARE(followedTile(window, QStringLiteral("Services")), services);

        // A customer added: the tile counts it.
        UserProvider &people = Providers::of(window.topPage())->read<UserProvider>();
        const WriteOutcome added = runTask(people.addCustomer(
            Json{{"firstname", "Kiran"}, {"lastname", "Das"}, {"mobile", "9876500013"}}));
        QVERIFY2(added.ok, qPrintable(added.message));
        QTRY_COMPARE(followedTile(window, QStringLiteral("Customers")), customers + 1);

        // Two job cards made one after the other from Job Cards, each in the queue at once.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, QStringLiteral("JC-0002")) >= 0);
        const QString first = bookFromJobCards(window);
        QVERIFY(!first.isEmpty());
        QTRY_VERIFY(E2eQueue::row(queue, first) >= 0);
        const QString expectedSecond = followingFreeJobNo(first);
        const QString second = bookFromJobCards(window, expectedSecond);
        QCOMPARE(second, expectedSecond);
        QTRY_VERIFY(E2eQueue::row(queue, second) >= 0);
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/services -> 422")), 0);
        // Found by its customer's name in the search.
        const QString customer = E2eQueue::cell(queue, second, 2);
        QVERIFY(!customer.isEmpty());
        QVERIFY(
            TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")), customer));
        QTRY_VERIFY(E2eQueue::row(queue, second) >= 0 && E2eQueue::row(queue, first) >= 0);

        // Back on the dashboard: the bookings counted.
        window.shell()->innerNavigator()->pop();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(window.topPage()));
        QTRY_COMPARE(followedTile(window, QStringLiteral("Services")), services + 2);
        QCOMPARE(followedTile(window, QStringLiteral("Customers")), customers + 1);
    }

    void aDialogMadeInvoiceIsListedAndPrintedAsTheBackendHoldsIt() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();
        const QString jobNo = QStringLiteral("JC-0002"); // in progress, not invoiced

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QVERIFY(E2eQueue::process(window, queue, jobNo, QStringLiteral("29000")));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Completed"));
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")));
        CreateInvoiceDialog *dialog = nullptr;
        QTRY_VERIFY(
            (dialog = window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))) &&
            !dialog->isLoading());
        dialog->findChild<BusyButton *>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));

        // The backend's invoice of that job card, with its customer and vehicle.
        std::optional<Json> held;
        for (const Json &invoice : followedBackendList(QStringLiteral("/invoices")))
            if (followedText(invoice, "job_no") == jobNo)
                held = invoice;
        QVERIFY(held);
        const QString number = followedText(*held, "invoice_number");
        const QString customer = followedText(*held, "customer_name");
        QVERIFY(!customer.isEmpty() && customer != QStringLiteral("Valued Customer"));
        // Its vehicle as the program reads the backend's record.
        const QString vehicle = InvoiceModel::fromJson(*held).vehicleName;
        QVERIFY(!vehicle.isEmpty());

        // Listed so, with no refresh.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        RecordListView *view = ListRows::view(window.topPage());
        QTRY_VERIFY(E2eInvoices::row(view, number).has_value());
        QCOMPARE(E2eInvoices::row(view, number)->party, customer + QStringLiteral(" • ") + vehicle);

        // Printed so from its row.
        FakePrinting &printing = *session.app().plugins().printing;
        const QString id = E2eInvoices::row(view, number)->id;
        QVERIFY(
            ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::Print))));
        QTRY_COMPARE(printing.printed.size(), 1);
        const QStringList runs = PdfText::allRuns(printing.printed.constFirst().bytes);
        const qsizetype billedTo = runs.indexOf(QStringLiteral("Billed To:"));
        QVERIFY2(billedTo >= 0, qPrintable(runs.join(QLatin1Char('|'))));
        QCOMPARE(runs.value(billedTo + 1), customer);
        QVERIFY2(runs.contains(vehicle), qPrintable(runs.join(QLatin1Char('|'))));
    }
};

KESTROVE_TEST(WritesFollowedE2eTest)
#include "writes_followed_e2e_test.moc"
