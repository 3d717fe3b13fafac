/*
 * Drives the settings screen, and the access rights page that stands apart from it, against a
 * scripted REST server, and checks what the widgets show and which JSON bodies are sent. A test
 * first signs in and scripts the server's answers, then shows the page, since the page reads them
 * as soon as it is built. It then works the controls by object name and waits for a snack bar, a
 * field or a recorded request before it compares. SettingsPage holds the shared start for most
 * tests, and tests that need another start call show() themselves.
 */
#include "core/app_theme.h"
#include "providers/general_setting_provider.h"
#include "screens/settings/access_rights_screen.h"
#include "screens/settings/business_hours_tab.h"
#include "screens/settings/general_setting_screen.h"
#include "screens/settings/other_tab.h"
#include "settings_fixtures.h"
#include "support/key_presses.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <utility>

using namespace SettingsFixtures;
using namespace TestInput;

namespace {

// The values are the tab indexes that open() hands to setCurrentIndex, so their order must follow
// the screen's tabs: Hours is 4, as "BUSINESS HOURS" is the fifth title in theTabsAreInTheirOrder.
// A tab added or moved on the screen has to be added or moved here too.
enum Tab { General, Other, AccessRights, Onboarding, Hours, Stripe, Branch, Email };

// The settings page, its tabs built and the full load ended.
struct SettingsPage {
    // Scripted answers for the first load must be in place before this runs, because showing the
    // screen starts the load. The window is kept by reference and belongs to the TestApp side, so
    // the TestApp has to outlive the page; the tests get this by declaring it first.
    explicit SettingsPage(TestApp &app)
        : window(app.show([](QWidget *parent) { return new GeneralSettingScreen(parent); })) {
        // The QTRY macros return from the function they stand in when they fail, here the lambda.
        // If the tabs never come, the wait for the store is skipped, while the constructor still
        // ends and the test body runs on with the failure recorded.
        [&] {
            QTRY_VERIFY(screen()->tabs());
            QTRY_VERIFY(store().loadEnded() && !store().isLoading());
        }();
    }
    GeneralSettingScreen *screen() const {
        return window.window()->findChild<GeneralSettingScreen *>();
    }
    // The same store the screen works on, read from the window's root, so a test can wait for
    // isLoading() to fall before it acts again.
    GeneralSettingProvider &store() { return window.root().read<GeneralSettingProvider>(); }
    void open(Tab tab) { screen()->tabs()->setCurrentIndex(tab); }
    // Looks through the whole window, not just the tab shown, so names used with it must be unique
    // across tabs. A test may also rely on a null result, as
    // aFailedFirstLoadOffersARetryInsteadOfAnEmptyForm does to show that the form was not built.
    AppTextField *field(const char *name) const {
        return window.find<AppTextField>(QString::fromLatin1(name));
    }
    // Presses a button of the tab shown (every tab has its own "saveButton").
    bool press(const char *name) {
        return click(screen()->tabs()->currentWidget(), QString::fromLatin1(name));
    }

    TestWindow &window;
};

// Every text a widget of the window shows or holds.
QString allShownText(QWidget *window) {
    // findChildren goes down through all levels and takes hidden widgets too, so tabs that were
    // opened earlier are covered. QLineEdit::text() gives the real content even when the echo mode
    // hides it, so a secret kept behind dots would still turn up here.
    QString texts;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        texts += edit->text() + edit->placeholderText() + QLatin1Char('\n');
    for (QLabel *label : window->findChildren<QLabel *>())
        texts += label->text() + QLatin1Char('\n');
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts += button->text() + QLatin1Char('\n');
    return texts;
}

// The content is only three bytes, not a picture that can be decoded; the tests need a path that
// exists and can be read. The QFile closes as it goes out of scope, so the bytes are written
// before the path is used. The directory deletes its files when it is destroyed and must live
// until the upload is over.
QString writeFile(QTemporaryDir &dir, const char *name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("PNG");
    return path;
}

// The branches the BRANCH tab offers ("Main" 1, "East" 2), and its save taken.
void scriptBranchTab(FakeRestServer &server) {
    server.onJson(
        "GET", "/branch/list",
        json(
            R"({"status":true,"data":[{"id":1,"branch_name":"Main"},{"id":2,"branch_name":"East"}]})"));
    server.onJson("POST", "/branch_setting/store", ok);
}

} // namespace

// Qt Test runs each private slot as a test, and calls the slot with the same name plus "_data"
// first to get its rows. The tests that show a screen build their own TestApp, so no answers,
// requests or widgets pass from one to the next.
class GeneralSettingScreenTest : public QObject {
    Q_OBJECT
private slots:
    void theTabsAreInTheirOrder() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        QStringList titles;
        for (int index = 0; index < page.screen()->tabs()->count(); ++index)
            titles.append(page.screen()->tabs()->tabText(index));
        QCOMPARE(titles, QStringList({"GENERAL", "OTHER", "ACCESS RIGHTS", "Customer Onboarding",
                                      "BUSINESS HOURS", "STRIPE", "BRANCH", "EMAIL"}));
    }

    // On a small window the eight labels still show whole, in tighter tabs; a wide one keeps the
    // full-size tabs.
    void everyTabLabelShowsWholeAtEitherSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        // The drawer's 260 px are taken off, because only the screen is shown here: 740 px must
        // give compact tabs and 1106 px the full-size ones. The point where the tabs change lies
        // somewhere between the two.
        QTest::newRow("1000 px window beside the drawer") << 1000 - 260 << true;
        QTest::newRow("1366 px window beside the drawer") << 1366 - 260 << false;
    }
    void everyTabLabelShowsWholeAtEitherSize() {
        QFETCH(int, width);
        QFETCH(bool, compact);
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        AppTheme::lightTheme().applyTo(page.window.window());
        page.window.window()->resize(width, 700);
        QTabBar *bar = page.screen()->tabs()->tabBar();
        // Waited for, since the switch to the other tab size follows the resize and need not be
        // done when resize() returns.
        QTRY_COMPARE(bar->property("compact").toBool(), compact);
        // Together with the next check this proves that all tabs fit: the last one ends inside the
        // bar and the first one starts at 0, so the row is neither cut off nor scrolled. QTabBar
        // shows its arrow buttons when tabs do not fit, hence the look at the tool buttons below.
        QTRY_VERIFY(bar->width() >= bar->tabRect(bar->count() - 1).right());
        QCOMPARE(bar->tabRect(0).left(), 0);
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());
    }

    void generalTabSavesTrimmedTextsWithoutPasswordOrCurrency() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/general_setting/store", ok);
        SettingsPage page(app);
        QCOMPARE(page.field("generalSystemName")->text(), QStringLiteral("Brindlecott Garage"));
        QCOMPARE(page.field("generalStartYear")->text(), QStringLiteral("2012"));
        QTRY_COMPARE(page.window.find<AppDropdown>("generalCountry")->comboBox()->currentText(),
                     QStringLiteral("India"));
        retype(page.field("generalSystemName"), QStringLiteral("  Seaport Motors  "));
        // Forgets the requests of the load, so what is recorded from here on comes from the save.
        app.server().clearRequests();
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.window.snackText(),
                     QStringLiteral("General Settings updated successfully"));
        QCOMPARE(page.window.snackColour(), AppTheme::accent);
        const RecordedRequest sent =
            app.server().requestsTo("POST", "/setting/general_setting/store").at(0);
        // The list is compared in order, so this pins the order of the keys as well as their
        // names. It also proves what is left out: default_password and currancy belong to the
        // OTHER tab and must not be sent from here, where they could overwrite stored values.
        QCOMPARE(keysOf(sent.json()),
                 QStringList({"System_Name", "Phone_Number", "Email", "address", "Paypal_Id",
                              "country_id", "state_id", "city_id", "start_year"}));
        // The name was typed with two spaces on each side and goes out as "Seaport Motors". The
        // country, state and city go as numeric ids, while the year stays a text.
        COMPARE_JSON(sent.json(),
                     json(R"({"System_Name":"Seaport Motors","Phone_Number":"+91 98460 00000",
                        "Email":"hello@garage.test","address":"42 Seaport Road, Kochi",
                        "Paypal_Id":"pp-77","country_id":101,"state_id":1,"city_id":1,
                        "start_year":"2012"})"));
    }

    // Tab and Shift+Tab walk the general tab in the order it shows, both ways, in a window
    // shorter than the tab; each control the keys reach is scrolled into view.
    void theGeneralTabIsWalkedBothWaysInItsOrder() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        page.window.window()->resize(1000, 560);
        // The walk starts only once the country has its value, so the form is filled before the
        // focus moves through it.
        QTRY_COMPARE(page.window.find<AppDropdown>("generalCountry")->comboBox()->currentText(),
                     QStringLiteral("India"));
        auto *area = page.screen()->tabs()->currentWidget()->findChild<QScrollArea *>(
            QStringLiteral("recordFormScroll"));
        QVERIFY(area);
        // A premise of the test: without a scroll range every control would be in view from the
        // start, and the checks below would prove nothing.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // The named control the focus is in.
        const auto focused = [] {
            for (QWidget *at = QApplication::focusWidget(); at; at = at->parentWidget())
                if (at->objectName().startsWith(QLatin1String("general")) ||
                    at->objectName() == QLatin1String("saveButton"))
                    return at->objectName();
            return QStringLiteral("<other>");
        };
        // Maps the focused widget into the viewport's coordinates and asks for its whole
        // rectangle, so a control that is half visible fails. It needs a focus widget, which holds
        // because focused() is compared first each time and a mismatch ends the test.
        const auto inView = [area] {
            QWidget *now = QApplication::focusWidget();
            const QRect shown(now->mapTo(area->viewport(), QPoint(0, 0)), now->size());
            return area->viewport()->rect().contains(shown);
        };
        const QStringList order{"generalAddress", "generalCountry",  "generalState",
                                "generalCity",    "generalLogoPick", "generalCoverPick",
                                "saveButton"};
        // The walk begins at the address, partway down the form. Six Tab presses then lead through
        // the other six names to the save button.
        page.field("generalAddress")->focusTarget()->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), order.first());
        for (qsizetype at = 1; at < order.size(); ++at) {
            KeyPresses::press(Qt::Key_Tab);
            QCOMPARE(focused(), order.at(at));
            QVERIFY2(inView(), qPrintable(order.at(at) + QStringLiteral(" out of view")));
        }
        // The focus is on the last entry, index 6, after the way down, so the way back expects
        // index 5 first and ends at 0. The index is signed, which lets the loop stop once it
        // passes below 0.
        for (qsizetype at = order.size() - 2; at >= 0; --at) {
            KeyPresses::press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(focused(), order.at(at));
            QVERIFY2(inView(), qPrintable(order.at(at) + QStringLiteral(" out of view")));
        }
    }

    // Shift+Tab from outside the form (the page's bar, the drawer) lands on its last control,
    // which is brought into view.
    void aControlReachedFromOutsideIsScrolledIntoView() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        page.window.window()->resize(1000, 560);
        auto *area = page.screen()->tabs()->currentWidget()->findChild<QScrollArea *>(
            QStringLiteral("recordFormScroll"));
        QVERIFY(area);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // Starts from the top, and the check below confirms that the save button is out of view
        // there. Without that, its being visible at the end would say nothing about the scrolling.
        area->verticalScrollBar()->setValue(0);
        auto *save = qobject_cast<QWidget *>(
            page.screen()->tabs()->currentWidget()->findChild<QAbstractButton *>("saveButton"));
        QVERIFY(save);
        QVERIFY(!area->viewport()->rect().contains(
            QRect(save->mapTo(area->viewport(), QPoint(0, 0)), save->size())));
        // Gives the button the focus directly with the reason Shift+Tab would carry, so no widget
        // outside the form is needed to come from.
        save->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(area->viewport()->rect().contains(
            QRect(save->mapTo(area->viewport(), QPoint(0, 0)), save->size())));
    }

    void blanksFailTheRequiredChecks() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        // Three spaces rather than an empty text: the required check has to look at the trimmed
        // value.
        retype(page.field("generalSystemName"), QStringLiteral("   "));
        app.server().clearRequests();
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.field("generalSystemName")->errorText(),
                     QStringLiteral("This field is required"));
        // An absent request cannot be waited for with QTRY, as the list is empty at once. The
        // fence therefore stands between the press and the check, here and in the other tests that
        // expect nothing to be sent.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/setting/general_setting/store").isEmpty());
    }

    void aFailedFirstLoadOffersARetryInsteadOfAnEmptyForm() {
        TestApp app;
        app.signIn();
        // Only the general list is scripted, with a 500. SettingsPage can still be used, because
        // its wait asks for a load that has ended, not for one that succeeded.
        app.server().onJson("GET", "/setting/general_setting/list",
                            json(R"({"message":"Server down"})"), 500);
        SettingsPage page(app);
        QTRY_VERIFY(page.window.find<QWidget>("generalRetry"));
        // The form must be missing, not just blank: an empty form could be saved over the record
        // that was not read.
        QVERIFY(!page.field("generalSystemName"));
        QVERIFY(
            page.window.textOf("generalLoadFailure").contains("ApiException: [500] Server down"));
        // The full set of answers is scripted first and the general list replaced after it, so the
        // retry meets the good record and no longer the 500 from above.
        scriptFullLoad(app.server());
        app.server().replaceJson("GET", "/setting/general_setting/list", generalAnswer());
        QVERIFY(page.press("generalRetry"));
        QTRY_VERIFY(page.field("generalSystemName"));
        QCOMPARE(page.field("generalSystemName")->text(), QStringLiteral("Brindlecott Garage"));
    }

    void picturesAreSentOnceThenCleared() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/general_setting/store", ok);
        QTemporaryDir dir;
        // The answer is queued before the button is pressed, since the picker takes it during the
        // press. It is one pick with one path, and it goes to the cover, so the logo stays unset.
        app.plugins().filePicker->answers.append({writeFile(dir, "cover.png")});
        SettingsPage page(app);
        QVERIFY(page.press("generalCoverPick"));
        QTRY_VERIFY(page.window.find<QWidget>("generalCoverPreview"));
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/general_setting/store").size(), 1);
        const RecordedRequest upload =
            app.server().requestsTo("POST", "/setting/general_setting/store").at(0);
        // A picked picture turns the save into an upload with parts. Only the picture that was
        // picked gets one; the untouched logo must not be sent as an empty part.
        QVERIFY(upload.part("Cover_Image"));
        QVERIFY(!upload.part("Logo_Image"));
        // The second press has to wait for both the store and the button, because a click on a
        // disabled button does nothing and the second request would never come.
        QTRY_VERIFY(!page.store().isLoading());
        QTRY_VERIFY(page.window.find<QWidget>("saveButton")->isEnabled());
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/general_setting/store").size(), 2);
        // The second save has no parts at all, which shows that the cover was dropped after the
        // first success and is not uploaded again with each later save.
        QVERIFY(app.server()
                    .requestsTo("POST", "/setting/general_setting/store")
                    .at(1)
                    .parts.isEmpty());
    }

    void aRefusedSaveShowsTheServersWord() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/general_setting/store",
                            json(R"({"status":false,"message":"Name taken"})"), 422);
        SettingsPage page(app);
        QVERIFY(page.press("saveButton"));
        // The text is put together from the tab's own opening words, the status code and the
        // server's message. The check below then makes sure that the refusal left the form filled.
        QTRY_COMPARE(page.window.snackText(),
                     QStringLiteral("Error updating settings: ApiException: [422] Name taken"));
        QCOMPARE(page.field("generalSystemName")->text(), QStringLiteral("Brindlecott Garage"));
    }

    void noSecretReachesAWidgetALogOrTheClipboard() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // The capture starts before the page is built, so log lines written during the load are
        // looked at too. The clipboard outlives a single test, so it is emptied to keep older text
        // out of the check.
        LogCapture log;
        QApplication::clipboard()->clear();
        SettingsPage page(app);
        page.open(Stripe);
        QCOMPARE(page.field("stripePublishableKey")->text(), QStringLiteral("pk_live_public"));
        // text() returns what the field holds, not what it paints, so sixteen bullets here mean
        // that the secret itself never went into the widget. The mail password further down is
        // checked in the same way.
        QCOMPARE(page.field("stripeSecretKey")->text(), QString(16, QChar(0x2022)));
        page.open(Email);
        QCOMPARE(page.field("emailSmtpHost")->text(), QStringLiteral("smtp.garage.test"));
        QCOMPARE(page.field("emailSmtpPort")->text(), QStringLiteral("587"));
        QCOMPARE(page.field("emailSmtpPassword")->text(), QString(16, QChar(0x2022)));
        page.open(Other);
        // The default password has no bullets: the field is empty, and a hint says that leaving it
        // so keeps the stored one.
        QCOMPARE(page.field("otherDefaultPassword")->text(), QString());
        QCOMPARE(page.field("otherDefaultPassword")->hint(),
                 QStringLiteral("Leave empty to keep the current password"));
        // Gathered only after the three tabs with secrets were opened, so that their widgets exist
        // and are filled.
        const QString shown = allShownText(page.window.window());
        for (const char *secret : {stripeSecret, smtpPassword, defaultPassword}) {
            QVERIFY2(!shown.contains(QLatin1String(secret)), secret);
            QVERIFY2(!log.mentions(QLatin1String(secret)), secret);
            QVERIFY2(!QApplication::clipboard()->text().contains(QLatin1String(secret)), secret);
        }
        QVERIFY(app.plugins().preferences->values.isEmpty());
    }

    void otherTabTakesLateDataAndSendsThePasswordOnlyWhenTyped() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // The settings come late: the tab is open before they are there.
        app.server().replace("GET", "/setting/general_setting/list", [] {
            ScriptedResponse late = ScriptedResponse::json(generalAnswer());
            late.delayMs = 400;
            return late;
        }());
        app.server().onJson(
            "GET", "/users/employees",
            json(R"({"status":true,"data":[{"id":2,"name":"Ravi","lastname":"K"}]})"));
        app.server().onJson("POST", "/setting/timezone/store", ok);
        app.server().onJson("POST", "/setting/general_setting/store", ok);
        TestWindow &window =
            app.show([](QWidget *parent) { return new GeneralSettingScreen(parent); });
        auto *screen = window.window()->findChild<GeneralSettingScreen *>();
        QTRY_VERIFY(screen->tabs());
        screen->tabs()->setCurrentIndex(Other);
        AppTextField *charge = nullptr;
        // The assignment is the condition: the lookup is repeated until it finds the field, and
        // the pointer is then kept. The doubled brackets mark the assignment as meant.
        QTRY_VERIFY((charge = window.find<AppTextField>("otherDefaultCharge")));
        // Empty first, then "450": this pair shows that the tab was really open before the
        // settings came and that it filled its fields afterwards.
        QCOMPARE(charge->text(), QString());
        QTRY_COMPARE(charge->text(), QStringLiteral("450"));
        QTRY_COMPARE(window.find<AppDropdown>("otherEmployee")->comboBox()->currentText(),
                     QStringLiteral("Ravi K"));
        QCOMPARE(window.find<AppDropdown>("otherCurrency")->comboBox()->currentText(),
                 QStringLiteral("Indian Rupee"));
        QVERIFY(window.find<QCheckBox>("otherEditService")->isChecked());
        QVERIFY(!window.find<QCheckBox>("otherFrontendService")->isChecked());
        // The save below waits until the store is idle, so that it is not pressed in the middle of
        // the load.
        QTRY_VERIFY(!window.root().read<GeneralSettingProvider>().isLoading());

        QVERIFY(click(screen->tabs()->currentWidget(), "saveButton"));
        QTRY_COMPARE(window.snackText(), QStringLiteral("Settings updated successfully"));
        // One press on this tab makes two posts: the time zone, language and date format go to one
        // address, the rest to the general settings.
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/timezone/store").at(0).json(),
                     json(R"({"timezone":"Asia/Kolkata","language":"en","date_format":"d-m-Y"})"));
        // The general record goes again whole, in the order the server reads it.
        const char *generalSent =
            R"({"System_Name":"Brindlecott Garage","Phone_Number":"+91 98460 00000",
            "Email":"hello@garage.test","address":"42 Seaport Road, Kochi","country_id":101,
            "state_id":1,"city_id":1,"start_year":"2012","currancy":"INR","edit_service":1,
            "frontend_service":0,"default_emp":"2","default_charge":"450"})";
        // No default_password key appears, as the field was left empty. The two switches go as 1
        // and 0, and the employee, whose id came as the number 2, goes as the text "2".
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/general_setting/store").at(0).json(),
                     json(generalSent));

        QTRY_VERIFY(window.find<QWidget>("saveButton")->isEnabled());
        // The spaces around the password are part of it: it must be sent exactly as typed, unlike
        // names and addresses, which are trimmed.
        type(window.find<AppTextField>("otherDefaultPassword"), QStringLiteral(" Staff#1 "));
        // The success snack bar still lies over the button.
        window.find<QAbstractButton>("saveButton")->click();
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/general_setting/store").size(), 2);
        // The second body is the first one plus the password, so nothing else may change between
        // the two saves.
        Json withPassword = json(generalSent);
        withPassword["default_password"] = " Staff#1 ";
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/general_setting/store").at(1).json(),
                     withPassword);
        // The field empties itself after a save that worked; otherwise the next save would send
        // the same password again.
        QTRY_COMPARE(window.find<AppTextField>("otherDefaultPassword")->text(), QString());
    }

    // A switch has no box to line up with: it stands level with its label.
    void theSwitchesStandLevelWithTheirLabels() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        page.open(Other);
        QWidget *tab = page.screen()->tabs()->currentWidget();
        // The switch and its label can have different parents, so both centres are mapped into the
        // tab before their heights are compared.
        const auto middle = [tab](const QWidget *widget) {
            return widget->mapTo(tab, widget->rect().center()).y();
        };
        for (const auto &[name, text] :
             {std::pair{"otherEditService", "Edit service after creating invoice"},
              std::pair{"otherFrontendService", "Frontend Service Booking"}}) {
            auto *box = page.window.find<QCheckBox>(name);
            QLabel *label = nullptr;
            // The label is found by its text, because the switch carries only an object name and
            // no link to the label beside it.
            for (QLabel *shown : tab->findChildren<QLabel *>())
                if (shown->text() == QLatin1String(text))
                    label = shown;
            QVERIFY2(label, text);
            QTRY_VERIFY(box->isVisible() && label->isVisible());
            // Two pixels are allowed for rounding when widgets of unlike height are centred. The
            // message names the switch and both heights, since the loop checks two of them.
            QVERIFY2(qAbs(middle(box) - middle(label)) <= 2,
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(QLatin1String(name))
                                    .arg(middle(box))
                                    .arg(middle(label))));
        }
    }

    void withoutAnyCurrencyTheCurrencyIsOptional() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        Json general = generalAnswer();
        // Both sides are taken away: the list to choose from and the stored choice. If only the
        // list went, the stored code could still be offered as an item.
        general["data"].erase("currencies");
        general["data"]["settings"].erase("currancy");
        app.server().replaceJson("GET", "/setting/general_setting/list", general);
        app.server().onJson("POST", "/setting/timezone/store", ok);
        app.server().onJson("POST", "/setting/general_setting/store", ok);
        SettingsPage page(app);
        page.open(Other);
        QVERIFY(page.window.find<AppDropdown>("otherCurrency")->items().isEmpty());
        choose(page.window.find<AppDropdown>("otherEmployee"), QStringLiteral("Employee 2"));
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/general_setting/store").size(), 1);
        // The key has to be missing altogether; an empty currancy would not pass.
        QVERIFY(!app.server()
                     .requestsTo("POST", "/setting/general_setting/store")
                     .at(0)
                     .json()
                     .contains("currancy"));
    }

    void dynamicItemsFollowTheServersLists_data() {
        QTest::addColumn<Json>("list");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("items");
        // Items are written as value=text and joined with "|". Here the code is the value, and
        // code and symbol together make the text: "USD=USD - $".
        QTest::newRow("code and symbol") << json(R"([{"code":"USD","symbol":"$"}])") << ""
                                         << "USD=USD - $";
        // Without a code the value is empty and the symbol alone is the text, which gives "=$".
        QTest::newRow("symbol alone") << json(R"([{"symbol":"$"}])") << ""
                                      << "=$";
        // "UTC" and "IST" are bare strings, not objects, so neither makes an item. The one item
        // shown comes from the current value, which is added as its own value and text.
        QTest::newRow("plain texts give nothing") << json(R"(["UTC","IST"])") << "UTC"
                                                  << "UTC=UTC";
        // "ml" is not in the list, so it is added after the server's items as "ml=ml". Without it
        // the dropdown could not show the stored choice.
        QTest::newRow("current kept last") << json(R"([{"id":"en","name":"English"}])") << "ml"
                                           << "en=English|ml=ml";
    }
    void dynamicItemsFollowTheServersLists() {
        QFETCH(Json, list);
        QFETCH(QString, current);
        QFETCH(QString, items);
        QStringList shown;
        // The JSON array is copied element by element into the list type the function takes. An
        // empty "current" column stands for no stored value and is passed as nullopt, not as an
        // empty text.
        for (const DropdownItem &item :
             OtherTab::dynamicItems(QList<Json>(list.begin(), list.end()),
                                    current.isEmpty() ? std::nullopt : std::optional(current)))
            shown.append(item.value + '=' + item.text);
        QCOMPARE(shown.join('|'), items);
    }

    void emailTabSendsATestMail() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/email_setting/sendTest", ok);
        SettingsPage page(app);
        page.open(Email);
        // Spaces alone count as no address. The snack bar is compared without waiting, as the tab
        // refuses by itself and asks no server.
        type(page.field("emailTestAddress"), QStringLiteral("   "));
        QVERIFY(page.press("emailSendTest"));
        QCOMPARE(page.window.snackText(), QStringLiteral("Please enter a test email address"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/setting/email_setting/sendTest").isEmpty());
        retype(page.field("emailTestAddress"), QStringLiteral(" owner@garage.test "));
        QVERIFY(page.press("emailSendTest"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Test email sent successfully"));
        COMPARE_JSON(
            app.server().requestsTo("POST", "/setting/email_setting/sendTest").at(0).json(),
            json(R"({"email":"owner@garage.test"})"));
        // The answer carries no message, so the tab's own text is shown. The address was not
        // cleared by the successful send: this press reaches the server again instead of asking
        // for an address.
        app.server().replaceJson("POST", "/setting/email_setting/sendTest", json(R"({})"), 500);
        QVERIFY(page.press("emailSendTest"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Failed to send test email"));
    }

    void accessRightsTabSavesOneRole() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/accessrights/access_store/2", ok);
        SettingsPage page(app);
        page.open(AccessRights);
        QTRY_COMPARE(page.window.findAll<QToolButton>("accessRoleTitle").size(), 3);
        QStringList titles;
        for (QToolButton *title : page.window.findAll<QToolButton>("accessRoleTitle"))
            titles.append(title->text());
        QCOMPARE(titles, QStringList({"Employee", "Customer", "Unknown Role"}));
        // Each title is clicked to open its role before the save buttons and permission boxes are
        // looked for.
        for (QToolButton *title : page.window.findAll<QToolButton>("accessRoleTitle"))
            title->click();
        // The role whose id is "x3" cannot be saved.
        QCOMPARE(page.window.findAll<QWidget>("accessRoleSave").size(), 2);
        QCOMPARE(page.window.findAll<QWidget>("accessRoleNoId").size(), 1);
        auto *add = page.window.find<QCheckBox>("permission_add_customer");
        QVERIFY(!add->isChecked());
        // The stored value behind this box is the text "yes", as the saved body below shows, so
        // texts as well as numbers and booleans must be read as a permission.
        QVERIFY(page.window.find<QCheckBox>("permission_edit_vehicle")->isChecked());
        QCOMPARE(add->text(), QStringLiteral("ADD CUSTOMER"));
        add->click();
        // Two save buttons share this name. The address of the recorded request shows that role 2,
        // the one changed above, is the one that was saved.
        QVERIFY(page.press("accessRoleSave"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Access rights updated"));
        // Only the box that was clicked becomes a JSON true. The others go back in the form they
        // came in, 1, "yes" and false, so saving one change does not rewrite the rest.
        COMPARE_JSON(
            app.server().requestsTo("POST", "/setting/accessrights/access_store/2").at(0).json(),
            json(R"({"permissions":{"view_customer":1,"add_customer":true,"edit_vehicle":"yes",
                "delete_invoice":false}})"));
    }

    void accessRightsPageAsksThenReportsWhatTheServerDid_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::newRow("taken") << 200 << "Access permissions for Support Staff saved successfully";
        QTest::newRow("refused") << 500 << "Failed to save access permissions for Support Staff";
    }
    void accessRightsPageAsksThenReportsWhatTheServerDid() {
        QFETCH(int, status);
        QFETCH(QString, snack);
        TestApp app;
        app.signIn();
        // The status decides the body too: 200 comes with the usual success answer, 500 with a
        // message. The expected snack text does not contain that message, so the page reports the
        // failure in its own words.
        app.server().onJson("POST", "/setting/general_setting",
                            status == 200 ? ok : json(R"({"message":"no"})"), status);
        TestWindow &window =
            app.show([](QWidget *parent) { return new AccessRightsScreen(parent); });
        QVERIFY(choose(window.find<AppDropdown>("accessRole"),
                       QStringLiteral("Support Staff / Reception")));
        // Box names are access_<module>_<column>, both counted as the page lays them out: module 0
        // is customers and 7 system settings, column 1 is view and 4 delete.
        QVERIFY(window.find<QCheckBox>("access_0_1")->isChecked());  // customers: view
        QVERIFY(!window.find<QCheckBox>("access_0_4")->isChecked()); // customers: delete
        window.find<QCheckBox>("access_7_1")->click();               // system settings: view
        QVERIFY(click(window.window(), "accessSave"));
        // The first press only opens the question. Nothing may be sent until the dialog's own
        // button is pressed, which the fence and the empty list confirm.
        QTRY_VERIFY(window.find<QWidget>("dialogConfirm"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/setting/general_setting").isEmpty());
        QVERIFY(click(window.window(), "dialogConfirm"));
        QTRY_COMPARE(window.snackText(), snack);
        const Json body = app.server().requestsTo("POST", "/setting/general_setting").at(0).json();
        QCOMPARE(keysOf(body), QStringList({"access_rights"}));
        QCOMPARE(keysOf(body.at("access_rights")), QStringList({"role", "permissions"}));
        // The role has three forms: the dropdown says "Support Staff / Reception", the snack bar
        // "Support Staff", and the server gets "support staff". The quotes in the expected text
        // show that it is sent as a JSON string.
        QCOMPARE(dumped(body.at("access_rights").at("role")), QStringLiteral("\"support staff\""));
        // All eight modules are sent, not just the changed one. Entry 7 matches the 7 in
        // access_7_1, so the order of the list follows the rows of the page.
        QCOMPARE(body.at("access_rights").at("permissions").size(), std::size_t(8));
        COMPARE_JSON(body.at("access_rights").at("permissions").at(7),
                     json(R"({"module":"System Settings","can_view":true,"can_add":false,
                        "can_edit":false,"can_delete":false})"));
    }

    void onboardingReadsEveryFormOfYes() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().onJson("POST", "/setting/customerOnboarding/store", ok);
        SettingsPage page(app);
        page.open(Onboarding);
        QTRY_VERIFY(page.window.find<QRadioButton>("onboardingLoginYes")->isChecked());
        QVERIFY(page.window.find<QRadioButton>("onboardingEmailLogin")->isChecked());
        // Mobile and email login exclude each other and share one key: choosing mobile is sent as
        // customer_email_login "no", and there is no key for mobile.
        page.window.find<QRadioButton>("onboardingMobileLogin")->click();
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.window.snackText(),
                     QStringLiteral("Onboarding settings updated successfully"));
        COMPARE_JSON(
            app.server().requestsTo("POST", "/setting/customerOnboarding/store").at(0).json(),
            json(R"({"enable_customer_login":"yes","customer_email_login":"no"})"));
    }

    // A failed read of the onboarding choices says why with a retry, and UPDATE never saves the
    // defaults shown meanwhile over the stored choices.
    void aFailedOnboardingReadSavesNothingUntilRead() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // Replaces the good answer from scriptFullLoad before the page is shown, so that the very
        // first read of the choices fails.
        app.server().replaceJson("GET", "/setting/customerOnboarding/list",
                                 Json{{"message", "Bad gateway"}}, 502);
        app.server().onJson("POST", "/setting/customerOnboarding/store", ok);
        SettingsPage page(app);
        page.open(Onboarding);
        QWidget *tab = page.screen()->tabs()->currentWidget();
        // The bar is searched for in this tab only. It may exist while hidden, so it must be both
        // found and visible; the first half also keeps the second from using a null pointer.
        QTRY_VERIFY(tab->findChild<QWidget *>("loadFailureBar") &&
                    tab->findChild<QWidget *>("loadFailureBar")->isVisible());
        // The button can still be pressed after the failed read. The refusal comes from the tab,
        // which must know that its radio buttons show defaults and not stored choices.
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.window.snackText(),
                     QStringLiteral("The onboarding settings are not loaded yet."));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/setting/customerOnboarding/store").isEmpty());

        // Read on a retry: the stored choices show and go back as they are.
        app.server().replaceJson("GET", "/setting/customerOnboarding/list", onboardingAnswer());
        QVERIFY(page.press("retryLoadButton"));
        QTRY_VERIFY(page.window.find<QRadioButton>("onboardingEmailLogin")->isChecked());
        QVERIFY(page.window.find<QRadioButton>("onboardingLoginYes")->isChecked());
        QVERIFY(page.press("saveButton"));
        // Exactly one post in the whole test: the one after the retry, so the press made before it
        // left nothing queued.
        QTRY_COMPARE(app.server().requestsTo("POST", "/setting/customerOnboarding/store").size(),
                     1);
        COMPARE_JSON(
            app.server().requestsTo("POST", "/setting/customerOnboarding/store").at(0).json(),
            json(R"({"enable_customer_login":"yes","customer_email_login":"yes"})"));
    }

    void branchTabSendsTheStoredBranchBack() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        scriptBranchTab(app.server());
        SettingsPage page(app);
        page.open(Branch);
        // "East" is branch 2 in the list, so the tab has matched the stored id with the list and
        // shows the name. Saving untouched sends that id back, as the text "2" although the list
        // gives a number.
        QTRY_COMPARE(page.window.find<AppDropdown>("branchDefault")->comboBox()->currentText(),
                     QStringLiteral("East"));
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Branch setting updated"));
        COMPARE_JSON(app.server().requestsTo("POST", "/branch_setting/store").at(0).json(),
                     json(R"({"select_branch":"2"})"));
    }

    // With no branch stored, SAVE SETTINGS asks for one and sends nothing until one is chosen.
    void branchTabAsksForABranchWhenNoneIsStored() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // An empty select_branch means that no branch was chosen. It replaces the stored one from
        // scriptFullLoad, so this has to come after that call.
        app.server().replaceJson("GET", "/branch_setting/list",
                                 json(R"({"status":true,"data":{"select_branch":""}})"));
        scriptBranchTab(app.server());
        SettingsPage page(app);
        page.open(Branch);
        auto *branch = page.window.find<AppDropdown>("branchDefault");
        // Waits for both branches, so the error below comes from the missing choice and not from a
        // list that has not arrived.
        QTRY_COMPARE(branch->items().size(), 2);
        QVERIFY(page.press("saveButton"));
        QCOMPARE(branch->errorText(), QStringLiteral("Please select an option"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/branch_setting/store").isEmpty());
        QVERIFY(choose(branch, QStringLiteral("Main")));
        QVERIFY(page.press("saveButton"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Branch setting updated"));
        COMPARE_JSON(app.server().requestsTo("POST", "/branch_setting/store").at(0).json(),
                     json(R"({"select_branch":"1"})"));
    }

    void businessHoursAddAndDelete() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        SettingsPage page(app);
        page.open(Hours);
        auto *tab = page.window.window()->findChild<BusinessHoursTab *>();
        // Rows come from the server's hours. Column 1 holds the start and column 3 the delete
        // cell; the second row has no start, which must show as an empty cell.
        QTRY_COMPARE(tab->hoursView()->model()->rowCount(), 2);
        QCOMPARE(tab->hoursView()->model()->index(1, 1).data().toString(), QString()); // no from
        QCOMPARE(tab->holidaysView()->model()->index(0, 1).data().toString(),
                 QStringLiteral("Republic Day"));

        // Refused: the store's word in red, the typed text kept.
        app.server().onJson("POST", "/setting/hours/store",
                            json(R"({"status":false,"message":"The day field is required."})"),
                            422);
        // Pressed with all three fields empty: the tab makes no check of its own here but sends
        // the blanks and leaves the refusal to the server.
        QVERIFY(page.press("hoursAdd"));
        QTRY_COMPARE(page.window.snackText(),
                     QStringLiteral("ApiException: [422] The day field is required."));
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/hours/store").at(0).json(),
                     json(R"({"day":"","start":"","to":""})"));

        app.server().replaceJson("POST", "/setting/hours/store", ok);
        type(page.field("hoursDay"), QStringLiteral(" Sunday "));
        type(page.field("hoursStart"), QStringLiteral("09:00 AM"));
        QVERIFY(page.press("hoursAdd"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Business hour added"));
        // The day is trimmed, and the end that was never typed goes as an empty text, not as a
        // missing key. This is request 1, because the refused one was recorded as 0.
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/hours/store").at(1).json(),
                     json(R"({"day":"Sunday","start":"09:00 AM","to":""})"));
        // The fields are emptied only after a success, ready for the next entry.
        QCOMPARE(page.field("hoursDay")->text(), QString());

        // A holiday goes under the keys of its own address.
        app.server().onJson("POST", "/setting/holiday/store", ok);
        type(page.field("holidayDate"), QStringLiteral("2026-08-15"));
        type(page.field("holidayTitle"), QStringLiteral(" Independence Day "));
        type(page.field("holidayDescription"), QStringLiteral("Closed"));
        QVERIFY(page.press("holidayAdd"));
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Holiday added"));
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/holiday/store").at(0).json(),
                     json(R"({"adddate":"2026-08-15","addtitle":"Independence Day",
                        "adddescription":"Closed"})"));
        QCOMPARE(page.field("holidayTitle")->text(), QString());

        // A row without a whole-number id offers no delete; the other goes to its own address.
        RecordTableView *view = tab->hoursView();
        // The delete cell is not a widget that can be found by name, so the click goes to the
        // middle of the cell's rectangle. It is aimed at the viewport, which is where an item view
        // gets its mouse events.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, 3)).center());
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("DELETE", "/setting/deletehours/abc").isEmpty());
        // The 404 answer lets the request for row 0 fail. The snack bar must then show the tab's
        // own text and not the server's "gone", unlike a refused add, which shows the server's
        // message.
        app.server().onJson("DELETE", "/setting/deletehours/1", json(R"({"message":"gone"})"), 404);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 3)).center());
        QTRY_COMPARE(page.window.snackText(), QStringLiteral("Failed to delete business hour"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file. It
// must come after the class, as the generated code uses its full definition.
KESTROVE_TEST(GeneralSettingScreenTest)
#include "general_setting_screen_test.moc"
