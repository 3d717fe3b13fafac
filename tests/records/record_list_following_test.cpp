// A list page's model follows its holder's list row by row: each write of the holder's list state
// (prepend, replace, take, restore) reaches the views as rows inserted, removed or changed, the
// rest of a paged answer as rows appended in one run, and only a load starts the rows again. The
// painted rows, the search and the selection stay right.
// A model that is up to date follows a change as it is made, so that the holder changes its list
// in place without copying it, and the views still see each row before it goes.

#include "models/vehicle_model.h"
#include "models/vehicle_sale_model.h"
#include "records/store/list_state.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "support/list_rows.h"
#include "support/test_registry.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_model.h"
#include "ui/record_list_view.h"
#include "ui/record_table_model.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Two record types: the vehicles search through their folded texts, the sales compare in place.
struct Vehicles {
    using Record = VehicleModel;
    using Row = VehicleRowView;
    using Delegate = VehicleRowDelegate;
    // Brand and plate prefix are the same for each vehicle, so a search for part of a model name
    // tells the records apart by `name` alone.
    static Record make(const QString &id, const QString &name) {
        Record vehicle;
        vehicle.id = id;
        vehicle.brand = QStringLiteral("Honda");
        vehicle.model = name;
        vehicle.numberPlate = QStringLiteral("KA01") + id;
        return vehicle;
    }
    // The row's title joins brand and model, so "Creta" is painted as "Honda Creta". Tests build
    // expected titles through this function to hold for both kinds.
    static QString title(const QString &name) { return QStringLiteral("Honda ") + name; }
};

// Offers the same members as Vehicles, which is what lets Page and the test templates take either
// one.
struct Sales {
    using Record = VehicleSaleModel;
    using Row = VehicleSaleRowView;
    using Delegate = VehicleSaleCardDelegate;
    static Record make(const QString &id, const QString &name) {
        Record sale;
        sale.id = id;
        sale.vehicleName = name;
        sale.billNumber = QStringLiteral("VSL-") + id;
        return sale;
    }
    static QString title(const QString &name) { return name; }
};

// The starting list of each test. Ids are the position plus one: Swift is "1", Creta "2", Activa
// "3" and Nexon "4", so id "3" stands at row 2.
const QStringList kNames = {"Swift", "Creta", "Activa", "Nexon"};

// A record that counts its copies: a holder's change in place must not copy the list.
struct Counted {
    // Shared by all records, so a test sets it to 0 right before the change it measures.
    static inline int copies = 0;
    QString id;
    QString name;
    Counted() = default;
    Counted(QString id, QString name)
        : id(std::move(id))
        , name(std::move(name)) {}
    Counted(const Counted &other)
        : id(other.id)
        , name(other.name) {
        ++copies;
    }
    // Moves are left uncounted: shifting records within the list or moving one into it is not the
    // cost the tests look for.
    Counted(Counted &&) = default;
    Counted &operator=(const Counted &other) {
        id = other.id;
        name = other.name;
        ++copies;
        return *this;
    }
    Counted &operator=(Counted &&) = default;
};

// The least a row type needs here: a title taken from the record's name, which the list model's
// rows are compared by.
struct CountedRow {
    QString title;
    bool canDelete = true;
    static CountedRow of(const Counted &record) { return {record.name}; }
    QString displayText() const { return title; }
};

// The holder's list, its model, the search over it and the view that paints it.
template <class Kind> struct Page {
    using Record = typename Kind::Record;
    using Row = typename Kind::Row;

    using Model = RecordListModel<Record, Row>;

    // Describes the rows to the model. The choice is made at compile time: a row type with a
    // `search` function gets that one set, any other gets `matches`, so both ways of searching run
    // through the same tests.
    static typename Model::Description description() {
        typename Model::Description described;
        described.row = &Row::of;
        if constexpr (requires { &Row::search; })
            described.search = &Row::search;
        else
            described.matches = &Row::matches;
        return described;
    }

    // Members are destroyed in reverse order, so the testers and the view go before the proxy, the
    // model and the list. Keep each one declared after what it reads.
    ListState<Record> state;
    Model model{description()};
    RecordFilterProxy proxy;
    RecordListView view;
    // The testers check the model and the proxy whenever these signal a change, and report a
    // broken row count or index as a test failure.
    QAbstractItemModelTester modelTester{&model,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester proxyTester{&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};

    Page() {
        for (int at = 0; at < kNames.size(); ++at)
            state.records.append(Kind::make(QString::number(at + 1), kNames.at(at)));
        // The records written straight into the list are handed over again as the answer of a
        // load, so the page starts from a load that has finished.
        const typename ListState<Record>::Ticket ticket = state.beginLoad();
        state.finishLoad(ticket, state.records);
        // The model takes up the list before the proxy and the view are attached, so they start
        // with four rows and not with an empty model.
        model.follow(state.records);
        proxy.setSourceModel(&model);
        view.setRowDelegate(new typename Kind::Delegate(&view));
        view.setModel(&proxy);
        view.resize(600, 800);
        view.show();
    }

    // The titles as read through the view, thus after model, search proxy and delegate.
    QStringList painted() { return ListRows::texts(&view, &Row::title); }
    // The titles the rows should have, built from the holder's records without the model.
    // Comparing this with painted() shows whether the views kept up.
    QStringList held() const {
        QStringList titles;
        for (const Record &record : state.records)
            titles << Row::of(record).title;
        return titles;
    }
};

// The (first, last) runs a spy on rowsInserted / rowsRemoved / dataChanged saw, as "first-last".
QStringList runs(const QSignalSpy &spy) {
    // Two signal shapes are read here. dataChanged carries two indexes, top left and bottom right;
    // rowsInserted and rowsRemoved carry the parent index and two row numbers. In a flat list that
    // parent is invalid, so a valid first index marks a dataChanged. A change of row 2 gives
    // "2-2", an insertion of rows 2 to 4 gives "2-4".
    QStringList seen;
    for (const QList<QVariant> &signal : spy) {
        const QVariant first = signal.at(0);
        if (first.canConvert<QModelIndex>() && signal.size() >= 2 &&
            signal.at(1).canConvert<QModelIndex>() && first.value<QModelIndex>().isValid())
            seen << QStringLiteral("%1-%2")
                        .arg(first.value<QModelIndex>().row())
                        .arg(signal.at(1).value<QModelIndex>().row());
        else
            seen << QStringLiteral("%1-%2").arg(signal.at(1).toInt()).arg(signal.at(2).toInt());
    }
    return seen;
}

// Does `operation` to the holder's list.
template <class Kind> void change(Page<Kind> &page, const QString &operation) {
    using Record = typename Kind::Record;
    // An operation with none of the names below, such as "nothing", leaves the list as it is.
    if (operation == "prepend") {
        // Id "9" is not among the starting ids, so this is a new row at 0.
        page.state.prepend(Kind::make("9", "Pulsar"));
    } else if (operation == "replace") {
        // The same id with another name: the record stays at row 2 and only its content changes.
        page.state.replace("3", Kind::make("3", "Jupiter"));
    } else if (operation == "take") {
        page.state.take("2");
    } else if (operation == "take and prepend") {
        // Nexon leaves row 3 before Pulsar enters at row 0, so the removal is reported as "3-3";
        // in the other order it would have stood at row 4.
        page.state.take("4");
        page.state.prepend(Kind::make("9", "Pulsar"));
    } else if (operation == "load") {
        const auto ticket = page.state.beginLoad();
        // The answer keeps three of the four records and has the same length as before. It still
        // counts as a load, so the model is expected to start again and not to look for the
        // difference.
        QList<Record> answer = page.state.records;
        answer.removeLast();
        answer.append(Kind::make("8", "Verna"));
        page.state.finishLoad(ticket, answer);
    } else if (operation == "change only the holder knows") {
        // The id is overwritten with the value it already has. The content stays equal, but
        // touch() announces a change without saying which row, so the model can only start again.
        page.state.records[0].id = QStringLiteral("1");
        page.state.touch();
    } else if (operation == "load, then take") {
        // The load is not followed before the removal, so the model still holds the older list
        // when "2" is taken.
        change(page, "load");
        page.state.take("2");
    }
}

} // namespace

// The templates hold the test bodies, since moc takes no template method as a slot. The slots
// further down read the `kind` or `model` column and call the fitting instance; the bodies fetch
// their remaining columns from the same data row.
class RecordListFollowingTest : public QObject {
    Q_OBJECT

    template <class Kind> void followsRowByRow() {
        QFETCH(QString, operation);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, changed);
        QFETCH(int, resets);

        Page<Kind> page;
        // Checked before the change as well, so that a mismatch at the end is due to the
        // operation.
        QCOMPARE(page.painted(), page.held());
        // A roll-back puts back what a removal took: the removal is followed first.
        typename ListState<typename Kind::Record>::Removed taken;
        if (operation == "restore") {
            taken = page.state.take("2");
            page.model.follow(page.state.records);
        }
        // The spies start only now: the first load, and the removal that "restore" needs, are not
        // in their counts.
        QSignalSpy insertedSpy(&page.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removedSpy(&page.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changedSpy(&page.model, &QAbstractItemModel::dataChanged);
        QSignalSpy resetSpy(&page.model, &QAbstractItemModel::modelReset);

        if (operation == "restore")
            page.state.restore(taken);
        else
            change(page, operation);
        // Changes made in place were followed as they were made; the others when the holder
        // tells.
        QCOMPARE(page.model.follow(page.state.records), resets > 0);
        // Following the same list again costs nothing.
        QVERIFY(!page.model.follow(page.state.records));

        // Each signal has its own spy, so the runs are compared in order within one kind of
        // signal, not between insertions and removals.
        QCOMPARE(runs(insertedSpy), inserted);
        QCOMPARE(runs(removedSpy), removed);
        QCOMPARE(runs(changedSpy), changed);
        QCOMPARE(resetSpy.size(), resets);
        QCOMPARE(page.painted(), page.held());
    }

    template <class Kind> void searchFollowsTheRows() {
        Page<Kind> page;
        // "Honda Creta" and "Creta": only the second record answers.
        page.proxy.setQuery(QStringLiteral("cre"));
        QCOMPARE(page.painted(), QStringList{Kind::title("Creta")});

        // "Cresta" matches "cre" too, so an inserted row has to pass through the running search
        // and come out first.
        page.state.prepend(Kind::make("9", "Cresta"));
        page.model.follow(page.state.records);
        QCOMPARE(page.painted(), (QStringList{Kind::title("Cresta"), Kind::title("Creta")}));

        // Record "2" stops matching: a changed row has to leave the search result without a new
        // query.
        page.state.replace("2", Kind::make("2", "Verna"));
        page.model.follow(page.state.records);
        QCOMPARE(page.painted(), QStringList{Kind::title("Cresta")});

        // The reverse case: Nexon, hidden until now, turns into a match and has to appear in its
        // place after Cresta.
        page.state.replace("4", Kind::make("4", "Creta"));
        page.model.follow(page.state.records);
        QCOMPARE(page.painted(), (QStringList{Kind::title("Cresta"), Kind::title("Creta")}));

        page.state.take("9");
        page.model.follow(page.state.records);
        QCOMPARE(page.painted(), QStringList{Kind::title("Creta")});

        // A new query over the rows as they are now.
        page.proxy.setQuery(QStringLiteral("ver"));
        // Verna is record "2", which the earlier query had hidden since its change; the new query
        // must see its new text, not the one it was loaded with.
        QCOMPARE(page.painted(), QStringList{Kind::title("Verna")});
        // An empty query lets each row through again.
        page.proxy.setQuery(QString());
        QCOMPARE(page.painted(), page.held());
    }

    template <class Kind> void selectionSurvives() {
        Page<Kind> page;
        // The selection is given by id. Record "4" starts at row 3, moves to row 2 when "1" is
        // taken and back to row 3 when "9" is prepended; the selection must go with it each time.
        // Record "3" is replaced under the same id and stays selected.
        page.model.setSelection({"3", "4"});
        page.state.take("1");
        page.model.follow(page.state.records);
        page.state.prepend(Kind::make("9", "Pulsar"));
        page.model.follow(page.state.records);
        page.state.replace("3", Kind::make("3", "Jupiter"));
        page.model.follow(page.state.records);
        QCOMPARE(page.model.selection(), (QStringList{"3", "4"}));
        for (const QString &id : QStringList{"3", "4"})
            QVERIFY2(ListRows::isSelected(&page.view, id), qPrintable(id));
        // Neither the new row nor the neighbour that shifted may have picked up the selection.
        for (const QString &id : QStringList{"9", "2"})
            QVERIFY2(!ListRows::isSelected(&page.view, id), qPrintable(id));
        // Unselecting by id reaches the row where it now stands.
        QSignalSpy changedSpy(&page.model, &QAbstractItemModel::dataChanged);
        page.model.setSelected("4", false);
        // The list is now 9, 2, 3, 4, so id "4" stands at row 3, and only that row is reported as
        // changed.
        QCOMPARE(runs(changedSpy), QStringList{"3-3"});
        QVERIFY(!ListRows::isSelected(&page.view, "4"));
    }

    // A model of the list (`makeModel(state)`), up to date, sees each of `operation`'s rows
    // before it goes, and the holder's list is changed without a copy of its records.
    template <class Model>
    void changesInPlace(const std::function<std::unique_ptr<Model>()> &makeModel) {
        QFETCH(QString, operation);
        QFETCH(int, copies);
        ListState<Counted> state;
        QList<Counted> loaded;
        for (int at = 0; at < kNames.size(); ++at)
            loaded.append(Counted(QString::number(at + 1), kNames.at(at)));
        // The ticket from beginLoad() ties the answer to its load; here both happen at once.
        state.finishLoad(state.beginLoad(), loaded);
        // QList shares its data between copies until one is written. A list still held here could
        // force the holder's next change to copy each record, and the count would blame the holder
        // for it.
        loaded.clear();
        const std::unique_ptr<Model> model = makeModel();
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->follow(state.records);
        // Once followed, model and holder share one block of records. A write to shared data
        // copies it, so a count of 0 below also shows that the model had let go of its share in
        // time.
        QVERIFY(model->records().isSharedWith(state.records));
        ListState<Counted>::Removed taken;
        if (operation == "restore") {
            taken = state.take("2");
            model->follow(state.records);
        }
        QStringList goingRows;
        // The signal comes before the row goes, so its text must still be readable at that moment.
        // Reading it in the slot proves this: taking "3" has to give "Activa", not the row that
        // moves up.
        QObject::connect(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved, model.get(),
                         [&](const QModelIndex &, int first) {
                             goingRows << model->index(first, 0).data().toString();
                         });

        // Set to 0 here because building and loading the list made copies of their own.
        Counted::copies = 0;
        if (operation == "take")
            state.take("3");
        else if (operation == "prepend")
            state.prepend(Counted("9", "Pulsar"));
        else if (operation == "replace")
            state.replace("3", Counted("3", "Jupiter"));
        else if (operation == "restore")
            state.restore(taken);
        QCOMPARE(Counted::copies, copies);
        // False means that nothing was left to do: the model had followed the change while it was
        // made.
        QVERIFY(!model->follow(state.records));
        // Model and holder must share one block again, or the next change in place would start
        // from two separate lists.
        QVERIFY(model->records().isSharedWith(state.records));
        // Only "take" removes a row; the others must not pass a removal on to the views.
        QCOMPARE(goingRows, operation == "take" ? QStringList{"Activa"} : QStringList());
        // Column 0 exists in the list model and in the table model alike, so one loop reads the
        // rows of both.
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        QStringList held;
        for (const Counted &record : state.records)
            held << record.name;
        QCOMPARE(shown, held);
    }

    // A load whose first pages showed: the answer's further rows are appended to them in one run;
    // an answer that does not begin with the rows shown, or a load that failed, starts again.
    template <class Kind> void pagedAnswerAppendsItsRest() {
        using Record = typename Kind::Record;
        QFETCH(QString, ending);
        QFETCH(QStringList, inserted);
        QFETCH(int, resets);
        Page<Kind> page;
        // Kept from before the load began, to compare with what a failed load leaves behind.
        const QList<Record> before = page.state.records;
        const auto ticket = page.state.beginLoad();
        QList<Record> answer;
        // The new ids run from 10 to 14, apart from the starting ids 1 to 4, so no old record can
        // be taken for one of the answer.
        for (const char *name : {"Pulsar", "Verna", "Jupiter", "Kwid", "Ertiga"})
            answer.append(Kind::make(QString::number(answer.size() + 10), name));
        // The first two records, Pulsar and Verna, show while the load is still open; the ticket
        // stays in use for its end.
        QVERIFY(page.state.showPartial(ticket, answer.mid(0, 2)));
        // The partial rows replace the four old ones, so this first step does start the rows
        // again. The spies are made after it and see only how the load ends.
        QVERIFY(page.model.follow(page.state.records));
        QCOMPARE(page.painted(), (QStringList{Kind::title("Pulsar"), Kind::title("Verna")}));
        QSignalSpy insertedSpy(&page.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resetSpy(&page.model, &QAbstractItemModel::modelReset);

        // The full answer begins with the two rows shown, so rows 2 to 4 are appended. Without its
        // first record the answer begins with Verna instead of Pulsar, so nothing can be appended
        // to what is shown. An empty optional stands for a failed load.
        if (ending == "rest")
            QVERIFY(page.state.finishLoad(ticket, answer));
        else if (ending == "other first rows")
            QVERIFY(page.state.finishLoad(ticket, answer.mid(1)));
        else
            QVERIFY(page.state.finishLoad(ticket, std::nullopt));
        page.model.follow(page.state.records);

        QCOMPARE(runs(insertedSpy), inserted);
        QCOMPARE(resetSpy.size(), resets);
        QCOMPARE(page.painted(), page.held());
        // After a failure the holder has its four old records back; otherwise the model holds all
        // five records, or the four left when the first is cut off.
        if (ending == "failed")
            QCOMPARE(page.state.records.size(), before.size());
        else
            QCOMPARE(page.model.records().size(), ending == "rest" ? 5 : 4);
    }

private slots:
    void pagedAnswerAppendsItsRest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<int>("resets");
        // The same three endings for both kinds, so each way of searching is covered by a paged
        // load.
        for (const QString kind : {"vehicles", "sales"}) {
            QTest::addRow("%s: the rest", qPrintable(kind))
                << kind << "rest" << QStringList{"2-4"} << 0;
            QTest::addRow("%s: other first rows", qPrintable(kind))
                << kind << "other first rows" << QStringList() << 1;
            QTest::addRow("%s: failed", qPrintable(kind)) << kind << "failed" << QStringList() << 1;
        }
    }
    void pagedAnswerAppendsItsRest() {
        QFETCH(QString, kind);
        if (kind == "vehicles")
            pagedAnswerAppendsItsRest<Vehicles>();
        else
            pagedAnswerAppendsItsRest<Sales>();
    }

    void changesInPlace_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("operation");
        // Only a record taken out is copied, for the roll-back to put back.
        QTest::addColumn<int>("copies");
        // The expected copies are the same for both models: the count belongs to the holder's
        // change, not to the model that follows it.
        for (const char *model : {"list", "table"}) {
            QTest::addRow("%s: take", model) << QString(model) << "take" << 1;
            QTest::addRow("%s: prepend", model) << QString(model) << "prepend" << 0;
            QTest::addRow("%s: replace", model) << QString(model) << "replace" << 0;
            QTest::addRow("%s: restore", model) << QString(model) << "restore" << 1;
        }
    }
    void changesInPlace() {
        QFETCH(QString, model);
        if (model == "list") {
            using Model = RecordListModel<Counted, CountedRow>;
            // Only `row` is set in the description, as no search runs in this test.
            changesInPlace<Model>([] {
                Model::Description described;
                described.row = &CountedRow::of;
                return std::make_unique<Model>(described);
            });
        } else {
            using Model = RecordTableModel<Counted>;
            // A single column that reads the name, so column 0 gives the same text as the list
            // model's title.
            changesInPlace<Model>([] {
                return std::make_unique<Model>(QList<Model::Column>{
                    {QStringLiteral("Name"), [](const Counted &record) { return record.name; }}});
            });
        }
    }

    void followsRowByRow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<int>("resets");
        for (const QString kind : {"vehicles", "sales"}) {
            // Adds the columns shared by all rows and returns the row by reference, so each call
            // below streams just its expected signals. The kind is part of the row's name, which
            // keeps the two sets apart in the output.
            const auto row = [&kind](const char *operation) -> QTestData & {
                return QTest::addRow("%s: %s", qPrintable(kind), operation)
                       << kind << QString(operation);
            };
            row("nothing") << QStringList() << QStringList() << QStringList() << 0;
            row("prepend") << QStringList{"0-0"} << QStringList() << QStringList() << 0;
            row("replace") << QStringList() << QStringList() << QStringList{"2-2"} << 0;
            row("take") << QStringList() << QStringList{"1-1"} << QStringList() << 0;
            row("restore") << QStringList{"1-1"} << QStringList() << QStringList() << 0;
            // Both steps are followed as single rows: Nexon goes from row 3, then Pulsar comes in
            // at row 0, and no reset takes place.
            row("take and prepend")
                << QStringList{"0-0"} << QStringList{"3-3"} << QStringList() << 0;
            row("load") << QStringList() << QStringList() << QStringList() << 1;
            row("change only the holder knows")
                << QStringList() << QStringList() << QStringList() << 1;
            // A model behind the list takes no part in a change made in place.
            row("load, then take") << QStringList() << QStringList() << QStringList() << 1;
        }
    }
    void followsRowByRow() {
        QFETCH(QString, kind);
        if (kind == "vehicles")
            followsRowByRow<Vehicles>();
        else
            followsRowByRow<Sales>();
    }

    void searchFollowsTheRows_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("vehicles") << QStringLiteral("vehicles");
        QTest::newRow("sales") << QStringLiteral("sales");
    }
    void searchFollowsTheRows() {
        QFETCH(QString, kind);
        if (kind == "vehicles")
            searchFollowsTheRows<Vehicles>();
        else
            searchFollowsTheRows<Sales>();
    }

    // Needs the same single `kind` column, so the rows of the search test are used again.
    void selectionSurvives_data() { searchFollowsTheRows_data(); }
    void selectionSurvives() {
        QFETCH(QString, kind);
        if (kind == "vehicles")
            selectionSurvives<Vehicles>();
        else
            selectionSurvives<Sales>();
    }
};
KESTROVE_TEST(RecordListFollowingTest)

#include "record_list_following_test.moc"
