// Each record form against the development backend, as a user goes through it: a record made
// through the form opens again for edit with every value it was given, would send the same body
// it was made with, saves unchanged and opens again the same.

#include "e2e_form_input.h"
#include "providers/vehicle_provider.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "widgets/app_drawer.h"

#include <QLabel>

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
    const std::optional<Json> body =
        Providers::read<VehicleProvider>(form).vehicleBody(form->builtVehicle(), nullptr);
    return body.value_or(Json());
}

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
    return QTest::qWaitFor(
        [&] {
            auto *form = window.visible<VehicleFormScreen>();
            return form && form->isEditing() && tripVehicleListsArrived(window);
        },
        kRoundTripWait);
}

const std::initializer_list<const char *> kTripBranchTexts = {"branchName", "branchPhone",
                                                              "branchEmail", "branchAddress"};
const std::initializer_list<const char *> kTripBranchChoices = {"branchCountry", "branchState",
                                                                "branchCity"};

// The branch card of `id` opened for edit, once its town shows (the last step of its place).
bool tripOpenBranch(AppWindow &window, const QString &id, const QString &town) {
    RecordListView *cards = nullptr;
    if (!QTest::qWaitFor([&] { return (cards = ListRows::view(window.window())) != nullptr; }) ||
        !ListRows::click(cards, id, Part::Edit))
        return false;
    return QTest::qWaitFor(
        [&] {
            AppDropdown *city = dropdown(window, "branchCity");
            return window.visible<BranchFormScreen>() && city && city->selectedItem() &&
                   city->selectedItem()->text == town;
        },
        kRoundTripWait);
}

} // namespace RoundTrip

using namespace RoundTrip;

class FormsRoundTripE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aVehicleOpensAgainWithEverythingItHolds() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/vehicle-list")));
        QTRY_VERIFY_WITH_TIMEOUT(ListRows::count(rows(window)) > 0, kRoundTripWait);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY_WITH_TIMEOUT(
            window.visible<VehicleFormScreen>() && tripVehicleListsArrived(window), kRoundTripWait);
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
        const QStringList made = tripShown(window, kTripVehicleTexts, kTripVehicleChoices);
        const Json madeBody = tripVehicleBody(window);
        QVERIFY(madeBody.is_object());
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle added successfully"), QString());

        const QString id = foundRow(window, QStringLiteral("RT 7070"), kRoundTripWait);
        QVERIFY(!id.isEmpty());
        QVERIFY(tripOpenVehicle(window, id));
        QCOMPARE(tripShown(window, kTripVehicleTexts, kTripVehicleChoices), made);
        QCOMPARE(QString::fromStdString(tripVehicleBody(window).dump()),
                 QString::fromStdString(madeBody.dump()));
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle updated successfully"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(
            session.backend().logged(QStringLiteral("PUT /api/v1/vehicles/%1 -> 200").arg(id)), 1,
            kRoundTripWait);
        QVERIFY(tripOpenVehicle(window, id));
        QCOMPARE(tripShown(window, kTripVehicleTexts, kTripVehicleChoices), made);
    }

    void aBranchOpensAgainWithEverythingItHolds() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/branch-list"));
        RecordListView *cards = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cards = ListRows::view(window.window())) &&
                                     ListRows::count(cards) > 0,
                                 kRoundTripWait);
        const int before = ListRows::count(cards);

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/branch-add"));
        QTRY_VERIFY_WITH_TIMEOUT(window.visible<BranchFormScreen>() &&
                                     !dropdown(window, "branchCountry")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchName", "Kochi Harbour"},
                               {"branchPhone", "9847012345"},
                               {"branchEmail", "kochi@kestrove.test"},
                               {"branchAddress", "Willingdon Island"},
                               {"branchCountry", "India"}}),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(!dropdown(window, "branchState")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchState", "Maharashtra"}}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!dropdown(window, "branchCity")->items().isEmpty(),
                                 kRoundTripWait);
        QCOMPARE(fill(window, {{"branchCity", "Pune"}}), QString());
        const QStringList made = tripShown(window, kTripBranchTexts, kTripBranchChoices);
        QCOMPARE(save<BranchFormScreen>(session, "Branch created successfully"), QString());
        QTRY_VERIFY_WITH_TIMEOUT((cards = ListRows::view(window.window())) &&
                                     ListRows::count(cards) == before + 1,
                                 kRoundTripWait);

        const QString id = ListRows::texts(cards, RecordListModelBase::IdRole).value(0);
        QVERIFY(!id.isEmpty());
        QVERIFY(tripOpenBranch(window, id, QStringLiteral("Pune")));
        QCOMPARE(tripShown(window, kTripBranchTexts, kTripBranchChoices), made);
        // An edit sends the name under a key of its own: the edits' bodies are compared.
        const Json editBody = window.visible<BranchFormScreen>()->body();
        QCOMPARE(save<BranchFormScreen>(session, "Branch updated successfully"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(
            session.backend().logged(QStringLiteral("PUT /api/v1/branch/%1 -> 200").arg(id)), 1,
            kRoundTripWait);
        QVERIFY(tripOpenBranch(window, id, QStringLiteral("Pune")));
        QCOMPARE(tripShown(window, kTripBranchTexts, kTripBranchChoices), made);
        QCOMPARE(QString::fromStdString(window.visible<BranchFormScreen>()->body().dump()),
                 QString::fromStdString(editBody.dump()));
    }
};

KESTROVE_TEST(FormsRoundTripE2eTest)
#include "forms_round_trip_e2e_test.moc"
