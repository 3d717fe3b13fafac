// The customer booking screen through its real widgets against the fake server: its checks, the
// booking sent with what was typed, the confirmation only on success, and a failure in red.

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/service_provider.h"
#include "screens/services/customer_booking_screen.h"
#include "service_screen_fixtures.h"
#include "support/log_capture.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"

#include <QDate>
#include <QLabel>
#include <QTest>

using namespace ServiceFixtures;

namespace {

// Scripts an empty service list and metadata whose next job number is JOB-2026-0077, shows the
// screen and waits until the provider holds that number, so that a booking made afterwards carries
// it. A timeout is not reported here: the screen is returned all the same and the caller's own
// checks have to show it.
TestWindow &openBooking(TestApp &app) {
    scriptHolder(app, Json{{"data", Json::array()}},
                 Json{{"data", {{"next_job_no", "JOB-2026-0077"}}}});
    TestWindow &screen =
        app.show([](QWidget *parent) -> QWidget * { return new CustomerBookingScreen(parent); });
    (void)TestWait::until([&] {
        return screen.root().read<ServiceProvider>().metadata().nextJobNo == "JOB-2026-0077";
    });
    return screen;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Q_OBJECT in a .cpp file needs the .moc include at the end.
class CustomerBookingScreenTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithItsDefaults() {
        TestApp app;
        TestWindow &screen = openBooking(app);
        QCOMPARE(screen.find<AppTextField>("bookingOdometer")->text(), "15000");
        QCOMPARE(screen.find<AppDropdown>("bookingSlot")->value(), QString("09:00 AM - 11:00 AM"));
        QCOMPARE(screen.find<AppDropdown>("bookingVehicleType")->value(), QString("Car"));
        QCOMPARE(screen.find<AppDropdown>("bookingPackage")->value(),
                 QString("Periodic General Maintenance"));
    }

    void confirmingEmptySendsNothing() {
        TestApp app;
        TestWindow &screen = openBooking(app);
        // Forgets what opening the screen sent, so that the later look at the record concerns the
        // click alone.
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen.window(), "bookingConfirm"));
        QCOMPARE(screen.find<AppTextField>("bookingName")->errorText(), "Enter name");
        QCOMPARE(screen.find<AppTextField>("bookingMobile")->errorText(), "Enter mobile");
        QCOMPARE(screen.find<AppTextField>("bookingPlate")->errorText(), "Enter reg number");
        // A check made straight after the click could pass merely because a request was still on
        // its way, so the fence comes in between.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/services").isEmpty());
    }

    void bookingSendsWhatWasTypedAndConfirmsOnlyOnSuccess_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("kept") << 200 << true;
        QTest::newRow("refused") << 422 << false;
    }
    void bookingSendsWhatWasTypedAndConfirmsOnlyOnSuccess() {
        QFETCH(int, status);
        QFETCH(bool, confirmed);
        TestApp app;
        TestWindow &screen = openBooking(app);
        if (status == 200)
            app.server().onJson("POST", "/services",
                                Json::parse(R"({"status": true, "data": {"id": 88,
                                            "job_no": "JOB-2026-0077"}})"));
        else
            app.server().onJson("POST", "/services",
                                Json{{"message", "The customer and the vehicle are required."}},
                                status);
        // Scripted for both rows, though it matters only once the booking itself has been
        // accepted.
        app.server().onJson("POST", "/services/add-jobcard", Json{{"success", true}});
        // The blanks around the name are there on purpose: the confirmation below must greet "Asha
        // Rao" without them.
        QVERIFY(TestInput::type(screen.find<AppTextField>("bookingName"), " Asha Rao "));
        QVERIFY(TestInput::type(screen.find<AppTextField>("bookingMobile"), "98450 12345"));
        QVERIFY(TestInput::type(screen.find<AppTextField>("bookingEmail"), "asha@example.test"));
        QVERIFY(TestInput::type(screen.find<AppTextField>("bookingPlate"), "  MH 12 AB 1234 "));
        QVERIFY(TestInput::choose(screen.find<AppDropdown>("bookingPackage"),
                                  "Free 1st Service Coupon"));
        QVERIFY(TestInput::choose(screen.find<AppDropdown>("bookingSlot"), "02:00 PM - 04:00 PM"));
        QVERIFY(TestInput::type(screen.find<AppTextField>("bookingComplaints"), "Brakes squeal"));
        // Has to exist before the click, or the failure's log line could be written before
        // anything listens for it.
        LogCapture capture;
        QVERIFY(TestInput::click(screen.window(), "bookingConfirm"));
        // The request leaves after the click returns, so the test waits for it; constFirst() below
        // needs a list that is not empty.
        QTRY_COMPARE(app.server().requestsTo("POST", "/services").size(), 1);
        Json body = app.server().requestsTo("POST", "/services").constFirst().json();
        // The booking's own fields close the body, in this order.
        const QStringList keys = keysOf(body);
        // Takes the last four keys: of 20 keys, mid(16) gives those at 16 to 19.
        QCOMPARE(keys.mid(keys.size() - 4),
                 QStringList({"mobile_no", "email", "vehicle_type", "time_slot"}));
        COMPARE_JSON(body["vehicle_type"], Json("Car"));
        COMPARE_JSON(body["time_slot"], Json("02:00 PM - 04:00 PM"));
        // The test leaves the date alone, so the body must carry the screen's default, the day
        // after today: on 2026-03-31 that is "2026-04-01".
        const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        COMPARE_JSON(body["job_no"], Json("JOB-2026-0077"));
        COMPARE_JSON(body["service_date"], Json(tomorrow.toStdString()));
        // The dropdown says "Free 1st Service Coupon", but the category goes out, and is
        // confirmed, as "Free First Service Coupon".
        COMPARE_JSON(body["service_category"], Json("Free First Service Coupon"));
        // The untouched odometer default goes out as text, while the charge below is a number.
        COMPARE_JSON(body["kms_run"], Json("15000"));
        COMPARE_JSON(body["details"], Json("Brakes squeal"));
        COMPARE_JSON(body["mobile_no"], Json("98450 12345"));
        COMPARE_JSON(body["email"], Json("asha@example.test"));
        COMPARE_JSON(body["charge"], Json(0.0));
        // No invented ids.
        QVERIFY(JsonReader::text(body["customer_id"]).isEmpty() || body["customer_id"].is_null());
        if (confirmed) {
            // The confirmation is built only after the server's answer, hence the wait.
            QTRY_VERIFY(screen.find("bookingConfirmedText"));
            QCOMPARE(screen.textOf("bookingConfirmedText"),
                     QStringLiteral("Thank you, Asha Rao!\nBooking Reference Job No: "
                                    "JOB-2026-0077\nDate: %1 (02:00 PM - 04:00 PM)\n"
                                    "Category: Free First Service Coupon")
                         .arg(tomorrow));
        } else {
            QTRY_COMPARE(screen.snackText(), "The customer and the vehicle are required.");
            QCOMPARE(screen.snackColour(), AppTheme::error);
            // Looked at after the red message has appeared, when the answer has been dealt with;
            // earlier the absence would prove nothing.
            QVERIFY(!screen.find("bookingConfirmedText"));
            // The field keeps the typed blanks, so nothing has been cleared or rewritten by the
            // failed attempt.
            QCOMPARE(screen.find<AppTextField>("bookingPlate")->text(), "  MH 12 AB 1234 ");
            // The button is ready for another try, and the failure is in the debug log.
            auto *confirm = screen.find<BusyButton>("bookingConfirm");
            QVERIFY(!confirm->isBusy());
            QCOMPARE(confirm->text(), "Confirm Service Booking");
            QVERIFY(capture.has("Booking error: ApiException: [422] The customer and the vehicle "
                                "are required."));
        }
    }
};

KESTROVE_TEST(CustomerBookingScreenTest)
#include "customer_booking_screen_test.moc"
