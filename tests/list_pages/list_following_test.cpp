// A list page's rows follow its holder's list row by row, whatever the record type and whether the
// rows are painted or a table: a paged answer shows its first page and then has the further pages'
// rows appended in one run (a search typed meanwhile keeps its text and finds among them, a
// selection stays), one record updated changes its row, one deleted removes its row, and only a
// new load starts the rows again.

#include "core/utils/json.h"
#include "providers/compliance_provider.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/users/customer_screens.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_model.h"
#include "ui/record_table_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// One list: where its records live on the server, one record as the server sends it, the page,
// and one update of a held record through its holder with what the server answers to it.
struct FollowedList {
    const char *name;
    QString path;
    std::function<Json(int id, const QString &name)> record;
    std::function<QWidget *(QWidget *)> page;
    Json updateAnswer; // to the update, sent as JSON or as a form

    std::function<QCoro::Task<WriteOutcome>(TestWindow &, QString id, QString name)> update;
    std::function<QCoro::Task<WriteOutcome>(TestWindow &, QString id)> remove;
    bool selectable;
};

const Json kFollowedDeleted{{"status", true}, {"success", true}, {"message", "Deleted"}};

const QList<FollowedList> &followedLists() {
    static const QList<FollowedList> all{
        {"customers", QStringLiteral("/users/customers"),
         [](int id, const QString &name) {
             return Json{{"id", id}, {"firstname", "Name"}, {"lastname", name.toStdString()}};
         },
         [](QWidget *parent) -> QWidget * { return new CustomerListScreen(parent); },
         Json{{"status", true}, {"data", {{"id", 2}, {"firstname", "Name"}, {"lastname", "Z"}}}},
         [](TestWindow &screen, QString id, QString name) {
             return screen.root().read<UserProvider>().updateCustomer(
                 std::move(id), Json{{"firstname", "Name"}, {"lastname", name.toStdString()}});
         },
         [](TestWindow &screen, QString id) {
             return screen.root().read<UserProvider>().deleteCustomer(std::move(id));
         },
         true},
        {"vehicle sales", QStringLiteral("/vehicle-sales"),
         [](int id, const QString &name) {
             return Json{{"id", id},
                         {"bill_number", "VSL-" + std::to_string(id)},
                         {"customer_name", "Asha Rao"},
                         {"vehicle_name", ("Name " + name).toStdString()}};
         },
         [](QWidget *parent) -> QWidget * { return new VehicleSalesListScreen(parent); },
         Json{{"status", true}},
         [](TestWindow &screen, QString id, QString name) {
             SalesProvider &sales = screen.root().read<SalesProvider>();
             VehicleSaleModel changed = *sales.vehicleSaleStore().find(id);
             changed.vehicleName = QStringLiteral("Name ") + name;
             return sales.updateVehicleSale(std::move(id), changed);
         },
         [](TestWindow &screen, QString id) {
             return screen.root().read<SalesProvider>().deleteVehicleSale(std::move(id));
         },
         false},
        {"tax records", QStringLiteral("/rto"),
         [](int id, const QString &name) {
             return Json{{"id", id},
                         {"vehicle",
                          {{"model_name", ("Name " + name).toStdString()},
                           {"number_plate", "KA01" + std::to_string(id)}}},
                         {"customer", {{"name", "Asha Rao"}}},
                         {"compliance_type", "Road Tax"}};
         },
         [](QWidget *parent) -> QWidget * { return new ComplianceScreen(parent); },
         Json{{"status", true},
              {"data",
               {{"id", 2},
                {"vehicle", {{"model_name", "Name Z"}, {"number_plate", "KA012"}}},
                {"customer", {{"name", "Asha Rao"}}}}}},
         [](TestWindow &screen, QString id, QString) {
             return screen.root().read<ComplianceProvider>().updateCompliance(
                 std::move(id), Json{{"rto_tax", 100}});
         },
         [](TestWindow &screen, QString id) {
             return screen.root().read<ComplianceProvider>().deleteCompliance(std::move(id));
         },
         false},
    };
    return all;
}

// One page of a paged answer: records `first` to `last`, named by their ids.
Json followedPage(const FollowedList &list, int first, int last, int page, int lastPage) {
    Json items = Json::array();
    for (int id = first; id <= last; ++id)
        items.push_back(list.record(id, QString::number(id)));
    return Json{{"status", true},
                {"data", items},
                {"meta", {{"current_page", page}, {"last_page", lastPage}}}};
}

ScriptedResponse followedDelay(const Json &body, int delayMs) {
    ScriptedResponse response = ScriptedResponse::json(body);
    response.delayMs = delayMs;
    return response;
}

// What the page's model told its views, in order: "reset <rows>", "inserted <first>-<last>",
// "removed <first>-<last>", "changed <first>-<last>".
struct FollowedSignals {
    QStringList seen;
    explicit FollowedSignals(QAbstractItemModel *model) {
        const auto run = [](const char *what, int first, int last) {
            return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this, model] {
            seen << QStringLiteral("reset %1").arg(model->rowCount());
        });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this, run](const QModelIndex &, int first, int last) {
                             seen << run("inserted", first, last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this, run](const QModelIndex &, int first, int last) {
                             seen << run("removed", first, last);
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this, run](const QModelIndex &from, const QModelIndex &to) {
                             seen << run("changed", from.row(), to.row());
                         });
    }
    // What was seen since the last call.
    QStringList take() { return std::exchange(seen, {}); }
};

// The rows a view shows: each row's id and its first text (the row's text, or the table's first
// column), top to bottom.
struct FollowedRows {
    QStringList ids;
    QStringList texts;
};
FollowedRows followedRows(TestWindow &screen) {
    FollowedRows shown;
    QAbstractItemModel *rows = nullptr;
    if (RecordListView *view = screen.listView())
        rows = view->isVisible() ? view->model() : nullptr;
    else if (auto *page = qobject_cast<ComplianceScreen *>(screen.page()))
        rows = page->tableView() ? page->tableView()->model() : nullptr;
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        shown.ids << index.data(RecordListModelBase::IdRole).toString();
        shown.texts << index.data(Qt::DisplayRole).toString();
    }
    return shown;
}

QStringList followedIds(int first, int last) {
    QStringList ids;
    for (int id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids;
}

} // namespace

class ListFollowingTest : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheHoldersList_data() {
        QTest::addColumn<int>("list");
        for (int list = 0; list < followedLists().size(); ++list)
            QTest::newRow(followedLists().at(list).name) << list;
    }
    void rowsFollowTheHoldersList() {
        QFETCH(int, list);
        const FollowedList &followed = followedLists().at(list);
        TestApp app;
        app.signIn();
        // Fifty records, then three more on a second page that comes a little later.
        app.server().on("GET", followed.path,
                        followedDelay(followedPage(followed, 1, 50, 1, 2), 100));
        app.server().on("GET", followed.path,
                        followedDelay(followedPage(followed, 51, 53, 2, 2), 400));
        TestWindow &screen = app.show(followed.page);
        auto *page = qobject_cast<RecordListPage *>(screen.page());
        QVERIFY(page);
        auto *proxy = page->findChild<RecordFilterProxy *>();
        QVERIFY(proxy && proxy->sourceModel());
        QAbstractItemModel *model = proxy->sourceModel();
        FollowedSignals modelSignals(model);

        // The first page is a new load: the rows start again with it.
        QTRY_COMPARE(followedRows(screen).ids, followedIds(1, 50));
        QStringList seen = modelSignals.take();
        QVERIFY2(!seen.isEmpty() && seen.last() == QLatin1String("reset 50"),
                 qPrintable(seen.join(", ")));
        QVERIFY2(seen.filter(QStringLiteral("reset")).size() == seen.size(),
                 qPrintable(seen.join(", ")));

        // A search and a selection made while the second page is on its way.
        QVERIFY(TestInput::type(screen.find<AppTextField>("searchField"), "Name 5"));
        QTRY_COMPARE(followedRows(screen).ids, (QStringList{"5", "50"}));
        if (followed.selectable)
            static_cast<RecordListModelBase *>(model)->setSelected(QStringLiteral("50"), true);
        modelSignals.take();

        // The second page's rows are appended in one run; the search finds among them.
        QTRY_COMPARE(followedRows(screen).ids, (QStringList{"5", "50", "51", "52", "53"}));
        QCOMPARE(modelSignals.take(), QStringList{"inserted 50-52"});
        QCOMPARE(model->rowCount(), 53);
        QCOMPARE(screen.find<AppTextField>("searchField")->text(), QStringLiteral("Name 5"));
        if (followed.selectable) {
            QCOMPARE(page->selection(), QStringList{"50"});
            QCOMPARE(screen.find<QLabel>("selectionCount")->text(),
                     QStringLiteral("1 item(s) selected"));
        }
        QCOMPARE(app.server().requestsTo("GET", followed.path).size(), 2);
        QLineEdit *search = screen.find<AppTextField>("searchField")->lineEdit();
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
        QTRY_COMPARE(followedRows(screen).ids, followedIds(1, 53));
        const QString secondText = followedRows(screen).texts.at(1);

        // One record updated: its row changes, in place.
        for (const QByteArray method : {"PUT", "POST"})
            app.server().onJson(method, followed.path + QStringLiteral("/2"),
                                followed.updateAnswer);
        QVERIFY(runTask(followed.update(screen, QStringLiteral("2"), QStringLiteral("Z"))).ok);
        seen = modelSignals.take();
        QVERIFY2(!seen.isEmpty() && seen.filter(QStringLiteral("changed 1-1")) == seen,
                 qPrintable(seen.join(", ")));
        const FollowedRows updated = followedRows(screen);
        QCOMPARE(updated.ids, followedIds(1, 53));
        QVERIFY2(updated.texts.at(1).contains(QStringLiteral("Name Z")) &&
                     updated.texts.at(1) != secondText,
                 qPrintable(updated.texts.at(1)));

        // One record deleted: its row leaves, the others stay as they were.
        app.server().onJson("DELETE", followed.path + QStringLiteral("/3"), kFollowedDeleted);
        QVERIFY(runTask(followed.remove(screen, QStringLiteral("3"))).ok);
        QCOMPARE(modelSignals.take(), QStringList{"removed 2-2"});
        QStringList left = followedIds(1, 53);
        left.removeOne(QStringLiteral("3"));
        QCOMPARE(followedRows(screen).ids, left);
        QCOMPARE(followedRows(screen).texts.at(1), updated.texts.at(1));
        if (followed.selectable)
            QCOMPARE(page->selection(), QStringList{"50"});

        // A new load starts the rows again, once.
        app.server().replace("GET", followed.path,
                             ScriptedResponse::json(followedPage(followed, 60, 61, 1, 1)));
        runTask(page->reload());
        QCOMPARE(modelSignals.take(), QStringList{"reset 2"});
        QCOMPARE(followedRows(screen).ids, (QStringList{"60", "61"}));
    }
};

KESTROVE_TEST(ListFollowingTest)

#include "list_following_test.moc"
