/*
 * Drives a TypeAheadField with simulated keys and clicks to check when it asks for suggestions,
 * which answers it accepts and how a choice is made. Each test builds a fresh Window, installs a
 * callback as the source of answers and types into the field's line edit. Questions are asked from
 * the event loop rather than inside the keystroke, so the tests wait with the QTRY macros before
 * reading what the callback recorded. Two tests use coroutine callbacks that sleep, to control
 * when an answer arrives relative to later typing or to the field's destruction.
 */
#include "support/test_registry.h"
#include "ui/type_ahead_field.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

using namespace std::chrono_literals;

namespace {
// A window with room under the field for the suggestion list.
struct Window {
    QWidget widget;
    // Declared after the widget because its initializer passes the widget as parent. The widget
    // owns the field, so destroying the Window deletes it too.
    TypeAheadField *field = new TypeAheadField(QStringLiteral("Customer"), &widget);
    Window() {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(field);
        layout->addStretch();
        widget.resize(400, 300);
    }
};

// The fixed answer set. The values "1" to "3" differ from the texts, so a test can tell whether
// the right item was chosen and not just the right label.
QList<DropdownItem> people() {
    return {{QStringLiteral("1"), QStringLiteral("Mahesh Rao")},
            {QStringLiteral("2"), QStringLiteral("Manoj Iyer")},
            {QStringLiteral("3"), QStringLiteral("Asha Menon")}};
}
} // namespace

class TypeAheadFieldTest : public QObject {
    Q_OBJECT
private slots:
    void staleAnswerIsDropped() {
        Window window;
        QStringList asked;
        bool slowAnswered = false;
        // The answer for the shorter text comes last, as a slow server would send it.
        window.field->setAsyncSuggestionsCallback(
            [&asked, &slowAnswered](QString query) -> QCoro::Task<QList<DropdownItem>> {
                asked.append(query);
                // With these delays "ma" is answered about 20 ms after it is asked, while the
                // earlier "m" is still asleep for the rest of its 300 ms. The query is a by-value
                // parameter, so the coroutine keeps its own copy across this suspension.
                co_await QCoro::sleepFor(query == QLatin1String("m") ? 300ms : 20ms);
                // The field takes (or drops) this answer before the next event is handled.
                if (query == QLatin1String("m"))
                    slowAnswered = true;
                co_return QList<DropdownItem>{{query, QStringLiteral("answer for ") + query}};
            });
        QSignalSpy shown(window.field, &TypeAheadField::suggestionsShown);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));

        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("m"));
        // Waiting here makes "m" a question of its own. Without it both letters would be merged
        // into a single question for "ma" and there would be no stale answer to drop.
        QTRY_COMPARE(asked, QStringList{QStringLiteral("m")});
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(asked.size(), 2);

        QTRY_COMPARE(shown.size(), 1);
        // The count is compared again only after the slow callback has finished; checked earlier,
        // it would pass merely because the answer for "m" had not come yet.
        QTRY_VERIFY(slowAnswered);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(window.field->suggestionTexts(), QStringList{QStringLiteral("answer for ma")});
        QVERIFY(window.field->isSuggestionListVisible());
    }

    void answerForADestroyedFieldIsDropped() {
        auto window = std::make_unique<Window>();
        bool asked = false;
        bool answered = false;
        window->field->setAsyncSuggestionsCallback(
            [&asked, &answered](QString query) -> QCoro::Task<QList<DropdownItem>> {
                asked = true;
                co_await QCoro::sleepFor(50ms);
                answered = true;
                // The field's part after this runs before the next event is handled.
                co_return QList<DropdownItem>{{query, query}};
            });
        QTest::keyClicks(window->field->lineEdit(), QStringLiteral("as"));
        // The callback must already be suspended in its sleep when the window goes, otherwise the
        // destruction would come before any question.
        QTRY_VERIFY(asked);
        window.reset();
        // Reaching this point is the check: the callback resumes after the field is gone, and the
        // test has to survive what follows.
        QTRY_VERIFY(answered);
    }

    void keysChooseASuggestion() {
        Window window;
        QStringList asked;
        window.field->setSuggestionsCallback([&asked](const QString &query) {
            asked.append(query);
            QList<DropdownItem> matches;
            for (const DropdownItem &item : people()) {
                // For "ma" this keeps "Mahesh Rao" and "Manoj Iyer"; "Asha Menon" has a space
                // between its "a" and "M", so it does not match.
                if (item.text.contains(query, Qt::CaseInsensitive))
                    matches.append(item);
            }
            return matches;
        });
        QSignalSpy selected(window.field, &TypeAheadField::suggestionSelected);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));

        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("ma"));
        QTRY_VERIFY(window.field->isSuggestionListVisible());
        // Both letters were typed before the loop turned: one question for the whole text.
        QCOMPARE(asked, QStringList{QStringLiteral("ma")});
        QCOMPARE(window.field->suggestionTexts(),
                 (QStringList{QStringLiteral("Mahesh Rao"), QStringLiteral("Manoj Iyer")}));

        // One step down leads to the second row, "Manoj Iyer" with value "2", so the first row is
        // already current when the list opens.
        QTest::keyClick(window.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(window.field->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.field->text(), QStringLiteral("Manoj Iyer"));
        QCOMPARE(window.field->selectedItem()->value, QStringLiteral("2"));
        QCOMPARE(selected.size(), 1);
        QVERIFY(!window.field->isSuggestionListVisible());

        // Typing on forgets the choice.
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("x"));
        // Checked without waiting: the choice is cleared by the keystroke itself, not by the next
        // answer.
        QVERIFY(!window.field->selectedItem().has_value());
    }

    void clickChoosesASuggestion() {
        Window window;
        window.field->setSuggestionsCallback([](const QString &) { return people(); });
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("a"));
        QTRY_VERIFY(window.field->isSuggestionListVisible());
        QListWidget *list = window.field->suggestionList();
        // The list is a child of the window's widget, not of the field, since a child widget is
        // clipped to its parent and could not extend below the field.
        QCOMPARE(list->parentWidget(), &window.widget);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport. Row 2
        // counts from zero and is the third person.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(window.field->text(), QStringLiteral("Asha Menon"));
        QCOMPARE(window.field->selectedItem()->value, QStringLiteral("3"));
    }

    void shortTextAsksNothing() {
        // Declared before the witness field, so it is destroyed after it. The witness, which lives
        // on the stack, thus leaves the widget's children before the widget deletes those that
        // remain.
        Window window;
        int calls = 0;
        window.field->setMinimumQueryLength(2);
        window.field->setSuggestionsCallback([&calls](const QString &) {
            ++calls;
            return people();
        });
        // A field beside it, typed into just after: once it is asked, the field under test would
        // have been asked too.
        TypeAheadField witness(QStringLiteral("Witness"), &window.widget);
        int witnessCalls = 0;
        witness.setSuggestionsCallback([&witnessCalls](const QString &) {
            ++witnessCalls;
            return people();
        });
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("m"));
        QTest::keyClicks(witness.lineEdit(), QStringLiteral("m"));
        QTRY_COMPARE(witnessCalls, 1);
        QCOMPARE(calls, 0);
        // The text is now "ma", two characters, which just reaches the minimum and is asked.
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(calls, 1);
        // Back to "m", one character short again. The witness's second question shows that the
        // loop has turned, so the count of 1 means that shortening the text asked nothing.
        QTest::keyClick(window.field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(witness.lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(witnessCalls, 2);
        QCOMPARE(calls, 1);
        QVERIFY(!window.field->isSuggestionListVisible());
    }
};
// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below for its
// meta-object code to be built.
KESTROVE_TEST(TypeAheadFieldTest)

#include "type_ahead_test.moc"
