/*
 * Drives the date and time pickers as a user would, with clicks and keys sent to the field, its
 * pop-up and the widgets inside it. A typical test shows the picker, opens it by a click or a
 * typed character, changes something in the calendar, date entry or time editor, and ends with a
 * pick, Tab or Escape. It then compares the field's text, its date or time and the number of
 * change signals. Opening, closing and focus changes go through the event loop, so the tests poll
 * for them before sending the next key. Text and date are separate results: the field can hold
 * text for which date() is empty.
 */
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_time_picker.h"
#include "ui/field_validators.h"
#include "ui/picker_popup.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Serves both pickers through their common PopupField base. The check macros return only from the
// function they stand in, so after a failure here the test is marked failed while its caller runs
// on.
void open(PopupField &field) {
    QTest::mouseClick(field.display(), Qt::LeftButton);
    QTRY_VERIFY(field.isPopupOpen());
}

// Enter on the calendar's grid picks its highlighted day.
void pickWithEnter(AppDatePicker &picker, const QDate &date) {
    // The date has to be selected before Enter is sent, since Enter takes whatever is highlighted
    // at that moment.
    picker.calendar()->setSelectedDate(date);
    // QCalendarWidget gives no access to its day grid, so the grid is looked up by type among its
    // children.
    auto *grid = picker.calendar()->findChild<QTableView *>();
    QVERIFY(grid);
    QTest::keyClick(grid, Qt::Key_Return);
}
} // namespace

class AppDatePickerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name without the ending, and
    // runs that one once per row.
    void showsTheDateInItsDisplayFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // An empty format leaves the picker with its default, which writes 7 March 1985 as
        // 1985-03-07.
        QTest::newRow("default") << QString() << QStringLiteral("1985-03-07");
        QTest::newRow("month first")
            << QStringLiteral("MM/dd/yyyy") << QStringLiteral("03/07/1985");
        QTest::newRow("day first") << QStringLiteral("dd-MM-yyyy") << QStringLiteral("07-03-1985");
    }
    void showsTheDateInItsDisplayFormat() {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        AppDatePicker picker;
        picker.setDisplayFormat(format);
        // Day 7 and month 3 could each pass for the other, so a swapped order would still look
        // like a date; only the exact text tells them apart.
        picker.setDate(QDate(1985, 3, 7));
        QCOMPARE(picker.text(), shown);
        QCOMPARE(picker.display()->text(), shown);
        // The line is read-only, so typed digits go to the pop-up instead of editing the text in
        // place.
        QVERIFY(picker.display()->isReadOnly());
    }

    void pickingADateFromTheCalendar() {
        AppDatePicker picker(QStringLiteral("Date of Birth"));
        picker.setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker.setHint(QStringLiteral("MM/DD/YYYY"));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.display()->placeholderText(), QStringLiteral("MM/DD/YYYY"));

        open(picker);
        QCOMPARE(picker.popup()->objectName(), QStringLiteral("datePopup"));
        // No date is set yet, so the calendar falls back to today.
        QCOMPARE(picker.calendar()->selectedDate(), QDate::currentDate());
        pickWithEnter(picker, QDate(1985, 3, 7));

        QTRY_VERIFY(!picker.isPopupOpen());
        QCOMPARE(picker.text(), QStringLiteral("03/07/1985"));
        QCOMPARE(picker.date(), std::optional<QDate>(QDate(1985, 3, 7)));
        // One pick gives one signal, although both the text and the date change.
        QCOMPARE(changed.size(), 1);
    }

    void closingWithoutAPickChangesNothing() {
        AppDatePicker picker;
        // Set before the spy exists, so the count covers only what happens in the pop-up.
        picker.setDate(QDate(2024, 1, 31));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        QCOMPARE(picker.calendar()->selectedDate(), QDate(2024, 1, 31));
        picker.calendar()->setSelectedDate(QDate(2024, 2, 10)); // browsing only
        QTest::keyClick(picker.popup(), Qt::Key_Escape);
        QTRY_VERIFY(!picker.isPopupOpen());
        // The highlight had moved to 10 February, yet the field still reads 31 January: moving the
        // highlight does not commit a date.
        QCOMPARE(picker.text(), QStringLiteral("2024-01-31"));
        QCOMPARE(changed.size(), 0);
    }

    void calendarKeepsToTheDateRange() {
        AppDatePicker picker;
        // Read once, so that the range, the calendar's maximum and the expected result all use the
        // same day.
        const QDate today = QDate::currentDate();
        picker.setDateRange(QDate(1900, 1, 1), today);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        QCOMPARE(picker.calendar()->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(picker.calendar()->maximumDate(), today);
        // Asks for a day 30 days past the maximum. The selection has to stop at the last day
        // allowed, so the picked date is today.
        pickWithEnter(picker, today.addDays(30));
        QTRY_VERIFY(!picker.isPopupOpen());
        QCOMPARE(picker.date(), std::optional<QDate>(today));
    }

    void storedTextShowsUnchangedUntilADateIsPicked() {
        AppDatePicker picker;
        picker.setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker.setOpenOnToday(true);
        // The time after the date keeps this from matching MM/dd/yyyy, so the text stays character
        // for character and date() is empty.
        picker.setText(QStringLiteral("1985-03-07 00:00:00"));
        QCOMPARE(picker.text(), QStringLiteral("1985-03-07 00:00:00"));
        QVERIFY(!picker.date().has_value());

        // This text matches the display format, so it also yields a date. There is no month 25,
        // which leaves one way to read it.
        picker.setText(QStringLiteral("12/25/1990"));
        QCOMPARE(picker.date(), std::optional<QDate>(QDate(1990, 12, 25)));

        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        // Told to open on today, whatever the field holds.
        QCOMPARE(picker.calendar()->selectedDate(), QDate::currentDate());
        // A pick replaces the text and writes it in the display format, so 4 September 2001
        // becomes 09/04/2001.
        pickWithEnter(picker, QDate(2001, 9, 4));
        QTRY_COMPARE(picker.text(), QStringLiteral("09/04/2001"));
    }

    void validatorSeesTheShownText() {
        AppDatePicker picker;
        // An empty picker has empty text, which the validator refuses. setDate fills that text, so
        // the same validator then passes.
        picker.setValidator(FieldValidators::required(QStringLiteral("Enter Join Date")));
        QVERIFY(!picker.validate());
        QCOMPARE(picker.errorText(), QStringLiteral("Enter Join Date"));
        picker.setDate(QDate(2024, 5, 1));
        QVERIFY(picker.validate());
    }

    // A digit typed on the field opens the calendar with it in the date entry; Enter there takes
    // the date or says what is wrong and keeps the pop-up open.
    void typingADate_data() {
        QTest::addColumn<QString>("typed");
        // An invalid QDate marks a row that has to be refused. The test branches on it, and
        // problem then holds the expected message.
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("problem");
        QTest::newRow("as shown") << "2024-03-07" << QDate(2024, 3, 7) << QString();
        // Single digits are accepted although the format shows two, so 2024-3-7 gives the same day
        // as 2024-03-07.
        QTest::newRow("one-digit month and day") << "2024-3-7" << QDate(2024, 3, 7) << QString();
        QTest::newRow("no such month")
            << "2024-13-01" << QDate() << QStringLiteral("Enter the date as yyyy-MM-dd");
        // Eight digits without separators are refused, even though they could be read as 7 March
        // 2024.
        QTest::newRow("not a date")
            << "20240307" << QDate() << QStringLiteral("Enter the date as yyyy-MM-dd");
        // One day past the limit set in the test. It is a real date, so the message names the
        // limit and not the format.
        QTest::newRow("after the last day")
            << "2025-01-01" << QDate() << QStringLiteral("Choose a date on or before 2024-12-31");
    }
    void typingADate() {
        QFETCH(QString, typed);
        QFETCH(QDate, picked);
        QFETCH(QString, problem);
        AppDatePicker picker;
        picker.setDateRange(QDate(), QDate(2024, 12, 31));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.display()->setFocus();
        // The first character goes to the closed field and the rest to the date entry, because
        // opening the pop-up moves the focus. For 2024-3-7 the field gets "2" and the entry
        // "024-3-7".
        QTest::keyClick(picker.display(), typed.at(0).toLatin1());
        QTRY_VERIFY(picker.isPopupOpen());
        QTRY_COMPARE(QApplication::focusWidget(), picker.dateEntry());
        QTest::keyClicks(picker.dateEntry(), typed.mid(1));
        // Shows that the character which opened the pop-up was carried over, neither lost nor
        // doubled.
        QCOMPARE(picker.dateEntry()->text(), typed);
        QTest::keyClick(picker.dateEntry(), Qt::Key_Return);
        if (picked.isValid()) {
            QTRY_VERIFY(!picker.isPopupOpen());
            QCOMPARE(picker.date(), std::optional<QDate>(picked));
            QCOMPARE(changed.size(), 1);
        } else {
            QVERIFY(picker.isPopupOpen());
            QVERIFY(picker.entryError()->isVisible());
            QCOMPARE(picker.entryError()->text(), problem);
            QVERIFY(!picker.date().has_value());
            QCOMPARE(changed.size(), 0);
        }
    }

    // A date typed in a calendar opened by a click is the date taken, or refused with the
    // field's message: the calendar's own typing never picks another.
    void typingInACalendarOpenedByAClick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a date") << "2026-11-05" << QDate(2026, 11, 5) << QString();
        QTest::newRow("after the last day")
            << "2101-01-01" << QDate() << QStringLiteral("Choose a date on or before 2100-01-01");
        QTest::newRow("not a date")
            << "2026-1105" << QDate() << QStringLiteral("Enter the date as yyyy-MM-dd");
    }
    void typingInACalendarOpenedByAClick() {
        QFETCH(QString, typed);
        QFETCH(QDate, picked);
        QFETCH(QString, problem);
        AppDatePicker picker;
        picker.setDateRange(QDate(), QDate(2100, 1, 1));
        // A starting date lets the refused rows show that the field keeps 2024-06-01 and that
        // nothing is signalled.
        picker.setDate(QDate(2024, 6, 1));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        auto *grid = picker.calendar()->findChild<QTableView *>();
        // After a click the day grid has the focus, unlike typing on the closed field, which leads
        // straight to the date entry.
        QTRY_COMPARE(QApplication::focusWidget(), grid);

        // QCalendarWidget can edit dates from the keyboard by itself, so the first digit typed on
        // the grid has to be handed to the picker's own entry. The remaining characters are then
        // sent there.
        QTest::keyClicks(grid, typed.left(1));
        QTRY_COMPARE(QApplication::focusWidget(), picker.dateEntry());
        QTest::keyClicks(picker.dateEntry(), typed.mid(1));
        QCOMPARE(picker.dateEntry()->text(), typed);
        QTest::keyClick(picker.dateEntry(), Qt::Key_Return);
        if (picked.isValid()) {
            QTRY_VERIFY(!picker.isPopupOpen());
            // The typed text already has the default format's shape, four, two and two digits, so
            // the field shows it unchanged.
            QCOMPARE(picker.text(), typed);
            QCOMPARE(changed.size(), 1);
            return;
        }
        QVERIFY(picker.isPopupOpen());
        QVERIFY(picker.entryError()->isVisible());
        QCOMPARE(picker.entryError()->text(), problem);
        QCOMPARE(picker.text(), QStringLiteral("2024-06-01"));
        QCOMPARE(changed.size(), 0);
    }

    // Tab after a typed date takes it and goes on to the next field (Shift+Tab to the one
    // before); a date it cannot take keeps the keyboard where it was typed, with the message.
    void tabAfterATypedDateGoesToTheNextField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("shown");
        // Object name of the widget expected to have the focus in the end. The value dateEntry
        // also means that the pop-up stays open.
        QTest::addColumn<QString>("focused");
        QTest::newRow("Tab") << "2026-11-05" << true << "2026-11-05"
                             << "after";
        QTest::newRow("Shift+Tab") << "2026-11-05" << false << "2026-11-05"
                                   << "before";
        // With nothing typed, Tab leaves the date at 2024-06-01 and still moves on.
        QTest::newRow("nothing typed") << QString() << true << "2024-06-01"
                                       << "after";
        // The day is missing, so the date is refused: the focus stays in the date entry and the
        // field keeps its old date.
        QTest::newRow("not a date") << "2026-11" << true << "2024-06-01"
                                    << "dateEntry";
    }
    void tabAfterATypedDateGoesToTheNextField() {
        QFETCH(QString, typed);
        QFETCH(bool, forward);
        QFETCH(QString, shown);
        QFETCH(QString, focused);
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        // Qt's default tab order follows the order in which widgets are created, so before, picker
        // and after have to be constructed in this sequence.
        auto *before = new QLineEdit(&form);
        before->setObjectName(QStringLiteral("before"));
        auto *picker = new AppDatePicker(&form);
        picker->setDate(QDate(2024, 6, 1));
        auto *after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("after"));
        column->addWidget(before);
        column->addWidget(picker);
        column->addWidget(after);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        picker->display()->setFocus(Qt::TabFocusReason);
        if (typed.isEmpty()) {
            // Space opens the pop-up without putting any text in the date entry.
            QTest::keyClick(picker->display(), Qt::Key_Space);
        } else {
            QTest::keyClick(picker->display(), typed.at(0).toLatin1());
            QTRY_COMPARE(QApplication::focusWidget(), picker->dateEntry());
            QTest::keyClicks(picker->dateEntry(), typed.mid(1));
        }
        QTRY_VERIFY(picker->isPopupOpen());
        // The focus may be on the grid or in the date entry, depending on how the pop-up was
        // opened, so Tab goes to whichever widget has it. The check below also rules out a null
        // pointer.
        QWidget *inPopup = QApplication::focusWidget();
        QVERIFY(inPopup && picker->popup()->isAncestorOf(inPopup));
        QTest::keyClick(inPopup, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        // There may be no focus widget for a moment while the pop-up closes, so the name is read
        // behind a null check and the comparison is retried.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : QString(),
                     focused);
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->isPopupOpen(), focused == QLatin1String("dateEntry"));
        // What is typed next lands in the next field, not in the calendar.
        if (focused == QLatin1String("after")) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
            QCOMPARE(after->text(), QStringLiteral("12"));
            QCOMPARE(picker->text(), shown);
        }
    }

    void backspaceOnTheFieldClearsIt() {
        AppDatePicker picker;
        picker.setDate(QDate(2024, 5, 1));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.display()->setFocus();
        // One key press has to empty the whole field, not remove a single character, and it must
        // not open the pop-up as a digit would.
        QTest::keyClick(picker.display(), Qt::Key_Backspace);
        QVERIFY(picker.text().isEmpty());
        QVERIFY(!picker.date().has_value());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!picker.isPopupOpen());
    }

    void pageKeysStepAMonthOrAYear_data() {
        // The enums travel as int, a type the data table takes without any declaration, and are
        // cast back where the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("shown");
        // Starting from 7 March 2024, the rows with a modifier move by a year, to 2023 or 2025,
        // and plain PageDown moves by a month, to 7 April 2024.
        QTest::newRow("Shift+PageUp: a year back")
            << int(Qt::Key_PageUp) << int(Qt::ShiftModifier) << QDate(2023, 3, 7);
        QTest::newRow("Ctrl+PageDown: a year on")
            << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << QDate(2025, 3, 7);
        QTest::newRow("PageDown: a month on")
            << int(Qt::Key_PageDown) << int(Qt::NoModifier) << QDate(2024, 4, 7);
    }
    void pageKeysStepAMonthOrAYear() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, shown);
        AppDatePicker picker;
        picker.setDate(QDate(2024, 3, 7));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        auto *grid = picker.calendar()->findChild<QTableView *>();
        QVERIFY(grid);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(picker.calendar()->selectedDate(), shown);
        // The selected date and the page on show are separate in QCalendarWidget, so both have to
        // be checked: the selection could move while the page stayed behind.
        QCOMPARE(picker.calendar()->yearShown(), shown.year());
        QCOMPARE(picker.calendar()->monthShown(), shown.month());
    }

    // Told to open on today, it does so until a date is picked; then it reopens on that date.
    void reopensOnThePickedDate() {
        AppDatePicker picker;
        picker.setOpenOnToday(true);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        QCOMPARE(picker.calendar()->selectedDate(), QDate::currentDate());
        pickWithEnter(picker, QDate(2001, 9, 4));
        QTRY_VERIFY(!picker.isPopupOpen());
        // A date picked by the user changes where the calendar opens next, whereas one given
        // through setText does not, as the stored-text test shows.
        open(picker);
        QCOMPARE(picker.calendar()->selectedDate(), QDate(2001, 9, 4));
        QCOMPARE(picker.calendar()->yearShown(), 2001);
    }

    void clearButtonEmptiesTheField() {
        AppDatePicker picker;
        picker.setClearable(true);
        picker.setDate(QDate(2024, 5, 1));
        QSignalSpy changed(&picker, &AppDatePicker::dateChanged);
        // The picker is not shown in this test. That does not matter to the check, because a
        // QAction's visibility is its own property and not that of a window.
        auto *clear = picker.findChild<QAction *>(QStringLiteral("clearAction"));
        QVERIFY(clear && clear->isVisible());
        clear->trigger();
        QVERIFY(picker.text().isEmpty());
        QVERIFY(!picker.date().has_value());
        QCOMPARE(changed.size(), 1);
        // The button goes once the field is empty, since there is nothing left to clear.
        QVERIFY(!clear->isVisible());
    }
};
KESTROVE_TEST(AppDatePickerTest)

class AppTimePickerTest : public QObject {
    Q_OBJECT
private slots:
    void confirmingATime_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // A time after noon makes the two formats differ in the hour: 14:30 by default, 02:30 PM
        // on the twelve-hour clock.
        QTest::newRow("default") << QString() << QStringLiteral("14:30");
        QTest::newRow("twelve hours") << QStringLiteral("hh:mm AP") << QStringLiteral("02:30 PM");
    }
    void confirmingATime() {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        AppTimePicker picker(QStringLiteral("Time"));
        picker.setDisplayFormat(format);
        QSignalSpy changed(&picker, &AppTimePicker::timeChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        QCOMPARE(picker.popup()->objectName(), QStringLiteral("timePopup"));
        picker.timeEdit()->setTime(QTime(14, 30));
        // Setting the editor's time is not enough; the OK button commits it to the field.
        QTest::mouseClick(picker.okButton(), Qt::LeftButton);
        QTRY_VERIFY(!picker.isPopupOpen());
        QCOMPARE(picker.text(), shown);
        // The stored time is the same in both rows, because the format affects only the text.
        QCOMPARE(picker.time(), std::optional<QTime>(QTime(14, 30)));
        QCOMPARE(changed.size(), 1);
    }

    // Digits typed into the open chooser, or on the closed field, make the time as it reads.
    void typingATime_data() {
        QTest::addColumn<bool>("fromTheField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Four digits are read as hours and then minutes, so 1430 makes 14:30. The next row types
        // the colon as well and has to reach the same time.
        QTest::newRow("in the chooser") << false << "1430"
                                        << "14:30";
        QTest::newRow("in the chooser, with a colon") << false << "14:30"
                                                      << "14:30";
        // Here "0" is typed on the field and opens the chooser, which then gets "915". The leading
        // zero has to be carried over for the result to be 09:15.
        QTest::newRow("on the closed field") << true << "0915"
                                             << "09:15";
    }
    void typingATime() {
        QFETCH(bool, fromTheField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppTimePicker picker;
        // The starting time matches none of the expected results, so a row cannot pass with the
        // time left as it was.
        picker.setTime(QTime(7, 45));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QString rest = typed;
        if (fromTheField) {
            picker.display()->setFocus();
            QTest::keyClick(picker.display(), typed.at(0).toLatin1());
            rest = typed.mid(1);
            QTRY_VERIFY(picker.isPopupOpen());
        } else {
            open(picker);
        }
        // Both ways of opening have to end with the focus in the time editor before the remaining
        // digits are sent.
        QTRY_COMPARE(QApplication::focusWidget(), picker.timeEdit());
        QTest::keyClicks(picker.timeEdit(), rest);
        // Enter confirms the time and closes the pop-up, just as the OK button does.
        QTest::keyClick(picker.timeEdit(), Qt::Key_Return);
        QTRY_VERIFY(!picker.isPopupOpen());
        QCOMPARE(picker.text(), shown);
    }

    void backspaceOnTheFieldClearsIt() {
        AppTimePicker picker;
        picker.setTime(QTime(9, 5));
        QSignalSpy changed(&picker, &AppTimePicker::timeChanged);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.display()->setFocus();
        // Sends Delete, where the date picker's test of the same name sends Backspace, so both
        // keys are covered between the two.
        QTest::keyClick(picker.display(), Qt::Key_Delete);
        QVERIFY(picker.text().isEmpty());
        QCOMPARE(changed.size(), 1);
    }

    void escapeKeepsTheTime() {
        AppTimePicker picker;
        picker.setTime(QTime(9, 5));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        open(picker);
        // The editor opens on the field's own time, 09:05. It is then moved to 18:00 without
        // confirming, and Escape has to drop that change.
        QCOMPARE(picker.timeEdit()->time(), QTime(9, 5));
        picker.timeEdit()->setTime(QTime(18, 0));
        QTest::keyClick(picker.popup(), Qt::Key_Escape);
        QTRY_VERIFY(!picker.isPopupOpen());
        QCOMPARE(picker.text(), QStringLiteral("09:05"));
    }
};
KESTROVE_TEST(AppTimePickerTest)

#include "pickers_test.moc"
