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
    TypeAheadField *field = new TypeAheadField(QStringLiteral("Customer"), &widget);
    Window() {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(field);
        layout->addStretch();
        widget.resize(400, 300);
    }
};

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
        // The answer for the shorter text comes last, as a slow server would send it.
        window.field->setAsyncSuggestionsCallback(
            [&asked](QString query) -> QCoro::Task<QList<DropdownItem>> {
                asked.append(query);
                co_await QCoro::sleepFor(query == QLatin1String("m") ? 300ms : 20ms);
                co_return QList<DropdownItem>{{query, QStringLiteral("answer for ") + query}};
            });
        QSignalSpy shown(window.field, &TypeAheadField::suggestionsShown);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));

        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("m"));
        QTRY_COMPARE(asked, QStringList{QStringLiteral("m")});
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(asked.size(), 2);

        QTRY_COMPARE(shown.size(), 1);
        QTest::qWait(400); // the slow answer has come and gone
        QCOMPARE(shown.size(), 1);
        QCOMPARE(window.field->suggestionTexts(), QStringList{QStringLiteral("answer for ma")});
        QVERIFY(window.field->isSuggestionListVisible());
    }

    void answerForADestroyedFieldIsDropped() {
        auto window = std::make_unique<Window>();
        bool answered = false;
        window->field->setAsyncSuggestionsCallback(
            [&answered](QString query) -> QCoro::Task<QList<DropdownItem>> {
                co_await QCoro::sleepFor(50ms);
                answered = true;
                co_return QList<DropdownItem>{{query, query}};
            });
        QTest::keyClicks(window->field->lineEdit(), QStringLiteral("as"));
        QTest::qWait(10);
        window.reset();
        QTRY_VERIFY(answered);
        QTest::qWait(20);
    }

    void keysChooseASuggestion() {
        Window window;
        QStringList asked;
        window.field->setSuggestionsCallback([&asked](const QString &query) {
            asked.append(query);
            QList<DropdownItem> matches;
            for (const DropdownItem &item : people()) {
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

        QTest::keyClick(window.field->lineEdit(), Qt::Key_Down);
        QTest::keyClick(window.field->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.field->text(), QStringLiteral("Manoj Iyer"));
        QCOMPARE(window.field->selectedItem()->value, QStringLiteral("2"));
        QCOMPARE(selected.size(), 1);
        QVERIFY(!window.field->isSuggestionListVisible());

        // Typing on forgets the choice.
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("x"));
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
        QCOMPARE(list->parentWidget(), &window.widget);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(window.field->text(), QStringLiteral("Asha Menon"));
        QCOMPARE(window.field->selectedItem()->value, QStringLiteral("3"));
    }

    void shortTextAsksNothing() {
        Window window;
        int calls = 0;
        window.field->setMinimumQueryLength(2);
        window.field->setSuggestionsCallback([&calls](const QString &) {
            ++calls;
            return people();
        });
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("m"));
        QTest::qWait(20);
        QCOMPARE(calls, 0);
        QTest::keyClicks(window.field->lineEdit(), QStringLiteral("a"));
        QTRY_COMPARE(calls, 1);
        QTest::keyClick(window.field->lineEdit(), Qt::Key_Backspace);
        QTest::qWait(20);
        QCOMPARE(calls, 1);
        QVERIFY(!window.field->isSuggestionListVisible());
    }
};
KESTROVE_TEST(TypeAheadFieldTest)

#include "type_ahead_test.moc"
