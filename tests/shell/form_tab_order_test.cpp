// Every record form by keyboard, as its page or its add button opens it: Tab from the first input
// reaches every control of the form once, never goes back up a column or left along a row, and
// ends with the form's buttons, the submit button last, then the close cross. A group of radio
// buttons is one stop, at its chosen button (its first while none is chosen).

#include "composition/app_routes.h"
#include "records/forms/record_form_frame.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/busy_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace {

QRect onScreen(const QWidget *widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The radio buttons one choice is made among with `widget`: its exclusive group, or the
// auto-exclusive buttons of its parent; none for a lone choice.
QList<QRadioButton *> tabOrderRadioGroup(const QWidget *widget) {
    auto *radio = qobject_cast<QRadioButton *>(const_cast<QWidget *>(widget));
    if (!radio)
        return {};
    QList<QRadioButton *> members;
    if (QButtonGroup *group = radio->group()) {
        if (group->exclusive())
            for (QAbstractButton *button : group->buttons())
                if (auto *member = qobject_cast<QRadioButton *>(button))
                    members.append(member);
    } else if (radio->autoExclusive()) {
        for (QRadioButton *member :
             radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (member->autoExclusive() && !member->group())
                members.append(member);
    }
    return members.size() > 1 ? members : QList<QRadioButton *>{};
}

// Where Tab reaches a group of radio buttons: its chosen button, else the first on screen.
const QRadioButton *tabOrderGroupStop(const QList<QRadioButton *> &group) {
    const QRadioButton *stop = nullptr;
    for (const QRadioButton *member : group) {
        if (member->isChecked())
            return member;
        const QRect at = onScreen(member);
        if (!stop ||
            std::pair(at.top(), at.left()) < std::pair(onScreen(stop).top(), onScreen(stop).left()))
            stop = member;
    }
    return stop;
}

bool isTabStop(const QWidget *widget, const QWidget *root) {
    // A radio button's own policy changes as Qt hands Tab round its group: the group decides.
    const QList<QRadioButton *> group = tabOrderRadioGroup(widget);
    if (!widget->isVisible() || !widget->isEnabled() || widget->focusProxy() ||
        qobject_cast<const QScrollArea *>(widget) ||
        !(widget->focusPolicy() & (group.isEmpty() ? Qt::TabFocus : Qt::ClickFocus)))
        return false;
    if (!group.isEmpty() && tabOrderGroupStop(group) != widget)
        return false;
    // Parts of a control (a dropdown's list, a spin box's edit) are no stops of their own; a
    // button of a line edit's own that took Tab would be (a password's eye takes none).
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if ((up->focusPolicy() & Qt::TabFocus) && !up->focusProxy() &&
            !qobject_cast<const QLineEdit *>(up) && !qobject_cast<const QScrollArea *>(up))
            return false;
    return true;
}

QString nameOf(const QWidget *widget) {
    if (!widget)
        return QStringLiteral("(none)");
    QString name = widget->objectName();
    if (name.isEmpty() && widget->parentWidget())
        name = widget->parentWidget()->objectName() + QLatin1Char('/');
    return name + QLatin1Char('<') + QLatin1String(widget->metaObject()->className()) +
           QLatin1Char('>');
}

// The form shown once the step tab `step` (when one is named) was clicked.
template <typename Shown>
RecordFormFrame *openStep(TestApp &app, TestWindow &screen, const QString &step,
                          const Shown &shownFrame) {
    if (auto *tab = step.isEmpty() ? nullptr : screen.find<QAbstractButton>(step)) {
        tab->click();
        if (!app.allAnswered())
            return nullptr;
    }
    return shownFrame();
}

// The form the route shows, or the one its add button opens; then, when `step` names one, the
// form of that step.
RecordFormFrame *openForm(TestApp &app, TestWindow &screen, const QString &step) {
    const auto shownFrame = [&screen]() -> RecordFormFrame * {
        for (RecordFormFrame *frame : screen.window()->findChildren<RecordFormFrame *>())
            if (frame->isVisible() && frame->submitButton()->isVisible())
                return frame;
        return nullptr;
    };
    // The page's own loads have ended: it shows its form, or its add button.
    if (!app.allAnswered())
        return nullptr;
    if (shownFrame())
        return openStep(app, screen, step, shownFrame);
    for (const char *name : {"addButton", "headerAdd"}) {
        auto *add = screen.find<QAbstractButton>(QString::fromLatin1(name));
        if (add && add->isVisible() && add->isEnabled()) {
            add->click();
            break;
        }
    }
    // The form is shown and its loads have ended.
    if (!TestWait::until([&] { return shownFrame() != nullptr; }) || !app.allAnswered())
        return nullptr;
    return openStep(app, screen, step, shownFrame);
}

// The field `control` is the keyboard's way into (its label above it and its error line under
// it), else the control itself.
QWidget *fieldOf(QWidget *control, const QWidget *root) {
    QWidget *field = control;
    for (QWidget *up = control->parentWidget(); up && up != root; up = up->parentWidget()) {
        QWidget *proxy = up->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == control)
            field = up;
    }
    return field;
}

// Empty when `widget` shows whole in every scroll area it sits in and in its window; else where
// it is cut.
QString cutOf(const QWidget *widget) {
    const QRect whole(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    if (!widget->window()->rect().contains(whole))
        return QStringLiteral("outside the window");
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        const QRect port(area->viewport()->mapTo(widget->window(), QPoint(0, 0)),
                         area->viewport()->size());
        if (!port.contains(whole))
            return QStringLiteral("at %1..%2 in a view of %3..%4")
                .arg(whole.top())
                .arg(whole.bottom())
                .arg(port.top())
                .arg(port.bottom());
    }
    return {};
}

// The pages that are forms, and lists whose add button opens one (in a side panel).
const char *const formRoutes[] = {
    "/customer-add",     "/employee-list",     "/staff-list",         "/accountant-add",
    "/supplier-add",     "/product-add",       "/purchase-add",       "/manage-stock-add",
    "/vehicle-type-add", "/vehicle-brand-add", "/vehicle-model-add",  "/vehicle-color-add",
    "/invoice-list",     "/tax-add",           "/payment-method-add", "/sales-add",
    "/branch-admin-add", "/vehicle-add",       "/vehicle-list",       "/service-add",
    "/branch-add",       "/quotation-form",    "/quotation-list",     "/custom-field-add",
    "/custom-fields"};

} // namespace

class FormTabOrderTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksEachFormInItsOrderOnScreen_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("step");
        for (const char *route : formRoutes)
            QTest::newRow(route) << QString::fromLatin1(route) << QString();
        // Book Service's second step, the job card's details.
        QTest::newRow("/service-add, job card")
            << QStringLiteral("/service-add") << QStringLiteral("serviceStep2Tab");
    }
    void tabWalksEachFormInItsOrderOnScreen() {
        QFETCH(QString, route);
        QFETCH(QString, step);
        TestApp app;
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, route, QSize(1366, 900));
        RecordFormFrame *frame = openForm(app, screen, step);
        QVERIFY(frame);
        QWidget *card = frame->card();
        QList<QWidget *> stops;
        for (QWidget *widget : card->findChildren<QWidget *>())
            if (isTabStop(widget, card))
                stops.append(widget);
        QVERIFY(!stops.isEmpty());
        QWidget *first = *std::min_element(stops.begin(), stops.end(), [](QWidget *a, QWidget *b) {
            const QRect ra = onScreen(a), rb = onScreen(b);
            return std::pair(ra.top(), ra.left()) < std::pair(rb.top(), rb.left());
        });
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        // The form's first stop is where Shift+Tab leaves it (a control on a label's line may
        // stand higher than the field that comes before it).
        QList<QWidget *> backwards{first};
        for (int i = 0; i < stops.size() + 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget *now = QApplication::focusWidget();
            if (!now || !card->isAncestorOf(now) || backwards.contains(now))
                break;
            backwards.append(now);
        }
        first = backwards.constLast();
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);

        QList<QWidget *> walked{first};
        QWidget *after = nullptr;
        for (int i = 0; i < stops.size() + 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (!now || !card->isAncestorOf(now) || now == first) {
                after = now;
                break;
            }
            QVERIFY2(!walked.contains(now), qPrintable(QStringLiteral("again: ") + nameOf(now)));
            walked.append(now);
        }
        QStringList names;
        for (QWidget *widget : std::as_const(walked))
            names << nameOf(widget);
        qInfo().noquote() << route << names.join(QStringLiteral(", "));
        for (QWidget *stop : std::as_const(stops))
            QVERIFY2(walked.contains(stop),
                     qPrintable(QStringLiteral("never reached: ") + nameOf(stop)));
        for (QWidget *widget : std::as_const(walked))
            QVERIFY2(stops.contains(widget),
                     qPrintable(QStringLiteral("no stop: ") + nameOf(widget)));
        for (qsizetype i = 1; i < walked.size(); ++i) {
            const QRect a = onScreen(walked.at(i - 1)), b = onScreen(walked.at(i));
            const bool sameColumn = b.left() < a.right() && a.left() < b.right();
            const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
            const QString step =
                nameOf(walked.at(i - 1)) + QStringLiteral(" -> ") + nameOf(walked.at(i));
            QVERIFY2(!(sameColumn && b.bottom() < a.top()), qPrintable("up: " + step));
            QVERIFY2(!(sameRow && b.right() < a.left()), qPrintable("left: " + step));
        }
        if (frame->submitButton()->isVisible())
            QCOMPARE(walked.constLast(), static_cast<QWidget *>(frame->submitButton()));
        auto *close = frame->findChild<QWidget *>(QStringLiteral("panelClose"));
        if (close && close->isVisible())
            QCOMPARE(nameOf(after), nameOf(close));
    }

    // In a small window (1000x700, the page beside the drawer), each control Tab lands on shows
    // whole with its label: the form scrolls for all of it, not for its text cursor only.
    void tabShowsEachControlWholeInASmallWindow_data() {
        tabWalksEachFormInItsOrderOnScreen_data();
    }
    void tabShowsEachControlWholeInASmallWindow() {
        QFETCH(QString, route);
        QFETCH(QString, step);
        TestApp app;
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, route, QSize(1000 - 260, 700 - 64));
        RecordFormFrame *frame = openForm(app, screen, step);
        QVERIFY(frame);
        QWidget *card = frame->card();
        QWidget *first = nullptr;
        for (QWidget *widget : card->findChildren<QWidget *>())
            if (isTabStop(widget, card) &&
                (!first || std::pair(onScreen(widget).top(), onScreen(widget).left()) <
                               std::pair(onScreen(first).top(), onScreen(first).left())))
                first = widget;
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList cut;
        QList<QWidget *> walked{first};
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (!now || !card->isAncestorOf(now) || walked.contains(now))
                break;
            walked.append(now);
            if (const QString where = cutOf(fieldOf(now, card)); !where.isEmpty())
                cut << nameOf(now) + QLatin1Char(' ') + where;
        }
        QVERIFY(walked.size() >= 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};
KESTROVE_TEST(FormTabOrderTest)

#include "form_tab_order_test.moc"
