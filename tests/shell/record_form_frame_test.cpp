// The frame of the record forms: its sections in the order they are added, the submit and cancel
// buttons last, busy while a save runs, and the close icon and "Cancel" asking to close.

#include "records/forms/record_form_frame.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"
#include "ui/change_notifier.h"
#include "ui/navigator.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Adds nothing to ChangeNotifier but a type of its own, by which the root can register it and
// read<>() can find it.
class FollowedHolder : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// What a form following one holder saw.
struct Seen {
    // Counts the calls of the three functions given to follow(): the look-up of the holders, the
    // refresh of what is shown and the start of the loads.
    int found = 0;
    int refreshed = 0;
    int started = 0;
};

} // namespace

class RecordFormFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Builds a form by hand, row by row, and judges it by the places of its widgets, first side by
    // side and then stacked.
    void sectionsInputsAndButtonsInOrder() {
        RecordFormFrame frame(QStringLiteral("Add Vehicle"), QStringLiteral("SUBMIT"), true);
        frame.addSection(QStringLiteral("BASIC"), QStringLiteral("car"));
        auto *left = new QLineEdit(frame.card());
        auto *right = new QLineEdit(frame.card());
        frame.addInputs(left, right);
        auto *alone = new QLineEdit(frame.card());
        frame.addInputs(alone);
        auto *below = new QLineEdit(frame.card());
        // This row is there to give the lone input a lower neighbour, against which the gap below
        // it is measured further down.
        frame.addInputs(below, new QLineEdit(frame.card()));
        frame.addButtons();
        frame.resize(650, 600);
        frame.show();
        // The layout settles when the window is shown; places read earlier would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        QCOMPARE(frame.findChild<QLabel *>(QStringLiteral("panelTitle"))->text(),
                 QStringLiteral("Add Vehicle"));
        // Measures from the top of the frame, since y() counts from a widget's own parent and the
        // widgets compared need not share one.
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
        // The lone input must be narrower than the full row, which runs from the left input's edge
        // to the right one's. It is exactly as wide as the left input.
        QVERIFY(alone->width() < right->geometry().right() - left->x());
        QCOMPARE(alone->width(), left->width());
        // Stacked on a narrow page, a lone input's row is no taller than the input.
        frame.setStackBelow(800);
        // At 650 the pairs stood side by side under the default limit. With the limit raised to
        // 800, a width of 640 lies below it and the pairs are stacked.
        frame.resize(640, 600);
        QTRY_VERIFY(top(right) > top(left));
        // The gap below the lone input must equal the gap above it. If the empty place beside it
        // kept a row of its own when stacked, the lower gap would be larger.
        QCOMPARE(top(below) - (top(alone) + alone->height()),
                 top(alone) - (top(right) + right->height()));
        QVERIFY(top(frame.submitButton()) > top(alone));
        QCOMPARE(frame.submitButton()->text(), QStringLiteral("SUBMIT"));
        QVERIFY(frame.cancelButton()->x() < frame.submitButton()->x());
    }

    // A form page opens with the keyboard in its first field (not on the close icon), and Escape
    // there closes the page as the close icon does.
    void thePageStartsInTheFirstFieldAndEscapeCloses() {
        // The navigator starts at "/list", so that the form pushed on top of it has a page to
        // return to when it closes.
        QWidget window;
        auto *navigator = new Navigator(
            [](const RouteSettings &settings) {
                // The name is copied into the inner function, because that function builds the
                // page later, when the `settings` reference may no longer be valid.
                return Route(settings, [name = settings.name](QWidget *parent) -> QWidget * {
                    if (name == QStringLiteral("/list"))
                        return new QLabel(name, parent);
                    auto *frame = new RecordFormFrame(QStringLiteral("Add Vehicle"),
                                                      QStringLiteral("SUBMIT"), true, parent);
                    auto *first = new QLineEdit(frame->card());
                    first->setObjectName(QStringLiteral("firstField"));
                    frame->addInputs(first, new QLineEdit(frame->card()));
                    frame->addButtons();
                    // The frame only asks to be closed; whoever made it decides what follows. Here
                    // the page is popped, and with the frame as context the connection ends when
                    // the frame does.
                    QObject::connect(frame, &RecordFormFrame::closeRequested, frame,
                                     [frame] { Navigator::popFrom(frame); });
                    return frame;
                });
            },
            QStringLiteral("/list"), &window);
        navigator->resize(650, 600);
        window.resize(650, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        navigator->pushNamed(QStringLiteral("/form"));
        // The first field gets the keyboard some time after the push, and until then there may be
        // no focus widget at all, so null is tested first on each try.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == QStringLiteral("firstField"));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("firstField"));

        QTest::keyClick(focused, Qt::Key_Escape);
        // Depth 1 means that only "/list" is left: Escape went from the field to the frame, which
        // asked to close.
        QTRY_COMPARE(navigator->depth(), 1);
    }

    // A group of radio buttons is one stop both ways, at its chosen button, else at its first.
    void aRadioGroupIsOneStopAtItsChoice_data() {
        // `chosen` is the index of the button ticked beforehand, with -1 for none, and `stop`
        // names the button at which Tab must arrive.
        QTest::addColumn<bool>("buttonGroup");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("stop");
        QTest::newRow("none chosen") << false << -1 << QStringLiteral("optionFirst");
        QTest::newRow("the last chosen") << false << 2 << QStringLiteral("optionLast");
        QTest::newRow("a group, none chosen") << true << -1 << QStringLiteral("optionFirst");
        QTest::newRow("a group, the middle chosen") << true << 1 << QStringLiteral("optionMiddle");
    }
    void aRadioGroupIsOneStopAtItsChoice() {
        QFETCH(bool, buttonGroup);
        QFETCH(int, chosen);
        QFETCH(QString, stop);
        RecordFormFrame frame(QStringLiteral("Add Service"), QStringLiteral("SUBMIT"), false);
        auto *before = new QLineEdit(frame.card());
        before->setObjectName(QStringLiteral("before"));
        auto *options = new QWidget(frame.card());
        auto *row = new QHBoxLayout(options);
        // Radio buttons exclude one another through a shared parent or through a QButtonGroup. The
        // rows cover both, as the single stop must not depend on which is used. The group belongs
        // to `options` and is deleted with it.
        auto *group = buttonGroup ? new QButtonGroup(options) : nullptr;
        QList<QRadioButton *> radios;
        for (const char *name : {"optionFirst", "optionMiddle", "optionLast"}) {
            auto *radio = new QRadioButton(QString::fromLatin1(name), options);
            radio->setObjectName(QString::fromLatin1(name));
            row->addWidget(radio);
            if (group)
                group->addButton(radio);
            radios.append(radio);
        }
        if (chosen >= 0)
            radios.at(chosen)->setChecked(true);
        auto *after = new QLineEdit(frame.card());
        after->setObjectName(QStringLiteral("after"));
        frame.addInputs(before, options);
        frame.addInputs(after);
        frame.addButtons();
        frame.resize(650, 500);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        before->setFocus(Qt::TabFocusReason);

        // Sends the key to the widget that has the focus and returns the name of the one that has
        // it afterwards, so something must be focused before the call. Shift+Tab reaches Qt as
        // Backtab with Shift held, which is imitated here.
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        };
        QCOMPARE(press(Qt::Key_Tab), stop);
        QCOMPARE(press(Qt::Key_Tab), QStringLiteral("after"));
        QCOMPARE(press(Qt::Key_Backtab), stop);
        QCOMPARE(press(Qt::Key_Backtab), QStringLiteral("before"));
        // Once the arrows moved within the group, it is still one stop, at the new choice.
        QCOMPARE(press(Qt::Key_Tab), stop);
        press(Qt::Key_Right);
        // Where the arrow leads depends on the row, for example when the last button was chosen,
        // so the name is read and not fixed. What counts is that Shift+Tab returns to that same
        // button.
        const QString moved = QApplication::focusWidget()->objectName();
        QCOMPARE(press(Qt::Key_Tab), QStringLiteral("after"));
        QCOMPARE(press(Qt::Key_Backtab), moved);
    }

    void busyRefusesBothButtonsAndCloseIsAsked() {
        RecordFormFrame frame(QStringLiteral("Edit"), QStringLiteral("UPDATE"), true);
        frame.addButtons();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The spies are attached before the first press, so that a signal sent while the frame is
        // busy would be counted.
        QSignalSpy submitted(&frame, &RecordFormFrame::submitClicked);
        QSignalSpy closing(&frame, &RecordFormFrame::closeRequested);

        frame.setBusy(true);
        QVERIFY(frame.submitButton()->isBusy());
        QVERIFY(!frame.cancelButton()->isEnabled());
        // The press is made although the button is busy: it must have no effect, not merely look
        // disabled.
        QTest::mouseClick(frame.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted.size(), 0);

        frame.setBusy(false);
        QTest::mouseClick(frame.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted.size(), 1);
        QTest::mouseClick(frame.cancelButton(), Qt::LeftButton);
        QTest::mouseClick(frame.findChild<QToolButton *>(QStringLiteral("panelClose")),
                          Qt::LeftButton);
        // Cancel and the close icon send the same signal, once each, which makes two.
        QCOMPARE(closing.size(), 2);
    }

    // A form made apart from the window finds its holder once it sits under the scope (made
    // inside it, or moved there later), shows what it holds, follows its notifications and starts
    // its loads once.
    void followsItsHoldersOnceUnderTheScope_data() {
        QTest::addColumn<bool>("madeInScope");
        QTest::newRow("made inside the scope") << true;
        QTest::newRow("joins the scope when shown") << false;
    }
    void followsItsHoldersOnceUnderTheScope() {
        QFETCH(bool, madeInScope);
        // The root is declared before the scopes that point to it. Locals are destroyed in reverse
        // order, so it outlives them.
        ProviderRoot root;
        root.registerHolder<FollowedHolder>();
        ProviderScope scope(&root);
        auto *form = new QWidget;
        if (madeInScope)
            scope.setChild(form);
        auto *frame =
            new RecordFormFrame(QStringLiteral("Add"), QStringLiteral("SUBMIT"), false, form);
        Seen seen;
        FollowedHolder *followed = nullptr;
        // The first function gets the root once the frame is under a scope and returns the holders
        // to listen to. The second runs when what is shown has to be renewed, the third once to
        // start the loads.
        frame->follow({[&](ProviderRoot &at) {
                           ++seen.found;
                           followed = &at.read<FollowedHolder>();
                           return QList<ChangeNotifier *>{followed};
                       },
                       [&] { ++seen.refreshed; }, [&] { ++seen.started; }});
        // A frame made in the scope just after: once it has looked its holders up, this one's
        // first turn has passed too.
        auto *witnessForm = new QWidget;
        ProviderScope witnessScope(&root);
        witnessScope.setChild(witnessForm);
        auto *witness = new RecordFormFrame(QStringLiteral("Add"), QStringLiteral("SUBMIT"), false,
                                            witnessForm);
        int witnessFound = 0;
        witness->follow({[&](ProviderRoot &at) {
                             ++witnessFound;
                             return QList<ChangeNotifier *>{&at.read<FollowedHolder>()};
                         },
                         [] {}, [] {}});
        // That something did not happen cannot be waited for. Once the later witness has had its
        // look-up, the first frame has had its chance too, and a count of 0 is a result.
        QTRY_COMPARE(witnessFound, 1);
        if (madeInScope) {
            QCOMPARE(seen.found, 1); // looked up on the first turn, before any showing
            QCOMPARE(seen.started, 1);
        } else {
            QCOMPARE(seen.found, 0);
            QCOMPARE(seen.started, 0);
            QVERIFY(!frame->holdersFound());
        }
        if (!madeInScope)
            scope.setChild(form);
        scope.resize(400, 300);
        scope.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scope));
        // For the frame that joins late, the look-up and the start happen only now. For the one
        // made inside, the counts must still be 1 after the showing.
        QTRY_COMPARE(seen.started, 1);
        QCOMPARE(seen.found, 1);
        QVERIFY(frame->holdersFound());
        // How often the frame refreshed up to here is not fixed, only that it did so at least
        // once. The later checks therefore count from this number.
        const int before = seen.refreshed;
        QVERIFY(before >= 1);
        followed->notifyListeners();
        // Compared without waiting: a notification must refresh the form before notifyListeners()
        // returns.
        QCOMPARE(seen.refreshed, before + 1);
        form->hide();
        form->show();
        QTRY_COMPARE(seen.refreshed, before + 2); // shown again: what the holder holds shows again
        // Hiding and showing renews what is displayed but must not look the holders up or start
        // the loads a second time.
        QCOMPARE(seen.started, 1);
        QCOMPARE(seen.found, 1);
    }
};

KESTROVE_TEST(RecordFormFrameTest)

#include "record_form_frame_test.moc"
