// Every create and update of the program against a server that stores what it is sent and then
// answers too late, cuts its answer off, closes the connection or answers `null`: one record is
// stored, the user is told the outcome is unknown, the list the user is sent to look in is read
// again at once, the form keeps its values, and saving again looks for the record before
// anything is sent again (an update is sent again: it sets the same values once more and makes
// no second record; a create nothing can look for asks first).

#include "billing/billing_test_support.h"
#include "records/api/api_client.h"
#include "records/store/unsettled_writes.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "write_outcomes/write_table.h"

#include <QTest>

namespace {

// The answers that leave a write's outcome unknown, each the server's whole answer had it come
// whole, and an answer of `null`.
QList<std::pair<const char *, ScriptedResponse>> brokenAnswers(const Json &stored) {
    Json whole = WriteTable::listOf(stored);
    whole["success"] = true;
    QList<std::pair<const char *, ScriptedResponse>> answers = unknownAnswers(whole);
    answers.append({"null", ScriptedResponse::json(Json())});
    return answers;
}

QString requestsText(const FakeRestServer &server) {
    QStringList lines;
    for (const RecordedRequest &request : server.requests())
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    return lines.join(QStringLiteral(", "));
}

} // namespace

class EveryWriteTest : public QObject {
    Q_OBJECT
private slots:
    void aWriteLeftUnansweredIsStoredOnce_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<ScriptedResponse>("broken");
        QTest::addColumn<bool>("answeredNull");
        const QList<WriteTable::Write> all = WriteTable::all();
        for (int i = 0; i < all.size(); ++i) {
            const WriteTable::Write &write = all.at(i);
            const QString name =
                QString::fromLatin1(*write.name ? write.name : "")
                    .append(write.update ? QStringLiteral(" update") : QStringLiteral(""));
            const QString shown =
                *write.name ? name : QStringLiteral("%1 update").arg(write.listPath);
            for (const auto &[kind, answer] : brokenAnswers(write.stored))
                QTest::addRow("%s, %s", qPrintable(shown), kind)
                    << i << answer << (QByteArray(kind) == "null");
        }
    }
    void aWriteLeftUnansweredIsStoredOnce() {
        QFETCH(int, index);
        QFETCH(ScriptedResponse, broken);
        QFETCH(bool, answeredNull);
        const WriteTable::Write write = WriteTable::all().at(index);
        TestApp app;
        app.signIn();
        // The client stops waiting for a late answer after 200 ms (see billing_test_support.h);
        // every other answer, and the retry, have the usual time.
        const bool late = broken.delayMs > 0;
        FakeRestServer &server = app.server();
        server.onJson("GET", write.listPath, WriteTable::listAnswer(write, write.before));
        const WriteTable::Press press = write.start(app);

        // The server stores the write as it takes it, whatever it answers.
        Json after = write.before;
        if (write.update)
            after = Json::array({write.stored});
        else
            after.push_back(write.stored);
        QObject storing;
        connect(&server, &FakeRestServer::requestReceived, &storing, [&] {
            const RecordedRequest last = server.lastRequest();
            if (last.method == write.method && last.path == write.path)
                server.replaceJson("GET", write.listPath, WriteTable::listAnswer(write, after));
        });
        server.clearRequests();
        server.replace(write.method, write.path, broken);

        if (late)
            ApiClient::instance().setTimeout(std::chrono::milliseconds(200));
        const WriteTable::Attempt first = press();
        ApiClient::instance().setTimeout(std::chrono::seconds(25));
        const qsizetype sentFirst = server.requestsTo(write.method, write.path).size();
        QVERIFY2(sentFirst == 1, qPrintable(requestsText(server)));
        if (answeredNull) {
            // A create answered without a word is looked for at once, and found; an update
            // answered 200 is done.
            QVERIFY2(first.saved, qPrintable(first.said));
        } else {
            QVERIFY2(!first.saved, qPrintable(first.said));
            QVERIFY2(first.said.contains(QStringLiteral("It is not known whether it was saved")),
                     qPrintable(first.said));
            QVERIFY(first.formKept);
            // The list the user is told to look in is read again at once: its rows show what
            // the server holds.
            const QString readAgain = write.readAgain.value_or(write.listPath);
            if (!readAgain.isEmpty())
                QTRY_VERIFY2(!server.requestsTo("GET", readAgain).isEmpty(),
                             qPrintable(requestsText(server)));
            if (write.asksFirst) {
                // Nothing to look for it by: the user looks first, and the next save asks
                // before anything goes out again.
                QVERIFY2(first.said.contains(QStringLiteral("please look for it in the list")),
                         qPrintable(first.said));
                const WriteTable::Attempt asked = press();
                QVERIFY2(!asked.saved, qPrintable(asked.said));
                QCOMPARE(asked.said, UnsettledWrites::askText);
                QVERIFY(asked.formKept);
                QVERIFY(app.fence());
                QCOMPARE(server.requestsTo(write.method, write.path).size(), 1);
            }

            // Saving again: a create is looked for and found, nothing sent again; an update
            // goes again.
            Json done = WriteTable::listOf(write.stored);
            done["success"] = true;
            server.replaceJson(write.method, write.path, done);
            const WriteTable::Attempt second = press();
            QVERIFY2(second.saved, qPrintable(second.said));
        }
        QVERIFY(app.allAnswered());
        QCOMPARE(server.requestsTo(write.method, write.path).size(),
                 (write.update || write.asksFirst) && !answeredNull ? 2 : 1);
        if (write.checked) {
            const QString wrong = write.checked(app);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
};

KESTROVE_TEST(EveryWriteTest)
#include "every_write_test.moc"
