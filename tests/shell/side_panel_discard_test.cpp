// A form in a side panel and the keys and clicks that close it by the way: with nothing changed
// Escape (or a click beside the panel) closes it as before; once the user changed something it
// asks "Discard changes?" and keeps the form, typed values and all, unless told to discard.

#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "ui/overlay_barrier.h"
#include "ui/side_panel.h"
#include "widgets/record_form_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace TestInput;

namespace {

enum class Edit { Nothing, TypedAndErased, FilledByTheForm, Typed, Ticked };

struct OpenPanel {
    AppTextField *name = nullptr;
    QCheckBox *tick = nullptr;
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
};

// Opens the panel and marks `closed` once it is gone (a function, not a coroutine lambda: the
// lambda is gone before the panel closes).
QCoro::Task<> openAndMarkClosed(QWidget *page, std::function<QWidget *(QWidget *)> builder,
                                std::shared_ptr<bool> closed) {
    // Held in a variable: GCC 12 mishandles temporaries inside a co_await expression.
    auto shown = showSidePanel(page, std::move(builder));
    co_await std::move(shown);
    *closed = true;
}

// An "Add Vehicle"-like form on the frame, opened in a side panel from the window's page.
OpenPanel openForm(TestWindow &window) {
    OpenPanel open;
    const auto build = [&open](QWidget *parent) -> QWidget * {
        auto *form = new QWidget(parent);
        RecordFormFrame *frame = RecordFormFrame::fill(form, QStringLiteral("Add Vehicle"));
        open.name = new AppTextField(frame->card());
        open.name->setObjectName(QStringLiteral("vehicleName"));
        open.tick = new QCheckBox(QStringLiteral("Washbay"), frame->card());
        frame->addInputs(open.name, open.tick);
        frame->addButtons();
        return form;
    };
    openAndMarkClosed(window.page(), build, open.closed);
    return open;
}

void pressEscape(QWidget *at) {
    QTest::keyClick(at, Qt::Key_Escape);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class SidePanelDiscardTest : public QObject {
    Q_OBJECT
private slots:
    void escapeClosesAtOnceOnlyWhileNothingChanged_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing touched") << Edit::Nothing << false;
        QTest::newRow("typed, then erased") << Edit::TypedAndErased << false;
        QTest::newRow("filled in by the form") << Edit::FilledByTheForm << false;
        QTest::newRow("typed") << Edit::Typed << true;
        QTest::newRow("ticked") << Edit::Ticked << true;
    }
    void escapeClosesAtOnceOnlyWhileNothingChanged() {
        QFETCH(Edit, edit);
        QFETCH(bool, asks);
        TestApp app;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        OpenPanel open = openForm(window);
        QTRY_VERIFY(window.topPanel());
        QLineEdit *line = open.name->lineEdit();
        switch (edit) {
        case Edit::Nothing:
            line->setFocus();
            break;
        case Edit::TypedAndErased:
            typeInto(line, QStringLiteral("ab"));
            QTest::keyClick(line, Qt::Key_Backspace);
            QTest::keyClick(line, Qt::Key_Backspace);
            break;
        case Edit::FilledByTheForm:
            open.name->setText(QStringLiteral("Swift"));
            line->setFocus();
            break;
        case Edit::Typed:
            typeInto(line, QStringLiteral("Swift"));
            break;
        case Edit::Ticked:
            click(open.tick);
            break;
        }
        pressEscape(line);
        if (!asks) {
            QTRY_VERIFY(*open.closed);
            QVERIFY(!window.find(QStringLiteral("dialogConfirm")));
            return;
        }
        QTRY_VERIFY(window.find(QStringLiteral("dialogConfirm")));
        QCOMPARE(window.find<QPushButton>(QStringLiteral("dialogConfirm"))->text(),
                 QStringLiteral("Discard"));
        QCOMPARE(window.find<QPushButton>(QStringLiteral("dialogCancel"))->text(),
                 QStringLiteral("Keep editing"));
        bool titled = false;
        for (QLabel *label : window.findAll<QLabel>(QString()))
            titled = titled || label->text() == QStringLiteral("Discard changes?");
        QVERIFY(titled);

        // Keep editing: the form stays with what was typed.
        click(window.find(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!window.find(QStringLiteral("dialogConfirm")));
        QTest::qWait(50);
        QVERIFY(!*open.closed);
        QVERIFY(window.topPanel());
        if (edit == Edit::Typed)
            QCOMPARE(open.name->text(), QStringLiteral("Swift"));
        else
            QVERIFY(open.tick->isChecked());

        // Asked again, and discarded.
        pressEscape(line);
        QTRY_VERIFY(window.find(QStringLiteral("dialogConfirm")));
        click(window.find(QStringLiteral("dialogConfirm")));
        QTRY_VERIFY(*open.closed);
        QTRY_VERIFY(!window.topPanel());
    }

    // A click beside the panel is as easily made by mistake: it asks the same.
    void aClickBesideAChangedFormAsksToo() {
        TestApp app;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        OpenPanel open = openForm(window);
        QTRY_VERIFY(window.topPanel());
        typeInto(open.name->lineEdit(), QStringLiteral("Swift"));
        auto *barrier = window.window()->findChild<OverlayBarrier *>();
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(window.find(QStringLiteral("dialogCancel")));
        click(window.find(QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!window.find(QStringLiteral("dialogCancel")));
        QVERIFY(!*open.closed);
        QCOMPARE(open.name->text(), QStringLiteral("Swift"));
    }
};

KESTROVE_TEST(SidePanelDiscardTest)
#include "side_panel_discard_test.moc"
