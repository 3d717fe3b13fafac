// The record list pages: their search, one table over several lists (whatever blanks surround the
// query and whatever its capitals, a list finds what the bare query finds), and a list's records
// reached through a store.

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

Json listOf(const char *records) {
    return Json{{"status", true}, {"data", Json::parse(records)}};
}

// One list: what the server answers, the page, and a query with what it finds.
struct SearchedList {
    const char *name;
    QString path;
    Json answer;
    std::function<QWidget *(QWidget *)> page;
    // The number of records in the answer. The tests wait for it before they type or measure, so
    // that they work on a loaded list.
    int held;
    // Written in lower case, so that the variants with capitals really differ from it. It need not
    // match the record's own case: "ka01ab" has to find the plate KA01AB1234.
    QString query;
    // The ids expected, compared as a whole list, so an extra row or another order fails as well
    // as a missing one.
    QStringList found;
};

const QList<SearchedList> &lists() {
    static const QList<SearchedList> all{
        {"customers", QStringLiteral("/users/customers"),
         listOf(R"([{"id": "A", "firstname": "Asha", "lastname": "Rao", "email": "asha@rao.in",
                     "mobile": "9876500001"},
                    {"id": "B", "firstname": "Bala", "lastname": "Iyer", "email": "bala@iyer.in",
                     "mobile": "9123400002"}])"),
         [](QWidget *parent) -> QWidget * { return new CustomerListScreen(parent); }, 2,
         QStringLiteral("asha rao"), QStringList{"A"}},
        {"vehicles", QStringLiteral("/vehicles"),
         listOf(R"([{"id": 1, "vehicle_brand": "Honda", "modelname": "City",
                     "number_plate": "KA01AB1234", "customer_name": "Asha Rao"},
                    {"id": 2, "vehicle_brand": "Bajaj", "modelname": "Pulsar",
                     "number_plate": "MH12XY9", "customer_name": "Bala Iyer"}])"),
         [](QWidget *parent) -> QWidget * { return new VehicleListScreen(parent); }, 2,
         QStringLiteral("ka01ab"), QStringList{"1"}},
        {"sales", QStringLiteral("/vehicle-sales"),
         listOf(R"([{"id": 101, "bill_number": "VSL-2025-11", "customer_name": "Asha Rao",
                     "vehicle_name": "Honda City ZX", "vehicle_reg_no": "mh12abc1234"},
                    {"id": 102, "bill_number": "VSL-2025-12", "customer_name": "Bala Iyer",
                     "vehicle_name": "Royal Enfield Classic", "vehicle_reg_no": "KA05RE0001"}])"),
         [](QWidget *parent) -> QWidget * { return new VehicleSalesListScreen(parent); }, 2,
         QStringLiteral("royal enfield"), QStringList{"102"}},
        {"compliance", QStringLiteral("/rto"),
         listOf(R"([{"id": 11, "vehicle": {"model_name": "Honda City", "number_plate": "MH12AB1"},
                     "customer": {"name": "Asha Rao"}, "compliance_type": "Road Tax"},
                    {"id": 12, "vehicle": {"model_name": "Tata Nexon", "number_plate": "KA01CD2"},
                     "customer": {"name": "Bala Iyer"}, "compliance_type": "Road Tax"}])"),
         [](QWidget *parent) -> QWidget * { return new ComplianceScreen(parent); }, 2,
         QStringLiteral("tata nexon"), QStringList{"12"}},
    };
    return all;
}

// The ids of the rows shown, from the page's rows or table.
QStringList shownIds(TestWindow &screen) {
    // Pages with painted rows are read through their list view. Only the compliance page is read
    // through a table, and a page with neither gives no ids, which a waiting comparison sees as
    // not loaded yet.
    if (RecordListView *rows = screen.listView())
        return ListRows::texts(rows, RecordListModelBase::IdRole);
    auto *page = qobject_cast<ComplianceScreen *>(screen.page());
    QStringList ids;
    // The id is asked of column 0 under the id role, so it does not depend on the text that the
    // column displays.
    if (QAbstractItemView *table = page ? page->tableView() : nullptr)
        for (int row = 0; row < table->model()->rowCount(); ++row)
            ids << table->model()->index(row, 0).data(RecordListModelBase::IdRole).toString();
    return ids;
}

// The list's page over the server's answer.
TestWindow &open(TestApp &app, const SearchedList &searched) {
    // The order matters: the session and the scripted answer must be in place before the page is
    // shown, because the page loads its list as it opens.
    app.signIn();
    app.server().onJson("GET", searched.path, searched.answer);
    return app.show(searched.page);
}

} // namespace

class ListSearchTest : public QObject {
    Q_OBJECT
private slots:
    void blanksAroundAndCapitalsFindWhatTheQueryFinds_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("typed");
        // Five spellings for each of the four lists make twenty cases, all expected to find the
        // same rows as the bare query.
        for (int list = 0; list < lists().size(); ++list) {
            const SearchedList &searched = lists().at(list);
            const QString query = searched.query;
            // Names the case after the list and the variant, for example "customers: capitals",
            // and stores the list's index with the text to type.
            const auto row = [&](const char *variant, const QString &typed) {
                QTest::addRow("%s: %s", searched.name, variant) << list << typed;
            };
            row("as it is", query);
            row("blanks before", QStringLiteral("   ") + query);
            row("blanks after", query + QStringLiteral("  "));
            row("capitals", query.toUpper());
            // Joins both changes: "asha rao" is typed as " Asha rao ", with one blank on each side
            // and only the first letter raised.
            row("capitals inside blanks",
                QStringLiteral(" ") + query.left(1).toUpper() + query.mid(1) + QStringLiteral(" "));
        }
    }
    void blanksAroundAndCapitalsFindWhatTheQueryFinds() {
        QFETCH(int, list);
        QFETCH(QString, typed);
        const SearchedList &searched = lists().at(list);
        TestApp app;
        TestWindow &screen = open(app, searched);
        QTRY_COMPARE(shownIds(screen).size(), searched.held);
        QVERIFY(TestInput::type(screen.find<AppTextField>("searchField"), typed));
        // Each query finds one of the two records held, so the unfiltered list cannot pass here by
        // accident.
        QTRY_COMPARE(shownIds(screen), searched.found);
    }

    // Blanks alone are no query: every row stays.
    void blanksAloneShowEveryRow_data() {
        QTest::addColumn<int>("list");
        for (int list = 0; list < lists().size(); ++list)
            QTest::newRow(lists().at(list).name) << list;
    }
    void blanksAloneShowEveryRow() {
        QFETCH(int, list);
        const SearchedList &searched = lists().at(list);
        TestApp app;
        TestWindow &screen = open(app, searched);
        QTRY_COMPARE(shownIds(screen).size(), searched.held);
        // Taken before typing, so the comparison covers the order of the rows as well as their
        // number.
        const QStringList all = shownIds(screen);
        QVERIFY(TestInput::type(screen.find<AppTextField>("searchField"), QStringLiteral("   ")));
        // Each key filters the rows while it is handled, so no filtering can come later.
        QCOMPARE(shownIds(screen), all);
    }

    // The search field is the theme's height, and every button on its line stands level with it
    // (the same top and height), so the line reads as one bar.
    void theSearchLineIsOneHeight_data() {
        QTest::addColumn<int>("list");
        for (int list = 0; list < lists().size(); ++list)
            QTest::newRow(lists().at(list).name) << list;
    }
    void theSearchLineIsOneHeight() {
        QFETCH(int, list);
        const SearchedList &searched = lists().at(list);
        TestApp app;
        TestWindow &screen = open(app, searched);
        QTRY_COMPARE(shownIds(screen).size(), searched.held);
        QWidget *page = screen.page();
        // The inner line edit is measured, not the AppTextField around it, since it is the input
        // box that the buttons must stand level with.
        QLineEdit *input = screen.find<AppTextField>("searchField")->lineEdit();
        QVERIFY(input);
        // The box and the buttons may have different parents, so both are mapped to the page
        // before their positions are compared.
        const QRect box(input->mapTo(page, QPoint(0, 0)), input->size());
        QCOMPARE(box.height(), AppTheme::searchFieldHeight);
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            // Hidden buttons are left out, as their geometry says nothing about what is seen on
            // the line.
            if (!button->isVisible())
                continue;
            const QRect shown(button->mapTo(page, QPoint(0, 0)), button->size());
            // Any vertical overlap puts a button on the line. QRect's bottom is top + height - 1,
            // so a box with top 100 and height 40 ends at 139: a button starting at 139 is checked
            // and one starting at 140 is skipped.
            if (shown.bottom() < box.top() || shown.top() > box.bottom())
                continue; // not on the search line
            QCOMPARE(shown.top(), box.top());
            QCOMPARE(shown.height(), box.height());
        }
    }
};

KESTROVE_TEST(ListSearchTest)

namespace {

// A list kept as a store keeps it: its records, loading flag, load and delete.
struct ThingStore {
    struct Thing {
        QString id;
    };
    QList<Thing> held{{"1"}, {"2"}};
    bool busy = false;
    int loads = 0;
    QStringList removed;

    const QList<Thing> &records() const { return held; }
    bool loading() const { return busy; }
    // Only counts the call and finishes at once. It leaves the records and the busy flag alone, so
    // the test sets the flag by hand.
    QCoro::Task<> load() {
        ++loads;
        co_return;
    }
    // The id is taken by value, so the coroutine keeps its own copy for as long as it runs.
    QCoro::Task<WriteOutcome> remove(QString id) {
        // Noted before the answer is decided, so a refused removal is listed too. The held records
        // are not changed in either case.
        removed << id;
        // Only id 1 succeeds, with an empty message; any other id gives ok false and the message
        // "refused", which lets the test see both outcomes pass through the source.
        co_return WriteOutcome{id == QLatin1String("1"),
                               id == QLatin1String("1") ? QString() : "refused"};
    }
};

struct ThingHolder {
    ThingStore things;
};

} // namespace

class ListSourceTest : public QObject {
    Q_OBJECT
private slots:
    // A kind pointed at a holder's store reaches the store's list, flag, load and delete.
    void aStoreGivesTheListItsRecordsLoadAndDelete() {
        using Source = RecordListSource<ThingHolder, ThingStore::Thing>;
        // The source is built from a pointer to member, before any holder exists; the holder is
        // handed in with each call.
        const Source source = Source::ofStore(&ThingHolder::things);
        ThingHolder holder;
        // Compares addresses, not contents: the source must hand out the store's own list, and an
        // equal copy would fail.
        QCOMPARE(&source.records(holder), &holder.things.held);
        QVERIFY(!source.loading(holder));
        holder.things.busy = true;
        // Asked again after the change, to show that the flag is read from the store at each call
        // and not remembered.
        QVERIFY(source.loading(holder));
        runTask(source.load(holder));
        QCOMPARE(holder.things.loads, 1);
        QVERIFY(runTask(source.remove(holder, QStringLiteral("1"))).ok);
        const WriteOutcome refused = runTask(source.remove(holder, QStringLiteral("2")));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, "refused");
        // Both ids arrived, in the order of the calls, so the refusal came from the store and not
        // from the source.
        QCOMPARE(holder.things.removed, (QStringList{"1", "2"}));
    }
};

KESTROVE_TEST(ListSourceTest)

#include "list_search_test.moc"
