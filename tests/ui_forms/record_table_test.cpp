// The table variant of the record list frame: columns described per kind, cells asked for on
// demand, the search through the shared filter proxy, and a list followed again at no cost.

#include "support/test_registry.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_table_model.h"
#include "ui/record_table_view.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

struct StockItem {
    QString id;
    QString name;
    int quantity = 0;
};

using StockModel = RecordTableModel<StockItem>;

StockModel *stockModel(QObject *parent) {
    return new StockModel(
        {{QStringLiteral("Item"), [](const StockItem &item) { return QVariant(item.name); }},
         {QStringLiteral("Qty"), [](const StockItem &item) { return QVariant(item.quantity); },
          Qt::AlignRight | Qt::AlignVCenter}},
        parent);
}

const QList<StockItem> kStock{
    {"S1", "Brake pad", 12}, {"S2", "Oil filter", 0}, {"S3", "Brake fluid", 4}};

QStringList column(QAbstractItemModel *model, int column) {
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

} // namespace

class RecordTableTest : public QObject {
    Q_OBJECT
private slots:
    void columnsShowWhatEachKindDescribes() {
        QObject owner;
        StockModel *model = stockModel(&owner);
        QVERIFY(model->follow(kStock));
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Item");
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Qty");
        QCOMPARE(column(model, 0), (QStringList{"Brake pad", "Oil filter", "Brake fluid"}));
        QCOMPARE(column(model, 1), (QStringList{"12", "0", "4"}));
        QCOMPARE(model->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model->index(2, 0).data(RecordListModelBase::IdRole).toString(), "S3");
    }

    void theSameListAgainResetsNothing() {
        QObject owner;
        StockModel *model = stockModel(&owner);
        QList<StockItem> held = kStock;
        QVERIFY(model->follow(held));
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QVERIFY(!model->follow(held));
        QCOMPARE(resets.size(), 0);
        // A list the holder changed is taken.
        held.removeFirst();
        QVERIFY(model->follow(held));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model->rowCount(), 2);
    }

    void theSearchFiltersThroughTheKindsMatcher() {
        QObject owner;
        StockModel *model = stockModel(&owner);
        model->follow(kStock);
        auto *proxy = new RecordFilterProxy(&owner);
        proxy->setSourceModel(model);
        proxy->setMatcher([model](int row, const QString &query) {
            return model->records().at(row).name.contains(query, Qt::CaseInsensitive);
        });
        proxy->setQuery(QStringLiteral("brake"));
        QCOMPARE(column(proxy, 0), (QStringList{"Brake pad", "Brake fluid"}));
        proxy->setQuery(QString());
        QCOMPARE(proxy->rowCount(), 3);
    }

    void theViewShowsTheColumnsAndReportsEnter() {
        QObject owner;
        StockModel *model = stockModel(&owner);
        model->follow(kStock);
        RecordTableView view;
        view.setModel(model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.horizontalHeader()->count(), 2);
        QCOMPARE(view.rowHeight(0), 44);
        QVERIFY(view.visualRect(model->index(2, 1)).isValid());
        QSignalSpy activated(&view, &QAbstractItemView::activated);
        view.setCurrentIndex(model->index(1, 0));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toModelIndex().data().toString(), "Oil filter");
    }
};

KESTROVE_TEST(RecordTableTest)
#include "record_table_test.moc"
