// The person forms against the development backend, as a user goes through them: a customer or a
// staff member made through the form opens again for edit with everything it was given (its
// branch and place included), a seeded customer that holds its place by name opens with that
// place, and each saves unchanged and opens again the same.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "screens/users/customer_screens.h"
#include "screens/users/person_form_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"

#include <QLabel>
#include <QLineEdit>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace {

// Finds a place dropdown by its object name among the visible widgets. The result is null while no
// such field shows, so callers wait for the form before they read through it.
SearchableDropdown *place(const AppWindow &window, const char *name) {
    return window.visible<SearchableDropdown>(QString::fromLatin1(name));
}

// What the open customer form shows: the texts, the branch and the place, in one line each.
QStringList shownCustomer(const AppWindow &window) {
    // The order of the lines is fixed: five texts at 0 to 4, the branch at 5, then country, state
    // and town at 6 to 8. The customer test cuts this list with mid(5), so a text field added here
    // moves that index.
    QStringList shown;
    for (const char *name :
         {"field_firstname", "field_lastname", "field_mobile", "field_email", "field_address"})
        shown.append(QString::fromLatin1(name) + '=' + field(window, name)->text());
    const std::optional<DropdownItem> branch = dropdown(window, "field_branch")->selectedItem();
    shown.append(QStringLiteral("branch=") + (branch ? branch->text : QStringLiteral("<none>")));
    // The place is read from the text the field displays, as the user sees it, and not from the
    // value behind it.
    for (const char *name : {"field_country_id", "field_state_id", "field_city_id"})
        shown.append(QString::fromLatin1(name) + '=' + place(window, name)->display()->text());
    return shown;
}

// The customer of `id` opened for edit, once its town shows (the last step of its place).
bool openForEdit(AppWindow &window, const QString &id, const QString &town) {
    // Without a click on the row's edit part no form will come, so the wait below is skipped and
    // the caller fails at once.
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    // The form shows before its place is filled in. Reading it earlier would compare half-loaded
    // fields, so the wait ends when the town's text matches. Form and field are looked up afresh
    // on each pass, since the first passes may find neither.
    return TestWait::until([&] {
        auto *form = window.visible<CustomerFormScreen>();
        SearchableDropdown *city = form ? place(window, "field_city_id") : nullptr;
        return city && city->display()->text() == town;
    });
}

// What the open staff form shows: `texts`, the branch and the place, one line each.
QStringList shownStaff(const AppWindow &window, const QStringList &texts) {
    // Laid out like shownCustomer, except that the caller names the text fields, because the kinds
    // of staff differ in one of them.
    QStringList shown;
    for (const QString &name : texts) {
        // A field name the open form lacks gives "<missing>" in the comparison instead of a null
        // dereference.
        AppTextField *input = window.visible<AppTextField>(name);
        shown.append(name + '=' + (input ? input->text() : QStringLiteral("<missing>")));
    }
    const std::optional<DropdownItem> branch = dropdown(window, "field_branch")->selectedItem();
    shown.append(QStringLiteral("branch=") + (branch ? branch->text : QStringLiteral("<none>")));
    for (const char *name : {"field_country_id", "field_state_id", "field_city_id"})
        shown.append(QString::fromLatin1(name) + '=' + place(window, name)->display()->text());
    return shown;
}

// The staff member of `id` opened for edit, once its town shows.
bool openStaffForEdit(AppWindow &window, const QString &id, const QString &town) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    // Works as openForEdit does, with one more condition on the form.
    return TestWait::until([&] {
        auto *form = window.visible<PersonFormScreen>();
        // Adding and editing share this form class, and the add form had the same town chosen.
        // Without isEditing() an add form still on screen would end the wait too early.
        SearchableDropdown *city =
            form && form->isEditing() ? place(window, "field_city_id") : nullptr;
        return city && city->display()->text() == town;
    });
}

// SUBMIT pressed on the open person form; empty once `message` showed and the form closed.
QString saveStaff(E2eSession &session, const QString &message) {
    // Callers compare the returned text with an empty QString, so a save that fails prints its
    // reason in the test output.
    return save<PersonFormScreen>(session, message);
}

} // namespace

// Qt runs the private slots as tests in the order they stand, and the _data slot feeds the one
// that shares its name. Both customer tests expect three customers right after signing in, so
// neither may see what the other added.
class PeopleFormsE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aCustomerOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/customer-list")));
        // The rows arrive after the page does, hence the polling compare. The three seeded
        // customers are also the base for the count of four after the save.
        QTRY_COMPARE(ListRows::count(rows(window)), 3);

        // Made through the form.
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<CustomerFormScreen>());
        // Countries and branches load after the form appears, and choosing from an empty list
        // would fail. The form must already be visible here, because both lookups are
        // dereferenced.
        QTRY_VERIFY(!place(window, "field_country_id")->items().isEmpty() &&
                    dropdown(window, "field_branch")->comboBox()->count() > 0);
        // An empty result means that all the fields took their values. The two passwords are typed
        // but never read back, as shownCustomer leaves them out.
        QCOMPARE(fill(window, {{"field_firstname", "Leela"},
                               {"field_lastname", "Varma"},
                               {"field_mobile", "9847055555"},
                               {"field_email", "leela@varma.test"},
                               {"field_password", "secret12"},
                               {"field_password_confirmation", "secret12"},
                               {"field_address", "Market Road"},
                               {"field_branch", "Pune Main"}}),
                 QString());
        // The place is chosen from the top down: the states come once a country is chosen and the
        // towns once a state is, so each choice waits for the list it picks from.
        QVERIFY(TestInput::choose(place(window, "field_country_id"), "India"));
        QTRY_VERIFY(!place(window, "field_state_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_state_id"), "Maharashtra"));
        QTRY_VERIFY(!place(window, "field_city_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_city_id"), "Pune"));
        // Taken before the save, which closes the form. It holds lines such as
        // "field_firstname=Leela", "branch=Pune Main" and "field_city_id=Pune", and both later
        // openings are measured against it.
        const QStringList made = shownCustomer(window);
        QCOMPARE(save<CustomerFormScreen>(session, "Customer created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 4);

        // The id is kept for both openings, so they are sure to concern the same customer.
        const QString id = foundRow(window, QStringLiteral("varma"));
        QVERIFY(!id.isEmpty());
        QVERIFY(openForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), made);
        // Nothing was changed, so this save sends back what the form loaded. The first opening
        // shows that creating kept the values, and the second that this update lost none of them.
        QCOMPARE(save<CustomerFormScreen>(session, "Customer updated successfully"), QString());
        QVERIFY(openForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), made);
        // This form still shows Pune, the town the seeded customer has too. Were it left open, the
        // next openForEdit could take it for the new one, so the test waits until it is gone.
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<CustomerFormScreen>());

        // Seeded with its place by name only.
        const QString seeded = foundRow(window, QStringLiteral("aarav"));
        QCOMPARE(seeded, QStringLiteral("1"));
        QVERIFY(openForEdit(window, seeded, QStringLiteral("Pune")));
        const QStringList held = shownCustomer(window);
        // mid(5) drops the five texts and leaves the branch and the three parts of the place. They
        // are spelled out here because there is no earlier form to compare a seeded customer with.
        QCOMPARE(held.mid(5), (QStringList{"branch=Pune Main", "field_country_id=India",
                                           "field_state_id=Maharashtra", "field_city_id=Pune"}));
        QCOMPARE(save<CustomerFormScreen>(session, "Customer updated successfully"), QString());
        QVERIFY(openForEdit(window, seeded, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), held);
    }

    // A customer given a country alone opens for edit with no state or town, and a save that
    // changed its last name stores none either.
    void aCustomerWithoutStateOrTownKeepsNone() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/customer-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 3);
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<CustomerFormScreen>());
        QTRY_VERIFY(!place(window, "field_country_id")->items().isEmpty() &&
                    dropdown(window, "field_branch")->comboBox()->count() > 0);
        QCOMPARE(fill(window, {{"field_firstname", "Nila"},
                               {"field_lastname", "Menon"},
                               {"field_mobile", "9847066666"},
                               {"field_email", "nila@menon.test"},
                               {"field_password", "secret12"},
                               {"field_password_confirmation", "secret12"},
                               {"field_address", "Beach Road"},
                               {"field_branch", "Pune Main"}}),
                 QString());
        // State and town are left untouched on purpose: the rest of the test follows their absence
        // through create, edit and update.
        QVERIFY(TestInput::choose(place(window, "field_country_id"), "India"));
        QCOMPARE(save<CustomerFormScreen>(session, "Customer created successfully"), QString());
        const QString id = foundRow(window, QStringLiteral("menon"));
        QVERIFY(!id.isEmpty());
        // Asks the backend itself, past the form and the list. The search is for the new last
        // name, so finding a customer also shows that the edit was stored.
        const auto stored = [] {
            return E2eApi::findIn(E2eApi::get(QStringLiteral("/users/customers")), "lastname",
                                  QStringLiteral("Rao-Menon"));
        };

        // openForEdit does not fit here, as it waits for a town this customer lacks. The filled
        // state list is the sign that the place has loaded.
        QVERIFY(ListRows::click(rows(window), id, Part::Edit));
        QTRY_VERIFY(window.visible<CustomerFormScreen>() &&
                    !place(window, "field_state_id")->items().isEmpty());
        QCOMPARE(place(window, "field_country_id")->display()->text(), QStringLiteral("India"));
        // Checked after the states have come, so a form that picked one by itself on loading would
        // be caught.
        QCOMPARE(place(window, "field_state_id")->value(), std::nullopt);
        QCOMPARE(place(window, "field_city_id")->value(), std::nullopt);
        QVERIFY(TestInput::retype(field(window, "field_lastname"), QStringLiteral("Rao-Menon")));
        QCOMPARE(save<CustomerFormScreen>(session, "Customer updated successfully"), QString());
        const std::optional<Json> customer = stored();
        QVERIFY(customer);
        // value() falls back to a null Json when the key is absent, so a missing state_id and a
        // stored null both pass, while an empty text or a zero fails and prints the whole
        // customer.
        QVERIFY2(customer->value("state_id", Json()).is_null(),
                 qPrintable(E2eApi::dump(*customer)));
        QVERIFY2(customer->value("city_id", Json()).is_null(), qPrintable(E2eApi::dump(*customer)));
    }

    // The staff forms: a member made through the form opens again for edit with everything it
    // was given, saves unchanged and opens again the same.
    void aStaffMemberOpensAgainWithEverythingItHolds_data() {
        // The test below runs once for each row added here, with these columns fetched by name.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("kind");  // the word of the form's messages
        // Put in front of the message the save waits for: "BranchAdmin" gives "BranchAdmin created
        // successfully".
        QTest::addColumn<QString>("extra"); // a further text field of the form
        QTest::addColumn<QString>("extraValue");
        QTest::addColumn<QString>("addRoute"); // the add form's page; none: the list's add button
        QTest::newRow("employee") << "/employee-list"
                                  << "Employee"
                                  << "field_designation"
                                  << "Senior Mechanic"
                                  << "";
        QTest::newRow("support staff") << "/staff-list"
                                       << "Staff"
                                       << "field_displayname"
                                       << "Kuttan K"
                                       << "";
        QTest::newRow("branch administrator") << "/branch-admin-list"
                                              << "BranchAdmin"
                                              << "field_displayname"
                                              << "Kuttan N"
                                              << "/branch-admin-add";
    }
    void aStaffMemberOpensAgainWithEverythingItHolds() {
        QFETCH(QString, route);
        QFETCH(QString, kind);
        QFETCH(QString, extra);
        QFETCH(QString, extraValue);
        QFETCH(QString, addRoute);
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        window.shell()->innerNavigator()->pushNamed(route);
        QTRY_VERIFY(rows(window));
        // These lists get up to 15 seconds instead of the usual five of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(ListRows::count(rows(window)) > 0, 15000);
        // The ids are taken once rows show. From a list still empty, the seeded members would
        // later pass for new ones.
        const QStringList before = ListRows::texts(rows(window), RecordListModelBase::IdRole);

        if (addRoute.isEmpty()) {
            QTRY_VERIFY(window.visible(QStringLiteral("addButton")));
            TestInput::click(window.visible(QStringLiteral("addButton")));
        } else {
            window.shell()->innerNavigator()->pushNamed(addRoute);
        }
        QTRY_VERIFY(window.visible<PersonFormScreen>());
        QTRY_VERIFY(!place(window, "field_country_id")->items().isEmpty() &&
                    dropdown(window, "field_branch")->comboBox()->count() > 0);
        QCOMPARE(fill(window, {{"field_firstname", "Kuttan"},
                               {"field_lastname", "Nair"},
                               {"field_mobile", "9847066666"},
                               {"field_email", "kuttan@nair.test"},
                               {"field_password", "secret12"},
                               {"field_password_confirmation", "secret12"},
                               {"field_address", "Temple Road"},
                               {"field_branch", "Pune Main"}}),
                 QString());
        // The further field goes by a different name from row to row, so it is typed apart from
        // the shared ones.
        QVERIFY(TestInput::type(window.visible<AppTextField>(extra), extraValue));
        QVERIFY(TestInput::choose(place(window, "field_country_id"), "India"));
        QTRY_VERIFY(!place(window, "field_state_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_state_id"), "Maharashtra"));
        QTRY_VERIFY(!place(window, "field_city_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_city_id"), "Pune"));
        const QStringList texts{"field_firstname", "field_lastname", "field_mobile",
                                "field_email",     "field_address",  extra};
        const QStringList made = shownStaff(window, texts);
        QCOMPARE(saveStaff(session, kind + QStringLiteral(" created successfully")), QString());
        // An add form of its own page goes back to the list, which reloads.
        if (!addRoute.isEmpty())
            window.shell()->innerNavigator()->pushNamedAndRemoveUntil(
                route, [](const Route &) { return false; });

        // The new member is the row that was not there before (not every staff list searches).
        QTRY_COMPARE(ListRows::count(rows(window)), before.size() + 1);
        QString id;
        // The count has grown by exactly one, so one id is not in the earlier list: with 1 and 2
        // before and 1, 2 and 3 now, id becomes 3. Without the wait for the count, the loop could
        // run over the old rows and find nothing.
        for (const QString &shown : ListRows::texts(rows(window), RecordListModelBase::IdRole))
            if (!before.contains(shown))
                id = shown;
        QVERIFY(!id.isEmpty());
        QVERIFY(openStaffForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownStaff(window, texts), made);
        // As with the customer, an unchanged save stands between two openings, so a value dropped
        // by the update shows up in the second comparison.
        QCOMPARE(saveStaff(session, kind + QStringLiteral(" updated successfully")), QString());
        QVERIFY(openStaffForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownStaff(window, texts), made);
    }
};

// The moc file is included below because a Q_OBJECT class is declared in a .cpp, and it has to
// come after the class.
KESTROVE_TEST(PeopleFormsE2eTest)
#include "people_forms_e2e_test.moc"
