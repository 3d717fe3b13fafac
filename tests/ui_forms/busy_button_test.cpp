/*
 * Drives BusyButton with simulated clicks and keys to pin down how it behaves around asynchronous
 * work: presses are ignored and the ring spins while it is busy, and afterwards it returns to the
 * enabled state it had before. Gate supplies work that starts at once and then stays suspended
 * until the test emits opened, which leaves time to inspect the busy state. Other tests switch the
 * state with setBusy or let the work throw.
 */
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"
#include "ui/busy_ring.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {
// Work that runs until the test releases it.
struct Gate : QObject {
    Q_OBJECT
public:
    // Counts starts, not completions, so a refused run shows as an unchanged 1.
    int started = 0;
    QCoro::Task<> work() {
        ++started;
        // A signal emitted before this wait begins would be missed, so the work must be started
        // before the gate is opened.
        co_await qCoro(this, &Gate::opened);
    }
signals:
    void opened();
};
} // namespace

class BusyButtonTest : public QObject {
    Q_OBJECT
private slots:
    void disabledWithARingWhileWorkRuns() {
        BusyButton button(QStringLiteral("SUBMIT"));
        button.resize(200, 48);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        Gate gate;

        // The task is held, not waited for: the gate opens further down, so waiting here would
        // never end.
        QCoro::Task<> running = button.runBusy([&gate] { return gate.work(); });
        QCOMPARE(gate.started, 1);
        QVERIFY(button.isBusy());
        QVERIFY(!button.isEnabled());
        QVERIFY(button.ring()->isVisible());
        QVERIFY(button.ring()->isSpinning());
        QCOMPARE(button.text(), QStringLiteral("SUBMIT"));

        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicked.size(), 0);

        // Another run while busy is ignored.
        runTask(button.runBusy([&gate] { return gate.work(); }));
        QCOMPARE(gate.started, 1);

        emit gate.opened();
        runTask(std::move(running));
        QVERIFY(!button.isBusy());
        QVERIFY(button.isEnabled());
        QVERIFY(!button.ring()->isVisible());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void pressesStayIgnoredWhenSomeoneEnablesABusyButton() {
        BusyButton button(QStringLiteral("SAVE"));
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setBusy(true);
        // Qt delivers clicks to an enabled widget, so from here the button itself has to refuse
        // them.
        button.setEnabled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
    }

    void failureIsPassedOnAndTheButtonIsIdleAgain() {
        BusyButton button;
        bool caught = false;
        try {
            runTask(button.runBusy([]() -> QCoro::Task<> {
                throw std::runtime_error("save failed");
                // Never reached, but it makes the lambda a coroutine, so the exception travels
                // through the task and not straight out of the call.
                co_return;
            }));
        } catch (const std::runtime_error &error) {
            caught = QString::fromUtf8(error.what()) == QLatin1String("save failed");
        }
        QVERIFY(caught);
        QVERIFY(!button.isBusy());
        QVERIFY(button.isEnabled());
    }

    void aDisabledButtonStaysDisabledAfterItsWork() {
        BusyButton button;
        button.setEnabled(false);
        QSignalSpy busy(&button, &BusyButton::busyChanged);
        button.setBusy(true);
        button.setBusy(false);
        QVERIFY(!button.isEnabled());
        // One report for becoming busy and one for becoming idle, though the button stayed
        // disabled throughout.
        QCOMPARE(busy.size(), 2);
    }

    void ringDrawsInTheButtonsTextColour() {
        BusyButton button(QStringLiteral("LOG IN"));
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        button.setPalette(palette);
        QCOMPARE(button.ring()->color(), QColor(Qt::white));
        button.setRingColor(QColor(0x38, 0xBD, 0xF8));
        QCOMPARE(button.ring()->color(), QColor(0x38, 0xBD, 0xF8));
    }
};
KESTROVE_TEST(BusyButtonTest)

#include "busy_button_test.moc"
