// Every list page tells a failed load from an empty list: opened while the server fails, it says
// the list could not be loaded and offers a retry, and shows no invented counts or totals; a retry
// brings the rows; a failed refresh keeps the rows and says so in red.

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "records/lists/record_list_page.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/vehicles/vehicle_catalogue_list_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace {

Json answerOf(const char *records) {
    return Json{{"status", true}, {"data", Json::parse(records)}};
}

// A proxy's error page: not JSON.
ScriptedResponse badGateway() {
    ScriptedResponse response;
    response.status = 502;
    response.contentType = "text/html";
    response.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    return response;
}

// One list page: the paths its load asks (each answered with `answer`), the page, the rows held,
// and how many loads it starts as it opens (the vehicle catalogues: the holder's and the page's).
struct FailingList {
    const char *name;
    QStringList paths;
    Json answer;
    std::function<QWidget *(QWidget *)> page;
    int held;
    int openingLoads = 1;
};

const Json kPeople = answerOf(R"([{"id": "A", "firstname": "Asha", "lastname": "Rao",
    "email": "asha@rao.in", "mobile": "9876500001"},
    {"id": "B", "firstname": "Bala", "lastname": "Iyer", "email": "bala@iyer.in",
    "mobile": "9123400002"}])");

const QList<FailingList> &failingLists() {
    static const QList<FailingList> all{
        {"customers",
         {QStringLiteral("/users/customers")},
         kPeople,
         [](QWidget *parent) -> QWidget * { return new CustomerListScreen(parent); },
         2},
        {"employees",
         {QStringLiteral("/users/employees")},
         kPeople,
         [](QWidget *parent) -> QWidget * { return new EmployeeListScreen(parent); },
         2},
        {"vehicles",
         {QStringLiteral("/vehicles")},
         answerOf(R"([{"id": 1, "vehicle_brand": "Honda", "modelname": "City",
                     "number_plate": "KA01AB1234", "customer_name": "Asha Rao"},
                    {"id": 2, "vehicle_brand": "Bajaj", "modelname": "Pulsar",
                     "number_plate": "MH12XY9", "customer_name": "Bala Iyer"}])"),
         [](QWidget *parent) -> QWidget * { return new VehicleListScreen(parent); },
         2},
        {"vehicle types",
         {QStringLiteral("/vehicles/types/list"), QStringLiteral("/vehicles/brands/list"),
          QStringLiteral("/vehicles/models/list"), QStringLiteral("/vehicles/colors/list")},
         answerOf(R"([{"id": 1, "vehicle_type": "Car", "vehicle_brand": "Honda",
                     "model_name": "City", "brand_id": 1, "color": "White",
                     "color_code": "#FFFFFF"}])"),
         [](QWidget *parent) -> QWidget * { return new VehicleTypeListScreen(parent); },
         1,
         2},
        {"sales",
         {QStringLiteral("/vehicle-sales")},
         answerOf(R"([{"id": 101, "bill_number": "VSL-2025-11", "customer_name": "Asha Rao",
                     "vehicle_name": "Honda City ZX", "price": 1000},
                    {"id": 102, "bill_number": "VSL-2025-12", "customer_name": "Bala Iyer",
                     "vehicle_name": "Royal Enfield Classic", "price": 2000}])"),
         [](QWidget *parent) -> QWidget * { return new VehicleSalesListScreen(parent); },
         2},
        {"compliance",
         {QStringLiteral("/rto")},
         answerOf(R"([{"id": 11, "vehicle": {"model_name": "Honda City", "number_plate": "MH12AB1"},
                     "customer": {"name": "Asha Rao"}, "compliance_type": "Road Tax"},
                    {"id": 12, "vehicle": {"model_name": "Tata Nexon", "number_plate": "KA01CD2"},
                     "customer": {"name": "Bala Iyer"}, "compliance_type": "Road Tax"}])"),
         [](QWidget *parent) -> QWidget * { return new ComplianceScreen(parent); },
         2},
    };
    return all;
}

int shownRows(TestWindow &screen) {
    if (RecordListView *rows = screen.listView(); rows && rows->isVisibleTo(screen.page()))
        return rows->model()->rowCount();
    auto *page = qobject_cast<ComplianceScreen *>(screen.page());
    QAbstractItemView *table = page ? page->tableView() : nullptr;
    return table && table->isVisibleTo(page) ? table->model()->rowCount() : 0;
}

QWidget *failureBar(TestWindow &screen) {
    return screen.find(QStringLiteral("loadFailureBar"));
}

bool failureShown(TestWindow &screen) {
    QWidget *bar = failureBar(screen);
    return bar && bar->isVisibleTo(screen.page());
}

// The texts on the page a reader sees.
QStringList visibleTexts(TestWindow &screen) {
    QStringList texts;
    for (QLabel *label : screen.page()->findChildren<QLabel *>())
        if (label->isVisibleTo(screen.page()) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

class ListLoadFailureTest : public QObject {
    Q_OBJECT
private slots:
    void aFailedLoadIsNoEmptyListAndAFailedRefreshKeepsTheRows_data() {
        QTest::addColumn<int>("list");
        for (int list = 0; list < failingLists().size(); ++list)
            QTest::addRow("%s", failingLists().at(list).name) << list;
    }
    void aFailedLoadIsNoEmptyListAndAFailedRefreshKeepsTheRows() {
        QFETCH(int, list);
        const FailingList &failing = failingLists().at(list);
        TestApp app;
        app.signIn();
        // The loads of the opening fail, the next ones hold the list.
        for (const QString &path : failing.paths) {
            for (int load = 0; load < failing.openingLoads; ++load)
                app.server().on("GET", path, badGateway());
            app.server().onJson("GET", path, failing.answer);
        }
        TestWindow &screen = app.show(failing.page);
        auto *page = qobject_cast<RecordListPage *>(screen.page());
        QVERIFY(page);

        // Opened while the server fails: the failure in red with a retry, no empty line, no
        // count or total made up.
        QTRY_VERIFY(failureShown(screen));
        QVERIFY2(screen.textOf(QStringLiteral("loadFailureText"))
                     .startsWith(QStringLiteral("The list could not be loaded: ")),
                 qPrintable(screen.textOf(QStringLiteral("loadFailureText"))));
        QVERIFY(screen.find<QLabel>(QStringLiteral("loadFailureText"))
                    ->styleSheet()
                    .contains(AppTheme::css(AppTheme::error)));
        const QStringList texts = visibleTexts(screen);
        QVERIFY2(!texts.contains(page->kind().emptyText), qPrintable(texts.join(" | ")));
        static const QRegularExpression zero(QStringLiteral("(^|[^0-9.,])0([^0-9.,]|$)"));
        for (const QString &text : texts)
            QVERIFY2(!zero.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(shownRows(screen), 0);

        // Retry: the rows come and the failure goes.
        QVERIFY(TestInput::click(screen.window(), "retryLoadButton"));
        QTRY_COMPARE(shownRows(screen), failing.held);
        QTRY_VERIFY(!failureShown(screen));

        // A failed refresh keeps the rows and says so.
        app.server().clearScript();
        for (const QString &path : failing.paths)
            app.server().on("GET", path, badGateway());
        page->scrollArea()->triggerRefresh();
        QTRY_VERIFY(failureShown(screen));
        QVERIFY2(screen.textOf(QStringLiteral("loadFailureText"))
                     .startsWith(QStringLiteral("The list could not be refreshed: ")),
                 qPrintable(screen.textOf(QStringLiteral("loadFailureText"))));
        QCOMPARE(shownRows(screen), failing.held);
    }
};

KESTROVE_TEST(ListLoadFailureTest)
#include "list_load_failure_test.moc"
