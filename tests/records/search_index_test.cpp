// A list's search finds exactly the records Qt::CaseInsensitive (or, for the texts compared as
// they are, a plain comparison) finds, never across two texts or two records.

#include "support/test_registry.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_model.h"
#include "ui/search_index.h"

#include <QTest>

namespace {

struct Person {
    QString id;
    QString first;
    QString last;
    QString email;
    QString mobile;
};

const QList<Person> kPeople = {
    {"1", "Asha", "Rao", "asha@example.in", "9810000001"},
    {"2", "  Dev", "Shah  ", "DEV@Example.IN", "98X10000"},
    {"3", "Straße", "Øster", "st@example.in", "9810000003"},
    {"4", "", "Khan", "", ""},
    {"5", "ΣΊΣΥΦΟΣ", "Ünal", "sisyphus@example.in", "abc"},
    {"6", "𐐀dam", "Iyer", "deseret@example.in", "9810000005"},
};

struct PersonRow {
    QString name;
    bool canDelete = true;
    QString displayText() const { return name; }
};

void personSearch(const Person &person, SearchKey &key) {
    key.addAnyCase({person.first, u" ", person.last}, true);
    key.addAnyCase(person.email);
    key.addExact(person.mobile);
}

QStringList shownIds(const RecordFilterProxy &proxy) {
    QStringList ids;
    for (int row = 0; row < proxy.rowCount(); ++row)
        ids.append(proxy.index(row, 0).data(RecordListModelBase::IdRole).toString());
    return ids;
}

SearchIndex indexOf(const QList<Person> &people) {
    SearchIndex index;
    index.reserve(people.size());
    for (const Person &person : people) {
        index.add([&person](SearchKey &key) { personSearch(person, key); });
    }
    return index;
}

// What the search must answer, compared text by text as the lists did before.
QList<int> expected(const QString &query) {
    QList<int> found;
    for (int at = 0; at < kPeople.size(); ++at) {
        const Person &person = kPeople.at(at);
        const QString name = (person.first + QLatin1Char(' ') + person.last).trimmed();
        if (name.contains(query, Qt::CaseInsensitive) ||
            person.email.contains(query, Qt::CaseInsensitive) || person.mobile.contains(query))
            found.append(at);
    }
    return found;
}

} // namespace

class SearchIndexTest : public QObject {
    Q_OBJECT
private slots:
    void findsAsCaseInsensitive_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("first name") << "asha" << QList<int>{0};
        QTest::newRow("upper-case e-mail, lower-case query") << "dev@" << QList<int>{1};
        QTest::newRow("name trimmed at its ends") << "dev shah" << QList<int>{1};
        QTest::newRow("no name without its spaces") << "  dev" << QList<int>{};
        QTest::newRow("sharp s") << "straße" << QList<int>{2};
        QTest::newRow("last name alone") << "khan" << QList<int>{3};
        QTest::newRow("greek capitals") << "σίσυφος" << QList<int>{4};
        QTest::newRow("beyond the basic plane") << "𐐨dam" << QList<int>{5};
        QTest::newRow("mobile as stored") << "98x1" << QList<int>{};
        QTest::newRow("mobile as stored, same case") << "98X1" << QList<int>{1};
        QTest::newRow("mobile digits") << "0000003" << QList<int>{2};
        QTest::newRow("not across a name and its e-mail") << "rao asha" << QList<int>{};
        QTest::newRow("not across two records") << "in dev" << QList<int>{};
        QTest::newRow("common part") << "example.in" << QList<int>{0, 1, 2, 4, 5};
        QTest::newRow("nothing") << "zzz" << QList<int>{};
        QTest::newRow("separator") << QString(QChar(u'\0')) << QList<int>{};
    }

    void findsAsCaseInsensitive() {
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        if (!query.contains(QChar(u'\0')))
            QCOMPARE(expected(query), found);
        SearchIndex index = indexOf(kPeople);
        index.search(query);
        QList<int> answered;
        for (int at = 0; at < index.size(); ++at)
            if (index.holds(at))
                answered.append(at);
        QCOMPARE(answered, found);
    }

    void newQueryNewAnswer() {
        SearchIndex index = indexOf(kPeople);
        index.search(QStringLiteral("asha"));
        QVERIFY(index.holds(0));
        index.search(QStringLiteral("khan"));
        QVERIFY(!index.holds(0));
        QVERIFY(index.holds(3));
    }

    // Records put in under an answered query (a row added at the top, one restored in the middle,
    // the rest of a paged answer at the end) are asked the same query, and a new query then finds
    // among all of them: the index answers as one made from the whole list.
    void insertedRecordsAreSearched_data() {
        QTest::addColumn<QList<int>>("putIn"); // the places in kPeople put in, in this order
        QTest::addColumn<QString>("query");
        QTest::newRow("at the top") << QList<int>{0} << QStringLiteral("asha");
        QTest::newRow("in the middle") << QList<int>{2} << QStringLiteral("example.in");
        QTest::newRow("at the end, one by one") << QList<int>{3, 4, 5} << QStringLiteral("a");
        QTest::newRow("at the end, none found") << QList<int>{4, 5} << QStringLiteral("khan");
    }
    void insertedRecordsAreSearched() {
        QFETCH(QList<int>, putIn);
        QFETCH(QString, query);
        QList<Person> held = kPeople;
        for (int at = int(putIn.size()) - 1; at >= 0; --at)
            held.removeAt(putIn.at(at));
        SearchIndex index = indexOf(held);
        index.search(query);
        for (const int at : putIn) {
            const Person &person = kPeople.at(at);
            index.insert(at, [&person](SearchKey &key) { personSearch(person, key); });
        }
        QCOMPARE(index.size(), kPeople.size());
        const auto answer = [&index] {
            QList<int> found;
            for (int at = 0; at < index.size(); ++at)
                if (index.holds(at))
                    found.append(at);
            return found;
        };
        QCOMPARE(answer(), expected(query));
        for (const QString &next : {QStringLiteral("98"), QStringLiteral("iyer")}) {
            index.search(next);
            QCOMPARE(answer(), expected(next));
        }
    }

    // The search of a list page: the list it opens with, then the holder's next lists, each
    // searched with what the user typed.
    void listSearchFollowsItsRows() {
        RecordListModel<Person, PersonRow>::Description description;
        description.row = [](const Person &person) { return PersonRow{person.first}; };
        description.search = personSearch;
        RecordListModel<Person, PersonRow> model(description);
        RecordFilterProxy proxy;
        proxy.setSourceModel(&model);

        model.follow(kPeople);
        proxy.setQuery(QStringLiteral("example.in"));
        QCOMPARE(shownIds(proxy), (QStringList{"1", "2", "3", "5", "6"}));
        proxy.setQuery(QStringLiteral("khan"));
        QCOMPARE(shownIds(proxy), QStringList{"4"});

        // The holder's list changes under the same query.
        QList<Person> next = kPeople;
        next[0].last = QStringLiteral("Khan");
        next.removeAt(3);
        model.follow(next);
        QCOMPARE(shownIds(proxy), QStringList{"1"});
        proxy.setQuery(QStringLiteral("98x"));
        QCOMPARE(shownIds(proxy), QStringList{});
        proxy.setQuery(QStringLiteral("98X"));
        QCOMPARE(shownIds(proxy), QStringList{"2"});
        proxy.setQuery(QString());
        QCOMPARE(proxy.rowCount(), next.size());
    }
};
KESTROVE_TEST(SearchIndexTest)

#include "search_index_test.moc"
