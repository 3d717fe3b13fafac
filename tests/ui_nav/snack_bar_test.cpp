/*
 * Checks the messages a SnackBarHost shows near the bottom of a window: replacement, cut text,
 * placement, timing, the action button and the colours of AppSnackBar. A message is shown through
 * showSnackBar(), AppSnackBar::show() or the host itself, and then read back from the host's
 * current() bar or from the labels visible in the window. The bar belongs to the window rather
 * than to the widget that asked for it, so it outlives panels and stays above dialogs. Animations
 * are off so that places can be compared at once.
 */
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/app_snack_bar.h"
#include "ui/overlay_host.h"
#include "ui/side_panel.h"
#include "ui/snack_bar_host.h"
#include "ui_nav_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace UiNavFixtures;

namespace {

// The snack-bar texts a user can see in the window.
QStringList visibleTexts(QWidget *window) {
    QStringList texts;
    for (auto *label : window->findChildren<QLabel *>(QStringLiteral("snackBarText"))) {
        // A replaced or finished bar may still exist for a while, hidden and waiting to be
        // deleted; its text does not count.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

class SnackBarTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void aNewSnackBarReplacesTheOneShowing() {
        Window w;
        showSnackBar(w.page, QStringLiteral("First"), QColor(0xFFDC3545));
        QCOMPARE(visibleTexts(w.window.get()), QStringList{"First"});
        showSnackBar(w.page, QStringLiteral("Second"), QColor(0xFF44CB7F));
        flushDeletes();
        QCOMPARE(visibleTexts(w.window.get()), QStringList{"Second"});
        SnackBar *bar = SnackBarHost::of(w.page)->current();
        QCOMPARE(bar->options().background, QColor(0xFF44CB7F));
        // No duration was given, so this is the default of showSnackBar().
        QCOMPARE(bar->options().durationMs, 4000);
    }

    void aHugeTextIsCut() {
        Window w;
        showSnackBar(w.page, QString(1024 * 1024, QLatin1Char('x')), Qt::black);
        // The cut text is followed by one ellipsis character, so what is shown is maxTextLength +
        // 1 characters long.
        const QString shown = QString(SnackBar::maxTextLength, QLatin1Char('x')) + QChar(0x2026);
        QCOMPARE(visibleTexts(w.window.get()), QStringList{shown});
        // The bar itself keeps the cut text too, not just its label, so the megabyte is not handed
        // on through text().
        QCOMPARE(SnackBarHost::of(w.page)->current()->text(), shown);
    }

    void itFloatsAtTheBottomCentre() {
        Window w;
        showSnackBar(w.page, QStringLiteral("Customer added successfully"), QColor(0xFF44CB7F));
        SnackBar *bar = SnackBarHost::of(w.page)->current();
        // One pixel is allowed because the centre of a QRect is rounded and depends on whether the
        // width is odd or even.
        QVERIFY(qAbs(bar->geometry().center().x() - 640) <= 1);
        // QRect::bottom() is top + height - 1, the last row inside the bar, hence the extra 1.
        QCOMPARE(bar->geometry().bottom(), 800 - SnackBarHost::bottomMargin - 1);
        QVERIFY(bar->width() < 1280 - 2 * SnackBarHost::sideMargin);

        // A long message wraps inside the window instead of leaving it.
        showSnackBar(w.page, QString(QStringLiteral("A very long message. ")).repeated(40),
                     Qt::black);
        // Fetched again, since the new message replaced the bar the old pointer referred to.
        bar = SnackBarHost::of(w.page)->current();
        QCOMPARE(bar->width(), 1280 - 2 * SnackBarHost::sideMargin);
        // The text of 840 characters cannot fit on one line at that width, so the bar has to grow
        // in height.
        QVERIFY(bar->height() > 60);
    }

    void itOutlivesThePanelThatShowedIt() {
        Window w;
        auto *form = new QLabel(QStringLiteral("form"));
        QPointer<QWidget> formWatch = form;
        auto panel = showSidePanel(w.page, form);
        showSnackBar(form, QStringLiteral("Saved"), QColor(0xFF44CB7F));
        OverlayHost::close(form, true);
        // The panel's content must really be destroyed before the message is looked for; otherwise
        // the test would not show that the bar lives on without it.
        QTRY_VERIFY(!formWatch);
        QCOMPARE(visibleTexts(w.window.get()), QStringList{"Saved"});
    }

    void itStaysAboveOverlaysOpenedAfterIt() {
        Window w;
        showSnackBar(w.page, QStringLiteral("Deleted"), QColor(0xFF44CB7F));
        showAppDialog(w.page, new QLabel(QStringLiteral("Confirm")));
        SnackBar *bar = SnackBarHost::of(w.page)->current();
        QWidget *top = w.window->childAt(bar->geometry().center());
        // childAt() gives the deepest widget, which may be the label inside the bar rather than
        // the bar.
        QVERIFY(top == bar || bar->isAncestorOf(top));
    }

    void itGoesWhenItsTimeIsUp() {
        Window w;
        showSnackBar(w.page, QStringLiteral("Brief"), Qt::black, 50);
        QCOMPARE(visibleTexts(w.window.get()), QStringList{"Brief"});
        QTRY_VERIFY(visibleTexts(w.window.get()).isEmpty());
    }

    // A message that stays until closed never sits on a form's buttons at the bottom of the page
    // (a booking's Step-1 and Submit): it rises above them, follows them when the page moves
    // them, and the buttons take their clicks. A message on a timer keeps its place.
    void aMessageThatStaysKeepsClearOfTheButtons_data() {
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("clear");
        // A duration of 0 means no timer. Such a bar could block the buttons for good, while one
        // of four seconds soon gives them back.
        QTest::newRow("stays until closed") << 0 << true;
        QTest::newRow("four seconds") << 4000 << false;
    }
    void aMessageThatStaysKeepsClearOfTheButtons() {
        QFETCH(int, durationMs);
        QFETCH(bool, clear);
        Window w;
        auto *back = new QPushButton(QStringLiteral("Step-1"), w.page);
        auto *submit = new QPushButton(QStringLiteral("Submit"), w.page);
        // The two buttons cover x 560 to 729 and y 744 to 783, right where a centred bar at the
        // bottom would lie. Without that overlap neither row would prove anything.
        back->setGeometry(560, 800 - 56, 80, 40);
        submit->setGeometry(650, 800 - 56, 80, 40);
        back->show();
        submit->show();
        int clicks = 0;
        connect(submit, &QPushButton::clicked, submit, [&clicks] { ++clicks; });
        SnackBarOptions options;
        options.text = QStringLiteral("Vehicle diagram with 2 marker(s) saved to:\n/home/me/x.png");
        options.durationMs = durationMs;
        options.actionLabel = QStringLiteral("Open");
        options.onAction = [] {};
        SnackBarHost::of(w.page)->show(options);
        SnackBar *bar = SnackBarHost::of(w.page)->current();
        QVERIFY(bar);
        const QRect buttons = back->geometry().united(submit->geometry());
        // The row on a timer must overlap the buttons: it shows that the bar would be in the way
        // if it did not rise.
        QCOMPARE(!bar->geometry().intersects(buttons), clear);
        if (!clear) {
            QCOMPARE(bar->geometry().bottom(), 800 - SnackBarHost::bottomMargin - 1);
            return;
        }
        QVERIFY(bar->geometry().bottom() < buttons.top());
        // Nothing else may lie over the button either, such as an invisible part of the host
        // around the bar.
        QCOMPARE(w.window->childAt(submit->geometry().center()), submit);
        clickAt(w.window.get(), submit->geometry().center());
        QCOMPARE(clicks, 1);
        // A click on the page must not dismiss a message that stays until closed.
        QVERIFY(bar->isVisible());
        // The page moves its buttons up (a scroll, a new layout): the message follows.
        const QRect placed = bar->geometry();
        // Four pixels below the top of the bar, so the button now lies under it and the bar has to
        // rise a second time.
        submit->move(650, placed.top() + 4);
        QTRY_VERIFY(!bar->geometry().intersects(submit->geometry()));
        QVERIFY(bar->geometry().bottom() < submit->geometry().top());
        // And once they are gone it settles at the bottom again.
        back->hide();
        submit->hide();
        // Hidden buttons no longer count. Both are hidden, as either one left at the bottom would
        // keep the bar up.
        QTRY_COMPARE(bar->geometry().bottom(), 800 - SnackBarHost::bottomMargin - 1);
    }

    void itsActionRunsAndHidesIt() {
        Window w;
        int runs = 0;
        SnackBarOptions options;
        options.text = QStringLiteral("Removed");
        options.actionLabel = QStringLiteral("Undo");
        options.onAction = [&runs] { ++runs; };
        SnackBarHost::of(w.page)->show(options);
        auto *action = w.window->findChild<QWidget *>(QStringLiteral("snackBarAction"));
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // Checked without flushing deletions: the bar must be hidden within the click, even if it
        // is deleted later.
        QVERIFY(visibleTexts(w.window.get()).isEmpty());
    }

    void appSnackBarColoursByKind_data() {
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("isSuccess");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("error") << true << false << QColor(0xFFDC3545);
        QTest::newRow("success") << false << true << QColor(0xFF44CB7F);
        QTest::newRow("neither") << false << false << QColor(0xFF1E293B);
        // Both flags can be set at once, and an error must not be shown in the colour of success.
        QTest::newRow("both: error wins") << true << true << QColor(0xFFDC3545);
    }
    void appSnackBarColoursByKind() {
        QFETCH(bool, isError);
        QFETCH(bool, isSuccess);
        QFETCH(QColor, colour);
        Window w;
        AppSnackBar::show(w.page, QStringLiteral("Template applied"), isError, isSuccess);
        SnackBar *bar = SnackBarHost::of(w.page)->current();
        QVERIFY(bar);
        QCOMPARE(bar->options().background, colour);
        // Shorter than the 4000 of showSnackBar(), and the same for all kinds. An icon is set for
        // each kind too, also when neither flag is given.
        QCOMPARE(bar->options().durationMs, 2000);
        QCOMPARE(bar->options().radius, 30);
        QVERIFY(!bar->options().icon.isNull());
        QCOMPARE(visibleTexts(w.window.get()), QStringList{"Template applied"});
    }

    void appSnackBarWithoutAContextDoesNothing() {
        // A null widget leads to no window and so to no host. Both calls must return quietly,
        // since callers may have lost their page by then.
        AppSnackBar::show(nullptr, QStringLiteral("Nowhere"), true);
        showSnackBar(nullptr, QStringLiteral("Nowhere"), Qt::black);
        QCOMPARE(SnackBarHost::of(nullptr), nullptr);
    }
};

KESTROVE_TEST(SnackBarTest)
#include "snack_bar_test.moc"
