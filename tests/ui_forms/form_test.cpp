/*
 * Exercises AppForm's validation and reset against live widgets, both the library's own fields and
 * a hand-written Validatable. Each test builds its widgets under a parent with a layout, registers
 * them with addField, and then reads error texts, focus, scroll position or the result of
 * validate. Fields are registered in the order they are laid out, and the first invalid one is
 * expected to take the focus. Focus and scrolling depend on a window that is really shown, so the
 * tests that look at them wait for the window before calling validate.
 */
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A screen's own widget taking part in the form's check.
class TermsBox : public QWidget, public Validatable {
public:
    // validate() returns this flag as it stands, so a test changes the outcome without any input
    // event.
    bool accepted = false;
    // Tells a widget checked twice in one pass from one checked once. reset() leaves the count
    // alone.
    int validations = 0;
    bool showsError = false;
    bool validate() override {
        ++validations;
        showsError = !accepted;
        return accepted;
    }
    void reset() override { accepted = false, showsError = false; }
    void clearError() override { showsError = false; }
    QWidget *validatableWidget() override { return this; }
};

// The parent needs its layout before this call, because parent->layout() is null until one is
// installed. The parent owns the field, so callers keep a plain pointer.
AppTextField *requiredField(const QString &message, QWidget *parent) {
    auto *field = new AppTextField(parent);
    field->setValidator(FieldValidators::required(message));
    parent->layout()->addWidget(field);
    return field;
}
} // namespace

class AppFormTest : public QObject {
    Q_OBJECT
private slots:
    void validateShowsEveryErrorAndFocusesTheFirstInvalidField() {
        QWidget window;
        new QVBoxLayout(&window);
        AppTextField *first = requiredField(QStringLiteral("Enter First Name"), &window);
        AppTextField *last = requiredField(QStringLiteral("Enter Last Name"), &window);
        AppTextField *email = requiredField(QStringLiteral("Enter Email"), &window);
        auto *branch = new AppDropdown(&window);
        branch->setValidator(FieldValidators::required(QStringLiteral("Select Branch")));
        window.layout()->addWidget(branch);
        // Declared after the window, so it is destroyed before the fields registered with it.
        AppForm form;
        for (Validatable *field : std::initializer_list<Validatable *>{first, last, email, branch})
            form.addField(field);

        // QApplication::focusWidget() reports a widget only while its window is active, so
        // activation is awaited before any focus check.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Only the first field gets a value, which leaves last, email and branch invalid. Focus
        // starts on email, itself invalid, so finding it on last afterwards shows that validate
        // moved it to the earlier field.
        first->setText(QStringLiteral("Asha"));
        email->lineEdit()->setFocus();

        QVERIFY(!form.validate());
        QVERIFY(first->errorText().isEmpty());
        QCOMPARE(last->errorText(), QStringLiteral("Enter Last Name"));
        QCOMPARE(email->errorText(), QStringLiteral("Enter Email"));
        QCOMPARE(branch->errorText(), QStringLiteral("Select Branch"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(last->lineEdit()));

        // With last filled, the next pass has to clear its message and send the focus on to email.
        last->setText(QStringLiteral("Rao"));
        QVERIFY(!form.validate());
        QVERIFY(last->errorText().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(email->lineEdit()));

        email->setText(QStringLiteral("asha@example.com"));
        branch->setItems({{QStringLiteral("1"), QStringLiteral("Main")}});
        branch->setValue(QStringLiteral("1"));
        QVERIFY(form.validate());
        // No error line shows (a field that never had an error has none).
        for (AppTextField *field : {first, last, email}) {
            const auto *error = field->findChild<QLabel *>(QStringLiteral("errorText"));
            QVERIFY(!error || !error->isVisible());
        }
    }

    void firstInvalidFieldIsScrolledIntoView() {
        QScrollArea area;
        area.resize(300, 150);
        auto *content = new QWidget;
        new QVBoxLayout(content);
        // Twelve filled rows push the empty field below the 150 pixel high viewport. They are not
        // registered with the form, so only the bottom field can fail.
        for (int i = 0; i < 12; ++i) {
            auto *filler = new AppTextField(content);
            filler->setText(QStringLiteral("x"));
            content->layout()->addWidget(filler);
        }
        AppTextField *bottom = requiredField(QStringLiteral("Enter Address"), content);
        area.setWidget(content);
        area.setWidgetResizable(true);
        AppForm form;
        form.addField(bottom);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Pinning the start at 0 means the positive value afterwards comes from the check itself.
        QCOMPARE(area.verticalScrollBar()->value(), 0);

        QVERIFY(!form.validate());
        QVERIFY(area.verticalScrollBar()->value() > 0);
    }

    void screenWidgetsTakePartThroughValidatable() {
        QWidget window;
        new QVBoxLayout(&window);
        AppTextField *name = requiredField(QStringLiteral("Enter Name"), &window);
        name->setText(QStringLiteral("Asha"));
        // Made without a parent; adding it to the installed layout makes the window its owner.
        auto *terms = new TermsBox;
        window.layout()->addWidget(terms);
        AppForm form;
        form.addField(name);
        form.addField(terms);
        form.addField(terms); // twice is once

        QVERIFY(!form.validate());
        // A list holding the widget twice would give 2 here. The count is read before the second
        // validate() raises it.
        QCOMPARE(terms->validations, 1);
        QVERIFY(terms->showsError);
        terms->accepted = true;
        QVERIFY(form.validate());
    }

    void destroyedFieldsDropOut() {
        QWidget window;
        new QVBoxLayout(&window);
        AppTextField *kept = requiredField(QStringLiteral("Enter Name"), &window);
        kept->setText(QStringLiteral("Asha"));
        QPointer<AppTextField> rebuilt = requiredField(QStringLiteral("Enter State"), &window);
        AppForm form;
        form.addField(kept);
        form.addField(rebuilt);
        QVERIFY(!form.validate());

        // Deleted while still registered: the form has to go from 2 fields to 1, and validate()
        // then passes because the one empty field is gone.
        delete rebuilt.data();
        QCOMPARE(form.fields().size(), 1);
        QVERIFY(form.validate());
    }

    void resetEmptiesFieldsAndHidesErrors() {
        QWidget window;
        new QVBoxLayout(&window);
        AppTextField *name = requiredField(QStringLiteral("Enter Name"), &window);
        AppTextField *city = requiredField(QStringLiteral("Enter City"), &window);
        auto *branch = new AppDropdown(&window);
        branch->setItems({{QStringLiteral("1"), QStringLiteral("Main")}});
        branch->setValue(QStringLiteral("1"));
        AppForm form;
        form.addField(name);
        form.addField(city);
        form.addField(branch);
        // City stays empty so that the check fails and reset has an error to hide, while name and
        // branch hold values for it to empty.
        name->setText(QStringLiteral("Asha"));
        QVERIFY(!form.validate());
        QVERIFY(city->hasError());

        form.reset();
        QVERIFY(name->text().isEmpty());
        // City is still empty and still required, so reset has to hide the error without leaving
        // the result of a new check on show.
        QVERIFY(!city->hasError());
        QVERIFY(!branch->value().has_value());
    }
};
KESTROVE_TEST(AppFormTest)

#include "form_test.moc"
