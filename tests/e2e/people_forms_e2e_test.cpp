// The customer form against the development backend, as a user goes through it: a customer made
// through the form opens again for edit with everything it was given (its branch and place
// included), a seeded customer that holds its place by name opens with that place, and each saves
// unchanged and opens again the same.

#include "e2e_form_input.h"
#include "screens/users/customer_screens.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"
#include "widgets/app_drawer.h"

#include <QLabel>
#include <QLineEdit>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace {

SearchableDropdown *place(const AppWindow &window, const char *name) {
    return window.visible<SearchableDropdown>(QString::fromLatin1(name));
}

// What the open customer form shows: the texts, the branch and the place, in one line each.
QStringList shownCustomer(const AppWindow &window) {
    QStringList shown;
    for (const char *name :
         {"field_firstname", "field_lastname", "field_mobile", "field_email", "field_address"})
        shown.append(QString::fromLatin1(name) + '=' + field(window, name)->text());
    const std::optional<DropdownItem> branch = dropdown(window, "field_branch")->selectedItem();
    shown.append(QStringLiteral("branch=") + (branch ? branch->text : QStringLiteral("<none>")));
    for (const char *name : {"field_country_id", "field_state_id", "field_city_id"})
        shown.append(QString::fromLatin1(name) + '=' + place(window, name)->display()->text());
    return shown;
}

// The customer of `id` opened for edit, once its town shows (the last step of its place).
bool openForEdit(AppWindow &window, const QString &id, const QString &town) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    return QTest::qWaitFor([&] {
        auto *form = window.visible<CustomerFormScreen>();
        SearchableDropdown *city = form ? place(window, "field_city_id") : nullptr;
        return city && city->display()->text() == town;
    });
}

} // namespace

class PeopleFormsE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aCustomerOpensAgainWithEverythingItHolds() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/customer-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 3);

        // Made through the form.
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<CustomerFormScreen>());
        QTRY_VERIFY(!place(window, "field_country_id")->items().isEmpty() &&
                    dropdown(window, "field_branch")->comboBox()->count() > 0);
        QCOMPARE(fill(window, {{"field_firstname", "Leela"},
                               {"field_lastname", "Varma"},
                               {"field_mobile", "9847055555"},
                               {"field_email", "leela@varma.test"},
                               {"field_password", "secret12"},
                               {"field_password_confirmation", "secret12"},
                               {"field_address", "Market Road"},
                               {"field_branch", "Pune Main"}}),
                 QString());
        QVERIFY(TestInput::choose(place(window, "field_country_id"), "India"));
        QTRY_VERIFY(!place(window, "field_state_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_state_id"), "Maharashtra"));
        QTRY_VERIFY(!place(window, "field_city_id")->items().isEmpty());
        QVERIFY(TestInput::choose(place(window, "field_city_id"), "Pune"));
        const QStringList made = shownCustomer(window);
        QCOMPARE(save<CustomerFormScreen>(session, "Customer created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 4);

        const QString id = foundRow(window, QStringLiteral("varma"));
        QVERIFY(!id.isEmpty());
        QVERIFY(openForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), made);
        QCOMPARE(save<CustomerFormScreen>(session, "Customer updated successfully"), QString());
        QVERIFY(openForEdit(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), made);
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<CustomerFormScreen>());

        // Seeded with its place by name only.
        const QString seeded = foundRow(window, QStringLiteral("aarav"));
        QCOMPARE(seeded, QStringLiteral("1"));
        QVERIFY(openForEdit(window, seeded, QStringLiteral("Pune")));
        const QStringList held = shownCustomer(window);
        QCOMPARE(held.mid(5), (QStringList{"branch=Pune Main", "field_country_id=India",
                                           "field_state_id=Maharashtra", "field_city_id=Pune"}));
        QCOMPARE(save<CustomerFormScreen>(session, "Customer updated successfully"), QString());
        QVERIFY(openForEdit(window, seeded, QStringLiteral("Pune")));
        QCOMPARE(shownCustomer(window), held);
    }
};

KESTROVE_TEST(PeopleFormsE2eTest)
#include "people_forms_e2e_test.moc"
