// Every record form by keyboard, as its page or its add button opens it: Tab from the first input
// reaches every control of the form once, never goes back up a column or left along a row, and
// ends with the form's buttons, the submit button last, then the close cross.

#include "core/app_routes.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/busy_button.h"
#include "widgets/record_form_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace {

bool isTabStop(const QWidget *widget, const QWidget *root) {
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
        widget->focusProxy() || qobject_cast<const QScrollArea *>(widget))
        return false;
    // Tab reaches a group of radio buttons at its chosen one; the arrows move within it.
    if (auto *radio = qobject_cast<const QRadioButton *>(widget);
        radio && !radio->isChecked() && radio->autoExclusive())
        for (const QRadioButton *other :
             radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (other->isChecked() && other->autoExclusive())
                return false;
    // Parts of a control (a dropdown's list, a spin box's edit) are no stops of their own; a
    // field's own button (a password's eye) is.
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if ((up->focusPolicy() & Qt::TabFocus) && !up->focusProxy() &&
            !qobject_cast<const QLineEdit *>(up) && !qobject_cast<const QScrollArea *>(up))
            return false;
    return true;
}

QRect onScreen(const QWidget *widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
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

// The form the route shows, or the one its add button opens.
RecordFormFrame *openForm(TestWindow &screen) {
    const auto shownFrame = [&screen]() -> RecordFormFrame * {
        for (RecordFormFrame *frame : screen.window()->findChildren<RecordFormFrame *>())
            if (frame->isVisible() && frame->submitButton()->isVisible())
                return frame;
        return nullptr;
    };
    QTest::qWait(100);
    if (RecordFormFrame *frame = shownFrame())
        return frame;
    for (const char *name : {"addButton", "headerAdd"}) {
        auto *add = screen.find<QAbstractButton>(QString::fromLatin1(name));
        if (add && add->isVisible() && add->isEnabled()) {
            add->click();
            break;
        }
    }
    (void)QTest::qWaitFor([&] { return shownFrame() != nullptr; }, 2000);
    QTest::qWait(100);
    return shownFrame();
}

} // namespace

class FormTabOrderTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksEachFormInItsOrderOnScreen_data() {
        QTest::addColumn<QString>("route");
        // The pages that are forms, and lists whose add button opens one.
        for (const char *route :
             {"/customer-add", "/employee-list", "/staff-list", "/accountant-add", "/supplier-add",
              "/product-add", "/purchase-add", "/manage-stock-add", "/vehicle-type-add",
              "/vehicle-brand-add", "/vehicle-model-add", "/vehicle-color-add", "/invoice-list",
              "/tax-add", "/payment-method-add", "/sales-add", "/branch-admin-add"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void tabWalksEachFormInItsOrderOnScreen() {
        QFETCH(QString, route);
        TestApp app;
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, route, QSize(1366, 900));
        RecordFormFrame *frame = openForm(screen);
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
        const auto reached = [&walked](QWidget *stop) {
            if (walked.contains(stop))
                return true;
            // A radio group is reached at any of its buttons.
            if (qobject_cast<QRadioButton *>(stop))
                for (QWidget *other :
                     stop->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                    if (walked.contains(other))
                        return true;
            return false;
        };
        for (QWidget *stop : std::as_const(stops))
            QVERIFY2(reached(stop), qPrintable(QStringLiteral("never reached: ") + nameOf(stop)));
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
};
KESTROVE_TEST(FormTabOrderTest)

#include "form_tab_order_test.moc"
