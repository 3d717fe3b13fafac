// A list's search finds exactly the records Qt::CaseInsensitive (or, for the texts compared as
// they are, a plain comparison) finds, never across two texts or two records.

#include "support/test_registry.h"
#include "ui/search_index.h"

#include <QTest>

namespace {

struct Person {
    QString first;
    QString last;
    QString email;
    QString mobile;
};

const QList<Person> kPeople = {
    {"Asha", "Rao", "asha@example.in", "9810000001"},
    {"  Dev", "Shah  ", "DEV@Example.IN", "98X10000"},
    {"Straße", "Øster", "st@example.in", "9810000003"},
    {"", "Khan", "", ""},
    {"ΣΊΣΥΦΟΣ", "Ünal", "sisyphus@example.in", "abc"},
    {"𐐀dam", "Iyer", "deseret@example.in", "9810000005"},
};

SearchIndex indexOf(const QList<Person> &people) {
    SearchIndex index;
    index.reserve(people.size());
    for (const Person &person : people) {
        index.add([&person](SearchKey &key) {
            key.addAnyCase({person.first, u" ", person.last}, true);
            key.addAnyCase(person.email);
            key.addExact(person.mobile);
        });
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
};
KESTROVE_TEST(SearchIndexTest)

#include "search_index_test.moc"
