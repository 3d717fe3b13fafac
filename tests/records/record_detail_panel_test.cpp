// The typed detail panel over two record types, a customer and a vehicle, against the fake
// server: the loading state and then the record's tabs, the failure state, answers that come
// after the panel closed or after a later load, and ids that no server record can have.

#include "records/api/rest_collection.h"
#include "records/detail/record_detail_panel.h"
#include "screens/users/customer_screens.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// One record type as the panel tests see it.
struct RecordType {
    QString collection;   // the REST collection the detail is read from
    QString tabsName;     // the tab widget's object name
    QStringList tabs;     // its tab titles, in order
    QString nameLabel;    // the label that shows the record's name once held
    QString failureTitle; // the bar's title on failure ("" for the list record's name)
    QString failureText;  // the failure line
    QString errorSnack;   // the snack bar of a failed request ("" for none)
    // The detail answer's `data` for a record of that name.
    std::function<Json(const QString &name)> data;
    // The name shown for that answer.
    std::function<QString(const QString &name)> shown;
    // A panel over the type's own kind, its loader counting the answers it got.
    std::function<RecordDetailPanel *(QWidget *parent, QString id, std::shared_ptr<int> answers)>
        open;
};

// The shape of a kind's `load` function. openCounted copies the real one into this type, so that
// `counted` can wrap it and stand in its place.
template <typename T>
using Loader = std::function<QCoro::Task<std::optional<T>>(QString id, QWidget *panel)>;

// Runs the real loader and raises `*answers` when it ends, with a value or with an exception. A
// test can so wait for the end of a load even when the panel that asked is gone. The arguments are
// taken by value because a coroutine keeps them in its own frame: `load` and the counter stay
// alive while the request is out, whatever happens to the kind that held them.
template <typename T>
QCoro::Task<std::optional<T>> counted(Loader<T> load, QString id, QWidget *panel,
                                      std::shared_ptr<int> answers) {
    QCoro::Task<std::optional<T>> pending = load(std::move(id), panel);
    try {
        std::optional<T> answer = co_await std::move(pending);
        // Counted before the result is passed on, so the count goes up whether or not the caller
        // still has a use for the answer.
        ++*answers;
        co_return answer;
    } catch (...) {
        // A failed load counts as an answer too. The exception goes on unchanged, so the caller
        // meets the same failure as without the wrapper.
        ++*answers;
        throw;
    }
}

// Opens a panel whose kind loads through `counted`. The rest of the kind stays as the screen
// defined it, so the tests run over the real tabs, texts and failure handling.
template <typename T>
RecordDetailPanel *openCounted(RecordDetailKind<T> kind, QString id, QString givenName,
                               QWidget *parent, std::shared_ptr<int> answers) {
    // The real loader has to be copied out before `kind.load` is overwritten; a wrapper that
    // called `kind.load` would call itself.
    Loader<T> load = kind.load;
    // This lambda is no coroutine: it only calls `counted`, which takes its own copies, so the
    // captures need not outlive the call.
    kind.load = [load, answers](QString id, QWidget *panel) {
        return counted<T>(load, std::move(id), panel, answers);
    };
    auto *panel =
        new RecordDetailPanel(std::move(kind), std::move(id), std::move(givenName), parent);
    // No layout places the panel, so it gets its parent's size by hand. A child added to a parent
    // that is already visible also stays hidden until it is shown.
    panel->resize(parent->size());
    panel->show();
    return panel;
}

// The name each panel is given on opening. It differs from the names the scripted answers carry,
// so a title that shows it cannot have come from the server.
const QString kGivenName = QStringLiteral("From The List");

// Builds the expectations for one data row. A name other than "customer" gives the vehicle type.
// Fields left unset stay empty and carry meaning: the customer has no `failureTitle`, so its bar
// keeps the given name, and the vehicle has no `errorSnack`, so no snack bar is expected.
RecordType recordType(const QString &name) {
    RecordType t;
    if (name == QLatin1String("customer")) {
        t.collection = QStringLiteral("/users/customers");
        t.tabsName = QStringLiteral("customerTabs");
        t.tabs = QStringList{"GENERAL",    "VEHICLE DETAILS", "JOB CARDS",
                             "QUOTATIONS", "INVOICES",        "PAYMENTS"};
        t.nameLabel = QStringLiteral("panelTitle");
        t.failureText = QStringLiteral("Data not available");
        t.errorSnack = QStringLiteral("Error loading customer details");
        // The record sits under its own key inside `data`. The last name is fixed, so "City" is
        // shown as "City Rao".
        t.data = [](const QString &first) {
            return Json{
                {"customer", {{"id", 5}, {"firstname", first.toStdString()}, {"lastname", "Rao"}}}};
        };
        t.shown = [](const QString &first) { return first + QStringLiteral(" Rao"); };
        t.open = [](QWidget *parent, QString id, std::shared_ptr<int> answers) {
            return openCounted(CustomerDetailScreen::detailKind(), std::move(id), kGivenName,
                               parent, std::move(answers));
        };
    } else {
        t.collection = QStringLiteral("/vehicles");
        t.tabsName = QStringLiteral("vehicleDetailTabs");
        t.tabs = QStringList{"BASIC DETAILS", "DESCRIPTION", "MAINTENANCE HISTORY"};
        t.nameLabel = QStringLiteral("vehicleHeaderTitle");
        t.failureTitle = QStringLiteral("Error");
        t.failureText = QStringLiteral("Failed to load vehicle details.");
        // Brand and model are separate fields that the header joins: "City" is shown as "Honda
        // City".
        t.data = [](const QString &model) {
            return Json{
                {"vehicle",
                 {{"id", 5}, {"vehicle_brand", "Honda"}, {"modelname", model.toStdString()}}}};
        };
        t.shown = [](const QString &model) { return QStringLiteral("Honda ") + model; };
        t.open = [](QWidget *parent, QString id, std::shared_ptr<int> answers) {
            return openCounted(VehicleDetailScreen::detailKind(), std::move(id), kGivenName, parent,
                               std::move(answers));
        };
    }
    return t;
}

// Wraps `data` in the envelope of a successful answer. The delay lets a test have an earlier
// request answered after a later one.
ScriptedResponse answer(const Json &data, int delayMs = 0) {
    ScriptedResponse reply = ScriptedResponse::json(Json{{"status", true}, {"data", data}});
    reply.delayMs = delayMs;
    return reply;
}

// The path comes from RestCollection itself, so the scripted answers and the request checks do not
// carry a path rule of their own.
QString recordPath(const RecordType &type, const QString &id) {
    return RestCollection::recordPath(type.collection, id);
}

// A missing tab widget gives a placeholder title instead of a null access, so the comparison fails
// with a readable list.
QStringList tabTitles(const TestWindow &screen, const QString &name) {
    auto *tabs = screen.find<QTabWidget>(name);
    if (!tabs)
        return {QStringLiteral("<no tabs>")};
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Signs in first, then shows a page with nothing on it, so the texts and tabs the tests look for
// come from the panel they put there.
TestWindow &openEmptyPage(TestApp &app) {
    app.signIn();
    return app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
}

} // namespace

// Qt Test calls the slot ending in `_data` first and then runs the test body once for each row it
// added. Each run makes its own TestApp, so scripted answers and recorded requests do not carry
// over.
class RecordDetailPanelTest : public QObject {
    Q_OBJECT
private slots:
    void showsLoadingThenTheRecordsTabs_data() { recordTypes(); }
    void showsLoadingThenTheRecordsTabs() {
        QFETCH(QString, type);
        const RecordType t = recordType(type);
        TestApp app;
        TestWindow &screen = openEmptyPage(app);
        app.server().on("GET", recordPath(t, "5"), answer(t.data("City")));
        auto answers = std::make_shared<int>(0);
        RecordDetailPanel *panel = t.open(screen.page(), QStringLiteral("5"), answers);
        // These checks come before the first QTRY macro, which runs the event loop; after it the
        // answer may already have replaced the loading state.
        QVERIFY(panel->isLoading());
        QVERIFY(screen.find("centredProgress"));
        QVERIFY(!screen.find(t.tabsName));

        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(panel->hasDetail());
        QVERIFY(!screen.find("centredProgress"));
        QCOMPARE(tabTitles(screen, t.tabsName), t.tabs);
        QCOMPARE(screen.textOf(t.nameLabel), t.shown("City"));
        // Opening the panel loads the record by itself, and just once.
        QCOMPARE(app.server().requestsTo("GET", recordPath(t, "5")).size(), 1);
    }

    void aPageMadeUnderTheTabsStaysWhereItWasMade() {
        // Pages made apart join the tab widget; a page made under the parent the tabs hand out
        // is shown by them where it was made, so that it is never styled a second time.
        QWidget window;
        window.setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
        QWidget *given = nullptr;
        QWidget *madeUnder = nullptr;
        // The first entry has a maker that takes no parent. The second leaves that maker empty and
        // fills the next field, whose maker is handed the parent to build under.
        const QList<DetailTab> table{
            {QStringLiteral("APART"), [] { return new QLabel(QStringLiteral("apart")); }},
            {QStringLiteral("IN PLACE"), {}, [&](QWidget *parent) {
                 given = parent;
                 madeUnder = new QLabel(QStringLiteral("in place"), parent);
                 return madeUnder;
             }}};
        QTabWidget *tabs = RecordDetailPanel::tabs(table, QStringLiteral("tabs"), &window);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("APART"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("IN PLACE"));
        // The parent handed out must lie inside the tab widget; the page made under it is then the
        // very widget the tab shows.
        QVERIFY(given && tabs->isAncestorOf(given));
        QCOMPARE(tabs->widget(1), madeUnder);
        QCOMPARE(madeUnder->parentWidget(), given);
        // The page made apart was moved to the same parent when it joined, so both pages end up as
        // siblings.
        QCOMPARE(tabs->widget(0)->parentWidget(), given);
    }

    void aFailedLoadShowsTheFailureState_data() { recordTypes(); }
    void aFailedLoadShowsTheFailureState() {
        QFETCH(QString, type);
        const RecordType t = recordType(type);
        TestApp app;
        TestWindow &screen = openEmptyPage(app);
        // The server's own message, "Boom", differs from every text expected below: the panel has
        // to show its own failure line.
        app.server().on("GET", recordPath(t, "5"),
                        ScriptedResponse::json(Json{{"message", "Boom"}}, 500));
        auto answers = std::make_shared<int>(0);
        RecordDetailPanel *panel = t.open(screen.page(), QStringLiteral("5"), answers);
        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(!panel->hasDetail());
        QCOMPARE(screen.textOf("centredText"), t.failureText);
        // The customer's bar still says "From The List", the vehicle's says "Error".
        QCOMPARE(screen.textOf("panelTitle"),
                 t.failureTitle.isEmpty() ? kGivenName : t.failureTitle);
        QVERIFY(!screen.find(t.tabsName));
        // Waited for, as the snack bar need not be up at the moment loading ends.
        QTRY_COMPARE(screen.snackText(), t.errorSnack);
    }

    // The panel closes while its request is out: the answer, a failure that would show a snack
    // bar, finds nothing to touch.
    void anAnswerAfterThePanelClosedTouchesNothing_data() { recordTypes(); }
    void anAnswerAfterThePanelClosedTouchesNothing() {
        QFETCH(QString, type);
        const RecordType t = recordType(type);
        TestApp app;
        TestWindow &screen = openEmptyPage(app);
        ScriptedResponse failure = ScriptedResponse::json(Json{{"message", "Boom"}}, 500);
        // The delay leaves time to delete the panel between the request and its answer.
        failure.delayMs = 200;
        app.server().on("GET", recordPath(t, "5"), failure);
        auto answers = std::make_shared<int>(0);
        // QPointer turns null when the panel is deleted, so no dangling pointer is left in the
        // test.
        QPointer<RecordDetailPanel> panel = t.open(screen.page(), QStringLiteral("5"), answers);
        // The request must have reached the server before the panel goes, or there would be no
        // late answer to test.
        QTRY_COMPARE(app.server().requestsTo("GET", recordPath(t, "5")).size(), 1);
        delete panel;
        // The counter is shared with the loader's coroutine, so it can still be raised with the
        // panel gone. Only after that do the checks for an untouched window mean anything.
        QTRY_COMPARE(*answers, 1);
        QVERIFY(app.allAnswered());
        QVERIFY(screen.snackText().isEmpty());
        QVERIFY(screen.window()->findChildren<RecordDetailPanel *>().isEmpty());
        QVERIFY(!screen.find("centredText"));
    }

    // Reloading while the first load is still out: the first answer, coming last, is dropped.
    void anOutdatedAnswerIsDropped_data() { recordTypes(); }
    void anOutdatedAnswerIsDropped() {
        QFETCH(QString, type);
        const RecordType t = recordType(type);
        TestApp app;
        TestWindow &screen = openEmptyPage(app);
        // Two answers for one path are used in order: the first request gets "Old" after 300 ms,
        // the second gets "New" at once.
        app.server().on("GET", recordPath(t, "5"), answer(t.data("Old"), 300));
        app.server().on("GET", recordPath(t, "5"), answer(t.data("New")));
        auto answers = std::make_shared<int>(0);
        RecordDetailPanel *panel = t.open(screen.page(), QStringLiteral("5"), answers);
        // The first request has to arrive before the reload, or the two answers could go to the
        // wrong loads.
        QTRY_COMPARE(app.server().requestsTo("GET", recordPath(t, "5")).size(), 1);
        panel->loadData();
        // Both answers must be in before the name is read. With only "New" in, the label would be
        // right even if "Old" were to overwrite it later.
        QTRY_COMPARE(*answers, 2);
        QVERIFY(app.allAnswered());
        QVERIFY(!panel->isLoading());
        QCOMPARE(screen.textOf(t.nameLabel), t.shown("New"));
        QCOMPARE(app.server().requestsTo("GET", recordPath(t, "5")).size(), 2);
    }

    // Ids such as "CUST-12" and the empty id both have to end in the failure state without a
    // request.
    void anIdNoServerRecordCanHaveSendsNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::newRow("customer made here") << "customer"
                                            << "CUST-12";
        QTest::newRow("vehicle made here") << "vehicle"
                                           << "VEH-3";
        QTest::newRow("customer without id") << "customer"
                                             << "";
        QTest::newRow("vehicle without id") << "vehicle"
                                            << "";
    }
    void anIdNoServerRecordCanHaveSendsNothing() {
        QFETCH(QString, type);
        QFETCH(QString, id);
        const RecordType t = recordType(type);
        TestApp app;
        TestWindow &screen = openEmptyPage(app);
        auto answers = std::make_shared<int>(0);
        RecordDetailPanel *panel = t.open(screen.page(), id, answers);
        QTRY_VERIFY(!panel->isLoading());
        // The loader did run and end once; it is only the request that was left out.
        QCOMPARE(*answers, 1);
        QCOMPARE(screen.textOf("centredText"), t.failureText);
        // Other requests may have been recorded, so just this record's path is looked for.
        for (const RecordedRequest &request : app.server().requests())
            QVERIFY2(request.path != recordPath(t, id), qPrintable(request.path));
    }

private:
    // The values of the `type` column are the names recordType() takes.
    static void recordTypes() {
        QTest::addColumn<QString>("type");
        QTest::newRow("customer") << "customer";
        QTest::newRow("vehicle") << "vehicle";
    }
};

KESTROVE_TEST(RecordDetailPanelTest)
#include "record_detail_panel_test.moc"
