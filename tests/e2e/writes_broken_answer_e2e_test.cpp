// The program's creates and updates against the development backend, each answer broken after the
// backend stored the write (the connection closed, the answer cut off, the answer too late, an
// answer of `null`): the write is stored once, and the retry finds it among the backend's own
// records rather than storing it again (an update is sent again: it sets the same values once
// more). Each write is sent by its holder, its list loaded first as its page does, with the body
// its form sends.

#include "dev_backend.h"
#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "records/api/api_client.h"
#include "records/store/unsettled_writes.h"
#include "support/breaking_proxy.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "writes_broken_answer_rows.h"

#include <QTest>
#include <QUrl>
#include <memory>

namespace {

using Break = BreakingProxy::Break;

struct BreakKind {
    const char *name;
    Break how;
};
const BreakKind kBreaks[] = {
    {"connection closed", Break::Closed},
    {"cut off", Break::Cut},
    {"too late", Break::Late},
    {"null", Break::Null},
};

// How long the client waits for an answer the proxy holds back: long enough for the backend to
// take the write on a loaded machine.
constexpr std::chrono::milliseconds kLateWait{1500};

} // namespace

class WritesBrokenAnswerE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<E2eSession> m_session;
    std::unique_ptr<BreakingProxy> m_proxy;

private slots:
    void initTestCase() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        m_session = std::make_unique<E2eSession>();
        QVERIFY2(m_session->signInThroughApi(), qPrintable(m_session->error()));
        const QUrl backend(m_session->backend().apiBase());
        m_proxy = std::make_unique<BreakingProxy>(quint16(backend.port()));
        QVERIFY(m_proxy->port() != 0);
        ApiClient::instance().setApiBase(m_proxy->through(m_session->backend().apiBase()));
    }

    void cleanupTestCase() {
        ApiClient::instance().setTimeout(std::chrono::seconds(25));
        m_proxy.reset();
        m_session.reset();
    }

    void aWriteWhoseAnswerBrokeIsStoredOnce_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        const QList<BrokenAnswerRows::Row> rows = BrokenAnswerRows::all();
        for (int i = 0; i < rows.size(); ++i) {
            for (int k = 0; k < int(std::size(kBreaks)); ++k)
                QTest::addRow("%s%s, %s", rows.at(i).name, rows.at(i).update ? " update" : "",
                              kBreaks[k].name)
                    << i << k;
        }
    }
    void aWriteWhoseAnswerBrokeIsStoredOnce() {
        QFETCH(int, index);
        QFETCH(int, kind);
        const BrokenAnswerRows::Row row = BrokenAnswerRows::all().at(index);
        const BreakKind &broken = kBreaks[kind];
        // A text of the case's own, so that each case's record is told from the others'.
        const QString tag =
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromLatin1(row.tag))
                .arg(index)
                .arg(QString::fromLatin1(broken.name).section(QLatin1Char(' '), 0, 0));
        BrokenAnswerRows::Started started = row.start(tag);
        QVERIFY2(started.failure.isEmpty(), qPrintable(started.failure));
        const QString path = QStringLiteral("/api/v1") + started.path;
        const int before = m_proxy->forwarded(row.method, path);
        QCOMPARE(started.stored(), 0);

        m_proxy->breakNext(row.method, path, broken.how);
        if (broken.how == Break::Late)
            ApiClient::instance().setTimeout(kLateWait);
        const WriteOutcome first = started.press();
        ApiClient::instance().setTimeout(std::chrono::seconds(25));
        QVERIFY2(m_proxy->broke(), "the write was not sent");
        QCOMPARE(m_proxy->forwarded(row.method, path), before + 1);
        if (broken.how == Break::Null) {
            // Answered without a word: a create is looked for at once among the records read
            // again, and found; an update answered 200 is done.
            QVERIFY2(first.ok, qPrintable(first.message));
        } else {
            QVERIFY2(!first.ok, qPrintable(first.message));
            QVERIFY2(first.message.contains(QStringLiteral("It is not known whether it was saved")),
                     qPrintable(first.message));
            if (row.asksFirst) {
                // Nothing to look for it by: the user is told to look, and saving again asks
                // before anything goes out.
                QVERIFY2(first.message.contains(QStringLiteral("please look for it in the list")),
                         qPrintable(first.message));
                const WriteOutcome asked = started.press();
                QVERIFY2(!asked.ok, qPrintable(asked.message));
                QCOMPARE(asked.message, UnsettledWrites::askText);
            } else {
                // Saving again: a create is found among the backend's records, nothing sent
                // again; an update goes again.
                const WriteOutcome second = started.press();
                QVERIFY2(second.ok, qPrintable(second.message));
            }
        }
        QCOMPARE(m_proxy->forwarded(row.method, path),
                 before + (row.update && broken.how != Break::Null ? 2 : 1));
        QCOMPARE(started.stored(), 1);
    }
};

KESTROVE_TEST(WritesBrokenAnswerE2eTest)
#include "writes_broken_answer_e2e_test.moc"
