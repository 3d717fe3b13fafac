#include "records/forms/record_form_frame.h"
#include "shell_root_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"
#include "ui/side_panel.h"
#include "widgets/app_drawer.h"
#include "widgets/hover_float.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

using namespace ShellRootFixtures;

namespace {

// The scale the run was started with (CTest runs this class again at 1.5 and 2).
qreal expectedScale() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// A press and a release `pressMs` apart at the middle of `widget`, delivered to the window as the
// platform delivers them (in device pixels, converted by Qt), not straight to the widget.
void tapAt(QWidget *widget, int pressMs, QPoint at = {}) {
    QWindow *window = widget->window()->windowHandle();
    QVERIFY(window);
    const auto pointOf = [&] {
        return window->mapFromGlobal(
            widget->mapToGlobal(at.isNull() ? widget->rect().center() : at));
    };
    // The pointer comes to rest on the widget first, as a hand does (a drawer entry slides a
    // little under it).
    QTest::mouseMove(window, pointOf());
    QVERIFY(TestWait::until([&] {
        for (QWidget *up = widget; up; up = up->parentWidget())
            if (auto *row = qobject_cast<HoverFloat *>(up);
                row && row->isHovered() && row->offset() < HoverFloat::shift)
                return false;
        return true;
    }));
    const QPoint point = pointOf();
    QTest::mousePress(window, Qt::LeftButton, {}, point);
    if (pressMs > 0)
        QTest::qWait(pressMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
}

// Drags up by `distance` pixels through the window, from the middle of `from`.
void dragUpFrom(QWidget *from, int distance) {
    QWindow *window = from->window()->windowHandle();
    const QPoint start = window->mapFromGlobal(from->mapToGlobal(from->rect().center()));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int moved = 10; moved <= distance; moved += 10) {
        QTest::mouseMove(window, start - QPoint(0, moved));
        QTest::qWait(5);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, distance));
}

// A form in a side panel as the person forms build theirs: a radio pair and a text field in the
// frame's scrolling card.
QWidget *formPanel(QWidget *parent) {
    auto *frame = new RecordFormFrame(QStringLiteral("Add Customer"), QStringLiteral("SUBMIT"),
                                      false, parent);
    auto *box = new QWidget(frame->card());
    auto *row = new QHBoxLayout(box);
    auto *male = new QRadioButton(QStringLiteral("Male"), box);
    male->setObjectName(QStringLiteral("maleRadio"));
    male->setChecked(true);
    auto *female = new QRadioButton(QStringLiteral("Female"), box);
    female->setObjectName(QStringLiteral("femaleRadio"));
    row->addWidget(male);
    row->addWidget(female);
    auto *name = new AppTextField(QStringLiteral("First Name"), frame->card());
    name->setObjectName(QStringLiteral("firstNameField"));
    frame->addInputs(name, box);
    auto *copy = new QPushButton(QStringLiteral("Copy Address"), frame->card());
    copy->setObjectName(QStringLiteral("copyButton"));
    frame->addWide(copy);
    for (int i = 0; i < 12; ++i) {
        auto *more = new AppTextField(QStringLiteral("More %1").arg(i), frame->card());
        frame->addWide(more);
    }
    frame->addButtons();
    return frame;
}

} // namespace

class ScaledClicksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    // A short click in the drawer and in a form panel lands at once at every scale; a drag still
    // scrolls.
    void clicksLandAtThisScale_data() {
        QTest::addColumn<int>("pressMs");
        QTest::newRow("0 ms") << 0;
        QTest::newRow("120 ms") << 120;
    }
    void clicksLandAtThisScale() {
        QFETCH(int, pressMs);
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        AppWindow window(QSize(1366, 768));
        window.start();
        QCOMPARE(window.window()->devicePixelRatioF(), expectedScale());
        RootLayout *shell = window.shell();
        QVERIFY(shell);
        AppDrawer *drawer = shell->drawer();
        QVERIFY(drawer);

        auto *users = drawer->findChild<QAbstractButton *>(QStringLiteral("drawerGroup:Users"));
        QVERIFY(users);
        QVERIFY(!users->property("expanded").toBool());
        tapAt(users, pressMs);
        QTRY_VERIFY(users->property("expanded").toBool());

        auto *services =
            drawer->findChild<QAbstractButton *>(QStringLiteral("drawerItem:/service-list"));
        QVERIFY(services);
        tapAt(services, pressMs);
        settle();
        QCOMPARE(shell->innerNavigator()->currentRoute()->name(), QStringLiteral("/service-list"));

        const std::function<QWidget *(QWidget *)> builder = formPanel;
        showSidePanel(shell, builder);
        settle();
        auto *female = window.visible<QRadioButton>(QStringLiteral("femaleRadio"));
        auto *first = window.visible<AppTextField>(QStringLiteral("firstNameField"));
        QVERIFY(female && first);
        tapAt(female, pressMs, QPoint(8, female->height() / 2));
        QTRY_VERIFY(female->isChecked());
        QLineEdit *edit = first->lineEdit();
        tapAt(edit, pressMs);
        QTRY_VERIFY(edit->hasFocus());

        // A drag that moves still scrolls the form, also when it starts on a button, which then
        // neither clicks nor stays down.
        auto *scroll = window.visible<QScrollArea>(QStringLiteral("recordFormScroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto *copy = window.visible<QPushButton>(QStringLiteral("copyButton"));
        QVERIFY(copy);
        QSignalSpy copied(copy, &QPushButton::clicked);
        dragUpFrom(copy, 150);
        QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
        QVERIFY(app.fence());
        QVERIFY(!copy->isDown());
        QCOMPARE(copied.count(), 0);
    }
};

KESTROVE_TEST(ScaledClicksTest)
#include "scaled_clicks_test.moc"
