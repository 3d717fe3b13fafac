// The save of a page that stays open (a settings tab): the page's busy state around the write,
// its done or failure text over it, and whether the write was done.

#include "core/app_theme.h"
#include "records/api/api_client.h"
#include "records/forms/record_form_save.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"

#include <QPointer>
#include <QTest>
#include <memory>

namespace FormSaveInPlace {

QCoro::Task<WriteOutcome> answered(WriteOutcome outcome) {
    co_return outcome;
}

QCoro::Task<WriteOutcome> refusedOnTheWire(QString message) {
    throw ApiException(std::move(message), 502);
    co_return WriteOutcome(true);
}

QCoro::Task<bool> flagged(bool done) {
    co_return done;
}

} // namespace FormSaveInPlace

using namespace FormSaveInPlace;

class RecordFormSaveTest : public QObject {
    Q_OBJECT
private slots:
    void aPageThatStaysShowsWhatTheWriteDid_data() {
        QTest::addColumn<int>("write"); // 0 an outcome, 1 a thrown failure, 2 a flag
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("said"); // the server's message
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("done") << 0 << true << ""
                              << "" << true << "Saved it" << QColor(AppTheme::success);
        QTest::newRow("refused with the server's word")
            << 0 << false << "Name taken"
            << "Error: " << false << "Error: Name taken" << QColor(AppTheme::error);
        QTest::newRow("refused without a word")
            << 0 << false << ""
            << "" << false << "Could not save it" << QColor(AppTheme::error);
        QTest::newRow("failed on the wire")
            << 1 << false << "Bad gateway"
            << "" << false << "Bad gateway" << QColor(AppTheme::error);
        QTest::newRow("a flag: done") << 2 << true << ""
                                      << "" << true << "Saved it" << QColor(AppTheme::success);
        QTest::newRow("a flag: not done")
            << 2 << false << ""
            << "" << false << "Could not save it" << QColor(AppTheme::error);
    }

    void aPageThatStaysShowsWhatTheWriteDid() {
        QFETCH(int, write);
        QFETCH(bool, ok);
        QFETCH(QString, said);
        QFETCH(QString, prefix);
        QFETCH(bool, done);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        TestApp app;
        TestWindow &window =
            app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
        QPointer<QWidget> page = window.page();
        QVERIFY(page);

        auto busy = std::make_shared<QList<bool>>();
        QCoro::Task<WriteOutcome> call = write == 0   ? answered(WriteOutcome(ok, said))
                                         : write == 1 ? refusedOnTheWire(said)
                                                      : RecordFormSave::fromFlag(flagged(ok));
        RecordFormSave::Texts texts(QStringLiteral("Saved it"),
                                    QStringLiteral("Could not save it"));
        texts.failedPrefix = prefix;
        const bool answer = runTask(RecordFormSave::runInPlace(
            page, [busy](bool on) { busy->append(on); }, std::move(call), std::move(texts)));

        QCOMPARE(answer, done);
        QCOMPARE(*busy, (QList<bool>{true, false}));
        QTRY_COMPARE(window.snackText(), shown);
        QCOMPARE(window.snackColour(), colour);
        // The page stays where it was.
        QVERIFY(page && page->isVisible());
    }
};

KESTROVE_TEST(RecordFormSaveTest)
#include "record_form_save_test.moc"
