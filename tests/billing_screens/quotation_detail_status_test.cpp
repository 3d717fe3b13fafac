// The quotation's detail and status pages through their real widgets against the fake server:
// the detail's reload, amounts and tax labels, its print and share against FakePrinting; the
// status page's initial choice, failed load text, the request it sends and both outcomes, and
// that it shows only the values the details hold.

#include "core/app_theme.h"
#include "providers/quotation_provider.h"
#include "quotation_screen_fixtures.h"
#include "records/lists/record_list_page.h"
#include "screens/quotation/quotation_detail_screen.h"
#include "screens/quotation/quotation_status_screen.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>

namespace QuotationFixtures {

namespace {

// One reply that carries the awkward values at once: a zero subtotal beside a charge, a numeric
// plate and phone, empty texts, a tax amount sent as text, a tax with no keys, and a grand total
// with a third decimal. The expected texts in the tests below are worked out from these values, so
// a change here changes them too.
const Json kDetail = json(R"j({"status": true, "data": {"id": 35,
    "quotation_no": "QUO-2026-0035", "customer_name": "Anita Shetty", "vehicle_name": "Nexon",
    "vehicle": {"model_name": "Tata Nexon EV", "number_plate": 1234},
    "date": "2026-11-11", "charge": 1500, "subtotal": 0, "grand_total": 1770.004,
    "service_category": "", "service_type": "paid", "status": "Approved", "status_code": 1,
    "garage_details": {"system_name": "Sahyadri Motors", "email": "desk@sahyadri.test",
                       "phone_number": 9822012345, "address": ""},
    "taxes": [{"tax_name": "GST", "tax_percent": 18, "tax_amount": "270"}, {}]}})j");

// The status page, pushed as the list pushes it: without a route name.
std::unique_ptr<TestWindow> openStatus(const QuotationModel &quotation,
                                       std::shared_ptr<std::any> result = {}) {
    // A bare widget serves as the first page, so the status page has a navigator to be pushed on
    // and something to return to when it closes.
    auto window = std::make_unique<TestWindow>([](QWidget *parent) { return new QWidget(parent); });
    // The lambda captures nothing on purpose: the coroutine outlives this temporary closure, so
    // captures would dangle after the first suspension. Parameters taken by value are copied into
    // the coroutine's own frame and last until it ends.
    [](Navigator *navigator, QuotationModel shown,
       std::shared_ptr<std::any> kept) -> QCoro::Task<> {
        // Suspends here until the page closes, so openStatus returns with the page still open and
        // the result holder still empty.
        std::any closed = co_await navigator->pushPage(new QuotationStatusScreen(shown));
        if (kept)
            *kept = std::move(closed);
    }(window->navigator(), quotation, std::move(result));
    // The page may still be loading its details at this point, so callers wait for a widget or
    // text before they check anything.
    return window;
}

// Rows count from 0 at the top, so row 2 reads the label "total2". With taxes listed, their rows
// sit between the subtotal and the grand total, which moves the grand total down.
QString totalAt(TestWindow &window, int row) {
    return window.textOf(QStringLiteral("total") + QString::number(row));
}

} // namespace

// Each test scripts the server before it opens a page, because the page sends its request on
// opening. The first wait is for something that shows the page is ready; the plain comparisons
// after it rely on that.
class QuotationDetailStatusTest : public QObject {
    Q_OBJECT
private slots:
    // The reload brings the server's copy: its garage, facts ("-" for none; a number shown as
    // text), the charge standing in for a zero subtotal, its taxes and grand total grouped.
    void theDetailShowsTheReloadedQuotation() {
        // Declared before the window, so the window is destroyed first and its widgets do not
        // outlive the application and fake server they use.
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("GET", "/quotations/35", kDetail);
        auto window = pushedAt(QStringLiteral("/quotation-detail"), quotation(4));
        // The given quotation has no garage of its own, so this title can come only from the
        // reply. Seeing it means the reload has arrived.
        QTRY_COMPARE(window->textOf("quotationDetailTitle"), "Sahyadri Motors");
        QTRY_COMPARE(window->textOf("factVehicleName"), "Tata Nexon EV");
        QCOMPARE(window->textOf("garageEmail"), "desk@sahyadri.test");
        QCOMPARE(window->textOf("garagePhone"), "9822012345");
        // An empty address leaves its line out altogether, unlike the facts below, which keep
        // their line and show "-".
        QCOMPARE(window->textOf("garageAddress"), "<none>");
        QCOMPARE(window->textOf("factQuotationNumber"), "QUO-2026-0035");
        QCOMPARE(window->textOf("factNumberPlate"), "1234");
        QCOMPARE(window->textOf("factRepairCategory"), "-");
        QCOMPARE(window->textOf("factDetails"), "-");
        const QStringList amounts{totalAt(*window, 0), totalAt(*window, 1), totalAt(*window, 2),
                                  totalAt(*window, 3), totalAt(*window, 4)};
        // From the top: the charge, the subtotal (0 in the reply, so 1500 again), the tax sent as
        // the text "270", the tax without keys as 0.00, and 1770.004 cut to two decimals.
        QCOMPARE(amounts, QStringList({"1,500.00", "1,500.00", "270.00", "0.00", "1,770.00"}));
        QStringList labels;
        // Tax labels are picked out by how their text ends and must be visible, so that hidden
        // labels in the window do not count.
        for (QLabel *label : window->window()->findChildren<QLabel *>())
            if (label->isVisible() && label->text().endsWith(QLatin1String("% :")))
                labels << label->text();
        // The empty tax entry still gets its row, with "Tax" and 0 standing in for the missing
        // name and percentage.
        QCOMPARE(labels, QStringList({"GST 18% :", "Tax 0% :"}));
    }

    // In the list's detail dialog the reloaded quotation shows whole, down to its print button,
    // without scrolling: the dialog takes the height the window offers.
    void theDetailDialogShowsTheWholeQuotation() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("GET", "/quotations/35", kDetail);
        TestWindow window([](QWidget *parent) { return new QWidget(parent); });
        const QuotationModel shown = quotation(4);
        // The quotation is captured by value, so the builder does not depend on when the dialog
        // calls it.
        RecordListKind::showDetailDialog(window.page(), [shown](QWidget *parent) -> QWidget * {
            return new QuotationDetailScreen(shown, parent);
        });
        QTRY_COMPARE(window.textOf("quotationDetailTitle"), "Sahyadri Motors");
        QTRY_VERIFY(window.find("quotationPrint"));
        QWidget *print = window.find("quotationPrint");
        QScrollArea *scroll = nullptr;
        // Climbs from the button to the nearest scroll area around it; the loop ends at the first
        // match, or at the top of the tree with null.
        for (QWidget *up = print->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroll);
        // The button's rectangle is moved into the viewport's coordinates and must lie wholly
        // inside. In a viewport 700 high, a button 36 high at y 680 would end at 716 and fail. The
        // check is repeated because the dialog may still be settling its layout.
        QTRY_VERIFY(scroll->viewport()->rect().contains(
            QRect(print->mapTo(scroll->viewport(), QPoint(0, 0)), print->size())));
    }

    // A failed reload shows the quotation as given: the fallback title and no contact lines.
    void aFailedReloadShowsTheGivenQuotation() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().on("GET", "/quotations/35",
                        ScriptedResponse::json(json(R"j({"message": "Down"})j"), 500));
        auto window = pushedAt(QStringLiteral("/quotation-detail"), quotation(4));
        QTRY_COMPARE(window->textOf("factQuotationNumber"), "QUO-2026-0035");
        QCOMPARE(window->textOf("quotationDetailTitle"), "Quenmoor Garage");
        QCOMPARE(window->textOf("garageEmail"), "<none>");
        // No tax row comes before the grand total here, so it stands in row 2, where the reloaded
        // quotation shows its first tax.
        QCOMPARE(totalAt(*window, 2), "1,770.00");
        QCOMPARE(window->textOf("factNumberPlate"), "-");
    }

    // The message column is filled for the failing rows alone; the others leave it empty and the
    // test does not read it.
    void printAndShare_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");
        QTest::newRow("print") << "quotationPrint" << false << "";
        QTest::newRow("share") << "quotationShare" << false << "";
        QTest::newRow("print fails")
            << "quotationPrint" << true << "Failed to send to the printer: No printer";
        QTest::newRow("share fails")
            << "quotationShare" << true << "Failed to save the PDF: No printer";
    }
    // Print hands the document to the print dialog under the quotation number, share as
    // "<number>.pdf"; a failure shows in red.
    void printAndShare() {
        QFETCH(QString, button);
        QFETCH(bool, fails);
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("GET", "/quotations/35", kDetail);
        FakePrinting *printing = app.plugins().printing;
        // Set before the button is clicked, so that the job meets the failure.
        if (fails)
            printing->failure = QStringLiteral("No printer");
        auto window = pushedAt(QStringLiteral("/quotation-detail"), quotation(4));
        QTRY_COMPARE(window->textOf("quotationDetailTitle"), "Sahyadri Motors");
        QTRY_VERIFY(window->find<QWidget>(button));
        QVERIFY(TestInput::click(window->window(), button));
        const bool print = button == QLatin1String("quotationPrint");
        if (fails) {
            QFETCH(QString, message);
            QTRY_COMPARE(window->snackText(), message);
            QCOMPARE(window->snackColour(), AppTheme::error);
            return;
        }
        // Print and share are recorded in separate lists. The wait also guards the next line,
        // since first() needs a list that is not empty.
        QTRY_COMPARE((print ? printing->printed : printing->shared).size(), 1);
        const FakePrinting::Job job = (print ? printing->printed : printing->shared).first();
        QCOMPARE(job.name, print ? "QUO-2026-0035" : "QUO-2026-0035.pdf");
        // A PDF file begins with this marker, so a job with a right name but other content fails
        // here.
        QVERIFY(job.bytes.startsWith("%PDF"));
    }

    // "Rejected" is matched whatever its case; every other text in these rows, the empty one
    // included, opens on the accepting choice.
    void theStatusPageOpensOnTheQuotationsChoice_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("Rejected") << "Rejected" << true;
        QTest::newRow("REJECTED") << "REJECTED" << true;
        QTest::newRow("Pending") << "Pending" << false;
        QTest::newRow("Approved") << "Approved" << false;
        QTest::newRow("Sent") << "Sent" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theStatusPageOpensOnTheQuotationsChoice() {
        QFETCH(QString, status);
        TestApp app;
        scriptQuotationOpening(app);
        // An empty data object still counts as loaded details, so the form shows. A reply without
        // the data key is a failed load, as the "no data" row further down has it.
        app.server().onJson("GET", "/quotations/32/status-details",
                            json(R"j({"status": true, "data": {}})j"));
        QuotationModel shown = quotation(1);
        shown.status = status;
        auto window = openStatus(shown);
        QRadioButton *choice = nullptr;
        // The assignment sits in the waited expression, so the lookup is repeated until the form
        // is there, and choice then holds the button found. The inner parentheses mark the
        // assignment as intended.
        QTRY_VERIFY((choice = window->find<QRadioButton>("statusRejected")));
        QFETCH(bool, rejected);
        QCOMPARE(choice->isChecked(), rejected);
        QCOMPARE(window->find<QRadioButton>("statusAccepted")->isChecked(), !rejected);
    }

    // A server error gives its code and message, while a successful reply without data gets a text
    // of the page's own.
    void aFailedLoadSaysWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("server error") << 500 << R"({"message": "Down"})"
                                      << "Error: ApiException: [500] Down";
        QTest::newRow("no data") << 200 << R"({"status": true})"
                                 << "Error: Exception: Failed to load status details";
    }
    void aFailedLoadSaysWhy() {
        QFETCH(int, status);
        QFETCH(QString, body);
        TestApp app;
        scriptQuotationOpening(app);
        app.server().on("GET", "/quotations/32/status-details", answerOf(status, body));
        auto window = openStatus(quotation(1));
        QFETCH(QString, text);
        QTRY_COMPARE(window->textOf("statusError"), text);
        // With no details loaded there is no form, and so no way to send a status.
        QVERIFY(!window->find<QWidget>("statusSubmit"));
    }

    // The details' business and customer show as they are, a value missing is left out (no
    // made-up text), and the quotation stands in where the details hold nothing.
    void theStatusPageShowsOnlyRealValues() {
        TestApp app;
        scriptQuotationOpening(app);
        // The customer's mobile number is present but empty, and the business has no phone or
        // address key; both kinds of gap must leave the line out.
        app.server().onJson("GET", "/quotations/32/status-details", json(R"j({"status": true,
            "data": {"vehical": {"modelname": "Honda Activa 6G", "number_plate": "MH12AB1234"},
                     "customer": {"name": "Priya", "mobile_no": "", "email": "priya@mail.test",
                                  "address": "FC Road, Pune"},
                     "logo": {"system_name": "Sahyadri Motors", "email": "desk@sahyadri.test"}}})j"));
        auto window = openStatus(quotation(1));
        QTRY_COMPARE(window->textOf("companyName"), "Sahyadri Motors");
        QCOMPARE(window->textOf("companyEmail"), "desk@sahyadri.test");
        QCOMPARE(window->textOf("companyPhone"), "<none>");
        QCOMPARE(window->textOf("companyAddress"), "<none>");
        QCOMPARE(window->textOf("customerName"), "Priya");
        QCOMPARE(window->textOf("customerAddress"), "FC Road, Pune");
        QCOMPARE(window->textOf("customerPhone"), "<none>");
        QCOMPARE(window->textOf("customerEmail"), "priya@mail.test");
        QCOMPARE(window->textOf("customerCompany"), "<none>");
        QCOMPARE(window->textOf("customerTaxId"), "<none>");
        // The details carry no quotation number, so this one comes from the quotation the page was
        // given, as do the date and the amounts below.
        QCOMPARE(window->textOf("factQuotationNumber"), "QUO-2026-0032");
        QCOMPARE(window->textOf("factVehicleName"), "Honda Activa 6G");
        QCOMPARE(window->textOf("factNumberPlate"), "MH12AB1234");
        // This page writes "N/A" for a missing category, where the detail page writes "-".
        QCOMPARE(window->textOf("factRepairCategory"), "N/A");
        QCOMPARE(window->textOf("factDate"), "2026-11-05");
        QCOMPARE(QStringList({totalAt(*window, 0), totalAt(*window, 1), totalAt(*window, 2)}),
                 QStringList({"900.00", "900.00", "900.00"}));
    }

    // The HTTP status and the body vary separately: a 200 whose body says false counts as a
    // failure just as a 503 does, and both give the same message.
    void theStatusIsSentAndItsOutcomeShown_data() {
        QTest::addColumn<bool>("reject");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        QTest::newRow("rejected") << true << 200 << R"({"status": true})" << true
                                  << "Quotation Status Updated Successfully to Rejected";
        QTest::newRow("approved") << false << 200 << R"({"status": true})" << true
                                  << "Quotation Status Updated Successfully to Approved";
        QTest::newRow("refused") << false << 200 << R"({"status": false})" << false
                                 << "Failed to update status";
        QTest::newRow("unreachable")
            << true << 503 << R"({"message": "x"})" << false << "Failed to update status";
    }
    // The chosen status goes as its code; done: green, the page closes with true and the list
    // shows the status; otherwise red, the page stays and the list keeps the old status.
    void theStatusIsSentAndItsOutcomeShown() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, reject);
        QFETCH(bool, done);
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson(
            "GET", "/quotations/32/status-details",
            json(R"j({"status": true, "data": {"tbl_services": {"charge": 1500}}})j"));
        app.server().on("POST", "/quotations/32/status-save", answerOf(status, body));
        // Shared between the test and the waiting coroutine, so it stays valid for whichever of
        // them finishes last.
        auto result = std::make_shared<std::any>();
        auto window = openStatus(quotation(1), result);
        QuotationProvider &holder = window->root().read<QuotationProvider>();
        // The list loads on its own, apart from the status page. Its record must be in the store
        // before the status is sent, since the checks below read the status from it.
        QTRY_VERIFY(holder.quotationStore().find("32"));
        // The charge in the details is shown as it came, without grouping or decimals. The given
        // quotation's amount would read 900.00, so this text proves the details are in before the
        // form is used.
        QTRY_COMPARE(totalAt(*window, 0), "1500");
        // Without this click the accepting choice stands, because the quotation does not open as
        // rejected.
        if (reject)
            TestInput::click(window->find<QRadioButton>("statusRejected"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("statusSubmit")));
        QFETCH(QString, message);
        QTRY_COMPARE(window->snackText(), message);
        QCOMPARE(app.server().requestsTo("POST", "/quotations/32/status-save").size(), 1);
        // Rejecting sends code 2 and approving code 1, and the body holds nothing else.
        COMPARE_JSON(app.server().requestsTo("POST", "/quotations/32/status-save").first().json(),
                     (Json{{"status", reject ? 2 : 1}}));
        QCOMPARE(window->snackColour(), done ? AppTheme::success : AppTheme::error);
        // Looked up afresh after the update rather than kept from the wait above, so it reads the
        // record the store holds now.
        const QuotationModel *listed = holder.quotationStore().find("32");
        QCOMPARE(listed->status, done ? (reject ? "Rejected" : "Approved") : "Sent");
        if (done) {
            // The page closes some time after the message shows, so its absence is waited for.
            QTRY_VERIFY(!window->window()->findChild<QuotationStatusScreen *>());
            QTRY_VERIFY(std::any_cast<bool>(result.get()));
        } else {
            QVERIFY(window->window()->findChild<QuotationStatusScreen *>());
            // The button must be usable again after a failure, so the same choice can be sent once
            // more from the open page.
            QVERIFY(window->find<BusyButton>("statusSubmit")->isEnabled());
        }
    }
};

KESTROVE_TEST(QuotationDetailStatusTest)
} // namespace QuotationFixtures

#include "quotation_detail_status_test.moc"
