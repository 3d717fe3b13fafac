// The wheel over any part of a form scrolls the form: over a choice list (even one just chosen,
// holding the focus), a one-line field, the multi-line field or the card's own room, in a wide
// window and in a narrow one, each shorter than the form (as under the program's header and
// title bar), so that the form has somewhere to go. A closed list keeps its choice. Also after a
// choice made from the open list with the mouse, the wheel over the gap between the columns or
// the page's margin.

#include "billing_screens/invoice_screen_fixtures.h"
#include "main.h"
#include "screens/billing/invoice_form_screen.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

using namespace InvoiceFixtures;

class FormWheelTest : public QObject {
    Q_OBJECT
private slots:
    void theWheelScrollsTheFormWhereverThePointerIs_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("under"); // the input under the pointer; "card": its room
        for (const QSize size : {QSize(1366, 400), QSize(1000, 400)}) {
            const QByteArray at =
                QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            for (const char *under :
                 {"invoiceFor", "invoiceStatus", "invoiceTotal", "invoiceDetails", "card"})
                QTest::addRow("%s over %s", at.constData(), under) << size << under;
        }
    }
    void theWheelScrollsTheFormWhereverThePointerIs() {
        QFETCH(QSize, size);
        QFETCH(QString, under);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = std::make_unique<TestWindow>(
            [](QWidget *parent) -> QWidget * {
                return new InvoiceFormScreen(std::nullopt, parent);
            },
            size);
        auto *scroll = window->find<QScrollArea>(QStringLiteral("recordFormScroll"));
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // Save lies below the fold.
        QTRY_VERIFY(bar->maximum() > 0);
        // The kind was just chosen with the mouse: the list holds the focus.
        auto *kind = window->find<AppDropdown>(QStringLiteral("invoiceFor"));
        QTRY_VERIFY(kind->comboBox()->count() > 1);
        const QString chosen = kind->comboBox()->itemText(1);
        QVERIFY(TestInput::choose(kind, chosen));
        kind->comboBox()->setFocus();

        QWidget *input = under == QLatin1String("card") ? nullptr : window->find(under);
        QWidget *target = input ? input : window->find(QStringLiteral("recordFormCard"));
        QVERIFY(target);
        // The card's top is in sight with the form at its start; an input is brought into sight.
        bar->setValue(0);
        if (input)
            scroll->ensureWidgetVisible(target, 0, 0);
        // Inside the input; for the card, its room right of the inputs, above the first section.
        QPoint point = input ? target->rect().center() : QPoint(target->width() - 8, 8);
        point = target->mapTo(window->window(), point);
        QVERIFY2(window->window()->childAt(point), "the pointer is over nothing");
        const int before = bar->value();
        // Down, or up when the input is shown only at the form's end.
        const bool down = before < bar->maximum();
        TestInput::wheel(window->window(), point, down ? -120 : 120);
        QVERIFY2(down ? bar->value() > before : bar->value() < before,
                 qPrintable(QStringLiteral("stayed at %1 of %2").arg(before).arg(bar->maximum())));
        QCOMPARE(kind->comboBox()->currentText(), chosen);
    }

    // A choice made from an open list with the mouse, the presses and releases coming as the
    // system sends them (to the window, which hands them to the open list), with the program's
    // drag-to-scroll behaviour; then the wheel over the gap between the columns or the page's
    // margin: the form scrolls.
    void theWheelScrollsAfterAChoiceMadeWithTheMouse_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("over"); // "gap" between the columns or the page's "margin"
        for (const char *list : {"invoiceFor", "invoiceStatus"})
            for (const char *over : {"gap", "margin"})
                QTest::addRow("%s, over the %s", list, over) << list << over;
    }
    void theWheelScrollsAfterAChoiceMadeWithTheMouse() {
        QFETCH(QString, list);
        QFETCH(QString, over);
        TestApp app;
        scriptInvoiceOpening(app);
        app.server().replaceJson("GET", "/invoices/metadata", json(R"j({"data": {
            "next_invoice_no": "INV-2026-011",
            "payment_statuses": [{"label": "Unpaid"}, {"label": "Paid"}]}})j"));
        auto window = std::make_unique<TestWindow>(
            [](QWidget *parent) -> QWidget * {
                return new InvoiceFormScreen(std::nullopt, parent);
            },
            QSize(1000, 400));
        QWidget *top = window->window();
        auto *scroll = window->find<QScrollArea>(QStringLiteral("recordFormScroll"));
        QVERIFY(scroll);
        AppScrollBehavior behaviour(top);
        AppScrollBehavior::apply(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        auto *dropdown = window->find<AppDropdown>(list);
        QVERIFY(dropdown);
        QComboBox *combo = dropdown->comboBox();
        QTRY_VERIFY_WITH_TIMEOUT(combo->count() > 1, 10000);
        scroll->ensureWidgetVisible(combo);

        // Opened by a click on the list: the press opens it, the release goes to it.
        const QPoint onCombo = combo->mapTo(top, combo->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, onCombo);
        QTRY_VERIFY_WITH_TIMEOUT(combo->view()->isVisible(), 10000);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, onCombo);
        QAbstractItemView *items = combo->view();
        QVERIFY(items->isVisible());
        // Then the second entry clicked, in the list's own window.
        QWidget *popup = items->window();
        QVERIFY(popup != top && popup->windowHandle());
        const QPoint onItem = items->viewport()->mapTo(
            popup, items->visualRect(items->model()->index(1, 0)).center());
        QTest::mouseMove(popup->windowHandle(), onItem);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, onItem);
        QTRY_VERIFY_WITH_TIMEOUT(!items->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(combo->currentIndex(), 1, 10000);

        QPoint at;
        if (over == QLatin1String("gap")) {
            // Between this list's column and the other one, level with the list.
            auto *left = window->find<QWidget>(QStringLiteral("invoiceFor"));
            auto *right = window->find<QWidget>(QStringLiteral("invoiceCustomer"));
            QVERIFY(left && right);
            const int leftEnd = left->mapTo(top, QPoint(left->width(), 0)).x();
            const int rightStart = right->mapTo(top, QPoint(0, 0)).x();
            QVERIFY(rightStart - leftEnd > 4);
            at = QPoint((leftEnd + rightStart) / 2,
                        dropdown->mapTo(top, dropdown->rect().center()).y());
        } else {
            auto *page = window->find<QWidget>(QStringLiteral("recordFormPage"));
            QVERIFY(page);
            at = QPoint(page->mapTo(top, QPoint(4, 0)).x(),
                        scroll->viewport()->mapTo(top, scroll->viewport()->rect().center()).y());
        }
        QVERIFY2(top->childAt(at), "the pointer is over nothing");
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        // The wheel as the system sends it: to the window under the pointer.
        QWheelEvent wheel(QPointF(at), QPointF(top->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QCoreApplication::instance()->notify(top->windowHandle(), &wheel);
        QTRY_VERIFY2_WITH_TIMEOUT(
            bar->value() > before,
            qPrintable(QStringLiteral("stayed at %1 of %2").arg(before).arg(bar->maximum())),
            10000);
    }
};

KESTROVE_TEST(FormWheelTest)
#include "form_wheel_test.moc"
