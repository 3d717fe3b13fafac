/*
 * Drives the garage set-up checklist card and the set-up dialog against a scripted server. The
 * card loads its steps from GET /setup-wizard through the SetupWizardProvider at the window's
 * root, and a click on a step leads on to a side panel, a page or the dialog. The tests check how
 * the steps look and move, and which of these ways out make the checklist load again. Answers are
 * scripted before the window is built, since the card asks as soon as it is there. Loads, layout
 * and fades finish later, so those states are waited for, while a plain check right after an
 * action means that the effect must be immediate.
 */
#include "composition/app_shell.h"
#include "core/app_theme.h"
#include "screens_fixtures.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/busy_ring.h"
#include "ui/navigator.h"
#include "widgets/setup_wizard_dialog.h"
#include "widgets/setup_wizard_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>

using namespace ScreenFixtures;

namespace {

// Colour of the ring and icon of the last step once every step is done. A current step that is
// still open has a black ring instead.
const QColor kNavy(0xFF2B4356);

// The checklist as the server sends it: two steps done, the employee step next, then a step the
// card does not know.
Json checklist() {
    // The values cover several cases at once. The percentage 44.6 has to be rounded for the label.
    // One step is completed with true and one with the number 1, and both count as done. The
    // active step is null, so the card has to find the current one itself: the first that is not
    // completed, here the employee.
    return json(R"({"status":true,"data":{
        "progress_percentage":44.6,"can_add_sample_data":true,"total_steps":4,
        "completed_steps":2,"is_all_completed":false,"current_active_step":null,
        "steps":[
          {"step_key":"settings","title":"Garage Settings","is_completed":true,"step_number":1},
          {"step_key":"customer","title":"Add Customer","is_completed":1,"step_number":2},
          {"step_key":"employee","title":"Add Employee","is_completed":false,"step_number":3},
          {"step_key":"loyalty","title":"Loyalty Programme","is_completed":false,
           "step_number":4,"endpoint":null,"action_name":null}]}})");
}

// Every step is complete and no sample data is on offer. Many tests also use it as the answer to a
// reload, where only the fact that it can be read matters.
Json allDone() {
    return json(R"({"status":true,"data":{"progress_percentage":100,"can_add_sample_data":false,
        "steps":[
          {"step_key":"settings","title":"Garage Settings","is_completed":true},
          {"step_key":"job_card","title":"First Job Card","is_completed":true}]}})");
}

// Builds an answer around the given JSON array of steps, for tests that need their own list.
// Sample data is off, so the card has no button for it.
Json withSteps(const char *steps) {
    Json answer = json(R"({"status":true,"data":{"progress_percentage":10,
                          "can_add_sample_data":false}})");
    answer["data"]["steps"] = json(steps);
    return answer;
}

// Puts a step into one text, "key:state:size:icon", for example "employee:current:60:id-card", so
// that a whole row can be compared in a single check and a failure prints it. One test splits the
// text at the colons, so their order matters.
QStringList nodeSummary(SetupWizardWidget *card) {
    QStringList summary;
    for (SetupStepNode *node : card->stepNodes()) {
        summary.append(node->property("stepKey").toString() + QLatin1Char(':') +
                       node->property("stepState").toString() + QLatin1Char(':') +
                       QString::number(node->circleSize()) + QLatin1Char(':') + node->iconName());
    }
    return summary;
}

// Collects the connectors in use, leaving out those that were hidden explicitly. isHidden() does
// not depend on whether the window or a parent is on screen, so the result holds before the card
// is shown too.
QList<bool> connectorsDone(SetupWizardWidget *card) {
    QList<bool> done;
    for (QWidget *connector : card->findChildren<QWidget *>(QStringLiteral("setupStepConnector")))
        if (!connector->isHidden())
            done.append(connector->property("done").toBool());
    return done;
}

// Puts the card at the top of an empty page. The stretch below takes the rest of the height, so
// the card keeps its own. It is built with the steps of AppShell, so a click opens the forms the
// program uses.
struct CardWindow : ShellWindow {
    CardWindow()
        : ShellWindow([](QWidget *parent) -> QWidget * {
            auto *page = new QWidget(parent);
            auto *column = new QVBoxLayout(page);
            column->addWidget(new SetupWizardWidget(AppShell::setupSteps(), page));
            column->addStretch(1);
            return page;
        }) {}
    SetupWizardWidget *card() const { return find<SetupWizardWidget>(); }
    SetupWizardProvider &holder() { return root.read<SetupWizardProvider>(); }
    // Asks the inner frame and not the SetupWizardWidget around it. The outer widget is there from
    // the start and also holds the spinner, so its presence says nothing about a loaded checklist.
    bool cardShown() const { return card()->findChild<QFrame *>("setupWizardCard")->isVisible(); }
};

} // namespace

// Tests of the card. Each slot builds its own app and window, so requests are counted from zero
// and a count of 1 for the checklist stands for the card's first load.
class SetupWizardWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // Compares the card with the mixed answer of checklist(): texts, progress, the state of each
    // step, connectors, colours and the sample-data button.
    void showsTheChecklistOfTheServer() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        SetupWizardWidget *card = window.card();

        QTRY_VERIFY(window.cardShown());
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        QCOMPARE(card->findChild<QLabel *>("setupWizardTitle")->text(),
                 QStringLiteral("Complete Garage Setup"));
        QCOMPARE(card->findChild<QLabel *>("setupWizardSubtitle")->text(),
                 QStringLiteral("Unlock all features by completing the remaining steps."));
        QCOMPARE(card->findChild<QLabel *>("setupWizardPercent")->text(), QStringLiteral("45%"));
        // The label rounds 44.6 to 45%, while the bar keeps the exact share, 44.6 / 100 = 0.446.
        // The small tolerance allows for floating-point division.
        QVERIFY(
            qAbs(
                card->findChild<QWidget *>("setupWizardProgress")->property("progress").toDouble() -
                0.446) < 1e-9);
        // The number 1 counts as completed for the customer, the employee is current and larger,
        // and the unknown "loyalty" gets the plain circle.
        QCOMPARE(nodeSummary(card),
                 QStringList({"settings:done:52:check", "customer:done:52:check",
                              "employee:current:60:id-card", "loyalty:pending:52:circle"}));
        // Four steps have three connectors. Each takes its state from the step before it: settings
        // and customer are done, the employee is not, which gives true, true, false.
        QCOMPARE(connectorsDone(card), QList<bool>({true, true, false}));
        SetupStepNode *current = card->stepNode("employee");
        QCOMPARE(current->ringWidth(), 3);
        QCOMPARE(current->ringColor(), QColor(Qt::black));
        QCOMPARE(current->iconSize(), 26);
        SetupStepNode *pending = card->stepNode("loyalty");
        QCOMPARE(pending->ringColor(), QColor(0xFFE2E8F0));
        QCOMPARE(pending->iconColor(), QColor(0xFF818386));
        // The title is broken between its words, one to a line, which keeps the step narrow.
        QCOMPARE(pending->shownTitle(), QStringLiteral("Loyalty\nProgramme"));
        // The title's colour is published as a dynamic property, so the test can read it without
        // searching for a label inside the step.
        QCOMPARE(pending->property("titleColor").value<QColor>(), QColor(0xFF718096));
        QCOMPARE(current->property("titleColor").value<QColor>(), QColor(Qt::black));
        QVERIFY(card->sampleDataButton()->isVisible());
        QVERIFY(card->sampleDataButton()->isEnabled());
    }

    // Checks the row's hints at both ends and that its far end can be reached in full. The scroll
    // bar is set directly here; the ways of the mouse have their own test.
    void aRowWiderThanTheCardScrollsToItsLastStep() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        // Four steps and their connectors do not fit into 420 pixels, which gives the row
        // something to scroll.
        window.window()->resize(420, 600);
        SetupWizardWidget *card = window.card();
        QTRY_VERIFY(window.cardShown());
        auto *steps = card->findChild<QScrollArea *>("setupWizardSteps");
        QVERIFY(steps);
        SetupStepNode *last = card->stepNode("loyalty");
        QTRY_VERIFY(last && last->isVisible());
        // The row says that it goes on (a fade over the end that has more steps, since the
        // program drags its rows without scroll bars), and at its end the last step is whole.
        auto *moreRight = steps->findChild<QWidget *>("setupWizardMoreRight");
        auto *moreLeft = steps->findChild<QWidget *>("setupWizardMoreLeft");
        QVERIFY(moreRight && moreLeft);
        // The fade depends on the scroll range, and the range exists only after the layout has
        // run, so the range is waited for first.
        QTRY_VERIFY(steps->horizontalScrollBar()->maximum() > 0);
        QTRY_VERIFY(moreRight->isVisible());
        QVERIFY(!moreLeft->isVisible());
        // The fade has to end at the last pixel column of the view, or steps would show through
        // beside it.
        QCOMPARE(moreRight->geometry().right(), steps->viewport()->geometry().right());
        steps->horizontalScrollBar()->setValue(steps->horizontalScrollBar()->maximum());
        QTRY_VERIFY(!moreRight->isVisible());
        QVERIFY(moreLeft->isVisible());
        // The step's rectangle is mapped into the view, and contains() accepts it only when it
        // lies inside completely, so a step cut off by one pixel fails.
        const QRect shown(last->mapTo(steps->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(steps->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("last step at %1..%2, row %3 wide")
                                .arg(shown.left())
                                .arg(shown.right())
                                .arg(steps->viewport()->width())));
    }

    // The mouse reaches the steps beyond the card's edge: a sideways wheel or the wheel with
    // Shift over the row, the arrow over its end and a drag each move it sideways, until the last
    // step shows whole; a drag that starts on a step opens nothing.
    void theMouseMovesARowWiderThanTheCard_data() {
        // The names are also what the test branches on. A name ending in "wheel" takes the wheel
        // branch and one that is neither that nor "arrow" is dragged, so a new way needs a branch
        // of its own.
        QTest::addColumn<QString>("way");
        QTest::newRow("sideways wheel") << "sideways wheel";
        QTest::newRow("shift wheel") << "shift wheel";
        QTest::newRow("arrow") << "arrow";
        QTest::newRow("drag") << "drag";
    }
    // Repeats one kind of movement until the row is at its end. Then the last step must show
    // whole, the arrows must have changed sides and no step may have been opened.
    void theMouseMovesARowWiderThanTheCard() {
        QFETCH(QString, way);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        window.window()->resize(420, 600);
        SetupWizardWidget *card = window.card();
        QTRY_VERIFY(window.cardShown());
        auto *steps = card->findChild<QScrollArea *>("setupWizardSteps");
        QVERIFY(steps);
        QScrollBar *bar = steps->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        SetupStepNode *first = card->stepNode("settings");
        SetupStepNode *last = card->stepNode("loyalty");
        QVERIFY(first && last);
        // Each end has an arrow that shows only while there is more in its direction. At position
        // 0 that is the right one alone.
        auto *arrow = steps->findChild<QAbstractButton *>("stripScrollRight");
        QVERIFY(arrow);
        QTRY_VERIFY(arrow->isVisible());
        QVERIFY(!steps->findChild<QAbstractButton *>("stripScrollLeft")->isVisible());
        // The drag starts on this step, so press and release could pass for a click on it. The spy
        // records whether one was reported.
        QSignalSpy opened(first, &QAbstractButton::clicked);
        // Each round has to get further than the one before. The limit of ten keeps a row that
        // hardly moves from looping for long, and the comparison after the loop then reports that
        // the end was not reached.
        for (int move = 0; move < 10 && bar->value() < bar->maximum(); ++move) {
            const int before = bar->value();
            if (way.endsWith(QLatin1String("wheel"))) {
                // Between two steps, on the row itself.
                const QPoint at = steps->viewport()->mapTo(
                    window.window(), QPoint(steps->viewport()->width() / 2, 8));
                // With Shift held, an ordinary vertical turn of -120 has to move the row sideways.
                // The other kind of wheel sends the -120 along the horizontal axis itself, with no
                // key held.
                if (way == QLatin1String("shift wheel"))
                    TestInput::turn(window.window(), at, QPoint(0, -120), Qt::ShiftModifier);
                else
                    TestInput::turn(window.window(), at, QPoint(-120, 0));
            } else if (way == QLatin1String("arrow")) {
                TestInput::click(arrow);
            } else {
                // From the first step while it shows, else from the row's top margin.
                QWidget *from = first->isVisibleTo(steps) &&
                                        steps->viewport()->rect().contains(
                                            first->mapTo(steps->viewport(), first->rect().center()))
                                    ? static_cast<QWidget *>(first)
                                    : steps->viewport();
                // The point is relative to the widget that gets the press. On the bare row it lies
                // 20 pixels from the right edge, because the drag goes 160 pixels to the left and
                // needs the room.
                const QPoint start =
                    from == first ? first->rect().center() : QPoint(from->width() - 20, 6);
                // The drag is sent as a press, two moves to 60 and 160 pixels, and a release at
                // the last point, so the row sees a movement under way and not just a jump between
                // press and release.
                QTest::mousePress(from, Qt::LeftButton, {}, start);
                QTest::mouseMove(from, start - QPoint(60, 0));
                QTest::mouseMove(from, start - QPoint(160, 0));
                QTest::mouseRelease(from, Qt::LeftButton, {}, start - QPoint(160, 0));
            }
            // The row may still be gliding after the input, so its progress is waited for. On
            // failure the text says where it was stuck.
            QTRY_VERIFY2(
                bar->value() > before,
                qPrintable(QStringLiteral("stayed at %1 of %2").arg(before).arg(bar->maximum())));
        }
        QCOMPARE(bar->value(), bar->maximum());
        const QRect shown(last->mapTo(steps->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(steps->viewport()->rect().contains(shown));
        // At the right end the arrows swap: the right one goes and the left one has come.
        QTRY_VERIFY(!arrow->isVisible());
        QVERIFY(steps->findChild<QAbstractButton *>("stripScrollLeft")->isVisible());
        QVERIFY(app.fence());
        // Checked after the fence, so that a click reported late would still be counted.
        QCOMPARE(opened.count(), 0);
    }

    // A plain wheel over the row, on a step or between two, scrolls the page it stands in,
    // both ways, and leaves the row where it was.
    void aPlainWheelOverTheRowScrollsThePage_data() {
        // A negative delta turns the wheel down and raises the page's scroll position, a positive
        // one lowers it.
        QTest::addColumn<bool>("onAStep");
        QTest::addColumn<int>("delta");
        QTest::newRow("between steps, down") << false << -120;
        QTest::newRow("on a step, down") << true << -120;
        QTest::newRow("between steps, up") << false << 120;
    }
    // Builds its own page, since the card has to stand inside something that scrolls vertically.
    // Both the page and the row are put part way along, so that a movement of either, in either
    // direction, would show.
    void aPlainWheelOverTheRowScrollsThePage() {
        QFETCH(bool, onAStep);
        QFETCH(int, delta);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist());
        ShellWindow window([](QWidget *parent) -> QWidget * {
            auto *page = new QScrollArea(parent);
            page->setObjectName(QStringLiteral("pageScroll"));
            page->setWidgetResizable(true);
            // Created without a parent on purpose: setWidget() below takes ownership of it.
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            // The 300 pixels above and the 2000 below the card leave room to scroll the page both
            // up and down from the position set later.
            column->addSpacing(300);
            column->addWidget(new SetupWizardWidget(AppShell::setupSteps(), content));
            column->addSpacing(2000);
            page->setWidget(content);
            return page;
        });
        window.window()->resize(420, 600);
        auto *card = window.find<SetupWizardWidget>();
        QTRY_VERIFY(card->findChild<QFrame *>("setupWizardCard")->isVisible());
        auto *page = window.find<QScrollArea>("pageScroll");
        auto *steps = card->findChild<QScrollArea *>("setupWizardSteps");
        QVERIFY(page && steps);
        QScrollBar *row = steps->horizontalScrollBar();
        QScrollBar *pageBar = page->verticalScrollBar();
        QTRY_VERIFY(row->maximum() > 0 && pageBar->maximum() > 0);
        // The row stands in the middle of the page's view, part way along.
        row->setValue(row->maximum() / 2);
        // Read back after setting, because the bar has the last word on its value. The row has to
        // be at exactly this position at the end.
        const int rowAt = row->value();
        // Places the row 200 pixels below the top of the page's view. It has to be in sight to
        // receive the wheel, and the page must not be at either end of its range.
        pageBar->setValue(steps->mapTo(page->widget(), QPoint()).y() - 200);
        const int pageAt = pageBar->value();
        // The middle of the view, 8 pixels from its top, is on the row itself and above the
        // circles, which serves the rows of data that test between steps.
        QPoint at =
            steps->viewport()->mapTo(window.window(), QPoint(steps->viewport()->width() / 2, 8));
        if (onAStep) {
            // A step wholly in the row's view.
            for (SetupStepNode *step : card->findChildren<SetupStepNode *>()) {
                // Only a step that is completely visible will do; the centre of one that is cut
                // off could lie outside the row.
                const QRect shown(step->mapTo(steps->viewport(), QPoint()), step->size());
                if (steps->viewport()->rect().contains(shown))
                    at = step->mapTo(window.window(), step->rect().center());
            }
            // Confirms that the point really hits a step. childAt() gives the innermost widget,
            // which may be a part of the step, so its parent is accepted too.
            QWidget *under = window.window()->childAt(at);
            QVERIFY(qobject_cast<SetupStepNode *>(under) ||
                    (under && qobject_cast<SetupStepNode *>(under->parentWidget())));
        }
        TestInput::wheel(window.window(), at, delta);
        // Waiting for the page to move also proves that the wheel was handled. Only then does an
        // unmoved row mean anything.
        QTRY_VERIFY2(delta < 0 ? pageBar->value() > pageAt : pageBar->value() < pageAt,
                     qPrintable(QStringLiteral("page at %1").arg(pageBar->value())));
        QCOMPARE(row->value(), rowAt);
    }

    // Where the steps fit once their connectors are shorter, every step shows whole and the row
    // says of no more: the dashboard's nine steps in a 1366-pixel window (the drawer beside it).
    void stepsThatFitShowWhole_data() {
        // The width is what the drawer leaves to the card: 1366 - 260 = 1106 for nine steps and
        // 1000 - 260 = 740 for four.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("steps");
        QTest::newRow("nine steps, 1366 window") << 1366 - 260 << 9;
        QTest::newRow("four steps, 1000 window") << 1000 - 260 << 4;
    }
    // Builds a list with the wanted number of steps and waits until the layout has them all in
    // sight. The fade at the right end must then be gone.
    void stepsThatFitShowWhole() {
        QFETCH(int, width);
        QFETCH(int, steps);
        // A row of data takes its titles from the front of this table, so it may ask for nine at
        // most. Their lengths matter, since they help to decide how wide the steps become.
        static const char *const titles[] = {
            "Garage Settings", "Add Customer", "Add Employee", "Add Supplier",
            "Add Vehicle",     "Add Product",  "Add Purchase", "Observation Checkpoints",
            "First Job Card"};
        // The keys "step0", "step1" and so on are unknown to the card, which is enough for a test
        // of widths. The first two steps are done, so the third is current and drawn larger.
        Json list = Json::array();
        for (int i = 0; i < steps; ++i)
            list.push_back({{"step_key", "step" + std::to_string(i)},
                            {"title", titles[i]},
                            {"is_completed", i < 2}});
        // Takes only the envelope from withSteps(); the empty list is replaced by the one built
        // above.
        Json answer = withSteps("[]");
        answer["data"]["steps"] = list;
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", answer);
        CardWindow window;
        window.window()->resize(width, 600);
        SetupWizardWidget *card = window.card();
        QTRY_VERIFY(window.cardShown());
        QTRY_COMPARE(card->stepNodes().size(), steps);
        auto *row = card->findChild<QScrollArea *>("setupWizardSteps");
        QTRY_VERIFY(row->viewport()->width() > 0);
        // The first step not wholly in sight, empty once the row is laid out with all in sight.
        const auto cutOff = [&] {
            // Giving back the title and not just false makes a failure name the step that was cut
            // off.
            for (SetupStepNode *node : card->stepNodes()) {
                const QRect shown(node->mapTo(row->viewport(), QPoint(0, 0)), node->size());
                if (!row->viewport()->rect().contains(shown))
                    return node->shownTitle();
            }
            return QString();
        };
        // The macro calls the function again on every try, so it follows the layout until the
        // connectors have been shortened.
        QTRY_COMPARE(cutOff(), QString());
        QVERIFY(!row->findChild<QWidget *>("setupWizardMoreRight")->isVisible());
    }

    // The provider keeps the checklist, so a second card in the same window shows it without a
    // request of its own.
    void aHeldChecklistIsShownWithoutAskingAgain() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        // The dashboard is visited again: a new card over the same holder.
        auto *again = new SetupWizardWidget(window.page());
        // A child added to a window that is already visible stays hidden until it is shown. The
        // page is its parent and deletes it along with the window.
        again->show();
        // Checked without waiting: the second card is filled from the held checklist while it is
        // being built.
        QVERIFY(again->findChild<QFrame *>("setupWizardCard")->isVisible());
        QCOMPARE(again->stepNodes().size(), 4);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
    }

    // A reload that brings the same checklist leaves the steps as they are: the step the keyboard
    // is on keeps the focus. A changed checklist shows its steps.
    void theSameChecklistAgainKeepsTheStepsAndTheirFocus() {
        // Covers both sides of a reload: equal content has to leave the step widgets alone, and
        // changed content has to reach them.
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        SetupWizardWidget *card = window.card();
        // A guarded pointer becomes null when its step is deleted. If the reload rebuilt the row,
        // the comparison below would fail cleanly and no dead widget would be touched.
        QPointer<SetupStepNode> employee = card->stepNodes().value(2);
        QVERIFY(employee);
        employee->setFocus();
        QTRY_VERIFY(employee->hasFocus());

        // The argument true forces a request although a checklist is held. The notification sent
        // by hand afterwards adds the case where listeners are told again and nothing has changed.
        runTask(window.holder().fetchStatus(true));
        window.holder().notifyListeners();
        QVERIFY(app.fence());
        // The same object, not merely an equal step: a new widget in its place would have lost the
        // keyboard focus.
        QCOMPARE(card->stepNodes().value(2), employee.data());
        QVERIFY(employee && employee->hasFocus());

        // Marks the third step, the employee, as completed, which makes the next answer differ
        // from the held one.
        Json moved = checklist();
        moved["data"]["steps"][2]["is_completed"] = true;
        app.server().clearScript();
        app.server().onJson("GET", "/setup-wizard", moved);
        runTask(window.holder().fetchStatus(true));
        // Keeps the first two parts of the summary, so "employee:done:52:check" is reduced to
        // "employee:done" and size and icon play no role here.
        QCOMPARE(nodeSummary(card).value(2).section(QLatin1Char(':'), 0, 1),
                 QStringLiteral("employee:done"));
    }

    // The card's shadow lies under it, in its place and size, through a narrower window, and
    // goes with it; the card itself is painted directly, not through a picture of it.
    void theShadowFollowsTheCard() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        auto *card = window.card()->findChild<QFrame *>("setupWizardCard");
        auto *shadow = window.card()->findChild<QWidget *>("cardShadow");
        QVERIFY(shadow);
        QVERIFY(!card->graphicsEffect());
        // Card and shadow are placed by the same parent, so their geometries can be compared
        // directly. The wait covers the layout that has yet to run.
        QTRY_COMPARE(shadow->geometry(), card->geometry());
        QVERIFY(shadow->isVisible());
        // Qt paints siblings in the order of the children list, so the shadow has to come before
        // the card to lie beneath it.
        QVERIFY(window.card()->children().indexOf(shadow) <
                window.card()->children().indexOf(card));

        // The width is taken before the window shrinks, so the test can wait until the card has
        // really become narrower and only then compare the shadow again.
        const int wide = card->width();
        window.window()->resize(window.window()->width() - 200, window.window()->height());
        QTRY_VERIFY(card->width() < wide);
        QTRY_COMPARE(shadow->geometry(), card->geometry());
        // The shadow is a widget of its own and would stay behind. It has to go within the same
        // call, as the check does not wait.
        card->hide();
        QVERIFY(!shadow->isVisible());
    }

    // Takes the card through its three states: a spinner while the request runs, nothing after a
    // failure, and the full card after a load that is forced and succeeds.
    void spinnerWhileLoadingNothingOnFailureUntilAForcedLoadSucceeds() {
        TestApp app;
        // The 300 ms delay keeps the request open long enough to see the spinner; the answer then
        // is a status 500.
        app.server().on("GET", "/setup-wizard", late(json(R"({"message":"down"})"), 300, 500));
        CardWindow window;
        SetupWizardWidget *card = window.card();
        auto *spinner = card->findChild<BusyRing *>("setupWizardSpinner");

        QTRY_VERIFY(spinner->isVisible());
        QVERIFY(!window.cardShown());
        QTRY_VERIFY(!window.holder().isLoading);
        QVERIFY(!spinner->isVisible());
        QVERIFY(!window.cardShown());
        // After a failure the widget asks for no height, so the page shows no gap where the card
        // would be.
        QCOMPARE(card->sizeHint().height(), 0);

        app.server().clearScript();
        app.server().onJson("GET", "/setup-wizard", checklist());
        // Makes the forced request and lets it finish, so the card can be checked directly
        // afterwards.
        runTask(window.holder().fetchStatus(true));
        QVERIFY(window.cardShown());
        QCOMPARE(card->stepNodes().size(), 4);
    }

    // With no open step left, the last one takes the role of the current step. It keeps its check
    // mark but gets the larger circle of 60, and its ring is navy and not black.
    void everyStepDoneMakesTheLastOneCurrent() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", allDone());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        SetupWizardWidget *card = window.card();
        QCOMPARE(nodeSummary(card),
                 QStringList({"settings:done:52:check", "job_card:current:60:check"}));
        SetupStepNode *last = card->stepNode("job_card");
        QCOMPARE(last->ringWidth(), 3);
        QCOMPARE(last->ringColor(), kNavy);
        QCOMPARE(last->iconColor(), kNavy);
        QCOMPARE(card->findChild<QLabel *>("setupWizardPercent")->text(), QStringLiteral("100%"));
        // The answer says that no sample data can be added, which hides the button and does not
        // merely disable it.
        QVERIFY(!card->sampleDataButton()->isVisible());
    }

    // An empty list is a valid checklist and not a failure: the card appears with its header and
    // simply has no steps.
    void anEmptyStepListShowsTheHeaderAndAnEmptyRow() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", withSteps("[]"));
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        QVERIFY(window.card()->stepNodes().isEmpty());
        QVERIFY(window.card()->findChild<QWidget *>("setupWizardHeader")->isVisible());
    }

    // One click sends the request straight away, and its success leads to a second load of the
    // checklist. The user is neither asked beforehand nor told afterwards.
    void sampleDataIsAddedWithoutConfirmationAndTheChecklistReloads() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        // The reply is held back for 200 ms, so that the disabled button can be observed.
        app.server().on("POST", "/setup-wizard/sample-data",
                        late(json(R"({"status":true,"message":"Added"})"), 200));
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        QPushButton *button = window.card()->sampleDataButton();

        click(button);
        // Both checks follow the click directly. The provider has to be marked as loading within
        // it, or a quick second click could send the request twice.
        QVERIFY(window.holder().isLoading);
        QVERIFY(!button->isEnabled());
        // The first load came from opening the card, the second follows the added sample data.
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 2);
        QTRY_VERIFY(!window.holder().isLoading);
        QVERIFY(button->isEnabled());
        const RecordedRequest sample =
            app.server().requestsTo("POST", "/setup-wizard/sample-data").value(0);
        // The request carries no data; the address alone says what is wanted.
        QVERIFY(sample.body.isEmpty());
        // No overlay means no question was put to the user, and the server's "Added" is not passed
        // on in a snack bar either.
        QCOMPARE(window.openOverlays(), 0);
        QVERIFY(window.snackBarText().isEmpty());
    }

    // Folding is a state that changes at once, followed by a fade, so isExpanded() and the
    // visibility of the row are checked separately.
    void tappingTheHeaderFoldsAndUnfoldsTheSteps() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        SetupWizardWidget *card = window.card();
        auto *header = card->findChild<QWidget *>("setupWizardHeader");
        auto *steps = card->findChild<QScrollArea *>("setupWizardSteps");
        auto *chevron = card->findChild<QLabel *>("setupWizardChevron");
        QVERIFY(steps->isVisible());
        QCOMPARE(chevron->property("direction").toString(), QStringLiteral("up"));

        // Clicks near the top edge in the middle, so that the header itself is hit and not
        // something it contains.
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, 8));
        QVERIFY(!card->isExpanded());
        QCOMPARE(chevron->property("direction").toString(), QStringLiteral("down"));
        // The row fades out first and only then gives up its space.
        QVERIFY(steps->isVisible());
        QTRY_VERIFY(!steps->isVisible());
        // The chevron works like the rest of the header. Unfolding shows the row at once, while
        // folding had to wait for the fade.
        click(chevron);
        QVERIFY(card->isExpanded());
        QVERIFY(steps->isVisible());
        // The sample-data button does its own work and leaves the steps as they are.
        app.server().onJson("POST", "/setup-wizard/sample-data", json(R"({"status":false})"));
        // The button sits in the header, so its click must not count as one on the header too,
        // which would fold the steps. The scripted refusal changes nothing about that.
        click(card->sampleDataButton());
        QVERIFY(card->isExpanded());
    }

    // A key without a form of its own falls back to the set-up dialog, which takes its title from
    // the server's step and says that the type is unknown.
    void aStepTheCardDoesNotKnowOpensTheSetupDialog() {
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        click(window.card()->stepNode("loyalty"));

        QTRY_VERIFY(window.find<SetupWizardDialog>());
        auto *dialog = window.find<SetupWizardDialog>();
        QCOMPARE(dialog->findChild<QLabel *>("setupDialogTitle")->text(),
                 QStringLiteral("Setup: Loyalty Programme"));
        QCOMPARE(dialog->findChild<QLabel *>("unknownStepText")->text(),
                 QStringLiteral("Unknown step type"));
        // A tap outside does not close it.
        auto *barrier = window.find<QWidget>("overlayBarrier");
        // The barrier covers the window behind the dialog, so a click on it stands for a click
        // outside.
        QVERIFY(barrier);
        click(barrier);
        // A tap on the barrier is handled at once: a dismissal would have begun within it.
        QCOMPARE(window.openOverlays(), 1);
        QVERIFY(window.find<SetupWizardDialog>());
    }

    // The inventory steps open their empty forms in the 650-pixel panel; closed without saving,
    // the checklist is asked for again.
    void inventoryStepsOpenTheirFormsInAPanelAndReloadOnClose_data() {
        // The form is named by its class in text form, so the table can list the forms and this
        // source needs no header for them.
        QTest::addColumn<QString>("stepKey");
        QTest::addColumn<QString>("formClass");
        QTest::newRow("purchase") << "purchase"
                                  << "PurchaseFormScreen";
        QTest::newRow("product") << "product"
                                 << "ProductFormScreen";
        QTest::newRow("supplier") << "supplier"
                                  << "SupplierFormScreen";
    }
    // Opens the form from the checklist and closes it without saving. The load count has to stay
    // at 1 while the form is open and reach 2 after it has closed.
    void inventoryStepsOpenTheirFormsInAPanelAndReloadOnClose() {
        QFETCH(QString, stepKey);
        QFETCH(QString, formClass);
        TestApp app;
        // The step's key is filled into the JSON text. The pointer from constData() belongs to a
        // temporary that lives until the end of the whole expression, long enough for withSteps()
        // to parse it.
        app.server().onJson("GET", "/setup-wizard",
                            withSteps(QStringLiteral(R"([{"step_key":"%1","title":"Add",)"
                                                     R"("is_completed":false}])")
                                          .arg(stepKey)
                                          .toUtf8()
                                          .constData()));
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        click(window.card()->stepNode(stepKey));

        QTRY_VERIFY(window.find<QWidget>("sidePanel"));
        QWidget *panel = window.find<QWidget>("sidePanel");
        // The width is waited for, since the panel can be found before it has been laid out at its
        // full 650 pixels.
        QTRY_COMPARE(panel->width(), 650);
        QWidget *form = nullptr;
        // Polled until the form is there, and leaves it in `form` for the close below. The class
        // is compared by its meta-object name, which also tells it from a base class.
        const auto formShown = [&] {
            for (QWidget *child : panel->findChildren<QWidget *>())
                if (QString::fromLatin1(child->metaObject()->className()) == formClass)
                    form = child;
            return form != nullptr;
        };
        QTRY_VERIFY(formShown());
        QVERIFY(!panel->findChild<QWidget *>("setupStepPlaceholder"));
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);

        // Closes the route the form stands in, with no result, as leaving without saving does.
        Navigator::popFrom(form);
        QTRY_COMPARE(window.openOverlays(), 0);
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 2);
    }

    // The third column is the heading expected in the form, which shows that it is set to add a
    // new record.
    void peopleStepsOpenTheirEmptyFormsInAPanel_data() {
        QTest::addColumn<QString>("stepKey");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("title");
        QTest::newRow("customer") << "customer"
                                  << "CustomerFormScreen"
                                  << "Add Customer";
        QTest::newRow("employee") << "employee"
                                  << "EmployeeFormScreen"
                                  << "Add Employee";
    }
    // In this checklist the customer step is already completed and the employee step is current.
    // Both have to open an empty form, so a finished step can be used again.
    void peopleStepsOpenTheirEmptyFormsInAPanel() {
        QFETCH(QString, stepKey);
        QFETCH(QString, formClass);
        QFETCH(QString, title);
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", checklist());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        click(window.card()->stepNode(stepKey));

        QTRY_VERIFY(window.find<QWidget>("sidePanel"));
        QWidget *panel = window.find<QWidget>("sidePanel");
        QWidget *form = nullptr;
        // Searches by class name and keeps the result, as the heading and the close button are
        // looked up inside the form later.
        const auto formShown = [&] {
            for (QWidget *child : panel->findChildren<QWidget *>())
                if (QString::fromLatin1(child->metaObject()->className()) == formClass)
                    form = child;
            return form != nullptr;
        };
        QTRY_VERIFY(formShown());
        // A new record: the form's own heading says so.
        auto *heading = form->findChild<QLabel *>("panelTitle");
        QVERIFY(heading);
        QCOMPARE(heading->text(), title);

        // Closed without saving, the checklist is asked for again all the same.
        QVERIFY(app.fence());
        // Still the first load alone: opening a form does not ask for the checklist again.
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        // Leaves through the form's own close button, so the whole way a user takes is covered,
        // not just the navigator's call.
        auto *close = form->findChild<QAbstractButton *>("panelClose");
        QVERIFY(close);
        click(close);
        QTRY_COMPARE(window.openOverlays(), 0);
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 2);
    }

    // The counts include the first load. One therefore means that no reload followed, and two that
    // one did.
    void theBookingPageReloadsOnlyWhenItClosesWithTrue_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("loads");
        QTest::newRow("back without a result") << false << 1;
        QTest::newRow("a booked service") << true << 2;
    }
    // The job card step opens a page and not a panel. It reloads only on a true result, while the
    // panels reload however they are closed.
    void theBookingPageReloadsOnlyWhenItClosesWithTrue() {
        QFETCH(bool, saved);
        QFETCH(int, loads);
        TestApp app;
        app.server().onJson("GET", "/setup-wizard", allDone());
        CardWindow window;
        QTRY_VERIFY(window.cardShown());
        click(window.card()->stepNode("job_card"));

        QTRY_COMPARE(window.navigator->depth(), 2);
        // The page is pushed without route settings, so it has no name to be reached or matched
        // by.
        QVERIFY(!window.navigator->currentRoute()->hasSettings());
        // The result is handed to the navigator directly. This stands for a booked service and
        // spares filling in the booking form.
        if (saved)
            window.navigator->pop(true);
        else
            window.navigator->pop();
        QTRY_COMPARE(window.navigator->depth(), 1);
        // Asked before the count, because a wait for one load is met from the start and would end
        // at once.
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), loads);
        QCOMPARE(window.card()->stepNodes().size(), 2);
    }

    // Every step the server names has an icon of its own that the icon set can draw; a key the
    // card does not know (letter case counts) gets the plain circle.
    void everyKnownStepHasItsOwnDrawableIcon() {
        const QStringList keys{"settings", "customer", "employee", "supplier",
                               "vehicle",  "product",  "purchase", "observation_library",
                               "job_card"};
        // Collects the icons without duplicates. If two steps shared one, the set would be smaller
        // than the list of keys.
        QSet<QString> icons;
        for (const QString &key : keys) {
            const QString icon = SetupWizardWidget::iconForStep(key);
            QVERIFY2(AppIcon::exists(icon), qPrintable(key));
            // A known key that gives the circle has fallen through to the default, which is meant
            // for unknown ones.
            QVERIFY2(icon != QLatin1String("circle"), qPrintable(key));
            icons.insert(icon);
        }
        QCOMPARE(icons.size(), keys.size());
        // The key differs from a known one only in its capital letter and has to count as unknown.
        QCOMPARE(SetupWizardWidget::iconForStep(QStringLiteral("Customer")),
                 QStringLiteral("circle"));
        QVERIFY(AppIcon::exists(QStringLiteral("circle")));
    }
};

// Tests of the dialog by itself, opened directly and not through the card, with the checklist
// provider still at the window's root.
class SetupWizardDialogTest : public QObject {
    Q_OBJECT

    struct DialogWindow : ShellWindow {
        // The page is left empty. A card on it would load the checklist too, and its request would
        // mix with those caused by the dialog.
        DialogWindow()
            : ShellWindow([](QWidget *parent) { return new QWidget(parent); }) {}
        // Opens the dialog for a step that is not completed and looks it up in the window. The
        // pointer is good only while the dialog is open, so tests stop using it once it has
        // closed.
        SetupWizardDialog *open(const QString &key, const QString &title) {
            SetupWizardDialog::open(page(), SetupWizardStep{key, title, false});
            return find<SetupWizardDialog>();
        }
        SetupWizardProvider &holder() { return root.read<SetupWizardProvider>(); }
    };

    // The requests of the set-up steps, without the garage settings the dialog reads to start
    // from.
    static QList<RecordedRequest> wizardRequests(TestApp &app) {
        // Goes by the start of the path, keeps every method and leaves the order as recorded, so a
        // save shows up as the POST followed by the GET of the reload.
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : app.server().requests())
            if (request.path.startsWith(QLatin1String("/setup-wizard")))
                found.append(request);
        return found;
    }

    // Adds to what the field holds and does not replace it: "345" typed after "12" gives "12345".
    // A failed check leaves only this helper, and the calling test goes on, marked as failed.
    static void type(SetupWizardDialog *dialog, const QString &key, const QString &text) {
        AppTextField *field = dialog->field(key);
        QVERIFY(field);
        typeInto(field->input(), text);
    }

private slots:
    // The settings step opens with the garage's settings as the server holds them, and saving
    // it unchanged sends them back; what the user typed before they arrived stays.
    void theSettingsStepOpensWithTheGaragesSettings() {
        TestApp app;
        ScriptedResponse settings = ScriptedResponse::json(json(R"({"status": true, "data":
            {"settings": {"system_name": "Rao Motors", "phone_number": "98765",
             "email": "desk@rao.in", "address": "1 MG Road"}}})"));
        // The 100 ms give the test time to type before the settings arrive, which is the case it
        // is about.
        settings.delayMs = 100;
        app.server().on("GET", "/setting/general_setting/list", settings);
        app.server().onJson("POST", "/setup-wizard", json(R"({"status":true})"));
        app.server().onJson("GET", "/setup-wizard", allDone());
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        type(dialog, "email", "owner@rao.in");
        // Once the system name is there the settings have arrived, so the other fields can be
        // checked without waiting.
        QTRY_COMPARE(dialog->field("system_name")->text(), QStringLiteral("Rao Motors"));
        QCOMPARE(dialog->field("phone_number")->text(), QStringLiteral("98765"));
        QCOMPARE(dialog->field("email")->text(), QStringLiteral("owner@rao.in"));
        QCOMPARE(dialog->field("address")->text(), QStringLiteral("1 MG Road"));
        click(dialog->saveButton());
        QTRY_COMPARE(window.openOverlays(), 0);
        // Compared as text, which pins the order as well: the step first, then the fields as the
        // form lists them. Three values come from the server and the e-mail address is the typed
        // one.
        QCOMPARE(dumped(app.server().requestsTo("POST", "/setup-wizard").value(0).json()),
                 QStringLiteral(R"({"step":"settings","system_name":"Rao Motors",)"
                                R"("phone_number":"98765","email":"owner@rao.in",)"
                                R"("address":"1 MG Road"})"));
    }

    // Looks at the dialog before anything is typed: width, texts, the fields with their labels and
    // the kind of input each one takes.
    void showsTheFieldsOfTheSettingsStep() {
        TestApp app;
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        QVERIFY(dialog);
        QCOMPARE(dialog->width(), 450);
        QCOMPARE(dialog->findChild<QLabel *>("setupDialogTitle")->text(),
                 QStringLiteral("Setup: Garage Settings"));
        QCOMPARE(dialog->findChild<QLabel *>("setupDialogText")->text(),
                 QStringLiteral("Please provide the basic details below to complete this step."));
        QStringList labels;
        // Only the phone number has a star, and it is the one field the dialog refuses to leave
        // empty.
        for (const char *key : {"system_name", "phone_number", "email", "address"})
            labels.append(dialog->field(key)->label());
        QCOMPARE(labels, QStringList({"System Name", "Phone Number *", "Email", "Address"}));
        QVERIFY(dialog->field("address")->isMultiLine());
        QCOMPARE(dialog->field("address")->lineCount(), 2);
        QCOMPARE(dialog->field("phone_number")->inputKind(), AppTextField::InputKind::Phone);
        QCOMPARE(dialog->field("email")->inputKind(), AppTextField::InputKind::Email);
        // "&&" shows one "&" (a single one would mark a shortcut letter).
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Save && Continue"));
        QVERIFY(!dialog->findChild<QLabel *>("unknownStepText"));
    }

    void theLastFieldShowsWholeInAWindowWithRoom() {
        // A small font: the fields' boxes keep their paddings while the text lines shrink, which
        // is where a column sized by lines of text cut the last field short.
        const QFont appFont = QApplication::font();
        // Starts from the program's own font and changes only its size, so that the paddings take
        // up a larger share of each field's height.
        QFont small = AppTheme::lightTheme().font;
        small.setPixelSize(6);
        QApplication::setFont(small);
        // The font belongs to the whole application. The guard puts the old one back even when a
        // check leaves the test early, and since it is declared before the app and the window, it
        // runs after both are gone.
        const auto restore = qScopeGuard([appFont] { QApplication::setFont(appFont); });
        TestApp app;
        DialogWindow window;
        // Resized before the dialog opens, so that the dialog is laid out in a window with enough
        // height for all the fields.
        window.window()->resize(1366, 768);
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        QVERIFY(dialog);
        auto *fields = dialog->findChild<QScrollArea *>("setupDialogFields");
        QVERIFY(fields);
        AppTextField *address = dialog->field("address");
        QTRY_VERIFY(address->isVisible() && address->height() > 0);
        // Mapped into the view of the scrolling area, where a top below 0 or a bottom past the
        // last pixel row would mean that the field is cut off.
        const QRect shown(address->mapTo(fields->viewport(), QPoint(0, 0)), address->size());
        QVERIFY2(shown.top() >= 0 && shown.bottom() <= fields->viewport()->rect().bottom(),
                 qPrintable(QStringLiteral("address at %1..%2, fields %3 high")
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(fields->viewport()->height())));
        QTRY_VERIFY(!fields->verticalScrollBar()->isVisible());
    }

    // The last column is the exact body. Empty fields are left out of it, while blanks count as
    // content: three blanks satisfy the required phone number and are sent as they are.
    void sendsTheFilledFieldsAsTypedThenReloads_data() {
        QTest::addColumn<QString>("systemName");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("body");
        QTest::newRow("phone only") << ""
                                    << "5551234"
                                    << ""
                                    << R"({"step":"settings","phone_number":"5551234"})";
        QTest::newRow("blanks pass and are sent as typed")
            << ""
            << "   "
            << ""
            << R"({"step":"settings","phone_number":"   "})";
        QTest::newRow("untrimmed")
            << " Rao Motors "
            << "98765"
            << "desk@rao.in"
            << R"({"step":"settings","system_name":" Rao Motors ","phone_number":"98765","email":"desk@rao.in"})";
    }
    // Follows a successful save in order: the step is sent, the checklist is loaded again, the
    // dialog closes and the snack bar reports it.
    void sendsTheFilledFieldsAsTypedThenReloads() {
        QFETCH(QString, systemName);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QString, body);
        TestApp app;
        app.signIn();
        app.server().onJson("POST", "/setup-wizard", json(R"({"status":true})"));
        app.server().onJson("GET", "/setup-wizard", allDone());
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        // A field without text in the data is not touched at all. The phone number is typed in any
        // case, since nothing would be sent without it.
        if (!systemName.isEmpty())
            type(dialog, "system_name", systemName);
        type(dialog, "phone_number", phone);
        if (!email.isEmpty())
            type(dialog, "email", email);

        click(dialog->saveButton());
        QTRY_COMPARE(window.openOverlays(), 0);
        const QList<RecordedRequest> sent = wizardRequests(app);
        // Exactly two requests, counted without a further wait: the reload has to be recorded by
        // the time the dialog has closed.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).method, QByteArray("POST"));
        QCOMPARE(sent.at(0).path, QStringLiteral("/setup-wizard"));
        QCOMPARE(dumped(sent.at(0).json()), body);
        QCOMPARE(sent.at(1).method, QByteArray("GET"));
        QCOMPARE(sent.at(1).path, QStringLiteral("/setup-wizard"));
        // The provider started without a checklist, so a status here comes from the reload.
        QVERIFY(window.holder().status.has_value());
        // The message is built from the step's title, so it names the step the user has just
        // finished.
        QCOMPARE(window.snackBarText(), QStringLiteral("Garage Settings completed successfully!"));
        QCOMPARE(window.snackBarColour(), QColor(0xFF4CAF50));
    }

    void anEmptyPhoneNumberIsRefusedBeforeSending() {
        TestApp app;
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        // Fills another field, so the refusal is about the missing phone number and not about a
        // form with nothing in it.
        type(dialog, "system_name", "Rao Motors");
        click(dialog->saveButton());
        QVERIFY(app.fence());
        QCOMPARE(dialog->field("phone_number")->errorText(),
                 QStringLiteral("This field is required"));
        QVERIFY(dialog->field("system_name")->errorText().isEmpty());
        // Leaves aside the garage settings, which the dialog may have asked for when it opened.
        // Neither a save nor a reload may have gone out.
        QVERIFY(wizardRequests(app).isEmpty());
        QCOMPARE(window.openOverlays(), 1);
    }

    // A refusal with status 422 shows the server's message with the exception's prefix and code in
    // front. The second reply reports success under another name and has no "status", so it does
    // not count as accepted and gives the general text.
    void aRefusalKeepsTheDialogOpenWithTheValues_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("server message")
            << ScriptedResponse::json(json(R"({"status":false,"message":"Phone is invalid"})"), 422)
            << "ApiException: [422] Phone is invalid";
        QTest::newRow("no message")
            << ScriptedResponse::json(json(R"({"success":true})")) << "Failed to submit step";
    }
    // After the refusal the dialog has to stay usable, which the second half proves by correcting
    // the number and sending it again from the same dialog.
    void aRefusalKeepsTheDialogOpenWithTheValues() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        TestApp app;
        app.server().on("POST", "/setup-wizard", answer);
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        type(dialog, "phone_number", "12");

        click(dialog->saveButton());
        QTRY_COMPARE(window.snackBarText(), message);
        QCOMPARE(window.snackBarColour(), QColor(0xFFF44336));
        QCOMPARE(window.openOverlays(), 1);
        QCOMPARE(dialog->field("phone_number")->text(), QStringLiteral("12"));
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(app.fence());
        // A refused step changes nothing on the server side of the checklist, so no reload may
        // follow.
        QVERIFY(app.server().requestsTo("GET", "/setup-wizard").isEmpty());
        // Corrected and sent again.
        app.server().clearScript();
        app.server().onJson("POST", "/setup-wizard", json(R"({"status":true})"));
        app.server().onJson("GET", "/setup-wizard", allDone());
        // The field still holds "12", and the new digits go behind it. The "12345" in the body
        // below shows both that the value was kept and that the dialog sends the current text.
        type(dialog, "phone_number", "345");
        click(dialog->saveButton());
        QTRY_COMPARE(window.openOverlays(), 0);
        // The refused attempt is recorded as well, so the corrected one is the last.
        QCOMPARE(dumped(app.server().requestsTo("POST", "/setup-wizard").last().json()),
                 QStringLiteral(R"({"step":"settings","phone_number":"12345"})"));
    }

    // A step without fields has nothing to check or fill in, so saving is allowed and the body
    // holds only the key.
    void anUnknownStepSendsItsKeyAlone() {
        TestApp app;
        app.server().onJson("POST", "/setup-wizard", json(R"({"status":true})"));
        app.server().onJson("GET", "/setup-wizard", allDone());
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("loyalty", "Loyalty Programme");
        QVERIFY(dialog->findChild<QLabel *>("unknownStepText")->isVisible());
        click(dialog->saveButton());
        QTRY_COMPARE(window.openOverlays(), 0);
        QCOMPARE(dumped(app.server().requestsTo("POST", "/setup-wizard").value(0).json()),
                 QStringLiteral(R"({"step":"loyalty"})"));
    }

    // Clicks save twice and then cancels while the first request is still open. The submission
    // goes on without its dialog.
    void aSubmissionCannotBeSentTwiceAndCancelStaysActive() {
        TestApp app;
        // For 300 ms the server does not answer, and both the second click and the cancel have to
        // fall within that time.
        app.server().on("POST", "/setup-wizard", late(json(R"({"status":true})"), 300));
        app.server().onJson("GET", "/setup-wizard", allDone());
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        type(dialog, "phone_number", "5551234");

        click(dialog->saveButton());
        // Checked right after the click, as the button has to be locked before a second one can
        // follow.
        QVERIFY(dialog->saveButton()->isBusy());
        QVERIFY(!dialog->saveButton()->isEnabled());
        click(dialog->saveButton());
        // Only the save button is locked; the user need not wait for the server to get out of the
        // dialog.
        QVERIFY(dialog->cancelButton()->isEnabled());
        // Cancelled while the server works: the checklist still reloads, nothing is shown.
        click(dialog->cancelButton());
        // From here on the dialog is gone and its pointer is no longer used. The reload still
        // comes, so it cannot depend on the dialog being alive.
        QTRY_COMPARE(window.openOverlays(), 0);
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        // The second click sent nothing. This is counted after the reload, when the first request
        // has been answered.
        QCOMPARE(app.server().requestsTo("POST", "/setup-wizard").size(), 1);
        // Waits until the reload is over before looking for a message, so that one shown at its
        // end would be noticed.
        QTRY_VERIFY(!window.holder().isLoading);
        QVERIFY(window.snackBarText().isEmpty());
    }

    void cancelSendsNothing() {
        TestApp app;
        DialogWindow window;
        SetupWizardDialog *dialog = window.open("settings", "Garage Settings");
        // With a valid number in the field, saving would have been possible, so only the cancel
        // keeps the request from being sent.
        type(dialog, "phone_number", "5551234");
        click(dialog->cancelButton());
        QTRY_COMPARE(window.openOverlays(), 0);
        QVERIFY(app.fence());
        QVERIFY(wizardRequests(app).isEmpty());
    }
};

// Both classes are registered from this one source. The .moc file below supplies the meta-object
// code of both, which is needed because they are declared here and not in a header.
KESTROVE_TEST(SetupWizardWidgetTest)
KESTROVE_TEST(SetupWizardDialogTest)

#include "setup_wizard_screens_test.moc"
