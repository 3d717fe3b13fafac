// A message shown under a field follows its value: corrected, it goes at once, before any new
// check of the form; changed to another wrong value, the new value's message shows. The same for
// every kind of form field.

#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/searchable_dropdown.h"
#include "ui/type_ahead_field.h"

#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

const QList<DropdownItem> correctedChoices = {{QStringLiteral("cash"), QStringLiteral("Cash")},
                                              {QStringLiteral("upi"), QStringLiteral("UPI")}};

// The field of that kind under a form, refusing an empty value; and how a user corrects it.
struct Corrected {
    FormField *field = nullptr;
    std::function<bool()> correct;
};

Corrected correctedField(const QString &kind, QWidget *parent) {
    if (kind == QLatin1String("text")) {
        auto *text = new AppTextField(QStringLiteral("Amount"), parent);
        return {text, [text] { return TestInput::type(text, QStringLiteral("12.50")); }};
    }
    if (kind == QLatin1String("dropdown")) {
        auto *dropdown = new AppDropdown(QStringLiteral("Payment"), parent);
        dropdown->setItems(correctedChoices);
        return {dropdown,
                [dropdown] { return TestInput::choose(dropdown, QStringLiteral("UPI")); }};
    }
    if (kind == QLatin1String("searchable dropdown")) {
        auto *dropdown = new SearchableDropdown(QStringLiteral("Payment"), parent);
        dropdown->setItems(correctedChoices);
        return {dropdown,
                [dropdown] { return TestInput::choose(dropdown, QStringLiteral("UPI")); }};
    }
    if (kind == QLatin1String("date")) {
        auto *date = new AppDatePicker(QStringLiteral("Date"), parent);
        return {date, [date] {
                    date->setDate(QDate(2026, 12, 1));
                    return true;
                }};
    }
    auto *typeAhead = new TypeAheadField(QStringLiteral("Customer"), parent);
    return {typeAhead, [typeAhead] {
                typeAhead->setText(QStringLiteral("Asha"));
                return true;
            }};
}

} // namespace

class CorrectedFieldTest : public QObject {
    Q_OBJECT
private slots:
    void aCorrectedFieldClearsItsMessageAtOnce_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"text", "dropdown", "searchable dropdown", "date", "type-ahead"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void aCorrectedFieldClearsItsMessageAtOnce() {
        QFETCH(QString, kind);
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        const Corrected corrected = correctedField(kind, window.get());
        layout->addWidget(corrected.field);
        corrected.field->setValidator(FieldValidators::required(QStringLiteral("Required")));
        AppForm form;
        form.addField(corrected.field);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!form.validate());
        QCOMPARE(corrected.field->errorText(), QStringLiteral("Required"));
        QVERIFY(corrected.correct());
        QCOMPARE(corrected.field->errorText(), QString());
    }

    // Still wrong after an edit, the field says what is wrong with the value it now holds.
    void anEditedAmountSaysWhatIsWrongWithItNow() {
        auto window = std::make_unique<QWidget>();
        auto *field = new AppTextField(QStringLiteral("Amount"), window.get());
        field->setValidator(FieldValidators::amount(FieldValidators::Zero::Refused));
        AppForm form;
        form.addField(field);
        QVERIFY(TestInput::type(field, QStringLiteral("-100")));
        QVERIFY(!form.validate());
        QCOMPARE(field->errorText(), QStringLiteral("Enter an amount above 0"));
        QVERIFY(TestInput::type(field, QStringLiteral(".555")));
        QCOMPARE(field->text(), QStringLiteral("-100.555"));
        QCOMPARE(field->errorText(), QStringLiteral("Enter at most 2 decimals (whole paise)"));
        QVERIFY(TestInput::retype(field, QStringLiteral("12.34")));
        QCOMPARE(field->errorText(), QString());
        // No message is shown while typing a field that has none.
        QVERIFY(TestInput::retype(field, QStringLiteral("-5")));
        QCOMPARE(field->errorText(), QString());
    }
};
KESTROVE_TEST(CorrectedFieldTest)

#include "corrected_field_test.moc"
