// The frame of the record forms: its sections in the order they are added, the submit and cancel
// buttons last, busy while a save runs, and the close icon and "Cancel" asking to close.

#include "support/test_registry.h"
#include "ui/busy_button.h"
#include "widgets/record_form_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class RecordFormFrameTest : public QObject {
    Q_OBJECT
private slots:
    void sectionsInputsAndButtonsInOrder() {
        RecordFormFrame frame(QStringLiteral("Add Vehicle"), QStringLiteral("SUBMIT"), true);
        frame.addSection(QStringLiteral("BASIC"), QStringLiteral("car"));
        auto *left = new QLineEdit(frame.card());
        auto *right = new QLineEdit(frame.card());
        frame.addInputs(left, right);
        auto *alone = new QLineEdit(frame.card());
        frame.addInputs(alone);
        frame.addButtons();
        frame.resize(650, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        QCOMPARE(frame.findChild<QLabel *>(QStringLiteral("panelTitle"))->text(),
                 QStringLiteral("Add Vehicle"));
        const auto top = [&frame](QWidget *widget) {
            return widget->mapTo(&frame, QPoint(0, 0)).y();
        };
        QWidget *heading = frame.findChild<QWidget *>(QStringLiteral("sectionHeader"));
        QVERIFY(top(heading) < top(left));
        QCOMPARE(top(left), top(right));
        QVERIFY(left->x() < right->x());
        // A lone input sits at the left and leaves room beside it.
        QVERIFY(top(alone) > top(left));
        QCOMPARE(alone->x(), left->x());
        QVERIFY(alone->width() < right->geometry().right() - left->x());
        QVERIFY(top(frame.submitButton()) > top(alone));
        QCOMPARE(frame.submitButton()->text(), QStringLiteral("SUBMIT"));
        QVERIFY(frame.cancelButton()->x() < frame.submitButton()->x());
    }

    void busyRefusesBothButtonsAndCloseIsAsked() {
        RecordFormFrame frame(QStringLiteral("Edit"), QStringLiteral("UPDATE"), true);
        frame.addButtons();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QSignalSpy submitted(&frame, &RecordFormFrame::submitClicked);
        QSignalSpy closing(&frame, &RecordFormFrame::closeRequested);

        frame.setBusy(true);
        QVERIFY(frame.submitButton()->isBusy());
        QVERIFY(!frame.cancelButton()->isEnabled());
        QTest::mouseClick(frame.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted.size(), 0);

        frame.setBusy(false);
        QTest::mouseClick(frame.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted.size(), 1);
        QTest::mouseClick(frame.cancelButton(), Qt::LeftButton);
        QTest::mouseClick(frame.findChild<QToolButton *>(QStringLiteral("panelClose")),
                          Qt::LeftButton);
        QCOMPARE(closing.size(), 2);
    }
};

KESTROVE_TEST(RecordFormFrameTest)

#include "record_form_frame_test.moc"
