#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Keeps the digits and puts a dash after every pair, the cursor staying after the same digits.
// It also notes the old and new texts it was given, so that tests can see what the field passed.
class PairFormatter : public TextInputFormatter {
public:
    mutable QList<QPair<QString, QString>> seen;

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override {
        seen.append({oldValue.text, newValue.text});
        QString digits;
        int digitsBeforeCursor = 0;
        for (int i = 0; i < newValue.text.size(); ++i) {
            if (!newValue.text.at(i).isDigit())
                continue;
            digits += newValue.text.at(i);
            if (i < newValue.selectionExtent)
                ++digitsBeforeCursor;
        }
        QString text;
        int cursor = 0;
        for (int i = 0; i < digits.size(); ++i) {
            if (i > 0 && i % 2 == 0)
                text += QLatin1Char('-');
            text += digits.at(i);
            if (i + 1 == digitsBeforeCursor)
                cursor = int(text.size());
        }
        return TextEditingValue::withCursorAt(text, cursor);
    }
};

class UpperCaseFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &,
                                      const TextEditingValue &newValue) const override {
        return TextEditingValue{newValue.text.toUpper(), newValue.selectionBase,
                                newValue.selectionExtent};
    }
};

// The error line under the input; made with the field's first error.
QLabel *errorLabel(QWidget *field) {
    return field->findChild<QLabel *>(QStringLiteral("errorText"));
}

// The error the field shows; empty when it shows none.
QString shownError(QWidget *field) {
    const QLabel *label = errorLabel(field);
    return label && !label->isHidden() ? label->text() : QString();
}
} // namespace

class AppTextFieldTest : public QObject {
    Q_OBJECT
private slots:
    void validatorShowsAndClearsErrorText() {
        AppTextField field(QStringLiteral("First Name *"));
        field.setValidator(FieldValidators::required(QStringLiteral("Enter First Name")));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(shownError(&field).isEmpty());

        field.setText(QStringLiteral("   "));
        QVERIFY(!field.validate());
        QLabel *error = errorLabel(&field);
        QVERIFY(error);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Enter First Name"));
        QCOMPARE(field.errorText(), QStringLiteral("Enter First Name"));
        QCOMPARE(field.lineEdit()->property("hasError").toBool(), true);

        field.setText(QStringLiteral("Asha"));
        QVERIFY(field.validate());
        QVERIFY(!error->isVisible());
        QVERIFY(field.errorText().isEmpty());
        QCOMPARE(field.lineEdit()->property("hasError").toBool(), false);
    }

    void validatorReportsTheFirstFailingCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << QStringLiteral("Enter Mobile No");
        QTest::newRow("nine digits")
            << QStringLiteral("987654321") << QStringLiteral("Must be exactly 10 digits");
        QTest::newRow("ten digits") << QStringLiteral("9876543210") << QString();
    }
    void validatorReportsTheFirstFailingCheck() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        AppTextField field;
        field.setValidator(
            FieldValidators::all({FieldValidators::required(QStringLiteral("Enter Mobile No")),
                                  [](const QString &value) -> std::optional<QString> {
                                      if (value.trimmed().size() != 10)
                                          return QStringLiteral("Must be exactly 10 digits");
                                      return std::nullopt;
                                  }}));
        field.setText(text);
        QCOMPARE(field.validate(), error.isEmpty());
        QCOMPARE(shownError(&field), error);
    }

    void formatterRunsOnEveryKeystroke() {
        AppTextField field;
        auto formatter = std::make_shared<PairFormatter>();
        field.addInputFormatter(formatter);
        QSignalSpy edited(&field, &AppTextField::textEdited);

        QTest::keyClicks(field.lineEdit(), QStringLiteral("12a3456"));

        QCOMPARE(field.text(), QStringLiteral("12-34-56"));
        QCOMPARE(field.lineEdit()->cursorPosition(), 8);
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("12-34-56"));
        // The formatter saw the field's previous (already formatted) text as the old value.
        QCOMPARE(formatter->seen.last(),
                 qMakePair(QStringLiteral("12-34-5"), QStringLiteral("12-34-56")));
        QCOMPARE(formatter->seen.at(2), qMakePair(QStringLiteral("12"), QStringLiteral("12a")));
    }

    void formatterKeepsTheCursorInTheMiddle() {
        AppTextField field;
        field.addInputFormatter(std::make_shared<PairFormatter>());
        QTest::keyClicks(field.lineEdit(), QStringLiteral("1234"));
        QCOMPARE(field.text(), QStringLiteral("12-34"));
        field.lineEdit()->setCursorPosition(1); // between 1 and 2
        QTest::keyClicks(field.lineEdit(), QStringLiteral("9"));
        QCOMPARE(field.text(), QStringLiteral("19-23-4"));
        QCOMPARE(field.lineEdit()->cursorPosition(), 2);
    }

    void textChangedReportsOnlyTheFormattedText() {
        AppTextField field;
        field.addInputFormatter(std::make_shared<PairFormatter>());
        QSignalSpy changed(&field, &AppTextField::textChanged);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("123"));
        QStringList reported;
        for (const QList<QVariant> &arguments : changed)
            reported.append(arguments.at(0).toString());
        QCOMPARE(reported,
                 (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("12-3")}));
    }

    void digitsOnlyWithMaximumLength_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters dropped") << QStringLiteral("98a76x") << QStringLiteral("9876");
        QTest::newRow("eleventh digit refused")
            << QStringLiteral("98765432101") << QStringLiteral("9876543210");
        QTest::newRow("blanks and signs dropped")
            << QStringLiteral("+91 98-76") << QStringLiteral("919876");
    }
    void digitsOnlyWithMaximumLength() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppTextField field;
        field.setInputKind(AppTextField::InputKind::Digits);
        field.setMaxLength(10);
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(field.text(), shown);
    }

    // A value put in from a record shows its start in a narrow field; one the user is typing
    // keeps the cursor where the typing goes.
    void aValueFromTheRecordShowsItsStart() {
        QWidget window;
        auto *field = new AppTextField(QStringLiteral("Email"), &window);
        auto *other = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(120, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        const QString address = QStringLiteral("ramesh.jadhav@sahyadri-auto-works.example.in");
        field->setText(address);
        QCOMPARE(field->lineEdit()->cursorPosition(), 0);
        QCOMPARE(field->text(), address);
        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        field->lineEdit()->end(false);
        QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
        QCOMPARE(field->lineEdit()->cursorPosition(), address.size() + 1);
    }

    void typingInTheMiddleOfAFullFieldIsRefused() {
        AppTextField field;
        field.setMaxLength(4);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("abcd"));
        field.lineEdit()->setCursorPosition(2);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("X"));
        QCOMPARE(field.text(), QStringLiteral("abcd"));
        QCOMPARE(field.lineEdit()->cursorPosition(), 2);
    }

    void decimalKeepsOnePoint() {
        AppTextField field;
        field.setInputKind(AppTextField::InputKind::Decimal);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("12.5.0x"));
        QCOMPARE(field.text(), QStringLiteral("12.50"));
    }

    void passwordToggleShowsAndHides() {
        AppTextField field;
        field.setPasswordMode(true);
        field.setText(QStringLiteral("secret"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        auto *toggle = field.findChild<QAction *>(QStringLiteral("passwordToggle"));
        QVERIFY(toggle);
        QSignalSpy visibility(&field, &AppTextField::passwordVisibilityChanged);

        toggle->trigger();
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
        QVERIFY(field.isPasswordVisible());
        toggle->trigger();
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(visibility.size(), 2);
        QCOMPARE(field.text(), QStringLiteral("secret"));

        field.setPasswordMode(false);
        QVERIFY(!field.findChild<QAction *>(QStringLiteral("passwordToggle")));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
    }

    void multiLineFieldKeepsTextFormattersAndValidator() {
        AppTextField field(QStringLiteral("Address *"));
        field.setText(QStringLiteral("12 high"));
        field.setValidator(FieldValidators::required(QStringLiteral("Enter Address")));
        field.addInputFormatter(std::make_shared<UpperCaseFormatter>());
        field.setMultiLine(2);

        QVERIFY(!field.lineEdit());
        QPlainTextEdit *edit = field.textEdit();
        QVERIFY(edit);
        QCOMPARE(edit->objectName(), QStringLiteral("input"));
        QCOMPARE(field.findChildren<QWidget *>(QStringLiteral("input")).size(), 1);
        QCOMPARE(field.text(), QStringLiteral("12 high"));

        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" st"));
        QCOMPARE(field.text(), QStringLiteral("12 HIGH ST"));
        QCOMPARE(edit->textCursor().position(), 10);

        field.clear();
        QVERIFY(!field.validate());
        QCOMPARE(field.errorText(), QStringLiteral("Enter Address"));
    }

    // A styled window's border and padding come on top of the lines, whether the field is
    // built inside the window or joins it later.
    void multiLineFieldShowsEveryLineInsideAStyledWindow_data() {
        QTest::addColumn<bool>("joinsLater");
        QTest::newRow("built inside") << false;
        QTest::newRow("joins later") << true;
    }
    void multiLineFieldShowsEveryLineInsideAStyledWindow() {
        QFETCH(bool, joinsLater);
        QWidget window;
        window.setStyleSheet(
            QStringLiteral("QPlainTextEdit { border: 1px solid #E2E8F0; padding: 8px 10px; }"));
        auto *column = new QVBoxLayout(&window);
        auto *field = new AppTextField(QStringLiteral("Address"), joinsLater ? nullptr : &window);
        field->setMultiLine(3);
        column->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPlainTextEdit *edit = field->textEdit();
        const int lines = 3 * edit->fontMetrics().lineSpacing();
        const int margins = 2 * int(edit->document()->documentMargin());
        QTRY_COMPARE(edit->viewport()->height(), lines + margins);
    }

    void readOnlyFieldRefusesTyping() {
        AppTextField field;
        field.setText(QStringLiteral("fixed"));
        field.setReadOnly(true);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("x"));
        QCOMPARE(field.text(), QStringLiteral("fixed"));
    }

    void iconsAreActionsOfTheField() {
        AppTextField field;
        QAction *prefix = field.setPrefixIcon(QIcon(QPixmap(16, 16)));
        QVERIFY(prefix);
        QCOMPARE(prefix->objectName(), QStringLiteral("prefixIcon"));
        QVERIFY(field.lineEdit()->actions().contains(prefix));
        QVERIFY(!field.setSuffixIcon(QIcon()));
    }

    // A decoration shows as a prefix icon would, text after it in the same place, without a
    // button of its own.
    void aDecorationLooksLikeAPrefixIconWithoutItsButton() {
        QPixmap red(18, 18);
        red.fill(Qt::red);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *withIcon = new AppTextField(&window);
        auto *decorated = new AppTextField(&window);
        layout->addWidget(withIcon);
        layout->addWidget(decorated);
        withIcon->setPrefixIcon(QIcon(red));
        decorated->setPrefixDecoration(QIcon(red));
        for (AppTextField *field : {withIcon, decorated}) {
            field->setText(QStringLiteral("Brake pads"));
            // Alike but for the icon: neither shows a focus frame or a cursor.
            field->lineEdit()->setFocusPolicy(Qt::NoFocus);
        }
        window.resize(300, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(decorated->lineEdit()->findChildren<QToolButton *>().isEmpty());
        QVERIFY(!withIcon->lineEdit()->findChildren<QToolButton *>().isEmpty());
        const QImage expected = withIcon->lineEdit()->grab().toImage();
        const QImage shown = decorated->lineEdit()->grab().toImage();
        QCOMPARE(shown, expected);
        // Red where the icon stands.
        QCOMPARE(QColor(shown.pixel(10, shown.height() / 2)), QColor(Qt::red));
    }
};
KESTROVE_TEST(AppTextFieldTest)

#include "text_field_test.moc"
