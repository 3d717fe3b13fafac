// Each record form against the development backend, as a user goes through it: a record made
// through the form opens again for edit with every value it was given, would send the same body
// it was made with, saves unchanged and opens again the same.

#include "e2e_form_input.h"
#include "providers/general_setting_provider.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/settings/general_setting_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "widgets/setup_wizard_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace RoundTrip {

// A loaded machine answers slowly.
constexpr int kRoundTripWait = 15000;

// What an open form shows: each text field and each dropdown's chosen item, one line each.
QStringList tripShown(const AppWindow &window, std::initializer_list<const char *> texts,
                      std::initializer_list<const char *> choices) {
    QStringList shown;
    // An input that is not visible still gets a line, so two lists keep the same length and a
    // failed comparison points at the name, as in "field_odometer=7070" against
    // "field_odometer=<missing>".
    for (const char *name : texts) {
        AppTextField *input = field(window, name);
        shown.append(QString::fromLatin1(name) + '=' +
                     (input ? input->text() : QStringLiteral("<missing>")));
    }
    for (const char *name : choices) {
        AppDropdown *input = dropdown(window, name);
        const std::optional<DropdownItem> item =
            input ? input->selectedItem() : std::optional<DropdownItem>();
        shown.append(QString::fromLatin1(name) + '=' +
                     (item ? item->text : QStringLiteral("<none>")));
    }
    return shown;
}

bool tripVehicleListsArrived(const AppWindow &window) {
    // Polled by the waits below, so it answers false at the first dropdown that is absent or still
    // empty instead of waiting itself. The test needs this before filling the form, because a
    // value can only be chosen from items that are there.
    for (const char *name : {"field_vehicle_type", "field_brand", "field_fuel_type", "field_model",
                             "field_customer", "field_branch", "field_color"}) {
        AppDropdown *input = dropdown(window, name);
        if (!input || input->items().isEmpty())
            return false;
    }
    return true;
}

// The body the open vehicle form would send now.
Json tripVehicleBody(const AppWindow &window) {
    auto *form = window.visible<VehicleFormScreen>();
    if (!form)
        return Json();
    // A closed form and a form that yields no body both give a null Json. Two nulls would compare
    // as equal text, which is why the test checks is_object() on the first body before relying on
    // it.
    return form->body(nullptr).value_or(Json());
}

// The array behind an initializer_list lives as long as the list object it initialises, so these
// namespace-scope lists stay valid for the whole run and can be passed by value. Their order is
// the order of the lines tripShown returns.
const std::initializer_list<const char *> kTripVehicleTexts = {
    "field_number_plate", "field_chassisno", "field_engineno",  "field_keyno",
    "field_gearbox",      "field_gearno",    "field_modelyear", "field_gearboxno",
    "field_enginesize",   "field_engine",    "field_odometer",  "field_notes"};
const std::initializer_list<const char *> kTripVehicleChoices = {
    "field_vehicle_type", "field_brand",  "field_fuel_type", "field_model",
    "field_customer",     "field_branch", "field_color"};

// The vehicle of `id` opened for edit, once every list it offers has arrived.
bool tripOpenVehicle(AppWindow &window, const QString &id) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    return TestWait::until(
        [&] {
            auto *form = window.visible<VehicleFormScreen>();
            // isEditing tells this form from one opened to add. The field values are not waited
            // for here; the caller's comparison reads them as soon as the lists are in.
            return form && form->isEditing() && tripVehicleListsArrived(window);
        },
        kRoundTripWait);
}

const std::initializer_list<const char *> kTripBranchTexts = {"branchName", "branchPhone",
                                                              "branchEmail", "branchAddress"};
// Country, state and city stand in the order they have to be chosen in, since the test waits for
// each list after the choice before it.
const std::initializer_list<const char *> kTripBranchChoices = {"branchCountry", "branchState",
                                                                "branchCity"};

// The branch card of `id` opened for edit, once its town shows (the last step of its place).
bool tripOpenBranch(AppWindow &window, const QString &id, const QString &town) {
    RecordListView *cards = nullptr;
    // The view is assigned inside the wait, and the short circuit means the click runs only once
    // it has been found.
    if (!TestWait::until([&] { return (cards = ListRows::view(window.window())) != nullptr; }) ||
        !ListRows::click(cards, id, Part::Edit))
        return false;
    return TestWait::until(
        [&] {
            // The text is compared with the expected town, so a form that shows no town yet, or a
            // different one, keeps the wait going until it times out.
            AppDropdown *city = dropdown(window, "branchCity");
            return window.visible<BranchFormScreen>() && city && city->selectedItem() &&
                   city->selectedItem()->text == town;
        },
        kRoundTripWait);
}

const std::initializer_list<const char *> kTripServiceTexts = {
    "serviceJobNo", "serviceDate",     "serviceCharge", "serviceDetails",
    "serviceKms",   "serviceWarranty", "serviceTitle",  "serviceChecklist"};
// The category is compared along with the others, although tripServicePickersFilled does not wait
// for it.
const std::initializer_list<const char *> kTripServiceChoices = {
    "serviceCustomer", "serviceVehicle", "serviceCategory", "serviceMechanic", "serviceBranch"};

bool tripServicePickersFilled(const AppWindow &window) {
    // On the add form these have to fill without the test's help: it waits for them before typing
    // anything and afterwards chooses only the branch. Customer, vehicle and mechanic are compared
    // later as the form itself picked them.
    for (const char *name :
         {"serviceCustomer", "serviceVehicle", "serviceMechanic", "serviceBranch"}) {
        AppDropdown *input = dropdown(window, name);
        // An unset value and an empty one both count as not filled.
        if (!input || !input->value() || input->value()->isEmpty())
            return false;
    }
    return true;
}

// The service of `id` opened for edit, once its fields show what it holds.
bool tripOpenService(AppWindow &window, const QString &id) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    return TestWait::until(
        [&] {
            auto *form = window.visible<ServiceFormScreen>();
            AppTextField *kms = field(window, "serviceKms");
            // The kilometres serve as the sign that the record has reached the form, so this works
            // only for a service that has them. The test books with 4200; a service without any
            // would run into the timeout.
            return form && form->isEditing() && kms && !kms->text().isEmpty() &&
                   tripServicePickersFilled(window);
        },
        kRoundTripWait);
}

// The expected out date step 2 shows, one line.
QString tripOutDate(const AppWindow &window) {
    auto *day = window.visible<AppDatePicker>(QStringLiteral("serviceOutDate"));
    auto *time = window.visible<AppTimePicker>(QStringLiteral("serviceOutTime"));
    if (!day || !time || !day->date() || !time->time())
        return QStringLiteral("<none>");
    // The ISO day and the 24-hour time are joined by a space: 4 March 2027 at half past five in
    // the afternoon reads "2027-03-04 17:30".
    return day->date()->toString(Qt::ISODate) + ' ' + time->time()->toString(u"HH:mm");
}

// Step 2 of the open service form shown, then Submit; empty when the snack bar says `message`
// and the form closed, else what showed.
QString tripSubmitService(E2eSession &session, const QString &message, QString *outDate) {
    AppWindow &window = session.window();
    if (!press(window, "serviceContinue"))
        return QStringLiteral("no continue");
    // Waiting for the step matters twice: the out date is read from this step's pickers, and the
    // submit button is pressed here.
    if (!TestWait::until([&] {
            auto *form = window.visible<ServiceFormScreen>();
            return form && form->currentStep() == 2;
        }))
        return QStringLiteral("no step 2");
    // Read before submitting, because the form closes afterwards and takes its pickers with it. A
    // caller with no interest in the date passes null.
    if (outDate)
        *outDate = tripOutDate(window);
    if (!press(window, "serviceSubmit"))
        return QStringLiteral("no submit");
    // The message waits for the server's answer and gets the long timeout; the closing that
    // follows gets the default one.
    if (!TestWait::until([&] { return session.snackText() == message; }, kRoundTripWait))
        return QStringLiteral("message: ") + session.snackText();
    if (!TestWait::until([&] { return !window.visible<ServiceFormScreen>(); }))
        return QStringLiteral("the form stays open");
    return QString();
}

const std::initializer_list<const char *> kTripGeneralTexts = {
    "generalSystemName", "generalStartYear", "generalPhone", "generalEmail", "generalAddress"};
const std::initializer_list<const char *> kTripGeneralChoices = {"generalCountry", "generalState",
                                                                 "generalCity"};

// The settings page opened anew on its GENERAL tab, once its town shows.
GeneralSettingScreen *tripOpenSettings(AppWindow &window) {
    // The predicate accepts no route, so no earlier page is asked to stay beneath. A second call
    // therefore has to read its values from a page opened anew, not from one left over from before
    // the save.
    window.shell()->innerNavigator()->pushNamedAndRemoveUntil(QStringLiteral("/settings"),
                                                              [](const Route &) { return false; });
    GeneralSettingScreen *screen = nullptr;
    const bool shown = TestWait::until(
        [&] {
            // Looked up again at each try, since the top page changes while the wait runs. The
            // cast gives null for another kind of page, and the tabs are checked before the
            // dropdown is sought.
            screen = qobject_cast<GeneralSettingScreen *>(window.topPage());
            AppDropdown *city =
                screen && screen->tabs() ? dropdown(window, "generalCity") : nullptr;
            // city is non-null only when screen is, so the provider is read through a page that
            // exists. Waiting for loading to end as well keeps a caller from reading or saving the
            // form halfway through a load.
            return city && city->selectedItem() && !city->selectedItem()->text.isEmpty() &&
                   !Providers::read<GeneralSettingProvider>(screen).isLoading();
        },
        kRoundTripWait);
    // After a timeout screen may still point at a page that never filled, so null is answered in
    // its place.
    return shown ? screen : nullptr;
}

// What a settings tab shows: `shown` (tripShown), then each switch or radio button's state.
QStringList tripShownTab(const AppWindow &window, const QStringList &texts,
                         const QStringList &choices, const QStringList &checks) {
    QStringList shown;
    // The names come as QString from the test's data table, so the widgets are looked up directly
    // instead of through field() and dropdown(), which take plain C strings.
    for (const QString &name : texts) {
        AppTextField *input = window.visible<AppTextField>(name);
        shown.append(name + '=' + (input ? input->text() : QStringLiteral("<missing>")));
    }
    for (const QString &name : choices) {
        AppDropdown *input = window.visible<AppDropdown>(name);
        const std::optional<DropdownItem> item =
            input ? input->selectedItem() : std::optional<DropdownItem>();
        shown.append(name + '=' + (item ? item->text : QStringLiteral("<none>")));
    }
    for (const QString &name : checks) {
        auto *input = window.visible<QAbstractButton>(name);
        // An absent button reads "<missing>", not "off", so a switch that has vanished cannot pass
        // for one that is turned off.
        shown.append(name + '=' +
                     (!input ? QStringLiteral("<missing>")
                             : QLatin1String(input->isChecked() ? "on" : "off")));
    }
    return shown;
}

// The settings page opened anew on the tab at `index`, once each of its `choices` shows an item.
GeneralSettingScreen *tripOpenSettingsTab(AppWindow &window, int index,
                                          const QStringList &choices) {
    // This waits for the GENERAL tab to fill first, so the tab is changed on a page whose settings
    // have already arrived.
    GeneralSettingScreen *screen = tripOpenSettings(window);
    if (!screen)
        return nullptr;
    // The lookups find visible widgets only, so the tab has to be the current one before any of
    // its inputs can be found.
    screen->tabs()->setCurrentIndex(index);
    const bool filled = TestWait::until(
        [&] {
            // With no choices named, as for customer onboarding, the loop passes at once and the
            // end of loading alone decides.
            for (const QString &name : choices) {
                AppDropdown *input = window.visible<AppDropdown>(name);
                if (!input || !input->selectedItem())
                    return false;
            }
            return !Providers::read<GeneralSettingProvider>(screen).isLoading();
        },
        kRoundTripWait);
    return filled ? screen : nullptr;
}

// The set-up card's garage step opened, once its fields show the garage's settings; answers what
// they show, one line each, empty when the dialog did not open.
QStringList tripOpenGarageStep(const AppWindow &window) {
    auto *card = window.visible<SetupWizardWidget>();
    // The card can show before its steps do, so the node is waited for and not just asked for
    // once.
    if (!card || !TestWait::until([&] { return card->stepNode(QStringLiteral("settings")); },
                                  kRoundTripWait))
        return {};
    card->stepNode(QStringLiteral("settings"))->click();
    QStringList shown;
    const bool filled = TestWait::until(
        [&] {
            // Each try starts over: one that stopped at an empty third field has already added two
            // lines, which would otherwise appear twice.
            shown.clear();
            // The names come from the dialog's own field table, so the lines follow its order and
            // a field added there is read here too.
            for (const SetupWizardDialog::StepField &step :
                 SetupWizardDialog::fieldsFor(QStringLiteral("settings"))) {
                AppTextField *input = window.visible<AppTextField>(step.key);
                // An empty field counts as not yet loaded. A setting the server really holds empty
                // would therefore run into the timeout and give an empty list.
                if (!input || input->text().isEmpty())
                    return false;
                shown.append(step.key + '=' + input->text());
            }
            return true;
        },
        kRoundTripWait);
    return filled ? shown : QStringList();
}

} // namespace RoundTrip

using namespace RoundTrip;

// Qt Test runs each private slot as a test of its own. Each one builds its own E2eSession, and
// with it its own backend, so the exact request counts below are not disturbed by other tests. The
// tests share one pattern: note what a form shows, save, open it again and compare the two lists.
// Q_OBJECT in a source file is also why the generated .moc is included at the end.
class FormsRoundTripE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aVehicleOpensAgainWithEverythingItHolds() {
        // The macro declares session and window in this scope and may leave the test through QSKIP
        // or a failed check, so it has to stand directly in the test function.
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/vehicle-list"), kRoundTripWait));

        TestInput::click(window.visible(QStringLiteral("addButton")));
        // Choosing from a dropdown whose list has not arrived would fail, so filling starts only
        // after all seven have items.
        QTRY_VERIFY_WITH_TIMEOUT(
            window.visible<VehicleFormScreen>() && tripVehicleListsArrived(window), kRoundTripWait);
        // fill answers the name of the first input that did not take its value, so comparing with
        // an empty string makes a failure print that name.
        QCOMPARE(fill(window, {{"field_number_plate", "KL 07 RT 7070"},
                               {"field_vehicle_type", "Car"},
                               {"field_brand", "Hyundai"},
                               {"field_fuel_type", "Diesel"},
                               {"field_model", "i20"},
                               {"field_branch", "Pune Main"},
                               {"field_color", "Ocean Blue"},
                               {"field_chassisno", "MA3RT7070"},
                               {"field_engineno", "EN7070"},
                               {"field_keyno", "K-70"},
                               {"field_gearbox", "Manual"},
                               {"field_gearno", "5"},
                               {"field_modelyear", "2021"},
                               {"field_gearboxno", "GB-70"},
                               {"field_enginesize", "1197"},
                               {"field_engine", "Kappa"},
                               {"field_odometer", "7070"},
                               {"field_notes", "Round trip"}}),
                 QString());
        QVERIFY(chooseStarting(dropdown(window, "field_customer"), "Priya Nair"));
        // Taken from the form and not from the values typed above, so any change the form makes to
        // its input is part of what has to come back.
        const QStringList made = tripShown(window, kTripVehicleTexts, kTripVehicleChoices);
        const Json madeBody = tripVehicleBody(window);
        QVERIFY(madeBody.is_object());
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle added successfully"), QString());

        // Part of the plate "KL 07 RT 7070" is enough to search by, but it has to match exactly
        // one row: foundRow answers an empty id for none and for several.
        const QString id = foundRow(window, QStringLiteral("RT 7070"), kRoundTripWait);
        QVERIFY(!id.isEmpty());
        QVERIFY(tripOpenVehicle(window, id));
        QCOMPARE(tripShown(window, kTripVehicleTexts, kTripVehicleChoices), made);
        // Compared as text, so a mismatch prints both bodies, and a number that comes back as a
        // string, 5 against "5", counts as a difference.
        QCOMPARE(QString::fromStdString(tripVehicleBody(window).dump()),
                 QString::fromStdString(madeBody.dump()));
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle updated successfully"), QString());
        // The log line includes the status, so the count covers only updates the server answered
        // with 200. Exactly one also rules out a form that sends its request twice.
        QTRY_COMPARE_WITH_TIMEOUT(
            session.backend().logged(QStringLiteral("PUT /api/v1/vehicles/%1 -> 200").arg(id)), 1,
            kRoundTripWait);
        // The first reopening showed the record as created; this one shows it as the update left
        // it, so a value lost in the PUT is caught here.
        QVERIFY(tripOpenVehicle(window, id));
        QCOMPARE(tripShown(window, kTripVehicleTexts, kTripVehicleChoices), made);
    }

    void aServiceOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/service-list"), kRoundTripWait));

        TestInput::click(window.visible(QStringLiteral("addButton")));
        // The pickers have to fill before typing starts, because customer, vehicle and mechanic
        // are left as the form chose them.
        QTRY_VERIFY_WITH_TIMEOUT(window.visible<ServiceFormScreen>() &&
                                     tripServicePickersFilled(window),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"serviceCharge", "1850"},
                               {"serviceKms", "4200"},
                               {"serviceWarranty", "30"},
                               {"serviceTitle", "Brake check"},
                               {"serviceDetails", "Customer reports squeaky brakes"},
                               {"serviceChecklist", "Wipers worn"},
                               {"serviceBranch", "Pune Main"}}),
                 QString());
        // Read before Continue, while the first step is shown. It also holds the job number, date
        // and category, which the test never sets.
        const QStringList made = tripShown(window, kTripServiceTexts, kTripServiceChoices);
        // The job number comes from the form, so it is kept here as the only handle for finding
        // the new row after the form has closed.
        const QString jobNo = field(window, "serviceJobNo")->text();
        QVERIFY(press(window, "serviceContinue"));
        QTRY_COMPARE(window.visible<ServiceFormScreen>()->currentStep(), 2);
        // Set through the pickers' own setters instead of being typed. The two values are the ones
        // later expected back as "2027-03-04 17:30".
        window.visible<AppDatePicker>(QStringLiteral("serviceOutDate"))->setDate(QDate(2027, 3, 4));
        window.visible<AppTimePicker>(QStringLiteral("serviceOutTime"))->setTime(QTime(17, 30));
        QVERIFY(press(window, "serviceSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(),
                                  QStringLiteral("Service booked successfully!"), kRoundTripWait);
        QTRY_VERIFY(!window.visible<ServiceFormScreen>());

        const QString id = foundRow(window, jobNo, kRoundTripWait);
        QVERIFY(!id.isEmpty());
        // Viewed: the details it was booked with.
        QVERIFY(ListRows::click(rows(window), id, Part::View));
        QTRY_VERIFY_WITH_TIMEOUT(window.visible<QLabel>(QStringLiteral("info_Details")),
                                 kRoundTripWait);
        QCOMPARE(window.visible<QLabel>(QStringLiteral("info_Details"))->text(),
                 QStringLiteral("Customer reports squeaky brakes"));
        // The details have to be gone before the row is pressed again, so closing is followed by a
        // wait until their label no longer shows.
        OverlayHost::of(window.window())->closeAll();
        QTRY_VERIFY(!window.visible(QStringLiteral("info_Details")));

        // Edited unchanged: every value shows again and is sent back.
        QVERIFY(tripOpenService(window, id));
        QCOMPARE(tripShown(window, kTripServiceTexts, kTripServiceChoices), made);
        QString outDate;
        // The out date is read on the way through step 2, because tripShown covers only the first
        // step's inputs.
        QCOMPARE(
            tripSubmitService(session, QStringLiteral("Service updated successfully!"), &outDate),
            QString());
        QCOMPARE(outDate, QStringLiteral("2027-03-04 17:30"));
        QTRY_COMPARE_WITH_TIMEOUT(
            session.backend().logged(QStringLiteral("PUT /api/v1/services/%1 -> 200").arg(id)), 1,
            kRoundTripWait);
        QVERIFY(tripOpenService(window, id));
        QCOMPARE(tripShown(window, kTripServiceTexts, kTripServiceChoices), made);
        // An edit opens on the first step, so Continue is needed again before the pickers can be
        // read. Nothing is submitted this time.
        QVERIFY(press(window, "serviceContinue"));
        QTRY_COMPARE(window.visible<ServiceFormScreen>()->currentStep(), 2);
        QCOMPARE(tripOutDate(window), QStringLiteral("2027-03-04 17:30"));
    }

    void theGeneralSettingsOpenAgainWithEverythingTheyHold() {
        // Tall enough for the whole GENERAL form.
        E2E_SIGNED_IN(session, window, QSize(1366, 1500));
        GeneralSettingScreen *screen = tripOpenSettings(window);
        QVERIFY(screen);
        // No record is made here: the settings already held by the server are the reference, and
        // saving them unchanged must leave them as they were.
        const QStringList held = tripShown(window, kTripGeneralTexts, kTripGeneralChoices);
        // A dropdown with nothing chosen would read the same before and after the save, so the
        // comparison at the end could pass without proving anything. It is ruled out first.
        QVERIFY2(!held.join('\n').contains(QStringLiteral("=<none>")), qPrintable(held.join(' ')));
        // contains() on the list matches whole lines, so this fails only for an empty system name
        // and not for "generalSystemName=" followed by a value.
        QVERIFY2(!held.contains(QStringLiteral("generalSystemName=")), qPrintable(held.join(' ')));

        // The button is sought inside the current tab's page, so a button of the same name on
        // another tab is not the one pressed.
        QVERIFY(TestInput::click(screen->tabs()->currentWidget(), QStringLiteral("saveButton")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(),
                                  QStringLiteral("General Settings updated successfully"),
                                  kRoundTripWait);
        QCOMPARE(session.backend().logged(
                     QStringLiteral("POST /api/v1/setting/general_setting/store -> 200")),
                 1);
        // The page is opened anew and the pointer replaced; the one from before the save must not
        // be used after this.
        screen = tripOpenSettings(window);
        QVERIFY(screen);
        QCOMPARE(tripShown(window, kTripGeneralTexts, kTripGeneralChoices), held);
    }

    // The tabs that save a form of their own: what each shows is what the server holds, saved
    // unchanged it shows the same again.
    void aSettingsTabOpensAgainWithEverythingItHolds_data() {
        // Each row streams its values in the order of these columns, and QFETCH below asks for
        // them by the same names and types. A column added here needs a value in all three rows.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // the request that stores it
        // Plain literals streamed into a row are stored as QString, which is what the message and
        // stored columns expect.
        QTest::newRow("other") << 1 << QStringList{"otherDefaultCharge"}
                               << QStringList{"otherTimezone", "otherLanguage", "otherDateFormat",
                                              "otherCurrency", "otherEmployee"}
                               << QStringList{"otherEditService", "otherFrontendService"}
                               << "Settings updated successfully"
                               << "POST /api/v1/setting/general_setting/store -> 200";
        // Both the Yes and the No button are listed, so the held state records which of the pair
        // is on and a save that switched them would show in two lines.
        QTest::newRow("customer onboarding")
            << 3 << QStringList{} << QStringList{}
            << QStringList{"onboardingLoginYes", "onboardingLoginNo", "onboardingEmailLogin",
                           "onboardingMobileLogin"}
            << "Onboarding settings updated successfully"
            << "POST /api/v1/setting/customerOnboarding/store -> 200";
        // This tab is covered by a single dropdown, and the wait for it to show an item is also
        // what tells that the tab has filled.
        QTest::newRow("branch") << 6 << QStringList{} << QStringList{"branchDefault"}
                                << QStringList{} << "Branch setting updated"
                                << "POST /api/v1/branch_setting/store -> 200";
    }
    void aSettingsTabOpensAgainWithEverythingItHolds() {
        QFETCH(int, tab);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, checks);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        // Tall enough for the whole of each tab.
        E2E_SIGNED_IN(session, window, QSize(1366, 1500));
        GeneralSettingScreen *screen = tripOpenSettingsTab(window, tab, choices);
        QVERIFY(screen);
        const QStringList held = tripShownTab(window, texts, choices, checks);
        QVERIFY2(!held.join('\n').contains(QStringLiteral("=<")), qPrintable(held.join(' ')));

        QVERIFY(TestInput::click(screen->tabs()->currentWidget(), QStringLiteral("saveButton")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(), message, kRoundTripWait);
        // The backend starts fresh for each data row, so one matching line means that this save,
        // and nothing before it, reached the server.
        QTRY_COMPARE_WITH_TIMEOUT(session.backend().logged(stored), 1, kRoundTripWait);
        screen = tripOpenSettingsTab(window, tab, choices);
        QVERIFY(screen);
        // Read from a page opened after the save, so the values come through a new load and not
        // from inputs left as they were.
        QCOMPARE(tripShownTab(window, texts, choices, checks), held);
    }

    // The set-up card's garage step shows the garage as the server holds it and, saved
    // unchanged, shows it the same again.
    void theGarageStepOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QStringList held = tripOpenGarageStep(window);
        // Here the expected values are written out, so the step is checked against known settings
        // and not just against itself. The order is that of the dialog's fields, and the empty
        // list of a dialog that did not open fails here too.
        QCOMPARE(held, (QStringList{"system_name=Brindlecott Garage",
                                    "phone_number=+91 98460 00000", "email=hello@garage.test",
                                    "address=42 Seaport Airport Road, Kakkanad, Kochi"}));
        QVERIFY(press(window, "setupDialogSave"));
        // Only the ending is compared, which leaves the start of the message free.
        QTRY_VERIFY_WITH_TIMEOUT(session.snackText().endsWith(" completed successfully!"),
                                 kRoundTripWait);
        QTRY_VERIFY(!window.visible<SetupWizardDialog>());
        // The dialog has to be closed by now: this presses the step again, and fields of the old
        // dialog could otherwise be taken for those of the new one.
        QCOMPARE(tripOpenGarageStep(window), held);
        // And the settings page shows what the step sent.
        OverlayHost::of(window.window())->closeAll();
        QVERIFY(tripOpenSettings(window));
        // The step's system_name and phone_number appear on the settings page under other widget
        // names, so this checks that both screens work on the same stored values.
        QCOMPARE(field(window, "generalSystemName")->text(), QStringLiteral("Brindlecott Garage"));
        QCOMPARE(field(window, "generalPhone")->text(), QStringLiteral("+91 98460 00000"));
    }

    void aBranchOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/branch-list"));
        RecordListView *cards = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cards = ListRows::view(window.window())) &&
                                     ListRows::count(cards) > 0,
                                 kRoundTripWait);
        // Kept so that the new branch can be recognised by the count: with 2 cards now, the wait
        // after saving looks for 3.
        const int before = ListRows::count(cards);

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/branch-add"));
        // The country list has to arrive before the first fill, which ends by choosing from it.
        QTRY_VERIFY_WITH_TIMEOUT(window.visible<BranchFormScreen>() &&
                                     !dropdown(window, "branchCountry")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchName", "Kochi Harbour"},
                               {"branchPhone", "9847012345"},
                               {"branchEmail", "kochi@kestrove.test"},
                               {"branchAddress", "Willingdon Island"},
                               {"branchCountry", "India"}}),
                 QString());
        // The state and city are filled in calls of their own, because each list is waited for
        // only after the choice above it. Putting all three in one fill would leave no room for
        // these waits.
        QTRY_VERIFY_WITH_TIMEOUT(!dropdown(window, "branchState")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchState", "Maharashtra"}}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!dropdown(window, "branchCity")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchCity", "Pune"}}), QString());
        const QStringList made = tripShown(window, kTripBranchTexts, kTripBranchChoices);
        QCOMPARE(save<BranchFormScreen>(session, "Branch created successfully"), QString());
        // The view is looked up again instead of reusing the earlier pointer, since the add form
        // was opened over the list in between.
        QTRY_VERIFY_WITH_TIMEOUT((cards = ListRows::view(window.window())) &&
                                     ListRows::count(cards) == before + 1,
                                 kRoundTripWait);

        // The first card is taken to be the new branch. If the list put it elsewhere, the town or
        // the name compared below would give it away.
        const QString id = ListRows::texts(cards, RecordListModelBase::IdRole).value(0);
        QVERIFY(!id.isEmpty());
        QVERIFY(tripOpenBranch(window, id, QStringLiteral("Pune")));
        QCOMPARE(tripShown(window, kTripBranchTexts, kTripBranchChoices), made);
        // An edit sends the name under a key of its own: the edits' bodies are compared.
        const Json editBody = window.visible<BranchFormScreen>()->body();
        // The form is saved as it was opened, so whatever differs after the next opening was
        // changed by the save itself.
        QCOMPARE(save<BranchFormScreen>(session, "Branch updated successfully"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(
            session.backend().logged(QStringLiteral("PUT /api/v1/branch/%1 -> 200").arg(id)), 1,
            kRoundTripWait);
        QVERIFY(tripOpenBranch(window, id, QStringLiteral("Pune")));
        QCOMPARE(tripShown(window, kTripBranchTexts, kTripBranchChoices), made);
        // Both bodies come from a form in edit mode, one before the update and one after it, so
        // equal text means that the update altered nothing the form sends.
        QCOMPARE(QString::fromStdString(window.visible<BranchFormScreen>()->body().dump()),
                 QString::fromStdString(editBody.dump()));
    }
};

KESTROVE_TEST(FormsRoundTripE2eTest)
#include "forms_round_trip_e2e_test.moc"
