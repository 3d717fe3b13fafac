// The two-step service form through its real widgets against the fake server: the picker rules
// and the upkeep of the choices, step 1's checks (also when Submit is pressed on step 2), the
// booking's body (JSON and multipart) and its job card, the job number that follows the metadata,
// the edit page's load and update body, and a late answer to a closed page.

#include "billing/billing_test_support.h"
#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/service_provider.h"
#include "screens/services/service_form_screen.h"
#include "service_screen_fixtures.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/app_time_picker.h"
#include "ui/navigator.h"
#include "widgets/damage_diagram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <qcorotask.h>

using namespace ServiceFixtures;

namespace {

// Metadata with deliberate gaps, which the picker tests rely on: customer 3 and technician 6 have
// no name, vehicle 13 has no owner, "Brakes" is listed twice, "Oil" comes under another key and
// one category has no name. Customer 1 and vehicle 11 come first, so they are what a new form has
// chosen.
Json serviceMetadata() {
    return Json::parse(R"({"data": {"next_job_no": "JOB-2026-0042",
        "customers": [{"id": 1, "name": "Asha", "lastname": "Rao", "mobile_no": "98450",
                       "email": "asha@example.test", "address": "MG Road"},
                      {"id": 2, "name": "Bala"}, {"id": 3}],
        "vehicles": [{"id": 11, "customer_id": 1, "modelname": "Honda City",
                      "number_plate": "KA01", "chassisno": "CH1"},
                     {"id": 12, "customer_id": 2, "modelname": "Pulsar"},
                     {"id": 13, "modelname": "Loaner"}],
        "technicians": [{"id": 5, "name": "Vikram"}, {"id": 6}],
        "repair_categories": [{"name": "Brakes"}, {"name": "Brakes"},
                              {"repair_category_name": "Oil"}, {"id": 9}],
        "garage_info": {"system_name": "", "phone": "080-1"}}})");
}

// The visible texts in the picker's order. Comparing whole lists also catches entries that are
// repeated, missing or moved.
QStringList labelsOf(AppDropdown *picker) {
    QStringList labels;
    for (const DropdownItem &item : picker->items())
        labels.append(item.text);
    return labels;
}

// The booking form over the metadata, pushed over a first page, once its pickers are filled.
struct OpenForm {
    TestWindow *screen = nullptr;
    // Null when the form did not open properly, which each test checks first. It is a plain
    // pointer and does not notice the page being deleted, so tests in which the form may close
    // watch it through a QPointer or stop using it.
    ServiceFormScreen *form = nullptr;
    // The result of pushing the page, ready once the page has closed. It is optional because it
    // can be filled only after the push, and tests use isReady() to tell a form that stayed from
    // one that closed.
    std::optional<QCoro::Task<std::any>> closed;
};

// Opens a new booking by default, or the edit page of the service given in "editing". Any reply
// the form needs beyond the list, the metadata and the branches has to be scripted by the test
// before this call, since the form starts reading as it opens.
OpenForm openForm(TestApp &app, const Json &metadata = serviceMetadata(),
                  std::optional<ServiceModel> editing = std::nullopt,
                  QSize size = QSize(1280, 800)) {
    scriptHolder(app, Json{{"data", Json::array()}}, metadata);
    app.server().onJson("GET", "/branch/list",
                        Json::parse(R"({"status": true, "data": [{"id": 4, "branch_name":
                                    "Pune Central"}]})"));
    OpenForm open;
    // A bare widget serves as the first page, so that the form sits on top of something and can
    // really be popped.
    TestWindow &screen =
        app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); }, size);
    open.screen = &screen;
    open.form = new ServiceFormScreen(std::move(editing));
    // The task is stored, not waited for: it does not finish until the page closes, so waiting
    // here would block the test.
    open.closed.emplace(screen.navigator()->pushPage(open.form));
    // Becomes null by itself if the page is deleted during the wait, so the condition below fails
    // instead of using a dead page.
    QPointer<ServiceFormScreen> form = open.form;
    // The holder reads the metadata as it starts and the form again as it opens: every read
    // answered and taken in before anything is typed.
    ServiceProvider &services = screen.root().read<ServiceProvider>();
    // The order matters: first both requests have arrived, then every answer has been given, and
    // last the provider has finished reading the metadata. If a test typed earlier, a late answer
    // could refill the pickers under its hands. If any step fails, the form pointer is cleared and
    // the test stops at its first check.
    if (!TestWait::until([&] {
            return form && !app.server().requestsTo("GET", "/services/metadata").isEmpty() &&
                   !app.server().requestsTo("GET", "/branch/list").isEmpty();
        }) ||
        !app.allAnswered() || !TestWait::until([&] { return !services.metadataReading(); }))
        open.form = nullptr;
    return open;
}

// Looks up a widget by object name within the form alone, whereas the screen's own find() starts
// from the window. It gives null when there is no such widget of type T, and it must not be used
// once the form has closed.
template <class T> T *in(const OpenForm &open, const char *name) {
    return open.form->findChild<T *>(QString::fromLatin1(name));
}

// Fills the two fields of step 1 that a new form leaves empty but requires; the customer, the
// vehicle and the date already have values. The charge is typed with a grouping comma, and
// "1,500.50" has to come out as 1500.5.
void fillStepOne(const OpenForm &open) {
    TestInput::type(in<AppTextField>(open, "serviceCharge"), QStringLiteral("1,500.50"));
    TestInput::type(in<AppTextField>(open, "serviceKms"), QStringLiteral("12000"));
}

} // namespace

// Each test opens the form on a TestApp of its own. Some go through the buttons as a user would;
// others call showStep() and submit() directly to reach a state without the checks on the way.
class ServiceFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test and before each row of its data, so pictures saved by
    // one case are not found by the next.
    void init() {
        // The saved diagrams go to this home's Downloads.
        m_home.emplace();
        // Replaces the process's home directory, from which Qt works out the user's folders on
        // Unix.
        qputenv("HOME", m_home->path().toUtf8());
        // The user's own folder settings are read from the configuration directory. Moving it as
        // well keeps a differently configured Downloads folder on the developer's machine out of
        // the test.
        qputenv("XDG_CONFIG_HOME", (m_home->path() + "/config").toUtf8());
    }

    void pickersFollowTheMetadataAndKeepTheirChoices() {
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        auto *customers = in<AppDropdown>(open, "serviceCustomer");
        auto *vehicles = in<AppDropdown>(open, "serviceVehicle");
        // A customer without a name is still offered, under the word "Customer".
        QCOMPARE(labelsOf(customers), (QStringList{"Asha", "Bala", "Customer"}));
        // The first customer is chosen without any input, and the list of vehicles depends on that
        // choice.
        QCOMPARE(customers->value(), QString("1"));
        // Only unowned vehicles and the chosen customer's own.
        QCOMPARE(labelsOf(vehicles), (QStringList{"Honda City", "Loaner"}));
        // Of the two vehicles offered the first is chosen; Bala's Pulsar is not in the list.
        QCOMPARE(vehicles->value(), QString("11"));
        QCOMPARE(labelsOf(in<AppDropdown>(open, "serviceMechanic")),
                 (QStringList{"Vikram", "Mechanic"}));
        // Four entries give three labels: "Brakes" once although listed twice, "Oil" from its
        // other key, and "General Servicing", which no entry names.
        QCOMPARE(labelsOf(in<AppDropdown>(open, "serviceCategory")),
                 (QStringList{"Brakes", "Oil", "General Servicing"}));
        // The branches come from a request of their own, so this list is waited for and not taken
        // as filled along with the others.
        QTRY_COMPARE(labelsOf(in<AppDropdown>(open, "serviceBranch")), QStringList{"Pune Central"});
        QCOMPARE(in<AppTextField>(open, "serviceJobNo")->text(), "JOB-2026-0042");
        // The keyboard starts on the customer, not in the job number, which takes no typing.
        QTRY_COMPARE(open.form->window()->focusWidget(), customers->comboBox());

        // Vehicle 11 is not offered to Bala, so the choice cannot stay and moves to the first one
        // that is, number 12.
        QVERIFY(TestInput::choose(customers, "Bala"));
        QCOMPARE(labelsOf(vehicles), (QStringList{"Pulsar", "Loaner"}));
        QCOMPARE(vehicles->value(), QString("12"));
        // Picks the vehicle that belongs to nobody, which is offered to both customers.
        QVERIFY(TestInput::choose(vehicles, "Loaner"));
        QVERIFY(TestInput::choose(customers, "Asha"));
        // The unowned vehicle stays chosen.
        QCOMPARE(vehicles->value(), QString("13"));
        // Customer 3 owns nothing, so only the unowned vehicle is left to offer.
        QVERIFY(TestInput::choose(customers, "Customer"));
        QCOMPARE(labelsOf(vehicles), QStringList{"Loaner"});
    }

    void aCustomerWithoutVehiclesIsOfferedNoneOfOthers() {
        TestApp app;
        Json metadata = serviceMetadata();
        // Leaves a single vehicle, owned by customer 1. Bala then has neither one of his own nor
        // an unowned one to fall back on.
        metadata["data"]["vehicles"] = Json::parse(R"([{"id": 11, "customer_id": 1}])");
        OpenForm open = openForm(app, metadata);
        QVERIFY(open.form);
        QVERIFY(TestInput::choose(in<AppDropdown>(open, "serviceCustomer"), "Bala"));
        // The picker is not left empty: its one entry is a sentence, which must not count as a
        // chosen vehicle.
        QCOMPARE(labelsOf(in<AppDropdown>(open, "serviceVehicle")),
                 QStringList{"No vehicles available"});
        fillStepOne(open);
        // Goes to step 2 without the checks of step 1, so that it is submit() which has to find
        // the missing vehicle.
        open.form->showStep(2);
        app.server().clearRequests();
        // Runs submit() to its end, so its effects can be checked directly without waiting.
        runTask(open.form->submit());
        // The form goes back to the step that holds the faulty field, where its message can be
        // seen.
        QCOMPARE(open.form->currentStep(), 1);
        QCOMPARE(in<AppDropdown>(open, "serviceVehicle")->errorText(), "Please select a vehicle");
        QVERIFY(app.server().requestsTo("POST", "/services").isEmpty());
    }

    void submitRunsStepOneChecks_data() {
        // The charge, the kilometres and the date go in; the field and its message are what must
        // come out. "keep" leaves the date as the form set it, and a row without a field name
        // expects the booking to go through.
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("kms");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kilometres") << "500"
                                       << ""
                                       << "keep"
                                       << "serviceKms"
                                       << "Required";
        QTest::newRow("no charge") << ""
                                   << "10"
                                   << "keep"
                                   << "serviceCharge"
                                   << "Required";
        // Letters after the digits make the whole charge invalid; it is not read as 12.
        QTest::newRow("charge not a number") << "12abc"
                                             << "10"
                                             << "keep"
                                             << "serviceCharge"
                                             << "Enter the charge as a number";
        QTest::newRow("no date") << "500"
                                 << "10"
                                 << ""
                                 << "serviceDate"
                                 << "Required";
        // The comma is taken as grouping, so "1,500" is sent as 1500.0.
        QTest::newRow("grouped charge passes") << "1,500"
                                               << "10"
                                               << "keep"
                                               << ""
                                               << "";
    }
    void submitRunsStepOneChecks() {
        QFETCH(QString, charge);
        QFETCH(QString, kms);
        QFETCH(QString, date);
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        // A booking is accepted in every row, so one that slipped past the checks would be
        // recorded and not fail for some other reason.
        app.server().onJson("POST", "/services",
                            Json::parse(R"({"status": true, "data": {"id": 70}})"));
        app.server().onJson("POST", "/services/add-jobcard", Json{{"success", true}});
        TestInput::type(in<AppTextField>(open, "serviceCharge"), charge);
        TestInput::type(in<AppTextField>(open, "serviceKms"), kms);
        // The value is only compared with "keep"; anything else clears the date.
        if (date != "keep")
            in<AppTextField>(open, "serviceDate")->clear();
        // Straight to step 2 through its tab: nothing is checked on the way.
        QVERIFY(TestInput::click(open.screen->window(), "serviceStep2Tab"));
        QCOMPARE(open.form->currentStep(), 2);
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        // The row that passes is done once the booking has gone out with its number; the checks
        // below concern refused rows only.
        if (field.isEmpty()) {
            QTRY_COMPARE(app.server().requestsTo("POST", "/services").size(), 1);
            Json sent = app.server().requestsTo("POST", "/services").constFirst().json();
            COMPARE_JSON(sent["charge"], Json(1500.0));
            return;
        }
        // Submit was pressed on step 2, so being on step 1 again shows that its checks ran and
        // failed.
        QTRY_COMPARE(open.form->currentStep(), 1);
        QCOMPARE(in<AppTextField>(open, qPrintable(field))->errorText(), message);
        // Gives a booking that should not have been sent the time to show up before the record is
        // read.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/services").isEmpty());
    }

    // Step 2 (letterhead, job-card box, customer and vehicle details) fits the page beside the
    // drawer of a 1366- and a 1000-pixel window: nothing reaches past its right edge.
    void stepTwoFitsThePage_data() {
        QTest::addColumn<QSize>("size");
        // The page gets what the drawer leaves: 1106 by 704 pixels here and 740 by 636 in the
        // smaller window below.
        QTest::newRow("1366x768") << QSize(1366 - 260, 768 - 64);
        QTest::newRow("1000x700") << QSize(1000 - 260, 700 - 64);
    }
    void stepTwoFitsThePage() {
        QFETCH(QSize, size);
        TestApp app;
        // A letterhead of a real garage's length.
        Json metadata = serviceMetadata();
        // Replaces the whole garage map, since the short one of serviceMetadata() would not fill
        // the letterhead. The phone stands under "phone_number" here, not "phone".
        metadata["data"]["garage_info"] = {{"system_name", "Brindlecott Garage"},
                                           {"address", "42 Seaport Airport Road, Kakkanad, Kochi"},
                                           {"email", "hello@garage.test"},
                                           {"phone_number", "+91 98460 00000"}};
        OpenForm open = openForm(app, metadata, std::nullopt, size);
        QVERIFY(open.form);
        // The program's own fonts and paddings: what the page must make room for.
        AppTheme::lightTheme().applyTo(open.screen->window());
        fillStepOne(open);
        QVERIFY(TestInput::choose(in<AppDropdown>(open, "serviceCustomer"), "Asha"));
        open.form->showStep(2);
        QTRY_VERIFY(in<QWidget>(open, "serviceJobCardBox"));
        // Empty once the page is laid out with each box shown and within it.
        const auto overflow = [&open] {
            // Returns text instead of true or false, so that a failed comparison says which box is
            // too wide and by how much.
            for (const char *name :
                 {"serviceJobCardBox", "serviceGarageAddress", "serviceGarageName"}) {
                QWidget *shown = in<QWidget>(open, name);
                // A box that is missing or hidden is reported too. Its position would say nothing
                // about the layout, and skipping it would let the test pass without looking.
                if (!shown || !shown->isVisible())
                    return QString::fromLatin1(name) + QStringLiteral(" not shown");
                // This is the position just past the box's last column, so it may equal the page's
                // width: a box 40 pixels wide at 700 ends at 740 and fits a page of 740.
                const int right = shown->mapTo(open.form, QPoint(shown->width(), 0)).x();
                if (right > open.form->width())
                    return QStringLiteral("%1 ends at %2 of %3")
                        .arg(QString::fromLatin1(name))
                        .arg(right)
                        .arg(open.form->width());
            }
            return QString();
        };
        // Asked again until it holds, because the layout settles only after some turns of the
        // event loop.
        QTRY_COMPARE(overflow(), QString());
        // The details' rows stand as close as the job card box's rows.
        const auto gap = [&open](const char *upper, const char *lower) {
            // From the bottom of the upper row to the top of the lower one: a row at 100 that is
            // 20 high, followed by one at 128, gives a gap of 8.
            const QWidget *top = in<QWidget>(open, upper);
            return in<QWidget>(open, lower)->mapTo(open.form, QPoint()).y() -
                   top->mapTo(open.form, QPoint(0, top->height())).y();
        };
        QTRY_COMPARE(gap("preview_Name", "preview_Address"),
                     gap("preview_JobCardNo", "preview_InDateTime"));
        // More than one scroll area has this name, so only the visible one is looked at. A maximum
        // of 0 means that there is nothing to scroll to sideways.
        for (auto *scroll :
             open.form->findChildren<QScrollArea *>(QStringLiteral("recordFormScroll")))
            if (scroll->isVisible())
                QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }

    void saveAndContinueChecksStepOne() {
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        // The first click comes with nothing typed and must leave the form on step 1; the second
        // comes after the required fields are filled.
        QVERIFY(TestInput::click(open.screen->window(), "serviceContinue"));
        QCOMPARE(open.form->currentStep(), 1);
        QCOMPARE(in<AppTextField>(open, "serviceKms")->errorText(), "Required");
        fillStepOne(open);
        QVERIFY(TestInput::click(open.screen->window(), "serviceContinue"));
        QCOMPARE(open.form->currentStep(), 2);
        // The preview: the metadata's customer with both names, the garage's phone.
        QCOMPARE(open.screen->textOf("preview_Name"), "Asha Rao");
        QCOMPARE(open.screen->textOf("preview_ContactNo"), "98450");
        QCOMPARE(open.screen->textOf("preview_ModelName"), "Honda City");
        QCOMPARE(open.screen->textOf("preview_ChasisNo"), "CH1");
        // A vehicle detail that the metadata lacks reads "N/A" in the preview.
        QCOMPARE(open.screen->textOf("preview_EngineNo"), "N/A");
        QCOMPARE(open.screen->textOf("preview_JobCardNo"), "JOB-2026-0042");
        // The garage's name is empty in the metadata and is shown empty, without a substitute,
        // while its phone still appears.
        QCOMPARE(open.screen->textOf("serviceGarageName"), "");
        QCOMPARE(open.screen->textOf("serviceGaragePhone"), "080-1");
    }

    // In a 1000x700 window, each step starts with the keyboard in its first field, shown whole
    // in the form's view, however the step was reached.
    void eachStepStartsAtItsFirstFieldInView_data() {
        // The way names the action, the step is where it must end, and the last column is the
        // field that must have the keyboard there.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("first");
        QTest::newRow("Save and continue clicked") << "continue" << 2 << "serviceOutDate";
        QTest::newRow("Enter in step 1") << "enter" << 2 << "serviceOutDate";
        QTest::newRow("the job card's tab") << "tab 2" << 2 << "serviceOutDate";
        QTest::newRow("back by the first step's tab") << "tab 1" << 1 << "serviceCustomer";
    }
    void eachStepStartsAtItsFirstFieldInView() {
        QFETCH(QString, way);
        QFETCH(int, step);
        QFETCH(QString, first);
        TestApp app;
        // The smaller window of the layout test, where a field may need scrolling to be seen
        // whole.
        OpenForm open = openForm(app, serviceMetadata(), std::nullopt, QSize(1000 - 260, 700 - 64));
        QVERIFY(open.form);
        fillStepOne(open);
        auto *kms = in<AppTextField>(open, "serviceKms");
        // Puts the keyboard in a field that is the first of neither step, so the focus found later
        // must have been moved by the form.
        kms->input()->setFocus(Qt::TabFocusReason);
        // The window gets the focus through the event loop, and the Enter row needs it here before
        // its key is sent.
        QTRY_VERIFY(kms->input()->hasFocus());
        if (way == QLatin1String("continue")) {
            QVERIFY(TestInput::click(open.screen->window(), "serviceContinue"));
        } else if (way == QLatin1String("enter")) {
            // Enter in a field of step 1 has to act like Save and continue.
            QTest::keyClick(kms->input(), Qt::Key_Return);
        } else {
            QVERIFY(TestInput::click(open.screen->window(), "serviceStep2Tab"));
            if (way == QLatin1String("tab 1")) {
                // Going back is tested only once step 2 is really showing; otherwise the second
                // click might not be a return at all.
                QTRY_VERIFY(in<QWidget>(open, "serviceOutDate")->isVisible());
                QVERIFY(TestInput::click(open.screen->window(), "serviceStep1Tab"));
            }
        }
        QTRY_COMPARE(open.form->currentStep(), step);
        // The temporary Latin-1 copy lives until the end of this statement, and in() has turned it
        // into a QString by then.
        auto *field = in<QWidget>(open, first.toLatin1().constData());
        QVERIFY(field);
        // The keyboard is in the line edit or combo box inside the field, not in the field itself,
        // so the check asks whether the field contains the focused widget.
        QTRY_VERIFY2(field->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->parentWidget()->objectName()));
        // Whole in the view of the step's scroll area.
        QScrollArea *scroll = nullptr;
        // Each step scrolls by itself, and the visible area is the one of the current step.
        for (auto *area :
             open.form->findChildren<QScrollArea *>(QStringLiteral("recordFormScroll")))
            if (area->isVisible())
                scroll = area;
        QVERIFY(scroll);
        // Brings the view and the field to the form's coordinates before comparing. contains()
        // asks for the whole rectangle, so a field cut off at one edge fails.
        const auto shown = [&] {
            const QRect port(scroll->viewport()->mapTo(open.form, QPoint()),
                             scroll->viewport()->size());
            return port.contains(QRect(field->mapTo(open.form, QPoint()), field->size()));
        };
        // Scrolling may follow the change of focus a little later, so this is asked repeatedly.
        QTRY_VERIFY(shown());
    }

    void bookingSendsTheServiceThenItsJobCard() {
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        // Both answers are scripted before anything is submitted, because the job card follows the
        // booking without another click.
        app.server().onJson("POST", "/services", Json::parse(R"({"status": true, "data": {"id": 70,
                                        "job_no": "JOB-2026-0042"}})"));
        app.server().onJson("POST", "/services/add-jobcard", Json{{"success", true}});
        fillStepOne(open);
        // A title of blanks only counts as none, and "Service Booking" is sent in its place.
        TestInput::type(in<AppTextField>(open, "serviceTitle"), QStringLiteral("   "));
        TestInput::type(in<AppTextField>(open, "serviceNote"), QStringLiteral("Bring the keys"));
        TestInput::type(in<AppTextField>(open, "serviceChecklist"), QStringLiteral("Scratches"));
        in<QCheckBox>(open, "serviceWashbay")->setChecked(true);
        auto *diagram = in<DamageDiagram>(open, "damageDiagram");
        // clickAt() takes fractions, which a simulated mouse click cannot give. They must reach
        // the server unrounded, as 100.25 and 80.5.
        diagram->clickAt(QPointF(100.25, 50));
        diagram->clickAt(QPointF(200, 80.5));
        QVERIFY(TestInput::click(open.screen->window(), "serviceContinue"));
        // The expected date and time have separate pickers on step 2 and are sent as one value,
        // "2026-03-05 14:30".
        in<AppDatePicker>(open, "serviceOutDate")->setDate(QDate(2026, 3, 5));
        in<AppTimePicker>(open, "serviceOutTime")->setTime(QTime(14, 30));
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        // The job card is sent after the booking, so once it has arrived the booking can be read
        // without a wait of its own.
        QTRY_COMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), 1);

        Json body = app.server().requestsTo("POST", "/services").constFirst().json();
        COMPARE_JSON(body["job_no"], Json("JOB-2026-0042"));
        // Compared as text, so this check holds whether the id goes out as a number or a string.
        // The comparison of the whole body further down settles which.
        QCOMPARE(JsonReader::text(body["customer_id"]), QString("1"));
        QCOMPARE(JsonReader::text(body["vehicle_id"]), QString("11"));
        // The typed "1,500.50" arrives as a number, without its comma.
        COMPARE_JSON(body["charge"], Json(1500.5));
        COMPARE_JSON(body["kms_run"], Json("12000"));
        COMPARE_JSON(body["title"], Json("Service Booking"));
        // "General Servicing" is offered, so the first choice stays.
        COMPARE_JSON(body["service_category"], Json("General Servicing"));
        COMPARE_JSON(body["washbay"], Json(true));
        COMPARE_JSON(body["car_detail"], Json("Scratches"));
        COMPARE_JSON(body["out_date"], Json("2026-03-05 14:30"));
        // The one text field for a note becomes a list with a single entry, carrying both flags as
        // 0.
        COMPARE_JSON(body["notes"], Json::parse(R"([{"note_text": "Bring the keys", "internal": 0,
                                                 "shared": 0}])"));
        // The suffix is needed because QCOMPARE wants both sides of the same kind and the size is
        // unsigned.
        QCOMPARE(body["markers"].size(), 2u);
        COMPARE_JSON(body["markers"][0]["number"], Json(1));
        COMPARE_JSON(body["markers"][1]["y"], Json(80.5));
        // The whole body in its order; the date is the moment the form opened.
        COMPARE_JSON(body["date"], body["service_date"]);
        // The two dates have just been found equal. Replacing them with a fixed word lets the rest
        // be compared exactly, although the moment of opening differs with each run.
        body["service_date"] = body["date"] = "now";
        // Many values go out under two keys, such as job_no and jobno, or charge and
        // service_charge, and both must stay. The markers likewise repeat their number as "point".
        COMPARE_JSON(body, json(R"({"id": "", "job_no": "JOB-2026-0042", "jobno": "JOB-2026-0042",
            "customer_id": 1, "Customername": 1, "vehicle_id": 11, "vehicalname": 11,
            "service_date": "now", "date": "now", "service_category": "General Servicing",
            "repair_cat": "General Servicing", "service_type": "paid", "assign_to": 5,
            "AssigneTo": 5, "charge": 1500.5, "service_charge": 1500.5, "branch_id": 4,
            "branch": 4, "title": "Service Booking", "detail": "", "details": "",
            "kms_run": "12000", "kms": "12000",
            "markers": [{"x": 100.25, "y": 50.0, "number": 1, "point": 1, "color": "red"},
                        {"x": 200.0, "y": 80.5, "number": 2, "point": 2, "color": "red"}],
            "warranty": "", "washbay": true, "washbay_charge": 0, "mot_status": false,
            "mot_charge": 0, "car_detail": "Scratches",
            "notes": [{"note_text": "Bring the keys", "internal": 0, "shared": 0}],
            "out_date": "2026-03-05 14:30"})"));
        // The job card repeats the booking's number and expected date, which ties the two together
        // on the server.
        Json jobCard = app.server().requestsTo("POST", "/services/add-jobcard").constFirst().json();
        COMPARE_JSON(jobCard["job_no"], Json("JOB-2026-0042"));
        COMPARE_JSON(jobCard["out_date"], Json("2026-03-05 14:30"));
        QTRY_COMPARE(open.screen->snackText(), "Service booked successfully!");
        // A successful booking closes the page by itself.
        QTRY_VERIFY(open.closed->isReady());
        // The task is ready, so this returns at once. The pointer form of any_cast gives null for
        // a result that is not a bool, so a wrong type fails the check instead of throwing. True
        // tells the opener that something was saved.
        const std::any result = QCoro::waitFor(*open.closed);
        QVERIFY(std::any_cast<bool>(&result) && std::any_cast<bool>(result));
    }

    // The saved picture's "Open": shown by the desktop, or said in red when it will not.
    void openingTheSavedPicturesFolder_data() {
        // Whether the desktop agrees to show the folder.
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("refused") << false;
    }
    void openingTheSavedPicturesFolder() {
        QFETCH(bool, shown);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        // Set before the picture is saved, so the answer is ready when the message's button is
        // pressed.
        app.plugins().filePicker->revealAnswer = shown;
        QVERIFY(TestInput::click(open.screen->window(), "downloadDiagramButton"));
        // A diagram without markers can be saved as well, and the message then counts 0.
        QTRY_VERIFY(open.screen->snackText().startsWith("Vehicle diagram with 0 marker(s)"));
        // The message has the file's path on its second line. Cutting off the first line and the
        // file's name leaves the folder, such as "/home/x/Downloads" from
        // "/home/x/Downloads/a.png".
        const QString folder = QFileInfo(open.screen->snackText().section('\n', 1)).absolutePath();
        // The button inside the message itself; pressing it also takes the message away.
        QVERIFY(TestInput::click(open.screen->window(), "snackBarAction"));
        QTRY_COMPARE(app.plugins().filePicker->revealed, QStringList{folder});
        if (shown) {
            // A failure is said on the turn after the folder's answer; a round trip to the
            // server takes longer.
            QVERIFY(app.allAnswered());
            // An empty text means both that the old message is gone and that no failure has
            // replaced it.
            QCOMPARE(open.screen->snackText(), QString());
            return;
        }
        // The message names the folder, so the user can still find the picture by hand.
        QTRY_COMPARE(open.screen->snackText(), "Could not open the folder " + folder);
        QCOMPARE(open.screen->snackColour(), AppTheme::error);
    }

    void aBlankNoteIsNotSent_data() {
        QTest::addColumn<QString>("note");
        // The untouched field and the one with blanks typed into it must give the same request.
        QTest::newRow("left empty") << QString();
        QTest::newRow("only blanks") << QStringLiteral("   ");
    }
    void aBlankNoteIsNotSent() {
        QFETCH(QString, note);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        app.server().onJson("POST", "/services", Json::parse(R"({"status": true, "data": {"id": 70,
                                        "job_no": "JOB-2026-0042"}})"));
        app.server().onJson("POST", "/services/add-jobcard", Json{{"success", true}});
        fillStepOne(open);
        // The empty row types nothing, which leaves the field as the form created it.
        if (!note.isEmpty())
            TestInput::type(in<AppTextField>(open, "serviceNote"), note);
        QVERIFY(TestInput::click(open.screen->window(), "serviceContinue"));
        in<AppDatePicker>(open, "serviceOutDate")->setDate(QDate(2026, 3, 5));
        in<AppTimePicker>(open, "serviceOutTime")->setTime(QTime(14, 30));
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), 1);
        const Json body = app.server().requestsTo("POST", "/services").constFirst().json();
        // Leaving the key out and sending an empty list are both accepted. contains() comes first,
        // so the entry is read only if it exists, and the body is printed when the check fails.
        QVERIFY2(!body.contains("notes") || body["notes"].empty(), body.dump().c_str());
    }

    void picturesGoAsMultipart() {
        TestApp app;
        QTemporaryDir dir;
        // A real file on the disk, since its content has to be put into the request.
        const QString picture = dir.filePath("front.png");
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        // One answer of the file dialog that holds two files, both the same path: choosing a file
        // twice is not merged into one.
        app.plugins().filePicker->answers = {{picture, picture}};
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        app.server().onJson("POST", "/services",
                            Json::parse(R"({"status": true, "data": {"id": 71}})"));
        app.server().onJson("POST", "/services/add-jobcard", Json{{"success", true}});
        fillStepOne(open);
        QVERIFY(TestInput::click(open.screen->window(), "serviceChooseFiles"));
        // The dialog's answer comes back later, so the count is waited for.
        QTRY_COMPARE(open.screen->textOf("serviceFilesCount"), "2 files chosen");
        QCOMPARE(open.screen->findAll("serviceImageChip").size(), 2);
        // A click on a picture's chip removes that picture. Although both chips stand for the same
        // path, only one goes.
        QVERIFY(TestInput::click(open.screen->window(), "serviceImageChip"));
        QTRY_COMPARE(open.screen->textOf("serviceFilesCount"), "1 files chosen");
        open.form->showStep(2);
        runTask(open.form->submit());
        const RecordedRequest sent = app.server().requestsTo("POST", "/services").constFirst();
        int pictures = 0;
        // Each comparison adds 1 or 0, so this counts the parts named "image[]".
        for (const MultipartPart &part : sent.parts)
            pictures += part.name == "image[]";
        // The removed picture must not be sent, so one part is left of the two files chosen.
        QCOMPARE(pictures, 1);
        // The markers go along as a part of their own, even though none was placed.
        QVERIFY(sent.part("markers"));
    }

    void jobNumberFollowsTheMetadataUntilSent() {
        TestApp app;
        // openForm() waits until the metadata has been read, which is just what this test must not
        // do. It therefore signs in and scripts the replies itself.
        app.signIn();
        app.server().onJson("GET", "/services", Json{{"data", Json::array()}});
        ScriptedResponse late = ScriptedResponse::json(serviceMetadata());
        // Keeps the metadata away long enough to see the number that the form shows in the
        // meantime.
        late.delayMs = 300;
        app.server().on("GET", "/services/metadata", late);
        // The form is the first page here, with nothing beneath it, because the test does not
        // close it.
        TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
            return new ServiceFormScreen(std::nullopt, parent);
        });
        QTRY_VERIFY(screen.find<AppTextField>("serviceJobNo"));
        // Until the metadata arrives the form shows a number of its own making with the same
        // prefix.
        QTRY_VERIFY(screen.find<AppTextField>("serviceJobNo")->text().startsWith("JOB-"));
        // Proves that the number just read is not yet the server's; without this the change below
        // could go unnoticed.
        QVERIFY(screen.find<AppTextField>("serviceJobNo")->text() != "JOB-2026-0042");
        // Nobody touches the form between the two checks: the field follows the metadata by
        // itself.
        QTRY_COMPARE(screen.find<AppTextField>("serviceJobNo")->text(), "JOB-2026-0042");
    }

    void failedBookingKeepsEverything_data() {
        // An empty jobCardAnswer means that the booking itself is refused; any other value lets
        // the booking through and has the job card refused. The message is compared only as the
        // beginning of what is shown.
        QTest::addColumn<QString>("jobCardAnswer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::newRow("refused") << "" << 422 << "Vehicle is already booked" << false;
        // The service exists on the server by now, so the form closes despite the red message;
        // staying open would invite a second booking.
        QTest::newRow("job card not opened")
            << "no" << 200 << "The service was booked, but its job card was not opened: " << true;
    }
    void failedBookingKeepsEverything() {
        QFETCH(QString, jobCardAnswer);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        if (jobCardAnswer.isEmpty()) {
            app.server().onJson("POST", "/services", Json{{"message", "Vehicle is already booked"}},
                                status);
        } else {
            app.server().onJson("POST", "/services",
                                Json::parse(R"({"status": true, "data": {"id": 72}})"));
            // The refusal comes with a normal HTTP status and is told by "success" alone.
            app.server().onJson("POST", "/services/add-jobcard",
                                Json{{"success", false}, {"message", "No bay free"}});
        }
        fillStepOne(open);
        open.form->showStep(2);
        // Tells later whether the form still exists, which the plain pointer in OpenForm cannot.
        QPointer<ServiceFormScreen> form = open.form;
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        // The second row gives only the start of the message, so the comparison stops where that
        // text ends.
        QTRY_VERIFY(open.screen->snackText().startsWith(message));
        QCOMPARE(open.screen->snackColour(), AppTheme::error);
        if (closes) {
            QTRY_VERIFY(open.closed->isReady());
        } else {
            // Lets everything outstanding finish first, so that a page closing by mistake would be
            // gone before the check.
            QVERIFY(app.allAnswered());
            QVERIFY(form);
            QCOMPARE(in<AppTextField>(open, "serviceKms")->text(), "12000");
            QCOMPARE(open.form->currentStep(), 2);
        }
    }

    // A booked service's job card left unanswered: booked, its job card perhaps opened, the form
    // kept; the next save sends no second booking, it looks for the job card by its number and
    // sends it only when the server does not hold it. Every row ends with one booking and one
    // job card on the server.
    void aJobCardLeftUnansweredIsOpenedOnce_data() {
        // "broken" is the answer to the first job card request, "made" says whether the server
        // stored the card all the same, and "savedAtOnce" whether that first save already ends in
        // success.
        QTest::addColumn<ScriptedResponse>("broken");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("savedAtOnce");
        // One row for each kind of answer that leaves the outcome open. In all of them the server
        // did make the card, so the second save must find it and send nothing.
        for (const auto &[kind, answer] : unknownAnswers(Json{{"success", true}}))
            QTest::addRow("%s", kind) << answer << true << false;
        // Answered without a word: looked for at once.
        QTest::newRow("null, made") << ScriptedResponse::json(Json()) << true << true;
        // The search finds no card, so it is sent again within the same save, and this time the
        // server makes it.
        QTest::newRow("null, not made") << ScriptedResponse::json(Json()) << false << false;
    }
    void aJobCardLeftUnansweredIsOpenedOnce() {
        QFETCH(ScriptedResponse, broken);
        QFETCH(bool, made);
        QFETCH(bool, savedAtOnce);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        FakeRestServer &server = app.server();
        server.onJson("POST", "/services", Json::parse(R"({"status": true, "data": {"id": 72,
                                        "job_no": "JOB-2026-0042", "customer_id": 1,
                                        "vehicle_id": 11}})"));
        // The server starts without job cards; the list changes only when the slot below makes
        // one.
        server.onJson("GET", "/jobcards", Json{{"data", Json::array()}});
        // The server makes the job card it takes (but for the row where it makes none), one per
        // number, whatever it answers.
        int jobCards = 0;
        // Marks the first job card request, the one for which the "not made" row stores nothing.
        bool first = true;
        // The connection lasts as long as this object. Declared after the counters, it is
        // destroyed before them, so the slot cannot run with references to variables that are
        // gone, although the server lives longer.
        QObject storing;
        connect(&server, &FakeRestServer::requestReceived, &storing, [&] {
            const RecordedRequest last = server.lastRequest();
            if (last.path != QLatin1String("/services/add-jobcard"))
                return;
            // In the row where nothing is made at first, the first request gives false and the
            // second true. It has to be worked out before "first" is cleared on the next line.
            const bool makes = made || !first;
            first = false;
            // A number has one job card at most, so a repeated request does not raise the count.
            // Superfluous requests are caught by counting the requests themselves.
            if (!makes || jobCards > 0)
                return;
            ++jobCards;
            // From now on a search for job cards finds this one, even though the answer to the
            // request that made it said nothing clear.
            server.replaceJson("GET", "/jobcards",
                               Json::parse(R"({"data": [{"id": 9, "job_no": "JOB-2026-0042"}]})"));
        });
        scriptUnknown(server, "POST", "/services/add-jobcard", broken);
        fillStepOne(open);
        open.form->showStep(2);
        QPointer<ServiceFormScreen> form = open.form;
        // The first save: the booking is accepted, and the job card gets the broken answer.
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        if (savedAtOnce) {
            QTRY_COMPARE(open.screen->snackText(), "Service booked successfully!");
        } else {
            QTRY_VERIFY2(open.screen->snackText().startsWith(
                             "The service was booked, but it is not known whether its job card "
                             "was opened."),
                         qPrintable(open.screen->snackText()));
            // The end of the message promises what the second save has to do, and the checks after
            // it hold the form to that.
            QVERIFY2(open.screen->snackText().endsWith(
                         "Saving again looks for its job card and opens it only if it is "
                         "missing."),
                     qPrintable(open.screen->snackText()));
            QVERIFY(app.allAnswered());
            QVERIFY(form);
            // The page stays open, because the job card is still unsettled and the user needs the
            // button to try again.
            QVERIFY(!open.closed->isReady());
            QCOMPARE(in<AppTextField>(open, "serviceKms")->text(), "12000");
            QCOMPARE(open.form->currentStep(), 2);

            // The client is one shared object, and the second save must run with a full 25 seconds
            // for its answers.
            ApiClient::instance().setTimeout(std::chrono::seconds(25));
            // Clears the broken answer. In the rows that come here a job card request would now
            // succeed, so sending one needlessly would show only in the count at the end.
            server.replaceJson("POST", "/services/add-jobcard", Json{{"success", true}});
            QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
            QTRY_COMPARE(open.screen->snackText(), "Service booked successfully!");
        }
        QTRY_VERIFY(open.closed->isReady());
        // Done for the rows that saved at once too, since the shared client outlives this test.
        ApiClient::instance().setTimeout(std::chrono::seconds(25));
        QVERIFY(app.allAnswered());
        // Counted over both saves: the second must go on from the booking already made.
        QCOMPARE(server.requestsTo("POST", "/services").size(), 1);
        QCOMPARE(jobCards, 1);
        // Sent again only where the first made none.
        QCOMPARE(server.requestsTo("POST", "/services/add-jobcard").size(), made ? 1 : 2);
        // Looks at each request, so a repeated one has to name the same service and number as the
        // first. The service's id goes as the text "72", although the booking's answer gave it as
        // a number.
        for (const RecordedRequest &sent : server.requestsTo("POST", "/services/add-jobcard")) {
            COMPARE_JSON(sent.json()["service_id"], Json("72"));
            COMPARE_JSON(sent.json()["job_no"], Json("JOB-2026-0042"));
        }
    }

    void editLoadsTheServiceAndSendsItsChanges() {
        TestApp app;
        // The values differ from what a new form would choose by itself: customer 2 instead of 1,
        // "Brakes", "repeat" and a technician the metadata does not know. A default left standing
        // would therefore be noticed.
        app.server().onJson("GET", "/services/9", Json::parse(R"({"data": {
            "service": {"id": 9, "job_no": "JC-0009", "customer_id": 2, "vehicle_id": 12,
                        "assign_to": 77, "assignee_name": "Old Hand", "service_date": "2026-02-01",
                        "service_category": "Brakes", "service_type": "repeat", "charge": 950,
                        "kms_run": "3000", "title": "Noise", "branch_id": 4},
            "washbay": {"has_washbay": "1", "washbay_charge": 150}, "mot_charge": 0,
            "markers": [{"x": 10, "y": 20, "number": 3}],
            "more_info": {"car_detail": "Dent"}}})"));
        // The server's own words on success are not a failure.
        app.server().onJson("PUT", "/services/9",
                            Json::parse(R"({"status": true, "message": "Service updated",
                                        "data": {"id": 9}})"));
        // Only the id is given; what the form shows has to come from its own request for service
        // 9.
        ServiceModel editing;
        editing.id = "9";
        OpenForm open = openForm(app, serviceMetadata(), editing);
        QVERIFY(open.form);
        // Waits until the loaded service is in the fields, since openForm() looks out for the
        // metadata and the branches and not for this request in particular.
        QTRY_VERIFY(in<AppTextField>(open, "serviceKms")->text() == "3000");
        QCOMPARE(open.screen->find<QAbstractButton>("serviceStep1Tab")->text(),
                 "Step 1: Edit Service");
        // The stored number stays, although the metadata offers the next free one.
        QCOMPARE(in<AppTextField>(open, "serviceJobNo")->text(), "JC-0009");
        QCOMPARE(in<AppDropdown>(open, "serviceCustomer")->value(), QString("2"));
        QCOMPARE(in<AppDropdown>(open, "serviceVehicle")->value(), QString("12"));
        // A mechanic the metadata does not offer is kept, not replaced.
        QCOMPARE(in<AppDropdown>(open, "serviceMechanic")->value(), QString("77"));
        // The label for the unknown technician comes from the service's own assignee_name.
        QVERIFY(labelsOf(in<AppDropdown>(open, "serviceMechanic")).contains("Old Hand"));
        // The edit form accepts the text "1" as a wash bay that is switched on.
        QVERIFY(in<QCheckBox>(open, "serviceWashbay")->isChecked());
        QCOMPARE(in<DamageDiagram>(open, "damageDiagram")->markers().size(), 1);
        // The checklist field is filled from car_detail in more_info.
        QCOMPARE(in<AppTextField>(open, "serviceChecklist")->text(), "Dent");
        QTRY_COMPARE(open.form->window()->focusWidget(),
                     in<AppDropdown>(open, "serviceCustomer")->comboBox());

        TestInput::type(in<AppTextField>(open, "serviceNote"), QStringLiteral("Checked again"));
        open.form->showStep(2);
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/services/9").size(), 1);
        Json body = app.server().requestsTo("PUT", "/services/9").constFirst().json();
        // The ids go back as numbers, also that of the technician who is not in the metadata.
        COMPARE_JSON(body["customer_id"], Json(2));
        COMPARE_JSON(body["assign_to"], Json(77));
        COMPARE_JSON(body["branch_id"], Json(4));
        COMPARE_JSON(body["service_type"], Json("repeat"));
        COMPARE_JSON(body["service_charge"], Json(950.0));
        // The service has no warranty stored and "0" is sent for it, whereas a new booking sends
        // an empty text.
        COMPARE_JSON(body["warranty"], Json("0"));
        // The update speaks of the wash bay as washbay_status with "1" or "0", not as the true or
        // false of a new booking.
        COMPARE_JSON(body["washbay_status"], Json("1"));
        COMPARE_JSON(body["washbay_charge"], Json(150.0));
        COMPARE_JSON(body["mot_status"], Json("0"));
        COMPARE_JSON(body["car_detail"], Json("Dent"));
        COMPARE_JSON(body["notes"][0]["note_text"], Json("Checked again"));
        // No expected date was stored or picked, so the key is left out and not sent empty.
        QVERIFY(!body.contains("out_date"));
        // An update does not send the job number.
        QVERIFY(!body.contains("job_no"));
        // The single stored marker keeps its number 3; it is not counted anew from 1.
        COMPARE_JSON(body["markers"][0]["number"], Json(3));
        // The whole body in its order.
        COMPARE_JSON(body, json(R"({"customer_id": 2, "vehicle_id": 12,
            "service_date": "2026-02-01", "branch_id": 4, "service_category": "Brakes",
            "assign_to": 77, "service_type": "repeat", "service_charge": 950.0,
            "kms_run": "3000", "warranty": "0", "detail": "", "title": "Noise",
            "washbay_status": "1", "washbay_charge": 150.0, "mot_status": "0",
            "mot_charge": 0.0, "markers": [{"x": 10.0, "y": 20.0, "number": 3, "point": 3,
            "color": "red"}], "car_detail": "Dent",
            "notes": [{"note_text": "Checked again", "internal": 0, "shared": 0}]})"));
        // The form's own sentence is shown, not the server's "Service updated".
        QTRY_COMPARE(open.screen->snackText(), "Service updated successfully!");
        QTRY_VERIFY(open.closed->isReady());
    }

    // The warranty and the expected out date the service holds show and go back unchanged.
    void anEditKeepsTheStoredWarrantyAndOutDate() {
        TestApp app;
        // Both values are in more_info, not in the service map. The service leaves out its
        // category and type, which brings out what the form fills in for them.
        app.server().onJson("GET", "/services/9", Json::parse(R"({"data": {
            "service": {"id": 9, "job_no": "JC-0009", "customer_id": 2, "vehicle_id": 12,
                        "assign_to": 5, "service_date": "2026-02-01", "charge": 950,
                        "kms_run": "3000", "branch_id": 4},
            "more_info": {"warranty": "30", "out_date": "2026-02-03 17:00:00"}}})"));
        app.server().onJson("PUT", "/services/9",
                            Json::parse(R"({"status": true, "data": {"id": 9}})"));
        ServiceModel editing;
        editing.id = "9";
        OpenForm open = openForm(app, serviceMetadata(), editing);
        QVERIFY(open.form);
        // Waits for the loaded service; before that the field does not hold the stored warranty.
        QTRY_COMPARE(in<AppTextField>(open, "serviceWarranty")->text(), "30");
        open.form->showStep(2);
        // The one stored value is divided between the two pickers of step 2.
        QCOMPARE(in<AppDatePicker>(open, "serviceOutDate")->date(), QDate(2026, 2, 3));
        QCOMPARE(in<AppTimePicker>(open, "serviceOutTime")->time(), QTime(17, 0));
        QVERIFY(TestInput::click(open.screen->window(), "serviceSubmit"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/services/9").size(), 1);
        const Json body = app.server().requestsTo("PUT", "/services/9").constFirst().json();
        COMPARE_JSON(body["warranty"], Json("30"));
        // The minutes survive but the seconds of "17:00:00" are dropped, since the form sends the
        // same short form as for a new booking.
        COMPARE_JSON(body["out_date"], Json("2026-02-03 17:00"));
        // The missing category and type go out as "General Servicing" and "paid". With no note
        // typed there is no "notes" key, while the empty list of markers is sent.
        COMPARE_JSON(body, json(R"({"customer_id": 2, "vehicle_id": 12,
            "service_date": "2026-02-01", "branch_id": 4,
            "service_category": "General Servicing", "assign_to": 5, "service_type": "paid",
            "service_charge": 950.0, "kms_run": "3000", "warranty": "30", "detail": "",
            "title": "", "washbay_status": "0", "washbay_charge": 0.0, "mot_status": "0",
            "mot_charge": 0.0, "markers": [], "car_detail": "",
            "out_date": "2026-02-03 17:00"})"));
    }

    void failedEditLoadOffersNoSubmit() {
        TestApp app;
        app.server().onJson("GET", "/services/9", Json{{"message", "down"}}, 500);
        ServiceModel editing;
        editing.id = "9";
        OpenForm open = openForm(app, serviceMetadata(), editing);
        QVERIFY(open.form);
        // find() may give null while the load is still running, so it is tested before the
        // visibility is asked.
        QTRY_VERIFY(open.screen->find("serviceLoadFailed") &&
                    open.screen->find("serviceLoadFailed")->isVisible());
        QCOMPARE(open.screen->textOf("serviceLoadFailed"), "Failed to load service details.");
        // The button exists but is hidden, along with the tab that leads to step 2, so the empty
        // form cannot be taken for the stored service.
        QVERIFY(!in<QWidget>(open, "serviceSubmit")->isVisible());
        QVERIFY(!in<QWidget>(open, "serviceStep2Tab")->isVisible());
        // Calls submit() directly, past the hidden button. It must refuse by itself, or default
        // values could overwrite a service that was not loaded.
        runTask(open.form->submit());
        QVERIFY(app.server().requestsTo("PUT", "/services/9").isEmpty());
    }

    void lateLoadToAClosedEditPageChangesNothing() {
        TestApp app;
        ScriptedResponse late = ScriptedResponse::json(
            Json::parse(R"({"data": {"service": {"id": 9, "job_no": "JC-0009"}}})"));
        // Makes the service's own answer slower than the other replies.
        late.delayMs = 300;
        app.server().on("GET", "/services/9", late);
        ServiceModel editing;
        editing.id = "9";
        OpenForm open = openForm(app, serviceMetadata(), editing);
        QVERIFY(open.form);
        // The load must have been asked for, or closing the page would test nothing.
        QTRY_COMPARE(app.server().requestsTo("GET", "/services/9").size(), 1);
        // Closes the page without saving, as going back would.
        QVERIFY(open.screen->navigator()->pop());
        QTRY_VERIFY(open.closed->isReady());
        // Waits until nothing is outstanding, so the checks below cover whatever the answer to the
        // load brought about.
        QVERIFY(app.allAnswered());
        // Only the first page is left: the form is gone and nothing has been put in its place or
        // popped beneath it.
        QCOMPARE(open.screen->navigator()->depth(), 1);
        QCOMPARE(open.screen->snackText(), QString());
        QVERIFY(app.server().requestsTo("PUT", "/services/9").isEmpty());
    }

    // Without a mouse: Tab reaches the diagram, the arrows move its cross-hair, Space or Enter
    // places a marker there or removes the one there, Delete removes the last one.
    void diagramByKeyboard_data() {
        // The keys are pressed in order, and the markers are the positions expected afterwards,
        // oldest first.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<QPoint>>("markers");
        // The cross-hair starts in the middle of the canvas, so the expected positions are given
        // relative to it.
        const QPoint centre(DamageDiagram::canvasWidth / 2, DamageDiagram::canvasHeight / 2);
        QTest::newRow("Space places at the centre")
            << QList<int>{Qt::Key_Space} << QList<QPoint>{centre};
        // Each arrow moves 10 pixels: twice left and once up leads to (-20, -10) from the centre.
        QTest::newRow("arrows move, Enter places")
            << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Return}
            << QList<QPoint>{centre + QPoint(-20, -10)};
        // The second press finds a marker under the cross-hair and removes it, as a click on a
        // marker does.
        QTest::newRow("Space again removes it")
            << QList<int>{Qt::Key_Space, Qt::Key_Space} << QList<QPoint>{};
        // One marker is placed at the centre and one 30 pixels to the right, clear of the first
        // disc's radius of 13. The cross-hair then goes back to the centre and 30 pixels down,
        // onto an empty spot. Delete must remove the second marker, so it goes by the order of
        // placing and not by the cross-hair.
        QTest::newRow("Delete removes the last placed")
            << QList<int>{Qt::Key_Space, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Space, Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Left,
                          Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Delete}
            << QList<QPoint>{centre};
    }
    void diagramByKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(QList<QPoint>, markers);
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        auto *diagram = in<DamageDiagram>(open, "damageDiagram");
        // Without this policy the Tab key would skip the diagram, and setFocus() on the next line
        // would not reveal that.
        QVERIFY(diagram->focusPolicy() & Qt::TabFocus);
        diagram->setFocus(Qt::TabFocusReason);
        // The keys below go through the focused widget's handling, so the focus has to have
        // arrived first.
        QTRY_VERIFY(diagram->hasFocus());
        for (int key : std::as_const(keys))
            QTest::keyClick(diagram, Qt::Key(key));
        QList<QPoint> placed;
        // The positions are stored with fractions. Here they are whole, so turning them into
        // integers loses nothing.
        for (const DamageMarker &marker : diagram->markers())
            placed.append(QPoint(int(marker.x), int(marker.y)));
        QCOMPARE(placed, markers);
        // The cross-hair shows on the screen, never in the saved picture.
        const QPoint onArm = diagram->keyboardPoint().toPoint() + QPoint(8, 0);
        // Allows a difference of up to 11 in each colour channel, since a drawn line may be
        // blended slightly with what is beneath it.
        const auto isRingBlue = [](const QColor &colour) {
            const QColor blue = AppTheme::focusRing;
            return qAbs(colour.red() - blue.red()) < 12 &&
                   qAbs(colour.green() - blue.green()) < 12 &&
                   qAbs(colour.blue() - blue.blue()) < 12;
        };
        // grab() paints the widget as it appears on the screen, while capture(1) below gives the
        // picture that is saved, at the canvas's own size. The same pixel can therefore be
        // compared in both.
        QVERIFY(isRingBlue(diagram->grab().toImage().pixelColor(onArm)));
        QVERIFY(!isRingBlue(diagram->capture(1).pixelColor(onArm)));
    }

    void diagramNumbersMarkersAndSavesItsPicture() {
        TestApp app;
        OpenForm open = openForm(app);
        QVERIFY(open.form);
        auto *diagram = in<DamageDiagram>(open, "damageDiagram");
        // Reads the numbers in the list's order, which shows both the numbering and which markers
        // are left.
        const auto numbers = [diagram] {
            QList<int> shown;
            for (const DamageMarker &marker : diagram->markers())
                shown.append(marker.number);
            return shown;
        };
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(150, 50));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(250, 50));
        // Markers are numbered from 1 in the order they were placed.
        QCOMPARE(numbers(), (QList<int>{1, 2, 3}));
        QCOMPARE(buttonText(*open.screen, "clearMarkersButton"), "Clear All (3)");
        // A click on a marker (inside its disc, off its centre) removes it and places none.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(158, 45));
        // The others keep their numbers after a removal, so a gap is left where 2 was.
        QCOMPARE(numbers(), (QList<int>{1, 3}));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(150, 200));
        // The new marker gets 4, one more than the highest number present. Counting the two that
        // were left would have given 3 a second time.
        QCOMPARE(numbers(), (QList<int>{1, 3, 4}));
        // These clicks remove 4 and then 3, which leaves only 1. The next marker therefore becomes
        // 2: numbers that are free again at the end are reused.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(150, 200));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(250, 50));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(numbers(), (QList<int>{1, 2}));
        QCOMPARE(buttonText(*open.screen, "downloadDiagramButton"), "Download Diagram (2 Markers)");

        QVERIFY(TestInput::click(open.screen->window(), "downloadDiagramButton"));
        QTRY_VERIFY(
            open.screen->snackText().startsWith("Vehicle diagram with 2 marker(s) saved to:\n"));
        // Everything after the first line break of the message, which is the full path of the
        // file.
        const QString path = open.screen->snackText().section('\n', 1);
        QVERIFY(QFileInfo(path).fileName().startsWith("vehicle_condition_"));
        QVERIFY(path.endsWith(".png"));
        // Read back from the disk. A file that is missing or unreadable gives an empty image,
        // which fails the check of the size.
        const QImage saved(path);
        // The picture is saved at three times the canvas. The point read below is therefore (126,
        // 150) for (42, 50) on the canvas: 8 pixels left of the first marker's centre, inside its
        // disc but away from the middle.
        QCOMPARE(saved.size(),
                 QSize(3 * DamageDiagram::canvasWidth, 3 * DamageDiagram::canvasHeight));
        // A marker's red shows where the first one stands.
        QCOMPARE(saved.pixelColor(3 * 42, 3 * 50).red() > 200 &&
                     saved.pixelColor(3 * 42, 3 * 50).green() < 120,
                 true);

        // Clearing also removes the button itself, and the download button drops its count, since
        // there is nothing left to clear or to count.
        QVERIFY(TestInput::click(open.screen->window(), "clearMarkersButton"));
        QVERIFY(diagram->markers().isEmpty());
        QVERIFY(!open.screen->find("clearMarkersButton"));
        QCOMPARE(buttonText(*open.screen, "downloadDiagramButton"), "Download Diagram");
    }

private:
    // Optional, so that init() can put a new directory in place of the old one. QTemporaryDir
    // deletes its folder when it is destroyed, so the pictures of one case disappear as the next
    // begins.
    std::optional<QTemporaryDir> m_home;
};

KESTROVE_TEST(ServiceFormScreenTest)
#include "service_form_screen_test.moc"
