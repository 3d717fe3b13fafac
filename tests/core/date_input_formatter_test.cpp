/*
 * Checks how DateInputFormatter rewrites a date field after one edit. Each row holds the text
 * before, the text and cursor the edit left, and the text and cursor expected back. Together the
 * rows fix the rule: non-digits go, at most eight digits stay, a slash is put before the fifth and
 * the seventh, and the cursor lands at the end.
 */
#include "core/utils/date_input_formatter.h"
#include "support/test_registry.h"

#include <QTest>

class DateInputFormatterTest : public QObject {
    Q_OBJECT
private slots:
    void edits_data() {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownCursor");

        QTest::newRow("four digits, no slash") << "202"
                                               << "2024" << 4 << "2024" << 4;
        QTest::newRow("fifth digit adds a slash") << "2024"
                                                  << "20241" << 5 << "2024/1" << 6;
        QTest::newRow("seventh digit adds a second slash") << "2024/12"
                                                           << "2024/123" << 8 << "2024/12/3" << 9;
        // A slash is written only when a digit follows it, so backspacing over the 1 cannot leave
        // "2024/" behind.
        QTest::newRow("deleting after the slash drops it") << "2024/1"
                                                           << "2024/" << 5 << "2024" << 4;
        QTest::newRow("ninth digit dropped") << "2024/12/31"
                                             << "2024/12/319" << 11 << "2024/12/31" << 10;
        // Digits keep their typed order: 31122024 is cut 4-2-2 into 3112/20/24, with no attempt to
        // recognise the day first.
        QTest::newRow("pasted day-month-year with dashes")
            << ""
            << "31-12-2024" << 10 << "3112/20/24" << 10;
        QTest::newRow("typed slashes dropped") << ""
                                               << "2024//" << 6 << "2024" << 4;
        QTest::newRow("digit typed in the middle moves cursor to end")
            << "2024/12/3"
            << "20244/12/3" << 5 << "2024/41/23" << 10;
        // A cursor at 0 skips the rewriting altogether, which is why even the x survives.
        QTest::newRow("cursor at start left alone") << "2024/1"
                                                    << "x2024/1" << 0 << "x2024/1" << 0;
        QTest::newRow("emptied") << "2"
                                 << "" << 0 << "" << 0;
    }
    void edits() {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, cursor);
        QFETCH(QString, shown);
        QFETCH(int, shownCursor);
        const TextEditingValue result = DateInputFormatter().formatEditUpdate(
            TextEditingValue::withCursorAt(oldText, int(oldText.size())),
            TextEditingValue::withCursorAt(newText, cursor));
        QCOMPARE(result.text, shown);
        QCOMPARE(result.selectionBase, shownCursor);
        QCOMPARE(result.selectionExtent, shownCursor);
    }
};
KESTROVE_TEST(DateInputFormatterTest)

#include "date_input_formatter_test.moc"
