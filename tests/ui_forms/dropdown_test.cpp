/*
 * Exercises two drop-down fields through simulated mouse and keyboard input: AppDropdown, built
 * around a QComboBox, and SearchableDropdown, which opens a popup with a search box above a list.
 * Both take items as an id and a text; the id is the value set and reported, the text is what the
 * user sees. Tests that send input first show the widget and wait until it is exposed, then open
 * the list, act on it and compare the value, the shown text and the number of valueChanged
 * reports. Opening and closing are waited for, because keys go to a different widget once the list
 * is open.
 */
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/field_validators.h"
#include "ui/picker_popup.h"
#include "ui/searchable_dropdown.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {
// The expected rows below depend on these texts and their order: "ind" fits two of them, "LAN"
// occurs only inside Sri Lanka, only Nepal starts with N, and Nepal has an item after it for Down
// to reach.
QList<DropdownItem> countries() {
    return {{QStringLiteral("101"), QStringLiteral("India")},
            {QStringLiteral("102"), QStringLiteral("Indonesia")},
            {QStringLiteral("103"), QStringLiteral("Nepal")},
            {QStringLiteral("104"), QStringLiteral("Sri Lanka")}};
}

// By default a failed wait returns from this helper, not from the calling test, which then runs on
// with the popup closed.
void openByClick(SearchableDropdown &dropdown) {
    QTest::mouseClick(dropdown.display(), Qt::LeftButton);
    QTRY_VERIFY(dropdown.isPopupOpen());
}
} // namespace

class AppDropdownTest : public QObject {
    Q_OBJECT
private slots:
    void valueShowsOnceAnItemCarriesIt() {
        AppDropdown dropdown(QStringLiteral("Branch *"));
        dropdown.setHint(QStringLiteral("Select"));
        dropdown.setValidator(FieldValidators::required(QStringLiteral("Select Branch")));
        // The id is set while there are no items and has to be remembered: value() stays empty
        // until setItems brings an item with id 7, and then South shows without a second setValue.
        dropdown.setValue(QStringLiteral("7"));

        // The branches have not arrived yet: nothing shows and the check fails.
        QVERIFY(!dropdown.value().has_value());
        QVERIFY(!dropdown.validate());
        QCOMPARE(dropdown.errorText(), QStringLiteral("Select Branch"));

        dropdown.setItems({{QStringLiteral("3"), QStringLiteral("North")},
                           {QStringLiteral("7"), QStringLiteral("South")}});
        QCOMPARE(dropdown.value(), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(dropdown.comboBox()->currentText(), QStringLiteral("South"));
        QVERIFY(dropdown.validate());

        // A value no item carries shows nothing.
        dropdown.setValue(QStringLiteral("99"));
        // The unknown id 99 does not fall back to South. The index becomes -1, QComboBox's mark
        // for no current item, so the required check fails again.
        QCOMPARE(dropdown.comboBox()->currentIndex(), -1);
        QVERIFY(!dropdown.validate());
    }

    void choosingAnItemReportsItsValue() {
        AppDropdown dropdown;
        dropdown.setItems({{QStringLiteral("3"), QStringLiteral("North")},
                           {QStringLiteral("7"), QStringLiteral("South")}});
        dropdown.setValue(QStringLiteral("3"));
        // The spy starts after the initial setValue, so its count covers just what follows.
        QSignalSpy changed(&dropdown, &AppDropdown::valueChanged);
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));

        // Down opens the list; there Down moves and Enter chooses.
        QTest::keyClick(dropdown.comboBox(), Qt::Key_Down);
        QTRY_VERIFY(dropdown.comboBox()->view()->isVisible());
        // On many platforms a plain QComboBox changes its choice when Down is pressed on the
        // closed box. Here the key may only open the list, so nothing has been reported yet.
        QCOMPARE(changed.size(), 0);
        // From here the keys go to the view, which handles them while the list is open. It starts
        // on North, the chosen id 3, so one Down reaches South and Return reports 7.
        QTest::keyClick(dropdown.comboBox()->view(), Qt::Key_Down);
        QTest::keyClick(dropdown.comboBox()->view(), Qt::Key_Return);
        QTRY_VERIFY(!dropdown.comboBox()->view()->isVisible());
        QCOMPARE(changed.size(), 1);
        // The spy stores each argument as a QVariant, so the whole optional is taken out and
        // compared, not a bare string.
        QCOMPARE(changed.at(0).at(0).value<std::optional<QString>>(),
                 std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(dropdown.selectedItem()->text, QStringLiteral("South"));

        // Setting items or values from the program reports nothing.
        dropdown.setValue(QStringLiteral("3"));
        dropdown.setItems({{QStringLiteral("3"), QStringLiteral("North")}});
        // Still the single report from the user's choice: going back from 7 to 3 and replacing the
        // list added none.
        QCOMPARE(changed.size(), 1);
    }

    // A stray key on a closed list (Country, whose choice clears State and City) chooses
    // nothing: it opens the list, where it only moves, and Escape leaves the choice as it was.
    void keysOnAClosedListChooseNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("highlighted");
        // Whatever direction the key names, it opens the list on India, the chosen item. End, for
        // example, does not jump to Sri Lanka.
        QTest::newRow("Down") << int(Qt::Key_Down) << QString() << "India";
        QTest::newRow("Up") << int(Qt::Key_Up) << QString() << "India";
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << QString() << "India";
        QTest::newRow("End") << int(Qt::Key_End) << QString() << "India";
        // A letter also moves the highlight: "n" opens the list on Nepal, while the value must
        // stay 101.
        QTest::newRow("a letter") << int(Qt::Key_N) << "n"
                                  << "Nepal";
    }
    void keysOnAClosedListChooseNothing() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, highlighted);
        AppDropdown country(QStringLiteral("Country *"));
        country.setItems(countries());
        country.setValue(QStringLiteral("101"));
        QSignalSpy changed(&country, &AppDropdown::valueChanged);
        country.show();
        QVERIFY(QTest::qWaitForWindowExposed(&country));
        country.comboBox()->setFocus();

        // A row with text is sent as a character and its key column goes unused; the other rows
        // send the key itself.
        if (text.isEmpty())
            QTest::keyClick(country.comboBox(), Qt::Key(key));
        else
            QTest::keyClick(country.comboBox(), text.at(0).toLatin1());
        QTRY_VERIFY(country.comboBox()->view()->isVisible());
        // The highlight belongs to the view and the choice to the field, so the two may differ: in
        // the letter row Nepal is lit while the value is still India's 101.
        QCOMPARE(country.comboBox()->view()->currentIndex().data().toString(), highlighted);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(country.value(), std::optional<QString>(QStringLiteral("101")));

        // Escape has to drop the highlight without applying it. The letter row shows this best,
        // since the lit item there is not the chosen one.
        QTest::keyClick(country.comboBox()->view(), Qt::Key_Escape);
        QTRY_VERIFY(!country.comboBox()->view()->isVisible());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(country.comboBox()->currentText(), QStringLiteral("India"));
    }

    // However a key opens the list, it shows lit where it starts: on the item chosen, or on the
    // first while none is (the branch choice of a new record), and one Down moves one item on
    // from it.
    void theListOpensLitOnTheChosenItemOrTheFirst_data() {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QString>("afterDown");
        for (const char *opening : {"Down", "Space", "F4", "Alt+Down"}) {
            // With nothing chosen, India must already be lit on opening, so the first Down lights
            // Indonesia. If India were merely current and not lit, the user could not see where
            // Down starts from.
            QTest::addRow("%s, none chosen", opening)
                << QString::fromLatin1(opening) << QString() << "India"
                << "Indonesia";
            // The chosen column holds an id, because setValue takes one, while the lit and
            // afterDown columns hold texts, because they are compared with what the list displays.
            QTest::addRow("%s, Nepal chosen", opening) << QString::fromLatin1(opening) << "103"
                                                       << "Nepal"
                                                       << "Sri Lanka";
        }
    }
    void theListOpensLitOnTheChosenItemOrTheFirst() {
        QFETCH(QString, opening);
        QFETCH(QString, chosen);
        QFETCH(QString, lit);
        QFETCH(QString, afterDown);
        AppDropdown branch(QStringLiteral("Branch *"));
        branch.setHint(QStringLiteral("Select"));
        branch.setItems(countries());
        // An empty id means that setValue is not called at all, which leaves the field as a new
        // record would have it.
        if (!chosen.isEmpty())
            branch.setValue(chosen);
        branch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&branch));
        QComboBox *box = branch.comboBox();
        box->setFocus();
        // Focus can arrive a little after it is asked for, so it is waited for before any key is
        // sent. The cast gives both sides of the comparison the same type, as the macro requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));

        // The row's text, such as "Alt+Down", is parsed into the key with its modifier, so the
        // same string names the row and drives it.
        QTest::keySequence(box, QKeySequence(opening));
        QTRY_VERIFY(box->view()->isVisible());
        QAbstractItemView *list = box->view();
        // Reads the selection, not the current index, because an item can be current without being
        // drawn as selected. Returning a list also makes the comparison fail when no item or more
        // than one is lit.
        const auto litTexts = [list] {
            QStringList texts;
            for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
                texts << index.data().toString();
            return texts;
        };
        QTRY_COMPARE(list->currentIndex().data().toString(), lit);
        QCOMPARE(litTexts(), QStringList{lit});

        QTest::keyClick(list, Qt::Key_Down);
        // One step from where the list opened: India to Indonesia, or Nepal to Sri Lanka. A
        // highlight left behind on the old item would give two texts and fail.
        QCOMPARE(litTexts(), QStringList{afterDown});
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(box->currentText(), afterDown);
    }
};
KESTROVE_TEST(AppDropdownTest)

class SearchableDropdownTest : public QObject {
    Q_OBJECT
private slots:
    void typingFiltersTheItems_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Typing an empty string sends no keys, so this row checks the unfiltered list in its
        // original order.
        QTest::newRow("nothing typed")
            << QString()
            << QStringList{QStringLiteral("India"), QStringLiteral("Indonesia"),
                           QStringLiteral("Nepal"), QStringLiteral("Sri Lanka")};
        QTest::newRow("start of a name")
            << QStringLiteral("ind")
            << QStringList{QStringLiteral("India"), QStringLiteral("Indonesia")};
        // Shows two rules at once: the typed text may match anywhere in a name, and case does not
        // count, so "LAN" finds Sri Lanka.
        QTest::newRow("inside a name, other case")
            << QStringLiteral("LAN") << QStringList{QStringLiteral("Sri Lanka")};
        QTest::newRow("no match") << QStringLiteral("xyz") << QStringList();
    }
    void typingFiltersTheItems() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        SearchableDropdown dropdown(QStringLiteral("Country *"));
        dropdown.setItems(countries());
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        openByClick(dropdown);
        // The search box is used only after the popup has opened, and a null pointer here would
        // stop the test before any typing.
        QVERIFY(dropdown.searchBox());
        QCOMPARE(dropdown.popup()->objectName(), QStringLiteral("dropdownPopup"));

        QTest::keyClicks(dropdown.searchBox(), typed);
        QCOMPARE(dropdown.visibleItemTexts(), shown);
    }

    // Typed on the closed field, letters open the list filtered by them and stay in its search
    // box; Down opens it whole.
    void keysOnTheClosedFieldOpenTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("letters") << QStringLiteral("ind") << QStringLiteral("ind")
                                 << QStringList{QStringLiteral("India"),
                                                QStringLiteral("Indonesia")};
        QTest::newRow("Down") << QString() << QString()
                              << QStringList{QStringLiteral("India"), QStringLiteral("Indonesia"),
                                             QStringLiteral("Nepal"), QStringLiteral("Sri Lanka")};
    }
    void keysOnTheClosedFieldOpenTheList() {
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        QFETCH(QStringList, shown);
        SearchableDropdown dropdown(QStringLiteral("Country *"));
        dropdown.setItems(countries());
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        dropdown.display()->setFocus();
        // Just the first letter goes to the closed field. It has to open the popup and also end up
        // in the search box.
        if (typed.isEmpty())
            QTest::keyClick(dropdown.display(), Qt::Key_Down);
        else
            QTest::keyClick(dropdown.display(), typed.at(0).toLatin1());
        QTRY_VERIFY(dropdown.isPopupOpen());
        // The remaining letters must wait until focus has moved. For "ind" the field gets "i" and
        // the search box "nd", so the text check below fails if the first letter was lost or
        // entered twice.
        QTRY_COMPARE(QApplication::focusWidget(), dropdown.searchBox());
        if (!typed.isEmpty())
            QTest::keyClicks(dropdown.searchBox(), typed.mid(1));
        QCOMPARE(dropdown.searchBox()->text(), searched);
        QCOMPARE(dropdown.visibleItemTexts(), shown);
        // Return without a Down takes the first item shown, which is India in both rows, so an
        // item is highlighted as soon as the list opens or is filtered.
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Return);
        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.display()->text(), shown.constFirst());
    }

    void enterChoosesTheHighlightedItem() {
        SearchableDropdown dropdown(QStringLiteral("Country *"));
        dropdown.setItems(countries());
        QSignalSpy changed(&dropdown, &SearchableDropdown::valueChanged);
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        openByClick(dropdown);

        QTest::keyClicks(dropdown.searchBox(), QStringLiteral("ind"));
        // After "ind" the highlight is on India, the first match, so one Down moves it to
        // Indonesia, id 102.
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Down);
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Return);

        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.value(), std::optional<QString>(QStringLiteral("102")));
        QCOMPARE(dropdown.display()->text(), QStringLiteral("Indonesia"));
        // Typing, filtering and moving the highlight report nothing; the one report comes from
        // Return.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<std::optional<QString>>(),
                 std::optional<QString>(QStringLiteral("102")));
    }

    void clickChoosesAnItemAndReopeningShowsAllAgain() {
        SearchableDropdown dropdown;
        dropdown.setItems(countries());
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        openByClick(dropdown);
        QTest::keyClicks(dropdown.searchBox(), QStringLiteral("nep"));
        QListWidget *list = dropdown.itemList();
        // value(0) yields null when nothing was found, where indexing an empty list would be
        // invalid, so a missing item fails the next check cleanly.
        QListWidgetItem *nepal =
            list->findItems(QStringLiteral("Nepal"), Qt::MatchExactly).value(0);
        QVERIFY(nepal);
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(nepal).center());
        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.value(), std::optional<QString>(QStringLiteral("103")));

        // The list pointer taken during the first opening is used again below, so the popup must
        // keep the same list widget between openings.
        openByClick(dropdown);
        QVERIFY(dropdown.searchBox()->text().isEmpty());
        // The earlier "nep" filter is gone and all four items are back, with the highlight on the
        // chosen Nepal and not on the first item.
        QCOMPARE(dropdown.visibleItemTexts().size(), 4);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Nepal"));
        // Escape closes without a change.
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Escape);
        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.value(), std::optional<QString>(QStringLiteral("103")));
    }

    // A choice cleared since the list was last open: Down opens it on the first item again.
    void aClearedChoiceOpensOnTheFirstItem() {
        SearchableDropdown dropdown(QStringLiteral("Branch *"));
        dropdown.setItems(countries());
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        openByClick(dropdown);
        QTest::keyClicks(dropdown.searchBox(), QStringLiteral("nep"));
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Return);
        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.display()->text(), QStringLiteral("Nepal"));

        // Nepal was the list's current item when it last closed. Unless opening sets the highlight
        // afresh from the now empty choice, Down would open on Nepal again.
        dropdown.clear();
        dropdown.display()->setFocus();
        QTest::keyClick(dropdown.display(), Qt::Key_Down);
        QTRY_VERIFY(dropdown.isPopupOpen());
        QCOMPARE(dropdown.itemList()->currentItem()->text(), QStringLiteral("India"));
        // Return confirms that the highlight on India is the one acted on, not just a mark in the
        // list.
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Return);
        QTRY_VERIFY(!dropdown.isPopupOpen());
        QCOMPARE(dropdown.display()->text(), QStringLiteral("India"));
    }

    void enterWithNoMatchChoosesNothing() {
        SearchableDropdown dropdown;
        dropdown.setItems(countries());
        dropdown.setEmptyText(QStringLiteral("-"));
        QSignalSpy changed(&dropdown, &SearchableDropdown::valueChanged);
        dropdown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dropdown));
        openByClick(dropdown);
        QTest::keyClicks(dropdown.searchBox(), QStringLiteral("xyz"));
        QTest::keyClick(dropdown.searchBox(), Qt::Key_Return);
        // With no item left to choose, Return neither closes the popup nor reports anything, and
        // the emptyText widget is visible inside it.
        QVERIFY(dropdown.isPopupOpen());
        QVERIFY(dropdown.popup()->findChild<QWidget *>(QStringLiteral("emptyText"))->isVisible());
        QCOMPARE(changed.size(), 0);
        QVERIFY(!dropdown.value().has_value());
    }

    void requiredChoiceAndNewItemLists() {
        SearchableDropdown dropdown(QStringLiteral("Country *"));
        dropdown.setValidator(FieldValidators::required(QStringLiteral("Select Country")));
        // As with AppDropdown, an id set before its item exists does not count as a choice: the
        // required check fails until the list with 103 arrives, and then Nepal shows.
        dropdown.setValue(QStringLiteral("103"));
        QVERIFY(!dropdown.validate());
        QCOMPARE(dropdown.errorText(), QStringLiteral("Select Country"));

        dropdown.setItems(countries());
        QCOMPARE(dropdown.display()->text(), QStringLiteral("Nepal"));
        QVERIFY(dropdown.validate());

        // A new list without the chosen id shows nothing.
        dropdown.setItems({{QStringLiteral("201"), QStringLiteral("Kerala")}});
        // The new list holds only 201, so the earlier 103 matches nothing: both the text and the
        // value become empty, with no switch to Kerala.
        QVERIFY(dropdown.display()->text().isEmpty());
        QVERIFY(!dropdown.value().has_value());
    }

    void clearButtonEmptiesTheChoice() {
        SearchableDropdown dropdown;
        dropdown.setClearable(true);
        dropdown.setItems(countries());
        auto *clear = dropdown.findChild<QAction *>(QStringLiteral("clearAction"));
        QVERIFY(clear);
        // The action's own visible flag is read, so the field need not be shown. It follows the
        // choice: hidden while empty, visible once 101 is set, hidden again after clearing.
        QVERIFY(!clear->isVisible());
        dropdown.setValue(QStringLiteral("101"));
        QVERIFY(clear->isVisible());
        QSignalSpy changed(&dropdown, &SearchableDropdown::valueChanged);
        clear->trigger();
        QVERIFY(!dropdown.value().has_value());
        QCOMPARE(changed.size(), 1);
        // Clearing through the action counts as a user's change, so it is reported once, with an
        // empty optional as the new value.
        QVERIFY(!changed.at(0).at(0).value<std::optional<QString>>().has_value());
        QVERIFY(!clear->isVisible());
    }
};
KESTROVE_TEST(SearchableDropdownTest)

#include "dropdown_test.moc"
