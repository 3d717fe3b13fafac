// A record form by keyboard: Tab walks it in the order it shows whatever order its inputs were
// made in, the buttons and then the close cross last; Enter submits from a one-line field, a
// dropdown or a check box, never from a multi-line field or while a pop-up list is open; Enter
// on a focused button presses that button.

#include "records/forms/record_form_frame.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"
#include "ui/enter_presses_button.h"
#include "ui/searchable_dropdown.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

QLineEdit *namedEdit(const char *name) {
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A two-column form whose inputs were made bottom-up, right before left, as forms that build
// their rows from tables often do: creation order is not the order on screen.
struct ShuffledForm {
    ShuffledForm()
        : frame(QStringLiteral("Add Product"), QStringLiteral("SAVE"), true) {
        notes = new QPlainTextEdit;
        notes->setObjectName(QStringLiteral("notes"));
        notes->setTabChangesFocus(true);
        QLineEdit *price = namedEdit("price");
        QLineEdit *code = namedEdit("code");
        auto *taxBox = new QCheckBox(QStringLiteral("GST"));
        taxBox->setObjectName(QStringLiteral("tax"));
        // A field with its own button beside it.
        auto *withButton = new QWidget;
        auto *pair = new QHBoxLayout(withButton);
        pair->setContentsMargins(0, 0, 0, 0);
        auto *add = new QPushButton(QStringLiteral("Add"));
        add->setObjectName(QStringLiteral("addItem"));
        QLineEdit *item = namedEdit("item");
        pair->addWidget(item);
        pair->addWidget(add);
        QLineEdit *name = namedEdit("name");
        QLineEdit *first = namedEdit("first");
        for (QWidget *input :
             {static_cast<QWidget *>(notes), static_cast<QWidget *>(price),
              static_cast<QWidget *>(code), static_cast<QWidget *>(taxBox), withButton,
              static_cast<QWidget *>(name), static_cast<QWidget *>(first)})
            input->setParent(frame.card());
        frame.addInputs(first, name);
        frame.addInputs(withButton, code);
        frame.addInputs(taxBox, price);
        frame.addWide(notes);
        frame.addButtons();
        frame.resize(700, 700);
    }

    bool show() {
        frame.show();
        return QTest::qWaitForWindowExposed(&frame);
    }

    RecordFormFrame frame;
    QPlainTextEdit *notes = nullptr;
};

QString focusedName() {
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("(none)");
}

} // namespace

class FormKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksTheFormInTheOrderItShows() {
        ShuffledForm form;
        QVERIFY(form.show());
        form.frame.findChild<QWidget *>(QStringLiteral("first"))->setFocus(Qt::TabFocusReason);
        QStringList walked{focusedName()};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << focusedName();
        }
        const QStringList expected{"first",        "name",       "item",      "addItem",
                                   "code",         "tax",        "price",     "notes",
                                   "cancelButton", "saveButton", "panelClose"};
        QCOMPARE(walked, expected);

        // And back.
        QStringList back{focusedName()};
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back << focusedName();
        }
        std::reverse(back.begin(), back.end());
        QCOMPARE(back, expected);
    }

    void aRowAddedLaterTakesItsPlace() {
        ShuffledForm form;
        QVERIFY(form.show());
        QLineEdit *late = namedEdit("late");
        late->setParent(form.frame.card());
        // Above the notes' row (the buttons' row is the last), under the rows made first.
        auto *column = qobject_cast<QVBoxLayout *>(form.frame.card()->layout());
        QVERIFY(column);
        column->insertWidget(column->count() - 2, late);
        late->show();
        form.frame.findChild<QWidget *>(QStringLiteral("price"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("late"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("notes"));
    }

    void enterSubmitsFromAOneLineInput_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("submits");
        QTest::addColumn<int>("closes");
        QTest::newRow("text field") << "first" << 1 << 0;
        QTest::newRow("field beside a button") << "item" << 1 << 0;
        QTest::newRow("check box") << "tax" << 1 << 0;
        QTest::newRow("multi-line field keeps its new line") << "notes" << 0 << 0;
        QTest::newRow("focused Cancel presses Cancel") << "cancelButton" << 0 << 1;
        QTest::newRow("focused SAVE presses SAVE") << "saveButton" << 1 << 0;
        QTest::newRow("focused Add presses Add, not SAVE") << "addItem" << 0 << 0;
    }
    void enterSubmitsFromAOneLineInput() {
        QFETCH(QString, focused);
        QFETCH(int, submits);
        QFETCH(int, closes);
        EnterPressesButton::install();
        ShuffledForm form;
        QVERIFY(form.show());
        QSignalSpy submitted(&form.frame, &RecordFormFrame::submitClicked);
        QSignalSpy closing(&form.frame, &RecordFormFrame::closeRequested);
        auto *add = form.frame.findChild<QPushButton *>(QStringLiteral("addItem"));
        QSignalSpy added(add, &QPushButton::clicked);
        QWidget *target = form.frame.findChild<QWidget *>(focused);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QTRY_COMPARE(submitted.size() + closing.size() + added.size(),
                     submits + closes + int(focused == QLatin1String("addItem")));
        QCOMPARE(submitted.size(), submits);
        QCOMPARE(closing.size(), closes);
        if (focused == QLatin1String("notes"))
            QCOMPARE(form.notes->toPlainText(), QStringLiteral("\n"));
    }

    void enterDoesNothingWhileSaving() {
        ShuffledForm form;
        QVERIFY(form.show());
        QSignalSpy submitted(&form.frame, &RecordFormFrame::submitClicked);
        form.frame.setBusy(true);
        auto *first = form.frame.findChild<QLineEdit *>(QStringLiteral("first"));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        // Enter presses the button while the key is handled, so no press can come later.
        QCOMPARE(submitted.size(), 0);
    }

    void enterInAnOpenListChoosesAndDoesNotSubmit() {
        ShuffledForm form;
        auto *country = new SearchableDropdown(QStringLiteral("Country *"), form.frame.card());
        country->setItems({{QStringLiteral("1"), QStringLiteral("India")},
                           {QStringLiteral("2"), QStringLiteral("Kenya")}});
        form.frame.addInputs(country);
        QVERIFY(form.show());
        QSignalSpy submitted(&form.frame, &RecordFormFrame::submitClicked);
        country->display()->setFocus();
        QTest::keyClick(country->display(), Qt::Key_K);
        QTRY_VERIFY(country->isPopupOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!country->isPopupOpen());
        QCOMPARE(country->value(), std::optional<QString>(QStringLiteral("2")));
        // Enter presses the button while the key is handled, so no press can come later.
        QCOMPARE(submitted.size(), 0);
    }

    void enterPressesAFocusedButtonAnywhere_data() {
        QTest::addColumn<bool>("toolButton");
        QTest::newRow("push button") << false;
        QTest::newRow("tool button") << true;
    }
    void enterPressesAFocusedButtonAnywhere() {
        QFETCH(bool, toolButton);
        EnterPressesButton::install();
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        QAbstractButton *button = toolButton
                                      ? static_cast<QAbstractButton *>(new QToolButton(&window))
                                      : new QPushButton(QStringLiteral("Add Customer"), &window);
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE(clicked.size(), 1);
        QTest::keyClick(button, Qt::Key_Enter);
        QTRY_COMPARE(clicked.size(), 2);
    }
};
KESTROVE_TEST(FormKeyboardTest)

#include "form_keyboard_test.moc"
