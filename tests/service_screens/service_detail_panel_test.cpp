// The service detail panel through its real widgets against the fake server: the customer band,
// the GENERAL facts and their fall-backs, the damage markers on the diagram, the charge tables,
// the notes with their attachments, the failure page and a late answer to a closed panel.

#include "screens/services/service_detail_panel.h"
#include "service_screen_fixtures.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"
#include "ui/network_image_view.h"
#include "ui/record_table_view.h"
#include "widgets/damage_diagram.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ServiceFixtures;

namespace {

// Kept out of raw strings: moc reads a "//" inside one as a comment.
const char *const kOwnPicture = "http://127.0.0.1:1/own.png";
// Given as the garage's logo next to kOwnPicture, so that the picture's source tells which of the
// two was taken.
const char *const kLogo = "http://127.0.0.1:1/logo.png";
// Goes to the fake launcher, which records the address it is asked to open.
const char *const kAttachment = "https://files.example.test/a.pdf";

// The panel of service 9 over that reply, once it has stopped loading.
TestWindow *openPanel(TestApp &app, const ScriptedResponse &reply) {
    scriptHolder(app, Json{{"data", Json::array()}});
    // Scripted before the panel is shown, because the panel asks for service 9 as it opens.
    app.server().on("GET", "/services/9", reply);
    TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
        return new ServiceDetailViewPanel(QStringLiteral("9"), parent);
    });
    // The cast gives null when the page shown is not the panel. That case and a load that does not
    // end both return null, which callers check before using the screen.
    auto *panel = qobject_cast<ServiceDetailViewPanel *>(screen.page());
    // Loading also ends when the load fails, so the tests of the error page can open the panel
    // through this helper too.
    if (!panel || !TestWait::until([&] { return !panel->isLoading(); }))
        return nullptr;
    return &screen;
}

// Puts the payload under the "data" key that the panel reads from, so that the tests give only its
// content. A reply without that key, or with another status, goes through the other overload.
TestWindow *openPanel(TestApp &app, const Json &data) {
    return openPanel(app, ScriptedResponse::json(Json{{"data", data}}));
}

// Turns a table into one line per row with the cells joined by "|", such as "1|A|0.00|0.00", so
// that one comparison covers the order, the numbering and the text. It reads the model's display
// text, not the values of the reply.
QStringList tableTexts(const RecordTableView *table) {
    QStringList lines;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(row, c).data().toString());
        lines.append(cells.join('|'));
    }
    return lines;
}

// The column titles from left to right, taken from the model's horizontal header.
QStringList headings(const RecordTableView *table) {
    QStringList titles;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        titles.append(table->model()->headerData(c, Qt::Horizontal).toString());
    return titles;
}

} // namespace

// Every case opens a fresh panel on its own TestApp, so no reply or recorded request carries over
// from one data row to the next.
class ServiceDetailPanelTest : public QObject {
    Q_OBJECT
private slots:
    void bandAndGeneralFactsComeFromTheFirstSourceThatHasThem_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("facts"); // name, job, vehicle, plate, assignee
        QTest::addColumn<bool>("titleRow");
        // Each fact is offered by several sources with different values, so the text shown tells
        // which source won: "Honda City" from the general map over "City", "Sneha" over "Vikram",
        // and "Asha Rao" from the customer map over "Row Name".
        QTest::newRow("general map first")
            << Json::parse(R"({"service": {"id": 9, "job_no": "JC-9", "customer_name": "Row Name",
                  "title": "Noise"}, "customer": {"name": "Asha Rao", "mobile_no": "98450",
                  "email": "asha@example.test", "full_address": "12 MG Road"},
                  "vehicle": {"modelname": "City", "number_plate": "KA01"},
                  "assignee_name": "Vikram",
                  "general": {"jobcard_number": "JOB-9", "vehicle_name": "Honda City",
                  "number_plate": "KA01AB", "assigned_to": "Sneha"}})")
            << QStringList{"Asha Rao", "JOB-9", "Honda City", "KA01AB", "Sneha"} << true;
        // With the general, customer and vehicle maps missing, the job number and the name fall
        // back to the service row, and whatever has no source shows "-". An empty title leaves its
        // row out instead of showing "-".
        QTest::newRow("no general, no vehicle")
            << Json::parse(R"({"service": {"id": 9, "job_no": "JC-9", "customer_name": "Row Name",
                  "title": ""}})")
            << QStringList{"Row Name", "JC-9", "-", "-", "-"} << false;
        // The vehicle map and the assignee's name step in for the missing general map. A null
        // customer name with no customer_name in the row ends at the word "Customer".
        QTest::newRow("vehicle map and assignee")
            << Json::parse(R"({"service": {"id": 9, "job_no": "JC-9"}, "customer": {"name": null},
                  "vehicle": {"modelname": "Swift", "number_plate": "MH12"},
                  "assignee_name": "Vikram"})")
            << QStringList{"Customer", "JC-9", "Swift", "MH12", "Vikram"} << false;
    }
    void bandAndGeneralFactsComeFromTheFirstSourceThatHasThem() {
        QFETCH(Json, data);
        QFETCH(QStringList, facts);
        QFETCH(bool, titleRow);
        TestApp app;
        TestWindow *screen = openPanel(app, data);
        // Stops here when the panel could not be opened, since each line below uses the pointer.
        QVERIFY(screen);
        QCOMPARE(screen->textOf("serviceCustomerName"), facts.at(0));
        QCOMPARE(screen->textOf("info_Jobcard_Number"), facts.at(1));
        QCOMPARE(screen->textOf("info_Vehicle_Name"), facts.at(2));
        QCOMPARE(screen->textOf("info_Number_Plate"), facts.at(3));
        QCOMPARE(screen->textOf("info_Assigned_To"), facts.at(4));
        // Compares presence with presence, so the one line covers rows that expect a title and
        // rows that expect none.
        QCOMPARE(screen->find("info_Title") != nullptr, titleRow);
        const auto *tabs = screen->find<QTabWidget>("serviceDetailTabs");
        QCOMPARE(tabs->tabText(0), "GENERAL");
        QCOMPARE(tabs->tabText(1), "NOTES");
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // The band names the customer in full and the service type is in the lists' words, not the
    // wire's.
    void theCustomerAndTypeReadAsTheListsShowThem_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        // Builds the reply of one row. An empty argument leaves its key out altogether, which is a
        // different case from passing "{}", where the map is there but holds nothing.
        const auto detail = [](const char *customer, const char *more) {
            Json data = Json::parse(R"({"service": {"id": 9, "job_no": "JC-9",
                "customer_name": "Row Name"}})");
            if (*customer)
                data["customer"] = Json::parse(customer);
            if (*more)
                data["more_info"] = Json::parse(more);
            return data;
        };
        // The two names are joined by one blank, and the wire's "paid" becomes "Paid".
        QTest::newRow("first and last name, paid")
            << detail(R"({"name": "Aarav", "lastname": "Sharma"})", R"({"service_type": "paid"})")
            << "Aarav Sharma"
            << "Paid";
        // A null last name adds neither a word nor a trailing blank, and the type is recognised
        // whatever its case: "FREE" reads "Free".
        QTest::newRow("first name alone, free")
            << detail(R"({"name": "Aarav", "lastname": null})", R"({"service_type": "FREE"})")
            << "Aarav"
            << "Free";
        // Blanks around the type are ignored, and without a customer map the name comes from the
        // service row.
        QTest::newRow("no customer map, repeat")
            << detail("", R"({"service_type": " repeat "})") << "Row Name"
            << "Repeat";
        // A customer map whose names are empty or blank counts as having no name, so the row's
        // name is used. A type that is not one of the known words is shown as the server sent it.
        QTest::newRow("blank name, a type of the server's own")
            << detail(R"({"name": "", "lastname": " "})", R"({"service_type": "Warranty"})")
            << "Row Name"
            << "Warranty";
        // The more_info map is there but empty, so the type has nothing to show but "-".
        QTest::newRow("no type") << detail(R"({"name": "Priya", "lastname": "Nair"})", R"({})")
                                 << "Priya Nair"
                                 << "-";
    }
    void theCustomerAndTypeReadAsTheListsShowThem() {
        QFETCH(Json, data);
        QFETCH(QString, name);
        QFETCH(QString, type);
        TestApp app;
        TestWindow *screen = openPanel(app, data);
        QVERIFY(screen);
        QCOMPARE(screen->textOf("serviceCustomerName"), name);
        QCOMPARE(screen->textOf("info_Service_Type"), type);
    }

    // A contact that is empty gets no widget at all, so the check is on presence and not on an
    // empty text. The address is given under "address" alone here, without the "full_address" key
    // that another test's reply has.
    void bandShowsOnlyTheContactsItHas() {
        TestApp app;
        TestWindow *screen =
            openPanel(app, Json::parse(R"({"service": {"id": 9}, "customer": {"name": "Asha",
                 "mobile_no": "98450", "email": "", "address": "Old Town"}})"));
        QVERIFY(screen);
        QVERIFY(screen->find("serviceCustomerPhone"));
        QVERIFY(!screen->find("serviceCustomerEmail"));
        QCOMPARE(screen->textOf("serviceCustomerPhone"), "98450");
        QCOMPARE(screen->textOf("serviceCustomerAddress"), "Old Town");
    }

    void moreInfoAndPictureFollowTheirRules() {
        TestApp app;
        // The reply holds both a picture of the service's own and a garage logo, and more_info
        // values of several kinds: text, a number, an empty string and, for the out date and the
        // service type, no key.
        TestWindow *screen =
            openPanel(app, Json{{"service", {{"id", 9}}},
                                {"images", Json::array({Json{{"image_url", kOwnPicture}}})},
                                {"garage_info", {{"logo_url", kLogo}}},
                                {"more_info", Json::parse(R"({"in_date": "2026-03-01",
                       "repair_category": "Brakes", "details": 12.5, "car_detail": ""})")}});
        QVERIFY(screen);
        // The garage's logo wins over the service's own picture. Only the address is compared, so
        // the test does not depend on any picture being loaded.
        QCOMPARE(screen->find<NetworkImageView>("servicePicture")->source(), QString(kLogo));
        QCOMPARE(screen->textOf("info_In_Date"), "2026-03-01");
        // A date the server left out keeps its line and shows "-", unlike the checklist below,
        // whose line disappears.
        QCOMPARE(screen->textOf("info_Out_Date"), "-");
        QCOMPARE(screen->textOf("info_Repair_Category"), "Brakes");
        QCOMPARE(screen->textOf("info_Service_Type"), "-");
        // The number 12.5 is accepted where text is usual and is shown without padding or
        // rounding.
        QCOMPARE(screen->textOf("info_Details"), "12.5");
        // An empty checklist leaves its line out.
        QVERIFY(!screen->find("info_PreInspection_Checklist"));
    }

    // Details the more-info block leaves out (or leaves empty) come from the booking itself.
    void detailsShowWhereverTheServerHoldsThem_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("shown");
        // The more_info map is present but has no details key, so its mere presence must not hide
        // the booking's text.
        QTest::newRow("booking only") << Json::parse(R"({"service": {"id": 9,
            "details": "Customer reports squeaky brakes"}, "more_info": {"in_date": "2026-03-01"}})")
                                      << "Customer reports squeaky brakes";
        // The booking may hold its text under "detail" as well as "details", and a null in
        // more_info counts as missing.
        QTest::newRow("more info null") << Json::parse(R"({"service": {"id": 9,
            "detail": "Oil leak"}, "more_info": {"details": null}})")
                                        << "Oil leak";
        // When both have a text, the one in more_info is shown.
        QTest::newRow("more info first") << Json::parse(R"({"service": {"id": 9,
            "details": "Old"}, "more_info": {"details": "Brakes checked"}})")
                                         << "Brakes checked";
        // With no text anywhere, the line stays and shows "-".
        QTest::newRow("none") << Json::parse(R"({"service": {"id": 9}})") << "-";
    }
    void detailsShowWhereverTheServerHoldsThem() {
        QFETCH(Json, data);
        QFETCH(QString, shown);
        TestApp app;
        TestWindow *screen = openPanel(app, data);
        QVERIFY(screen);
        QCOMPARE(screen->textOf("info_Details"), shown);
    }

    void markersStandOnTheDiagramWhereTheyWereStored() {
        TestApp app;
        TestWindow *screen = openPanel(app, Json::parse(R"({"service": {"id": 9}, "markers": [
                 {"x": 100, "y": 50, "number": 1}, {"x": 200, "y": 80, "number": 2}]})"));
        QVERIFY(screen);
        QVERIFY(screen->find("damageSection"));
        // The badge gives the number of stored markers, here two.
        QCOMPARE(screen->textOf("damageBadge"), "2 Damage Point(s) Marked");
        auto *diagram = screen->find<DamageDiagram>("damageDiagram");
        // The diagram is held at exactly its canvas size, so a stored position is also a pixel
        // position on the widget and no scaling enters the checks below.
        QCOMPARE(diagram->size(), QSize(DamageDiagram::canvasWidth, DamageDiagram::canvasHeight));
        QCOMPARE(diagram->markers().size(), 2);
        // A disc 26 pixels across is centred on each stored position; a read-only diagram keeps
        // its markers when clicked.
        QCOMPARE(diagram->markerAt(QPointF(87 + 13, 37 + 13)), 0);
        // markerAt() answers with the place in the list, counted from 0, not with the marker's own
        // number: the marker numbered 2 is found at index 1. Its disc starts at (187, 67), and 13
        // more each way is its centre, (200, 80).
        QCOMPARE(diagram->markerAt(QPointF(187 + 13, 67 + 13)), 1);
        // This point lies 50 or more pixels from both centres, far outside discs with a radius of
        // 13, and -1 means that no marker is there.
        QCOMPARE(diagram->markerAt(QPointF(150, 150)), -1);
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(diagram->markers().size(), 2);
        // Without a picture of its own, the default outline on the API's host.
        QVERIFY(diagram->pictureAddress().endsWith("/public/img/Carcondition/carimage2.png"));
    }

    // Without a "markers" key neither the section nor its diagram is built, so there is no hidden
    // widget to find.
    void noMarkersNoDamageSection() {
        TestApp app;
        TestWindow *screen = openPanel(app, Json::parse(R"({"service": {"id": 9}})"));
        QVERIFY(screen);
        QVERIFY(!screen->find("damageSection"));
        QVERIFY(!screen->find("damageDiagram"));
    }

    void chargesAreSplitByTypeAndNumbered_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("observation");
        QTest::addColumn<QStringList>("other");
        // Types come both as numbers and as text, and one row of each shown type gives almost
        // nothing, which brings out the values filled in. Type 2 belongs to neither table.
        const Json rows = Json::parse(R"([
            {"type": 0, "category": "Brakes", "category_comments": "Pads worn",
             "service_charge": 200, "product_name": "Pads", "price": 800, "quantity": 2,
             "discount": 5, "tax": 18, "total_price": 1600},
            {"type": "0"},
            {"type": 1, "comment": "Wheel alignment", "price": 450, "total_price": 450},
            {"type": "1", "total_price": 99.5},
            {"type": 2, "comment": "hidden"}])");
        // Each table counts from 1 by itself. Missing observation values become "-" for text, 0.00
        // for money, 1 for the quantity and 0 for the percentages. In the other table a missing
        // price takes the total: 99.5 shows in both columns. Values that were sent appear as sent,
        // so 200 does not become 200.00.
        QTest::newRow("types 0, 1 and others")
            << Json{{"service", {{"id", 9}}}, {"service_pros", rows}}
            << QStringList{"1|Brakes|Pads worn|200|Pads|800|2|5|18|1600",
                           "2|-|-|0.00|-|0.00|1|0|0|0.00"}
            << QStringList{"1|Wheel alignment|450|450", "2|-|99.5|99.5"};
        // The two extra charges come after the type 1 rows and carry on their numbering, as 3 and
        // 4. They are written with two decimals, whether the amount came as the number 350 or the
        // text "200".
        QTest::newRow("MOT and wash bay follow the charges")
            << Json{{"service", {{"id", 9}, {"mot_charge", 350}}},
                    {"service_pros", Json::parse(R"([{"type": 1, "comment": "A"},
                        {"type": 1, "comment": "B"}])")},
                    {"washbay", {{"has_washbay", 1}, {"washbay_charge", "200"}}}}
            << QStringList{}
            << QStringList{"1|A|0.00|0.00", "2|B|0.00|0.00", "3|MOT Testing Charges|350.00|350.00",
                           "4|Wash Bay Service|200.00|200.00"};
        // The text "1" does not switch the wash bay on, though the number 1 does in the row above.
        // The MOT charge, in contrast, is accepted as text. Only the MOT line is left, numbered 1.
        QTest::newRow("wash bay flag as text does not count")
            << Json{{"service", {{"id", 9}, {"mot_charge", "350"}}},
                    {"washbay", {{"has_washbay", "1"}, {"washbay_charge", 200}}}}
            << QStringList{} << QStringList{"1|MOT Testing Charges|350.00|350.00"};
        // The wash bay is switched on but has no charge, so it adds no line, and both tables are
        // missing.
        QTest::newRow("nothing to charge")
            << Json{{"service", {{"id", 9}}}, {"washbay", {{"has_washbay", true}}}} << QStringList{}
            << QStringList{};
    }
    void chargesAreSplitByTypeAndNumbered() {
        QFETCH(Json, data);
        QFETCH(QStringList, observation);
        QFETCH(QStringList, other);
        TestApp app;
        TestWindow *screen = openPanel(app, data);
        QVERIFY(screen);
        auto *observed = screen->find<RecordTableView>("observationTable");
        // A table with no rows is not built at all, so the widget must exist exactly when lines
        // are expected.
        QCOMPARE(observed != nullptr, !observation.isEmpty());
        if (observed) {
            QCOMPARE(tableTexts(observed), observation);
            // The headings are checked as a whole, in order, because the joined cells above mean
            // something only under these columns.
            QCOMPARE(headings(observed),
                     (QStringList{"#", "Category", "Observation Point", "Service Charge",
                                  "Product Name", "Price (\u20B9)", "Quantity", "Discount(%)",
                                  "Tax (%)", "Total Price (\u20B9)"}));
        }
        auto *others = screen->find<RecordTableView>("otherChargesTable");
        QCOMPARE(others != nullptr, !other.isEmpty());
        // The note about no other charges takes the table's place: exactly one of the two is
        // there.
        QCOMPARE(screen->find("noOtherCharges") != nullptr, other.isEmpty());
        if (others) {
            QCOMPARE(tableTexts(others), other);
            QCOMPARE(headings(others),
                     (QStringList{"#", "Charge for", "Price (\u20B9)", "Total Price (\u20B9)"}));
        }
    }

    void notesShowTheirAttachments() {
        TestApp app;
        // Three shapes of attachments: a list in which one of three entries is usable, a list with
        // no usable entry, and something that is not a list. The word ATTACHMENT stands where an
        // address would.
        TestWindow *screen = openPanel(app, Json::parse(R"({"service": {"id": 9}, "notes": [
                {"notes": "Customer waiting", "created_at": "2026-03-01 10:00",
                 "attachments": [{"attachment_url": "ATTACHMENT"},
                                 "not a map", {"attachment_url": ""}]},
                {"notes": "Only broken attachments", "attachments": [{"name": "x"}]},
                {"notes": "No attachments", "attachments": "none"}]})"));
        QVERIFY(screen);
        // Brings the second tab, NOTES, to the front, since the panel opens on GENERAL.
        screen->find<QTabWidget>("serviceDetailTabs")->setCurrentIndex(1);
        const QList<QWidget *> cards = screen->findAll("noteCard");
        QCOMPARE(cards.size(), 3);
        QStringList shown;
        for (QWidget *card : cards) {
            QStringList texts;
            // Empty labels are skipped, so a note without a date is described by its text alone
            // and not by a gap between two bars.
            for (QLabel *label : card->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts.append(label->text());
            // The last part is the number of attachment buttons. The first card therefore reads
            // "Customer waiting|2026-03-01 10:00|Attachments:|1".
            texts.append(
                QString::number(card->findChildren<QPushButton *>("noteAttachment").size()));
            shown.append(texts.join('|'));
        }
        // The heading appears as soon as the attachments are a list with entries, even if none can
        // be opened; each unusable entry merely gets no button. Attachments that are not a list
        // get no heading either.
        QCOMPARE(shown,
                 (QStringList{"Customer waiting|2026-03-01 10:00|Attachments:|1",
                              "Only broken attachments|Attachments:|0", "No attachments|0"}));
    }

    void attachmentOpensThroughTheLauncher_data() {
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<int>("launched");
        QTest::addColumn<QString>("snack");
        // The snack column doubles as the switch for the test: left empty, the launched address is
        // checked; filled, the message is.
        QTest::newRow("opens") << true << 1 << "";
        QTest::newRow("cannot open") << false << 0 << "Could not open file.";
    }
    void attachmentOpensThroughTheLauncher() {
        QFETCH(bool, canOpen);
        QFETCH(int, launched);
        QFETCH(QString, snack);
        TestApp app;
        // Set before the panel is opened, so the fake already has its answer when the click asks
        // for it.
        app.plugins().urlLauncher->answer = canOpen;
        TestWindow *screen = openPanel(
            app,
            Json{{"service", {{"id", 9}}},
                 {"notes",
                  Json::array({Json{
                      {"notes", "n"},
                      {"attachments", Json::array({Json{{"attachment_url", kAttachment}}})}}})}});
        QVERIFY(screen);
        screen->find<QTabWidget>("serviceDetailTabs")->setCurrentIndex(1);
        QVERIFY(TestInput::click(screen->window(), "noteAttachment"));
        // For the row that expects no launch this holds at once and proves little by itself;
        // there, the wait for the message below shows that the launcher's refusal has been dealt
        // with.
        QTRY_COMPARE(app.plugins().urlLauncher->launched.size(), launched);
        if (!snack.isEmpty())
            QTRY_COMPARE(screen->snackText(), snack);
        else
            QCOMPARE(app.plugins().urlLauncher->launched.constFirst(), QUrl(kAttachment));
    }

    // The reply has no "notes" key at all, and the tab shows a sentence instead of staying blank.
    void emptyNotes() {
        TestApp app;
        TestWindow *screen = openPanel(app, Json::parse(R"({"service": {"id": 9}})"));
        QVERIFY(screen);
        screen->find<QTabWidget>("serviceDetailTabs")->setCurrentIndex(1);
        QCOMPARE(screen->textOf("notesEmpty"), "No notes available.");
    }

    void failedLoadShowsTheErrorPage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        // Two different failures must end on the same page: a refused request, and an accepted one
        // whose body lacks the "data" key.
        QTest::newRow("server error") << 500 << Json{{"message", "down"}};
        QTest::newRow("no data") << 200 << Json{{"status", true}};
    }
    void failedLoadShowsTheErrorPage() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        // Goes through the overload that takes a whole reply, because the other one would wrap the
        // body in "data" and so undo the second row.
        TestWindow *screen = openPanel(app, ScriptedResponse::json(body, status));
        QVERIFY(screen);
        QCOMPARE(screen->textOf("panelTitle"), "Error");
        QCOMPARE(screen->textOf("centredText"), "Failed to load service details.");
        // The error page replaces the tabs, so no half-filled facts are left beside the message.
        QVERIFY(!screen->find("serviceDetailTabs"));
    }

    void lateAnswerToAClosedPanelChangesNothing() {
        TestApp app;
        scriptHolder(app, bookings());
        ScriptedResponse slow = ScriptedResponse::json(
            Json::parse(R"({"data": {"service": {"id": 2}, "customer": {"name": "Late"}}})"));
        // Holds the answer back for 300 milliseconds, which leaves time to open the panel and
        // dismiss it first.
        slow.delayMs = 300;
        app.server().on("GET", "/services/2", slow);
        TestWindow &screen =
            app.show([](QWidget *parent) -> QWidget * { return new ServiceListScreen(parent); });
        // The rows of bookings() must be in the list before one of them can be clicked.
        QTRY_COMPARE(rowCount(screen), 4);
        QVERIFY(ListRows::click(screen.listView(), "2", RecordRowDelegate::Part::View));
        // The request has to reach the server before the panel is closed; otherwise there would be
        // no late answer to test.
        QTRY_COMPARE(app.server().requestsTo("GET", "/services/2").size(), 1);
        QTRY_COMPARE(screen.panels().size(), 1);
        // Dismissed by a click on the dimmed area before the answer arrives.
        QWidget *barrier = screen.find("overlayBarrier");
        QVERIFY(barrier);
        // A point close to the barrier's top left corner.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(screen.panels().size(), 0);
        // Waits for the delayed answer to be given. Checking sooner would pass simply because it
        // had not come yet.
        QVERIFY(app.allAnswered());
        QVERIFY(!screen.find("serviceCustomerName"));
        QCOMPARE(screen.snackText(), QString());
        // The list behind the panel still has its four rows, so the late answer did not disturb it
        // either.
        QCOMPARE(rowCount(screen), 4);
    }
};

KESTROVE_TEST(ServiceDetailPanelTest)
#include "service_detail_panel_test.moc"
