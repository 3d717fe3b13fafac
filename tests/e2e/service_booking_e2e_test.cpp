// The service bookings against the development backend, as a user goes through them: the set-up
// card's job-card step opens the booking form; "Services" shows the seeded bookings; a service
// booked through the form (a damage marker, an out date) is found, viewed with its marker,
// edited and deleted.

#include "e2e_form_input.h"
#include "screens/services/service_form_screen.h"
#include "screens/services/service_row_delegate.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/record_list_view.h"
#include "widgets/app_drawer.h"
#include "widgets/damage_diagram.h"
#include "widgets/setup_wizard_widget.h"

#include <QLabel>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace {

// True once both dropdowns are on screen and hold a non-empty value. The order of the conditions
// matters: each pointer and each optional value is tested before it is read.
bool pickersFilled(const AppWindow &window) {
    auto *customers = window.visible<AppDropdown>(QStringLiteral("serviceCustomer"));
    auto *vehicles = window.visible<AppDropdown>(QStringLiteral("serviceVehicle"));
    return customers && vehicles && customers->value() && !customers->value()->isEmpty() &&
           vehicles->value() && !vehicles->value()->isEmpty();
}

} // namespace

// A single slot carries one booking through its whole life, since the later steps need the job
// number and row id found earlier.
class ServiceBookingE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aServiceIsBookedFoundViewedEditedAndDeleted() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();

        // The set-up card's job-card step opens the booking form.
        QCOMPARE(setupStepOpens<ServiceFormScreen>(window, "job_card"), QString());

        // "Services": the seeded bookings.
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/service-list")));
        // The list is fetched anew through rows(window) at each use instead of being kept in a
        // pointer. The count below is the baseline for the booking added next.
        QTRY_VERIFY(ListRows::count(rows(window)) > 0);
        const int seeded = ListRows::count(rows(window));

        // Booked through the form.
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<ServiceFormScreen>());
        // The test picks neither customer nor vehicle; it waits for the form to fill both by
        // itself, as the booking is made with those values.
        QTRY_VERIFY(pickersFilled(window));
        // The form proposes the job number. It is read now because the form is gone by the time
        // the list is searched for it.
        const QString jobNo = window.visible<AppTextField>(QStringLiteral("serviceJobNo"))->text();
        QVERIFY(!jobNo.isEmpty());
        // The charge is typed with a thousands separator, so the booking also shows that the form
        // accepts 1,850 as an amount.
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("serviceCharge")),
                                "1,850"));
        QVERIFY(
            TestInput::type(window.visible<AppTextField>(QStringLiteral("serviceKms")), "4200"));
        auto *diagram = window.visible<DamageDiagram>(QStringLiteral("damageDiagram"));
        QVERIFY(diagram);
        // One click leaves one marker, which the view further down must show as exactly one damage
        // point.
        diagram->clickAt(QPointF(120, 90));
        QVERIFY(press(window, "serviceContinue"));
        // The out date and time are set only once the form has reached step 2.
        QTRY_COMPARE(window.visible<ServiceFormScreen>()->currentStep(), 2);
        // Counted from today, so the out date lies ahead on whatever day the test runs.
        window.visible<AppDatePicker>(QStringLiteral("serviceOutDate"))
            ->setDate(QDate::currentDate().addDays(2));
        window.visible<AppTimePicker>(QStringLiteral("serviceOutTime"))->setTime(QTime(17, 0));
        QVERIFY(press(window, "serviceSubmit"));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Service booked successfully!"));
        QTRY_VERIFY(!window.visible<ServiceFormScreen>());
        QTRY_COMPARE(ListRows::count(rows(window)), seeded + 1);
        // The backend's log must hold exactly one successful creation, so a form that submitted
        // twice would fail here even if the list looked right.
        QCOMPARE(
            session.backend().logged(QStringLiteral("POST /api/v1/services/add-jobcard -> 201")),
            1);

        // Found by its job number.
        QVERIFY(
            TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")), jobNo));
        // The search must leave only the new booking; the id below is then read from that single
        // row and used for every later action on it.
        QTRY_COMPARE(ListRows::count(rows(window)), 1);
        const QString id = ListRows::texts(rows(window), RecordListModelBase::IdRole).first();
        QCOMPARE(ListRows::text(rows(window), id, &ServiceRowView::jobNo), jobNo);

        // Viewed: its marker on the diagram.
        QVERIFY(ListRows::click(rows(window), id, Part::View));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("damageBadge")));
        QCOMPARE(window.visible<QLabel>(QStringLiteral("damageBadge"))->text(),
                 "1 Damage Point(s) Marked");
        QCOMPARE(window.visible<DamageDiagram>(QStringLiteral("damageDiagram"))->markers().size(),
                 1);
        // The view is closed and its badge awaited gone before the next click, so that the overlay
        // does not lie over the row's edit button.
        OverlayHost::of(window.window())->closeAll();
        QTRY_VERIFY(!window.visible(QStringLiteral("damageBadge")));

        // Edited.
        QVERIFY(ListRows::click(rows(window), id, Part::Edit));
        // The same screen serves booking and editing, so its being visible is not enough; it must
        // also be in edit mode.
        QTRY_VERIFY(window.visible<ServiceFormScreen>() &&
                    window.visible<ServiceFormScreen>()->isEditing());
        // The page shows its fields once the service has loaded.
        QTRY_VERIFY(window.visible<AppTextField>(QStringLiteral("serviceKms")) &&
                    window.visible<AppTextField>(QStringLiteral("serviceKms"))->text() == "4200");
        // Replaces the loaded 4200. Typed any earlier, the new value could be overwritten when the
        // service's own values arrive.
        QVERIFY(
            TestInput::retype(window.visible<AppTextField>(QStringLiteral("serviceKms")), "4300"));
        QVERIFY(press(window, "serviceContinue"));
        QTRY_COMPARE(window.visible<ServiceFormScreen>()->currentStep(), 2);
        QVERIFY(press(window, "serviceSubmit"));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Service updated successfully!"));
        QTRY_VERIFY(!window.visible<ServiceFormScreen>());
        // The path carries the id read from the list, so for an id of 57 the log must show one PUT
        // to /api/v1/services/57 answered with 200.
        QTRY_COMPARE(
            session.backend().logged(QStringLiteral("PUT /api/v1/services/%1 -> 200").arg(id)), 1);

        // Deleted.
        QTRY_COMPARE(ListRows::count(rows(window)), 1);
        // The search text is still in place, which is why the list holds 1 row here and not seeded
        // + 1.
        QVERIFY(ListRows::click(rows(window), id, Part::Delete));
        // The row's delete button only opens a question; the deletion follows from confirming it.
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Service booking deleted"));
        // The filtered list ends at 0, not at the seeded count, because the search still asks for
        // the deleted booking's job number.
        QTRY_COMPARE(ListRows::count(rows(window)), 0);
    }
};

KESTROVE_TEST(ServiceBookingE2eTest)
#include "service_booking_e2e_test.moc"
