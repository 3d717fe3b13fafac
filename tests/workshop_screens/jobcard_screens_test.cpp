// The job-card queue and its steps as a user meets them: the table's columns and search, the row
// menu by the job card's state, issuing a gate pass, processing in the side panel, the invoice
// dialog's totals and body, and the gate-pass list's search, slip and delete.

#include "core/app_theme.h"
#include "providers/jobcard_provider.h"
#include "screens/gatepasses/gatepass_list_screen.h"
#include "screens/gatepasses/gatepass_row_delegate.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_process_screen.h"
#include "screens/jobcards/jobcard_table.h"
#include "support/list_rows.h"
#include "support/pdf_text.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/record_list_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace TestInput;

namespace {

// Two job cards chosen so that each one lacks what the other has. The first names no service type
// and no upcoming date, the second no mechanic and no number plate, so one load shows both the
// given values and the texts that stand for missing ones. The plate MH12AB1234 is the one value
// here that contains "ab", which the search test relies on.
const Json kQueue = Json::parse(R"({"data": [
    {"id": 1, "job_no": "JOB-1", "customer_name": "Asha Rao", "number_plate": "MH12AB1234",
     "service_date": "2026-12-13 10:30:00", "assignee_name": "Ravi", "status": "Open"},
    {"id": 2, "job_no": "JOB-2", "customer_name": "Dev Menon", "service_type": "Free",
     "service_date": "Today", "upcoming_service_date": "2027-03-01", "status": "Completed",
     "has_invoice": 1}]})");

// Signs in and scripts the three lists before a screen is built, because the screen may ask for
// them as soon as it is shown. A caller that needs other job cards passes its own answer; the
// gate-pass list and the metadata stay empty.
void serveQueue(TestApp &app, const Json &queue = kQueue) {
    app.signIn();
    app.server().onJson("GET", "/jobcards", queue);
    app.server().onJson("GET", "/gatepass/list", json(R"({"data": []})"));
    app.server().onJson("GET", "/jobcards/metadata", json(R"({"data": {}})"));
}

// The queue and two gate passes, the second without customer or mobile.
void serveGatePasses(TestApp &app) {
    // The gate-pass route already has an empty answer from serveQueue, so the two passes are put
    // in with replace, and that has to come after this call.
    serveQueue(app);
    app.server().replace("GET", "/gatepass/list", ScriptedResponse::json(json(R"({"data": [
        {"id": 1, "gatepass_no": "GP-1", "job_no": "JOB-1", "customer_name": "Asha",
         "customer_mobile": "98200", "vehicle_name": "Swift", "number_plate": "MH12",
         "created_at": "2026-12-13T10:00:00Z", "out_date": "2026-12-13 18:00"},
        {"id": 2, "gatepass_no": "GP-2", "job_no": "JOB-2", "vehicle_name": "City"}]})")));
}

// Callers read cells and click rows straight away, so this waits until the table has been built
// and is visible. The wait goes through the page on every try, because the table pointer can still
// be null while the queue loads.
JobCardListScreen *openQueue(TestApp &app) {
    TestWindow &window = app.show([](QWidget *parent) { return new JobCardListScreen(parent); });
    auto *page = qobject_cast<JobCardListScreen *>(window.page());
    (void)TestWait::until(
        [page] { return page->jobCardTable() && page->jobCardTable()->isVisible(); });
    return page;
}

// Reads one row as the model's display text, leaving out the last column. Callers compare the
// whole list, so a column added, removed or moved in the table changes the expected lists of seven
// texts.
QStringList cellsOf(JobCardListScreen *page, int row) {
    QStringList cells;
    QAbstractItemModel *model = page->jobCardTable()->model();
    for (int column = 0; column < model->columnCount() - 1; ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Returns the values of the visible menu entries in the order they are found, so callers can
// compare order as well as content. If no menu appears in time the list is empty and the caller's
// comparison fails.
QStringList shownMenu(TestWindow &window) {
    QStringList values;
    (void)TestWait::until([&] {
        // The condition runs again and again until it holds, so entries gathered by an earlier try
        // have to go first or they would be counted twice.
        values.clear();
        for (auto *item :
             window.window()->findChildren<QAbstractButton *>(QStringLiteral("popupMenuItem")))
            if (item->isVisible())
                values << item->property("value").toString();
        return !values.isEmpty();
    });
    return values;
}

// The click goes to the viewport, not to the table widget, because the button's rectangle is used
// as a viewport position. The button is reached through that rectangle, and not looked up as a
// child widget.
void openRowMenu(JobCardListScreen *page, int row) {
    QWidget *viewport = page->jobCardTable()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, page->menuButtonRect(row).center());
}

// Picks an entry from a menu that openRowMenu has just asked for. The entry may not exist yet, so
// the condition both stores the pointer and tests it; after a timeout it returns false for the
// caller to check with QVERIFY.
bool chooseStep(TestWindow &window, const QString &value) {
    QAbstractButton *entry = nullptr;
    if (!TestWait::until([&] { return (entry = popupMenuEntry(window.window(), value)); }))
        return false;
    entry->click();
    return true;
}

// Wraps one job card's fields in the list answer the queue expects, so that card is row 0. The
// fields must be one complete JSON object.
Json oneJobCard(const char *fields) {
    Json answer = json(R"({"data": []})");
    answer["data"].push_back(json(fields));
    return answer;
}

} // namespace

// Each test builds its own TestApp, so the sign-in, the scripted answers and the recorded requests
// do not carry over from one test or data row to the next. Routes are scripted before the screen
// or dialog opens. Qt's check macros leave the function on failure, so the helpers above hand
// results back and the tests do the checking.
class JobCardScreensTest : public QObject {
    Q_OBJECT
private slots:
    void queueShowsItsColumnsAndSearches() {
        TestApp app;
        serveQueue(app);
        JobCardListScreen *page = openQueue(app);
        TestWindow &window = *app.window();
        // The first card names no service type and shows "Paid", has no upcoming date and shows
        // "Not Added", and its service date loses the time: "2026-12-13 10:30:00" becomes
        // "2026-12-13".
        QCOMPARE(cellsOf(page, 0), (QStringList{"JOB-1", "Paid", "Asha Rao", "Ravi", "2026-12-13",
                                                "Not Added", "Open"}));
        // A job card naming no mechanic says so, not the stand-in name.
        QCOMPARE(cellsOf(page, 1), (QStringList{"JOB-2", "Free", "Dev Menon", "Not assigned",
                                                "Today", "2027-03-01", "Completed"}));
        // The search drops the blanks around the text and ignores case: "  ab " finds JOB-1
        // through its plate MH12AB1234, although the plate is not among the columns compared
        // above.
        type(window.find<AppTextField>(QStringLiteral("searchField")), QStringLiteral("  ab "));
        QTRY_COMPARE(page->jobCardTable()->model()->rowCount(), 1);
        QCOMPARE(cellsOf(page, 0).constFirst(), QStringLiteral("JOB-1"));
        // The field still holds the earlier search, so this text has to replace it and not be
        // added to it.
        retype(window.find<AppTextField>(QStringLiteral("searchField")), QStringLiteral("zzz"));
        QTRY_COMPARE(window.textOf(QStringLiteral("centredText")),
                     QStringLiteral("No job cards found"));
    }

    // The advice follows the search text and not whether job cards are held. With an empty queue,
    // "ab" gives the advice to change the search, while three blanks count as no search and give
    // the advice to create a card.
    void theEmptyQueueSaysWhatToDoNext_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("detail");
        const QString create = QStringLiteral("Create a new service job card to get started");
        const QString change = QStringLiteral("Try changing your search query");
        QTest::newRow("nothing held") << false << "" << create;
        QTest::newRow("nothing held, blanks typed") << false << "   " << create;
        QTest::newRow("nothing held, searching") << false << "ab" << change;
        QTest::newRow("no match") << true << "zzz" << change;
    }
    void theEmptyQueueSaysWhatToDoNext() {
        QFETCH(bool, held);
        QFETCH(QString, search);
        QFETCH(QString, detail);
        TestApp app;
        serveQueue(app, held ? kQueue : json(R"({"data": []})"));
        TestWindow &window =
            app.show([](QWidget *parent) { return new JobCardListScreen(parent); });
        // With job cards served, the test waits for the table first, so that "zzz" is known to
        // miss loaded cards and not a queue that is still on its way. The rows without cards have
        // no such table to wait for and go straight to the search.
        if (held)
            QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.page())->jobCardTable());
        type(window.find<AppTextField>(QStringLiteral("searchField")), search);
        QTRY_COMPARE(window.textOf(QStringLiteral("centredText")),
                     QStringLiteral("No job cards found"));
        QTRY_COMPARE(window.textOf(QStringLiteral("emptyDetail")), detail);
        QVERIFY(window.find<QLabel>(QStringLiteral("emptyDetail"))->isVisible());
    }

    // The rows pin down what each entry depends on. "create_invoice" shows while no invoice is
    // known, "edit" and "process" show until the card is completed, and "gate_pass" needs a
    // completed, invoiced card without a pass. An invoice may be known from has_invoice as true, 1
    // or "1", from an invoice object, or from a sales_id.
    void rowMenuFollowsTheState_data() {
        QTest::addColumn<QString>("jobCard");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("open, not invoiced")
            << R"({"id": 5, "status": "Open"})" << QStringList{"create_invoice", "edit", "process"};
        QTest::newRow("lower-case completed counts as completed")
            << R"({"id": 5, "status": "completed", "has_invoice": true})"
            << QStringList{"completed", "gate_pass"};
        QTest::newRow("invoiced, in progress")
            << R"({"id": 5, "status": "In Progress", "invoice": {"id": 3}})"
            << QStringList{"edit", "process"};
        // There is no gatepass_no here, so the state alone has to keep a second pass from being
        // offered.
        QTest::newRow("gate pass issued")
            << R"({"id": 5, "status": "Gate Pass Issued", "has_invoice": "1"})"
            << QStringList{"completed"};
        QTest::newRow("completed, not invoiced")
            << R"({"id": 5, "status": "Completed"})" << QStringList{"create_invoice", "completed"};
        // This card has no has_invoice; its sales_id is enough to hide "create_invoice". Its
        // gatepass_no is what hides "gate_pass", although the state is still "Completed".
        QTest::newRow("completed with a pass")
            << R"({"id": 5, "status": "Completed", "sales_id": 4, "gatepass_no": "GP-9"})"
            << QStringList{"completed"};
    }
    void rowMenuFollowsTheState() {
        QFETCH(QString, jobCard);
        TestApp app;
        serveQueue(app, oneJobCard(jobCard.toUtf8().constData()));
        JobCardListScreen *page = openQueue(app);
        openRowMenu(page, 0);
        // The lists are compared in order, so moving an entry within the menu fails this check as
        // surely as adding or dropping one.
        QTEST(shownMenu(*app.window()), "menu");
    }

    // Success takes more than a 200 with a true status: the answer must also carry the new record,
    // so the "no record" row fails. A refusal shows the same fixed text, not the server's "Invoice
    // unpaid".
    void issuingAGatePass_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("issued") << 200 << json(R"({"status": true, "data": {"id": 4}})")
                                << "Gate Pass created successfully";
        QTest::newRow("no record")
            << 200 << json(R"({"status": true})") << "Failed to create Gate Pass";
        QTest::newRow("refused") << 422 << json(R"({"message": "Invoice unpaid"})")
                                 << "Failed to create Gate Pass";
    }
    void issuingAGatePass() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        serveQueue(app, oneJobCard(R"({"id": 5, "job_no": "JOB-5", "status": "Completed",
                                        "has_invoice": 1})"));
        JobCardListScreen *page = openQueue(app);
        TestWindow &window = *app.window();
        ScriptedResponse slow = ScriptedResponse::json(answer, status);
        // The delay keeps the first request open long enough to open the menu a second time and
        // find the step disabled. Without it the answer could arrive first and the step would
        // rightly be enabled or gone.
        slow.delayMs = 150;
        app.server().on("POST", "/gatepass/store", slow);
        // Opening the queue has already asked for /jobcards. Those requests are cleared so that
        // the count at the end of the test is of reloads alone.
        app.server().clearRequests();
        openRowMenu(page, 0);
        QVERIFY(chooseStep(window, QStringLiteral("gate_pass")));
        // Waits until the request has reached the server, because the second look at the menu
        // means something only while the first step is under way.
        QTRY_COMPARE(app.server().requestsTo("POST", "/gatepass/store").size(), 1);
        // A second try while the first runs finds the step disabled.
        openRowMenu(page, 0);
        QAbstractButton *again = nullptr;
        QVERIFY(TestWait::until([&] {
            return (again = popupMenuEntry(window.window(), QStringLiteral("gate_pass")));
        }));
        QVERIFY(!again->isEnabled());
        // The disabled entry cannot be chosen, so the menu is closed with Escape before the rest
        // of the test goes on.
        QTest::keyClick(window.window(), Qt::Key_Escape);
        QTRY_COMPARE(window.snackText(), message);
        // Read again after the message has appeared, so a second request sent while the first was
        // running would be counted too.
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/gatepass/store");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(keysOf(sent.constFirst().json()), (QStringList{"jobcard", "out_date"}));
        COMPARE_JSON(sent.constFirst().json().at("jobcard"), Json("JOB-5"));
        const QString outDate = QString::fromStdString(sent.constFirst().json().at("out_date"));
        // The out date is the time of the click, so its form is checked and not its value.
        // Milliseconds and microseconds both pass: "2026-12-13 10:30:00.123" and "2026-12-13
        // 10:30:00.123456" match, while a time without a fraction does not.
        QVERIFY2(
            QRegularExpression(
                QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"))
                .match(outDate)
                .hasMatch(),
            qPrintable(outDate));
        // Every answer taken: a reload would have been asked by then.
        QVERIFY(app.allAnswered());
        // An issued pass changes the card's state, so the queue is loaded once more; after a
        // failure nothing has changed and no reload is expected.
        QTRY_COMPARE(app.server().requestsTo("GET", "/jobcards").size(),
                     QTest::currentDataTag() == QByteArray("issued") ? 1 : 0);
    }

    // An empty error marks the row that succeeds, and the test branches on that. In the "not
    // confirmed" row the status is the text "true", not the boolean, and does not count as
    // success. A refusal that brings a reason shows that reason, otherwise a fixed text appears.
    void processingInThePanel_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("completed") << 200 << json(R"({"success": true})") << QString();
        QTest::newRow("not confirmed")
            << 200 << json(R"({"status": "true"})") << "Failed to complete job card";
        QTest::newRow("refused with a reason")
            << 422 << json(R"({"message": "Kms required"})") << "Kms required";
    }
    void processingInThePanel() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, error);
        TestApp app;
        // The queue's copy of the card has no more than its id, number and state, so the values
        // checked in the panel below must come from the live copy at /jobcards/5.
        serveQueue(app, oneJobCard(R"({"id": 5, "job_no": "JOB-5", "status": "Open"})"));
        app.server().onJson("GET", "/users/employees",
                            json(R"({"data": [{"id": 8, "name": "Ravi", "lastname": "K"}]})"));
        // The live copy: a missing out date, no customer object, the mechanic 8.
        app.server().onJson("GET", "/jobcards/5", json(R"({"data": {"id": 5, "job_no": "JOB-5",
            "service_date": "2026-12-01 09:00:00", "assignee": {"id": 8},
            "jobcard_details": {"kms_run": "1200"},
            "vehicle": {"chassisno": "CH1", "engineno": 77}}})"));
        app.server().onJson("POST", "/jobcards/5/process", answer, status);
        JobCardListScreen *page = openQueue(app);
        TestWindow &window = *app.window();
        openRowMenu(page, 0);
        QVERIFY(chooseStep(window, QStringLiteral("process")));
        JobCardProcessScreen *panel = nullptr;
        QVERIFY(TestWait::until([&] {
            panel = window.find<JobCardProcessScreen>(QStringLiteral("jobCardProcessScreen"));
            // The panel exists before its job card has been read. Checking the fields earlier
            // would compare them with whatever they hold during loading.
            return panel && !panel->isLoading();
        }));
        // The pointer is copied into the helper, so the helper has to be made after the wait has
        // found the panel. It looks the field up on each call and so returns the text as it is at
        // that moment.
        const auto text = [panel](const char *name) {
            return panel->findChild<AppTextField *>(QLatin1String(name))->text();
        };
        QCOMPARE(text("inDateField"), QStringLiteral("2026-12-01 09:00:00"));
        QCOMPARE(text("kmsField"), QStringLiteral("1200"));
        // With no customer object in the live copy, the address falls back to "India" and the
        // e-mail stays empty, so the two missing values are treated differently.
        QCOMPARE(text("customerAddressField"), QStringLiteral("India"));
        QCOMPARE(text("customerEmailField"), QString());
        // The engine number comes as the number 77 and is shown as text; it also goes back to the
        // server as the text "77".
        QCOMPARE(text("engineField"), QStringLiteral("77"));
        // A missing out date becomes the time of completion, not "Pending Completion".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(text("outDateField"))
                    .hasMatch());
        // The employees come from a request of their own, so the mechanic may be set after the
        // panel has stopped loading, and the check has to wait. The dropdown holds the id as text:
        // 8 becomes "8".
        QTRY_COMPARE(panel->findChild<AppDropdown *>(QStringLiteral("assigneeField"))->value(),
                     std::optional<QString>(QStringLiteral("8")));
        // One field is changed and the others are left alone, so the body sent can be checked for
        // typed values and for loaded values passed on.
        retype(panel->findChild<AppTextField *>(QStringLiteral("chassisField")),
               QStringLiteral("CH2"));
        // The out date was taken from the clock, so it is kept here, before submitting, to compare
        // with what is sent.
        const QString outDate = text("outDateField");
        app.server().clearRequests();
        auto *submit = panel->findChild<BusyButton *>(QStringLiteral("submitButton"));
        click(submit);
        // The second click comes while the first request is running and must not send another. The
        // count at the very end of the test, after the answer, confirms that there was one
        // request.
        click(submit);
        QTRY_COMPARE(app.server().requestsTo("POST", "/jobcards/5/process").size(), 1);
        Json body = app.server().requestsTo("POST", "/jobcards/5/process").constFirst().json();
        // The comparison is of the keys in the order they are sent. The names are the server's own
        // and differ from those in the live copy: "chasisno" goes out where "chassisno" came in.
        QCOMPARE(keysOf(body),
                 (QStringList{"kms", "out_date", "assign_to", "chasisno", "engineno"}));
        COMPARE_JSON(body.at("assign_to"), Json("8"));
        COMPARE_JSON(body.at("chasisno"), Json("CH2"));
        // The out date as shown, the rest as typed or chosen.
        COMPARE_JSON(body.at("out_date"), JsonReader::toUtf8(outDate));
        // The time differs on every run. With it checked above and replaced by a fixed word, the
        // whole body can be compared with a literal, which also catches any field nobody named.
        body["out_date"] = "shown";
        COMPARE_JSON(body, json(R"({"kms": "1200", "out_date": "shown", "assign_to": "8",
            "chasisno": "CH2", "engineno": "77"})"));
        if (error.isEmpty()) {
            // On success the panel closes and the queue loads once more. The requests were cleared
            // before submitting, so exactly one GET is expected.
            QTRY_COMPARE(window.snackText(),
                         QStringLiteral("Jobcard marked as completed successfully."));
            QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("jobCardProcessScreen")));
            QTRY_COMPARE(app.server().requestsTo("GET", "/jobcards").size(), 1);
        } else {
            // On failure the error stands in the panel, which stays open, and the button is no
            // longer busy, so the user can correct a field and submit again.
            QTRY_COMPARE(window.textOf(QStringLiteral("processError")), error);
            QVERIFY(window.find<QWidget>(QStringLiteral("jobCardProcessScreen")));
            QVERIFY(!submit->isBusy());
        }
        QCOMPARE(app.server().requestsTo("POST", "/jobcards/5/process").size(), 1);
    }

    void invoiceOpensWithTheJobCardWhenThePrefillFails() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/tax-rates", json(R"({"data": []})"));
        // The prefill answers with a 500, so each value checked below has to come from the job
        // card or from the dialog's own defaults.
        app.server().onJson("GET", "/jobcards/7/create-invoice", json(R"({"message": "x"})"), 500);
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        JobCardModel jobCard =
            JobCardModel::fromJson(json(R"({"id": 7, "job_no": "JOB-7", "charge": 1234.5})"));
        CreateInvoiceDialog::open(window.page(), jobCard);
        CreateInvoiceDialog *dialog = nullptr;
        QVERIFY(TestWait::until([&] {
            dialog = window.find<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
            return dialog && !dialog->isLoading();
        }));
        const auto text = [dialog](const char *name) {
            return dialog->findChild<AppTextField *>(QLatin1String(name))->text();
        };
        // Without a suggested number the dialog makes one from the job number: "INV-" and "JOB-7"
        // give "INV-JOB-7".
        QCOMPARE(text("invoiceNoField"), QStringLiteral("INV-JOB-7"));
        // The job card's total to the paisa.
        QCOMPARE(text("totalField"), QStringLiteral("1234.50"));
        // There is no discount and no tax, so the grand total equals the total. Both show two
        // decimals, although the job card gives 1234.5.
        QCOMPARE(text("grandTotalField"), QStringLiteral("1234.50"));
        // The tax rates are a request apart from the prefill, so the note about having none may
        // come after the dialog has stopped loading.
        QTRY_VERIFY(window.find<QLabel>(QStringLiteral("noTaxes")));
        // Without the server's suggestion the job card's customer and the first branch go.
        COMPARE_JSON(dialog->body(),
                     json(QStringLiteral(R"({"invoice_number":"INV-JOB-7","customer_id":"",
            "job_no":"JOB-7","date":"%1","total_amount":1234.5,"grand_total":1234.5,"status":0,
            "paid_amount":0,"branch_id":1,"discount":0.0,"details":"","tax":[]})")
                              .arg(QDate::currentDate().toString(Qt::ISODate))
                              .toUtf8()
                              .constData()));
    }

    // The code is the number sent as the invoice's status: 2 for paid and 0 for unpaid. The -1 is
    // never sent; it marks the row in which the dialog must refuse.
    void invoiceTotalsAndBody_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("paid") << "Paid" << 2;
        // The dialog takes no paid amount: partly paid is refused beside the status, not sent.
        QTest::newRow("partially paid") << "Partially Paid" << -1;
        QTest::newRow("unpaid") << "Unpaid" << 0;
    }
    void invoiceTotalsAndBody() {
        QFETCH(QString, status);
        QFETCH(int, code);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/tax-rates", json(R"({"data": [
            {"id": 1, "name": "CGST", "rate": 9}, {"id": 2, "name": "SGST", "rate": 9}]})"));
        // The branch id is given as text and the customer id as a number. Both must come back in
        // the body in the type they had, as "3" and 12.
        app.server().onJson("GET", "/jobcards/7/create-invoice", json(R"({"data": {
            "suggested_invoice_number": "INV-0042", "total_amount": 1000, "branch_id": "3",
            "customer_id": 12}})"));
        app.server().onJson("POST", "/jobcards/7/create-invoice",
                            json(R"({"status": true, "data": {"id": 90}})"));
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        JobCardModel jobCard = JobCardModel::fromJson(json(R"({"id": 7, "job_no": "JOB-7"})"));
        CreateInvoiceDialog::open(window.page(), jobCard);
        CreateInvoiceDialog *dialog = nullptr;
        QVERIFY(TestWait::until([&] {
            dialog = window.find<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
            return dialog && !dialog->isLoading();
        }));
        // The dialog can be ready before the tax rates are, so the test waits for both boxes
        // before it takes the list of them.
        QTRY_COMPARE(dialog->findChildren<QCheckBox *>(QStringLiteral("taxRate")).size(), 2);
        const auto taxes = dialog->findChildren<QCheckBox *>(QStringLiteral("taxRate"));
        QCOMPARE(taxes.constFirst()->text(), QStringLiteral("CGST 9%"));
        auto *grand = dialog->findChild<AppTextField *>(QStringLiteral("grandTotalField"));
        // Ticking and unticking a tax gives the total back with two decimals.
        taxes.constFirst()->click();
        taxes.constFirst()->click();
        QCOMPARE(grand->text(), QStringLiteral("1000.00"));
        // A discount outside 0 to 100 is refused under its field and not sent.
        auto *discount = dialog->findChild<AppTextField *>(QStringLiteral("discountField"));
        type(discount, QStringLiteral("150"));
        click(dialog->findChild<BusyButton *>(QStringLiteral("submitButton")));
        QVERIFY(!discount->errorText().isEmpty());
        // That nothing was sent cannot be waited for, as the list of requests is empty from the
        // start. The fence goes in between so that a request set off by the click would have been
        // seen by the check that follows.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/jobcards/7/create-invoice").isEmpty());
        retype(discount, QStringLiteral("10"));
        // The second tax is ticked before the first on purpose: the body lists the ids as text in
        // the order of ticking, ["2", "1"], not in the order of the list.
        taxes.at(1)->click();
        taxes.at(0)->click();
        // The discount comes off before the taxes: 1000 less 10 % is 900, each tax of 9 % on that
        // is 81, and 900 + 81 + 81 gives 1062.00. Taxing the full 1000 would give 1080.00.
        QCOMPARE(grand->text(), QStringLiteral("1062.00"));
        auto *statusField = dialog->findChild<AppDropdown *>(QStringLiteral("statusField"));
        QVERIFY(choose(statusField, status));
        click(dialog->findChild<BusyButton *>(QStringLiteral("submitButton")));
        // The refusal is shown at the status field, nothing is sent and the dialog stays open. The
        // rest of the test checks a sent body, so this row ends here.
        if (code < 0) {
            QTRY_COMPARE(statusField->errorText(),
                         QStringLiteral("Record the part payment with Pay Now after saving"));
            QVERIFY(app.fence());
            QVERIFY(app.server().requestsTo("POST", "/jobcards/7/create-invoice").isEmpty());
            QVERIFY(window.find<QWidget>(QStringLiteral("createInvoiceDialog")));
            return;
        }
        QTRY_COMPARE(app.server().requestsTo("POST", "/jobcards/7/create-invoice").size(), 1);
        const Json body =
            app.server().requestsTo("POST", "/jobcards/7/create-invoice").constFirst().json();
        QCOMPARE(keysOf(body), (QStringList{"invoice_number", "customer_id", "job_no", "date",
                                            "total_amount", "grand_total", "status", "paid_amount",
                                            "branch_id", "discount", "details", "tax"}));
        // The literal leaves out the date, the status and the paid amount, which depend on the day
        // or on the data row and are checked separately below.
        QCOMPARE(mismatches(body, json(R"({"invoice_number": "INV-0042", "customer_id": 12,
            "job_no": "JOB-7", "total_amount": 1000.0, "grand_total": 1062.0,
            "branch_id": "3", "discount": 10.0, "details": "", "tax": ["2", "1"]})")),
                 QStringList());
        COMPARE_JSON(body.at("status"), Json(code));
        // A paid invoice sends the grand total of 1062, taxes included, as the paid amount; an
        // unpaid one sends 0.
        COMPARE_JSON(body.at("paid_amount"), code == 2 ? Json(1062.0) : Json(0));
        Json whole = json(R"({"invoice_number":"INV-0042","customer_id":12,"job_no":"JOB-7",
            "date":"","total_amount":1000.0,"grand_total":1062.0,"status":0,"paid_amount":0,
            "branch_id":"3","discount":10.0,"details":"","tax":["2","1"]})");
        // The date and the two values that depend on the row are filled in, so the body can also
        // be compared as a whole. That fails on any field that is wrong, missing or extra.
        whole["date"] = QDate::currentDate().toString(Qt::ISODate).toStdString();
        whole["status"] = code;
        whole["paid_amount"] = code == 2 ? Json(1062.0) : Json(0);
        COMPARE_JSON(body, whole);
        QCOMPARE(QString::fromStdString(body.at("date")),
                 QDate::currentDate().toString(Qt::ISODate));
        QTRY_COMPARE(window.snackText(), QStringLiteral("Invoice created successfully"));
        QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("createInvoiceDialog")));
    }

    // The dialog shows, read-only, the branch the invoice will carry and sends that one.
    void invoiceShowsTheBranchItWillCarry_data() {
        // The job card belongs to branch 3, "Kothrud". A branch suggested by the server wins over
        // it, and without a suggestion the job card's own is kept. Branch 4, "Baner", is not among
        // the branches the metadata lists, so its name can come from nowhere but the suggestion.
        QTest::addColumn<QByteArray>("prefill");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Json>("sent");
        QTest::newRow("the server's suggestion")
            << QByteArray(R"({"data": {"branch_id": 4, "branch_name": "Baner"}})") << "Baner"
            << Json(4);
        QTest::newRow("the job card's")
            << QByteArray(R"({"data": {"total_amount": 800}})") << "Kothrud" << Json(3);
        QTest::newRow("no suggestion") << QByteArray(R"({"data": null})") << "Kothrud" << Json(3);
        // The name nothing gave: the dialog reads the branches rather than showing the id.
        QTest::newRow("a suggestion without its name")
            << QByteArray(R"({"data": {"branch_id": 2}})") << "Aundh" << Json(2);
    }
    void invoiceShowsTheBranchItWillCarry() {
        QFETCH(QByteArray, prefill);
        QFETCH(QString, shown);
        QFETCH(Json, sent);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/tax-rates", json(R"({"data": []})"));
        app.server().onJson("GET", "/jobcards/7/create-invoice", json(prefill.constData()));
        app.server().onJson("GET", "/accounts/metadata", json(R"({"data": {"branches": [
            {"id": 2, "branch_name": "Aundh"}, {"id": 3, "branch_name": "Kothrud"}]}})"));
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        CreateInvoiceDialog::open(window.page(), JobCardModel::fromJson(json(R"({"id": 7,
            "job_no": "JOB-7", "charge": 800, "branch_id": 3, "branch_name": "Kothrud"})")));
        CreateInvoiceDialog *dialog = nullptr;
        QVERIFY(TestWait::until([&] {
            dialog = window.find<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
            return dialog && !dialog->isLoading();
        }));
        auto *branch = dialog->findChild<AppTextField *>(QStringLiteral("branchField"));
        QVERIFY(branch);
        // When the suggestion has an id and no name, the name is found in the list of branches,
        // which may arrive after the dialog has stopped loading. Hence a wait, and a long one.
        QTRY_COMPARE_WITH_TIMEOUT(branch->text(), shown, 10000);
        QVERIFY(branch->isReadOnly());
        // The id sent must belong to the name shown. For id 2 without a name, the field shows
        // "Aundh" and the body carries 2, not the job card's 3.
        COMPARE_JSON(dialog->body().at("branch_id"), sent);
    }

    // Each tax is its rate of the discounted total rounded to the paisa; the grand total is the
    // net plus those taxes, shown and sent alike.
    void invoiceTaxesAreEachRoundedToThePaisa_data() {
        // The total is given in paise, so 1850000 stands for 18500.00. Both rows are chosen so
        // that rounding the taxes together would give one paisa less.
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("grand");
        // The discount is 616.05 and the net 17883.95. Each tax is 1609.5555, rounded to 1609.56,
        // and the net plus twice that is 21103.07. Adding the unrounded taxes would give 21103.06.
        QTest::newRow("18,500 less 3.33 %") << 1850000 << "3.33"
                                            << "21103.07";
        // Each tax is 10.0053, rounded to 10.01, and 111.17 + 20.02 is 131.19. The unrounded taxes
        // would come to 20.0106 and the total to 131.18.
        QTest::newRow("111.17 without discount") << 11117 << ""
                                                 << "131.19";
    }
    void invoiceTaxesAreEachRoundedToThePaisa() {
        QFETCH(int, total);
        QFETCH(QString, discount);
        QFETCH(QString, grand);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/tax-rates", json(R"({"data": [
            {"id": 1, "name": "CGST", "rate": 9}, {"id": 2, "name": "SGST", "rate": 9}]})"));
        Json prefill = json(R"({"data": {"branch_id": 3, "branch_name": "Kothrud"}})");
        // Dividing by 100.0 keeps the paise: 11117 becomes 111.17. Dividing by the integer 100
        // would cut it to 111.
        prefill["data"]["total_amount"] = total / 100.0;
        app.server().onJson("GET", "/jobcards/7/create-invoice", prefill);
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        CreateInvoiceDialog::open(window.page(),
                                  JobCardModel::fromJson(json(R"({"id": 7, "job_no": "JOB-7"})")));
        CreateInvoiceDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                dialog = window.find<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
                return dialog && !dialog->isLoading();
            },
            10000));
        QTRY_COMPARE_WITH_TIMEOUT(
            dialog->findChildren<QCheckBox *>(QStringLiteral("taxRate")).size(), 2, 10000);
        // In the row without a discount the text is empty, so the field stays blank and has to
        // count as no discount.
        type(dialog->findChild<AppTextField *>(QStringLiteral("discountField")), discount);
        for (QCheckBox *tax : dialog->findChildren<QCheckBox *>(QStringLiteral("taxRate")))
            tax->click();
        QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("grandTotalField"))->text(),
                 grand);
        // The body is checked as well as the field, so that the amount sent cannot differ by a
        // paisa from the one the user has seen.
        COMPARE_JSON(dialog->body().at("grand_total"), Json(grand.toDouble()));
    }

    // A failed save must not cost the user what was typed. The dialog stays open with its details,
    // and the message is a fixed text, not the server's "No".
    void invoiceFailureKeepsTheDialog() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/tax-rates", json(R"({"data": []})"));
        app.server().onJson("GET", "/jobcards/7/create-invoice", json(R"({"data": null})"));
        app.server().onJson("POST", "/jobcards/7/create-invoice", json(R"({"message": "No"})"),
                            500);
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        CreateInvoiceDialog::open(window.page(),
                                  JobCardModel::fromJson(json(R"({"id": 7, "job_no": "J7"})")));
        CreateInvoiceDialog *dialog = nullptr;
        QVERIFY(TestWait::until([&] {
            dialog = window.find<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
            return dialog && !dialog->isLoading();
        }));
        // This text is neither in the job card nor in the prefill, so finding it again after the
        // failure shows that the form was neither reset nor filled afresh.
        type(dialog->findChild<AppTextField *>(QStringLiteral("detailsField")),
             QStringLiteral("Brake job"));
        click(dialog->findChild<BusyButton *>(QStringLiteral("submitButton")));
        QTRY_COMPARE(window.snackText(), QStringLiteral("Failed to create invoice"));
        QVERIFY(window.find<QWidget>(QStringLiteral("createInvoiceDialog")));
        QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("detailsField"))->text(),
                 QStringLiteral("Brake job"));
    }

    // The card's title counts the passes the search lets through; its subtitle stays; a load
    // shows the thin bar across the page, not a spinner.
    void gatePassCardCountsInItsTitleAndLoadsUnderAThinBar() {
        TestApp app;
        serveQueue(app);
        ScriptedResponse slow = ScriptedResponse::json(json(R"({"data": [
            {"id": 1, "gatepass_no": "GP-1", "job_no": "JOB-1", "vehicle_name": "Swift"},
            {"id": 2, "gatepass_no": "GP-2", "job_no": "JOB-2", "vehicle_name": "City"}]})"));
        // The answer is held back for 300 ms so that the loading state lasts long enough to be
        // seen. The bar's height and the missing spinner are checked at once after the bar is
        // found, within that time.
        slow.delayMs = 300;
        app.server().replace("GET", "/gatepass/list", slow);
        TestWindow &window =
            app.show([](QWidget *parent) { return new GatePassListScreen(parent); });
        QTRY_VERIFY(window.find<QWidget>(QStringLiteral("loadingBar")));
        QCOMPARE(window.find<QWidget>(QStringLiteral("loadingBar"))->height(), 3);
        QVERIFY(!window.find<QWidget>(QStringLiteral("progressSpinner")));
        QTRY_COMPARE(window.cardTitle(), QStringLiteral("Issued Vehicle Exit Passes (2)"));
        QCOMPARE(window.cardSubtitle(), QStringLiteral("Outbound security clearance slips"));
        QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("loadingBar")));
        // The search ignores case: "city" matches the vehicle "City" of the second pass, so the
        // count in the title goes from 2 to 1.
        type(window.find<AppTextField>(QStringLiteral("searchField")), QStringLiteral("city"));
        QTRY_COMPARE(window.cardTitle(), QStringLiteral("Issued Vehicle Exit Passes (1)"));
        QCOMPARE(window.cardSubtitle(), QStringLiteral("Outbound security clearance slips"));
    }

    // Each pass offers its slip by name and its delete (no eye icon); the card's own refresh
    // button loads the passes again.
    void gatePassRowsOfferTheirSlipAndTheCardRefreshes() {
        TestApp app;
        serveGatePasses(app);
        TestWindow &window =
            app.show([](QWidget *parent) { return new GatePassListScreen(parent); });
        RecordListView *rows = nullptr;
        QVERIFY(TestWait::until([&] {
            rows = ListRows::view(window.window());
            // Waiting for both rows makes sure that the list has been loaded, so that the checks
            // on the buttons of pass 1 have a row to look at.
            return rows && ListRows::count(rows) == 2;
        }));
        auto *delegate = qobject_cast<RecordRowDelegate *>(rows->itemDelegate());
        QVERIFY(delegate);
        // The slip is the row's one button of its own, which makes it part 0. The delete is a
        // separate part that does not count here, and the other tests open the slip by this same
        // index.
        QCOMPARE(delegate->rowButtons().size(), 1);
        QCOMPARE(delegate->rowButtons().constFirst().text, QStringLiteral("View Slip"));
        QCOMPARE(delegate->tooltipOf(RecordRowDelegate::ownPart(0)), QStringLiteral("View Slip"));
        QVERIFY(ListRows::offers(rows, QStringLiteral("1"), RecordRowDelegate::ownPart(0)));
        QVERIFY(ListRows::offers(rows, QStringLiteral("1"), ListRows::Part::Delete));
        QVERIFY(!ListRows::offers(rows, QStringLiteral("1"), ListRows::Part::View));
        auto *refresh = window.find<QToolButton>(QStringLiteral("cardRefreshButton"));
        QVERIFY(refresh);
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh Gate Passes"));
        // Showing the screen has already loaded the passes, so the number of requests so far is
        // kept and the button has to add exactly one.
        const qsizetype loads = app.server().requestsTo("GET", "/gatepass/list").size();
        click(refresh);
        QTRY_COMPARE(app.server().requestsTo("GET", "/gatepass/list").size(), loads + 1);
    }

    // Both answers come with the usual success code, so the status in the body decides. When it is
    // false the pass must stay in the list.
    void gatePassListSearchesPreviewsAndDeletes_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("deleted") << json(R"({"status": true})") << "Gate pass deleted successfully."
                                 << QStringList{"GP-2"};
        QTest::newRow("refused") << json(R"({"status": false})") << "Failed to delete gate pass."
                                 << QStringList{"GP-1", "GP-2"};
    }
    void gatePassListSearchesPreviewsAndDeletes() {
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        serveGatePasses(app);
        // The scripted list goes on holding both passes after the delete. When GP-1 is gone at the
        // end, the screen has taken the row out, since loading the list again would bring it back.
        app.server().onJson("DELETE", "/gatepass/delete/1", answer);
        TestWindow &window =
            app.show([](QWidget *parent) { return new GatePassListScreen(parent); });
        RecordListView *rows = nullptr;
        QVERIFY(TestWait::until([&] {
            rows = ListRows::view(window.window());
            return rows && ListRows::count(rows) == 2;
        }));
        const auto row = ListRows::row<GatePassRowView>(rows, QStringLiteral("1"));
        QVERIFY(row);
        // The vehicle line joins the vehicle, the plate in brackets and the customer. The served
        // pass names no checker, so "Workshop Security" in the line below is the text the screen
        // puts in its place.
        QCOMPARE(row->vehicleLine, QStringLiteral("Swift (MH12) • Asha"));
        QCOMPARE(row->outLine,
                 QStringLiteral("Out Time: 2026-12-13 18:00 • Checked By: Workshop Security"));
        // Blanks alone are a search that matches every pass; the checker is not searched.
        type(window.find<AppTextField>(QStringLiteral("searchField")), QStringLiteral("   "));
        QCOMPARE(ListRows::count(rows), 2);
        // "security" is part of the text shown in each row through the checker's name, yet it
        // finds nothing, because that text is for display and not for the search.
        retype(window.find<AppTextField>(QStringLiteral("searchField")),
               QStringLiteral("security"));
        QTRY_COMPARE(window.textOf(QStringLiteral("centredText")),
                     QStringLiteral("No gate passes match your search"));
        // The search is emptied again because the steps below need the row of pass 1 back in the
        // list.
        retype(window.find<AppTextField>(QStringLiteral("searchField")), QString());
        QTRY_COMPARE(ListRows::count(rows), 2);
        // The slip.
        QVERIFY(ListRows::click(rows, QStringLiteral("1"), RecordRowDelegate::ownPart(0)));
        QTRY_VERIFY(window.find<QWidget>(QStringLiteral("gatePassPreview")));
        // The values are compared in the order of the slip. The creation time
        // "2026-12-13T10:00:00Z" is cut to its day, while the out date keeps its time.
        QStringList values;
        for (QLabel *label : window.findAll<QLabel>(QStringLiteral("previewValue")))
            values << label->text();
        QCOMPARE(values, (QStringList{"JOB-1", "Swift (MH12)", "Asha (98200)", "2026-12-13",
                                      "2026-12-13 18:00"}));
        // The preview is closed before going on, so that it no longer lies over the list when the
        // delete is clicked.
        click(window.find<QPushButton>(QStringLiteral("closeButton")));
        QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("gatePassPreview")));
        // The delete, asked first.
        QVERIFY(ListRows::click(rows, QStringLiteral("1"), ListRows::Part::Delete));
        QPushButton *confirm = nullptr;
        // The click on delete only opens a question. The request goes out after the confirm
        // button, which may take a moment to appear.
        QVERIFY(TestWait::until(
            [&] { return (confirm = window.find<QPushButton>(QStringLiteral("dialogConfirm"))); }));
        click(confirm);
        QTRY_COMPARE(window.snackText(), message);
        // The rows still there are found by id and turned into pass numbers. This works because
        // the served passes pair id 1 with GP-1 and id 2 with GP-2.
        QStringList left;
        for (const QString &id : {QStringLiteral("1"), QStringLiteral("2")})
            if (ListRows::indexOf(rows, id).isValid())
                left << QStringLiteral("GP-") + id;
        QTEST(left, "left");
    }

    // "Print Slip" closes the preview, then hands the pass's one-page slip to the print dialog
    // under the pass number; a pass without a mobile prints the record's placeholder.
    void printSlipClosesThePreviewAndPrintsThePass_data() {
        // This is the pass's id, which the test also uses to build the expected job name: "1"
        // gives "GP-1". A cancelled print has no message, just like a printed one, because the
        // user chose it; a failed one gives the printer's reason after a fixed text.
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("outcome"); // "done", "cancelled" or "failed"
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << "1"
                                 << "done"
                                 << "98200"
                                 << "";
        QTest::newRow("no mobile") << "2"
                                   << "done"
                                   << "N/A"
                                   << "";
        QTest::newRow("cancelled") << "1"
                                   << "cancelled"
                                   << "98200"
                                   << "";
        QTest::newRow("failed") << "1"
                                << "failed"
                                << "98200"
                                << "Failed to send to the printer: printer offline";
    }
    void printSlipClosesThePreviewAndPrintsThePass() {
        QFETCH(QString, pass);
        QFETCH(QString, outcome);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        TestApp app;
        FakePrinting &printing = *app.plugins().printing;
        // The outcome is set before the screen opens. The second argument is the reason given for
        // a failure, and it shows up in the message of the "failed" row.
        printing.script(outcome, QStringLiteral("printer offline"));
        serveGatePasses(app);
        TestWindow &window =
            app.show([](QWidget *parent) { return new GatePassListScreen(parent); });
        RecordListView *rows = nullptr;
        QVERIFY(TestWait::until([&] {
            rows = ListRows::view(window.window());
            return rows && ListRows::count(rows) == 2;
        }));
        QVERIFY(ListRows::click(rows, pass, RecordRowDelegate::ownPart(0)));
        QTRY_VERIFY(window.find<QWidget>(QStringLiteral("gatePassPreview")));
        // The preview is gone before the print dialog is asked.
        bool previewAtPrint = true;
        // The overlays are counted at the moment the print is asked for, as looking afterwards
        // could not tell which came first. The flag starts as true, so a callback that never ran
        // would fail the check too.
        printing.onCall = [&] { previewAtPrint = window.openOverlays() > 0; };
        click(window.find<QPushButton>(QStringLiteral("printSlipButton")));
        QTRY_COMPARE(printing.printed.size(), 1);
        QVERIFY(!previewAtPrint);
        // The slip has to go to the print dialog and not to sharing, so the list of shared jobs
        // must stay empty.
        QVERIFY(printing.shared.isEmpty());
        const FakePrinting::Job job = printing.printed.constFirst();
        QCOMPARE(job.name, QStringLiteral("GP-") + pass);
        const QList<PdfText::Page> pages = PdfText::read(job.bytes);
        QCOMPARE(pages.size(), 1);
        const QStringList runs = pages.constFirst().runs;
        // The PDF's text is read as a list of runs in which the value follows its label, so the
        // mobile is the run after "Mobile:". If the label is missing, the check prints all the
        // runs to show what the page held.
        const int at = runs.indexOf(QStringLiteral("Mobile:"));
        QVERIFY2(at >= 0, qPrintable(runs.join('|')));
        // Here value() returns an empty string when the label is the last run, so the comparison
        // fails with a message instead of reading past the end of the list.
        QCOMPARE(runs.value(at + 1), mobile);
        QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("gatePassPreview")));
        // Every answer taken and a round trip after the print: a failure would show by then.
        QVERIFY(app.allAnswered());
        // For a printed and for a cancelled slip the expected text is empty, so no message may be
        // showing. The colour is checked for the failure alone, since the other rows have no bar
        // to look at.
        QTRY_COMPARE(window.snackBarText(), message);
        if (!message.isEmpty())
            QCOMPARE(window.snackBarColour(), AppTheme::error);
    }
};

// The include of the moc output below is needed because a class with Q_OBJECT is declared in this
// source file and not in a header; without it the class's meta-object code would be missing at
// link time.
KESTROVE_TEST(JobCardScreensTest)
#include "jobcard_screens_test.moc"
