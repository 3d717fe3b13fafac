// The quotation list through its real widgets against the fake server: the status chips, the
// search (job numbers included), the card's subtitle and empty lines, delete outcomes, and the
// job-card conversion (the body, the ids kept across a restart, a page closed meanwhile, a
// refused reply).

#include "providers/quotation_provider.h"
#include "quotation_screen_fixtures.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/quotation/quotation_row_view.h"
#include "support/fake_plugins.h"
#include "support/list_delete_checks.h"
#include "support/list_rows.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"

#include <QAbstractButton>

namespace QuotationFixtures {

namespace {

// The same button in its two states: jobCardPart can be pressed, and convertingPart is what a row
// offers instead while a conversion is running.
const RecordRowDelegate::Part jobCardPart =
    RecordRowDelegate::ownPart(QuotationListScreen::CreateJobCard);
const RecordRowDelegate::Part convertingPart =
    RecordRowDelegate::ownPart(QuotationListScreen::Converting);

// Waits for an exact number of rows, so the tests begin with a fully loaded list. A test that
// scripts fewer rows must pass its own count, or the wait never succeeds.
std::unique_ptr<TestWindow> openQuotations(TestApp &app, int rows = 5) {
    return openAt(QStringLiteral("/quotation-list"), [&](TestWindow &window) {
        return window.listView() && ListRows::count(window.listView()) == rows;
    });
}

// Ids in the order the rows are shown, so comparing with a list checks the order too.
QStringList shownIds(TestWindow &window) {
    return ListRows::texts(window.listView(), RecordListModelBase::IdRole);
}

// Collects the rows whose button can be pressed at this moment. A row with the disabled button is
// left out, so tests wait for this list to settle after a conversion.
QStringList convertibleIds(TestWindow &window) {
    QStringList ids;
    for (const QString &id : shownIds(window))
        if (ListRows::offers(window.listView(), id, jobCardPart))
            ids << id;
    return ids;
}

// Returns without waiting for the rows to narrow; the caller waits for the ids it expects.
void search(TestWindow &window, const QString &text) {
    TestInput::retype(window.find<AppTextField>(QStringLiteral("searchField")), text);
}

} // namespace

// The tests share one set of five quotations, 31 to 35, scripted anew for each test. Of these, 31
// and 35 can become job cards, 32 is the one deleted and 33 is the only rejected one, so changing
// a row in the fixture touches several tests.
class QuotationListScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The chip number is also the end of the widget's name. The three narrower chips split the
    // five rows with no overlap: 32, then 31, 34 and 35, then 33.
    void theStatusChipsNarrowTheRows_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("All") << 0 << "All" << QStringList({"31", "32", "33", "34", "35"});
        // "Sent" without a code counts as pending.
        QTest::newRow("Pending") << 1 << "Pending" << QStringList({"32"});
        // "approved" in small letters without a code counts as approved.
        QTest::newRow("Approved") << 2 << "Approved" << QStringList({"31", "34", "35"});
        QTest::newRow("Rejected") << 3 << "Rejected" << QStringList({"33"});
    }
    void theStatusChipsNarrowTheRows() {
        QFETCH(int, chip);
        QFETCH(QString, label);
        QFETCH(QStringList, ids);
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotations(app);
        QVERIFY(window);
        const QString name = QStringLiteral("quotationStatusChip") + QString::number(chip);
        QCOMPARE(window->find<QAbstractButton>(name)->text(), label);
        QVERIFY(TestInput::click(window->window(), name));
        QTRY_COMPARE(shownIds(*window), ids);
        // The count follows the rows left by the chip, not the whole list: "Approved" reads "(3
        // items)".
        QCOMPARE(window->cardSubtitle(),
                 QStringLiteral("Cost estimates and pending customer approvals (%1 items)")
                     .arg(ids.size()));
    }

    // The row's texts: the amount with two decimals, the job tag, the lines or the details.
    void theRowsShowTheirQuotation() {
        // Quotation 34 matters here although its texts are not read. The "Approved" chip lists it
        // by its status word, yet it offers no job card, because that asks for the approved code.
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotations(app);
        QVERIFY(window);
        RecordListView *view = window->listView();
        QCOMPARE(ListRows::text(view, "31", &QuotationRowView::amount), "₹12500.50");
        QCOMPARE(ListRows::text(view, "31", &QuotationRowView::jobNo), "QJOB-7781");
        QCOMPARE(ListRows::text(view, "31", &QuotationRowView::parties),
                 "Rohan Deshpande • Maruti Swift");
        QCOMPARE(ListRows::text(view, "31", &QuotationRowView::summary),
                 "Date: 2026-11-02 • Brake pads");
        // Only an approved code qualifies for a job card.
        QCOMPARE(convertibleIds(*window), QStringList({"31", "35"}));
        QCOMPARE(window->cardTitle(), "Customer Quotations");
    }

    void theThirdLineFallsBackToTheDetails_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("summary");
        QTest::newRow("details") << "Oil change"
                                 << "Date: 2026-11-05 \u2022 Oil change";
        // A null string tells the test to leave the detail unset, which differs from setting it to
        // an empty text.
        QTest::newRow("nothing") << QString() << "Date: 2026-11-05 \u2022 Service estimate";
    }
    // A quotation without lines shows its details, else "Service estimate".
    void theThirdLineFallsBackToTheDetails() {
        QFETCH(QString, detail);
        QFETCH(QString, summary);
        // The row's texts are worked out from the model alone, so this test needs neither a server
        // nor a window.
        QuotationModel quotation;
        quotation.date = QStringLiteral("2026-11-05");
        if (!detail.isNull())
            quotation.detail = detail;
        QCOMPARE(QuotationRowView::of(quotation).summary, summary);
    }

    void theSearchLooksInNumbersNamesAndJobs_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // Part of the job number "QJOB-7781" in small letters: the search ignores case and matches
        // inside the text.
        QTest::newRow("job number part") << "qjob-778" << QStringList({"31"});
        // The blanks around the word are dropped before matching; kept, they would match neither
        // of the two rows.
        QTest::newRow("customer, blanks and case") << "  ROHAN " << QStringList({"31", "34"});
        QTest::newRow("vehicle") << "nexon" << QStringList({"35"});
        QTest::newRow("number") << "0033" << QStringList({"33"});
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void theSearchLooksInNumbersNamesAndJobs() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotations(app);
        QVERIFY(window);
        search(*window, query);
        QTRY_COMPARE(shownIds(*window), ids);
        // An empty result with a query points the user to the search. Compare the test below,
        // where no query is typed and the second line tells how to start.
        if (ids.isEmpty()) {
            QTRY_COMPARE(window->textOf("centredText"),
                         "No quotations found\nTry changing your search query");
            QCOMPARE(window->cardSubtitle(),
                     "Cost estimates and pending customer approvals (0 items)");
        }
    }

    // A chip that matches nothing, with no search, says how to start.
    void aChipWithoutRowsSaysHowToStart() {
        TestApp app;
        Json list = quotations();
        // Index 2 is the third row, quotation 33, the only rejected one. With it gone, the
        // "Rejected" chip has nothing to show and the list opens with four rows, hence the 4
        // passed below.
        list["data"].erase(2);
        scriptQuotationOpening(app, list);
        auto window = openQuotations(app, 4);
        QVERIFY(window);
        QVERIFY(TestInput::click(window->window(), QStringLiteral("quotationStatusChip3")));
        QTRY_COMPARE(window->textOf("centredText"),
                     "No quotations found\nCreate a quotation to get started");
    }

    void aDeleteTellsItsOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("green");
        const QStringList all{"31", "32", "33", "34", "35"};
        const QStringList without{"31", "33", "34", "35"};
        QTest::newRow("done") << 200 << R"({"status": true})" << without
                              << "Quotation deleted successfully" << true;
        // HTTP 200 is not enough: a body with status false counts as a failure, so the row must be
        // in the list afterwards and the message is the same as for a 503.
        QTest::newRow("refused") << 200 << R"({"status": false})" << all
                                 << "Failed to delete quotation" << false;
        QTest::newRow("unreachable") << 503 << R"({"message": "Service Unavailable"})" << all
                                     << "Failed to delete quotation" << false;
    }
    void aDeleteTellsItsOutcome() {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        QFETCH(bool, green);
        TestApp app;
        scriptQuotationOpening(app);
        auto window = openQuotations(app);
        QVERIFY(window);
        // The values are matched to the fields by position, so their order must follow the struct.
        // The last list, the four other rows, is the same for each outcome; what stands after the
        // reply comes from rowsAfter.
        ListDeleteChecks::Delete expected{
            "/quotations/32",
            "32",
            "Delete Quotation",
            "Are you sure you want to delete quotation \"QUO-2026-0032\"? This action cannot be "
            "undone.",
            "Delete",
            QStringList({"31", "33", "34", "35"})};
        // The temporary std::string lives until the end of this whole statement, so the pointer
        // from c_str() is still valid while json reads it.
        ListDeleteChecks::confirmThenShowOutcome(app, *window, expected,
                                                 json(reply.toStdString().c_str()), status,
                                                 rowsAfter, message, green);
    }

    // A confirmed conversion sends the quotation's ids, says so, and its button is gone for
    // good: also in a new window over a fresh holder (a restart), while 35's stays.
    void aConvertedQuotationKeepsItsButtonGone() {
        TestApp app;
        scriptQuotationOpening(app);
        app.server().onJson("POST", "/services/add-jobcard",
                            json(R"j({"success": true, "message": "Job card created"})j"));
        {
            // The braces end the first window's life before the second one opens. The app outside
            // them stays, and with it the stored preferences, which is what makes this like a
            // restart.
            auto window = openQuotations(app);
            QVERIFY(window);
            QVERIFY(ListRows::click(window->listView(), "31", jobCardPart));
            QTRY_COMPARE(window->snackText(), "Job Card created successfully!");
            QCOMPARE(window->snackColour(), AppTheme::success);
            // The ids go out as strings here, "12" and "4", unlike the numbers in the body of a
            // new quotation.
            COMPARE_JSON(app.server().requestsTo("POST", "/services/add-jobcard").first().json(),
                         json(R"j({"service_id": "31", "job_no": "QJOB-7781", "cust_id": "12",
                                   "vehi_id": "4"})j"));
            QTRY_COMPARE(convertibleIds(*window), QStringList({"35"}));
        }
        QCOMPARE(
            app.plugins().preferences->value(QuotationProvider::convertedIdsKey)->toStringList(),
            QStringList({"31"}));
        // The server still lists 31 exactly as before, so nothing in its reply hides the button.
        // The id read back from the preferences is what does.
        auto again = openQuotations(app);
        QVERIFY(again);
        QCOMPARE(convertibleIds(*again), QStringList({"35"}));
    }

    // A reply without success true records nothing and leaves the button; while a conversion
    // runs the buttons show disabled and another tap sends nothing.
    void aRefusedConversionLeavesTheButton() {
        TestApp app;
        scriptQuotationOpening(app);
        ScriptedResponse refused = ScriptedResponse::json(json(R"j({"success": false})j"));
        // The delay holds the conversion open long enough to see the disabled buttons and to tap
        // one of them.
        refused.delayMs = 300;
        app.server().on("POST", "/services/add-jobcard", refused);
        auto window = openQuotations(app);
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "31", jobCardPart));
        // Row 35 is checked although 31 was tapped: one running conversion disables the other
        // row's button as well.
        QTRY_VERIFY(ListRows::offers(window->listView(), "35", convertingPart));
        QVERIFY(!ListRows::offers(window->listView(), "35", jobCardPart));
        QVERIFY(ListRows::click(window->listView(), "35", convertingPart));
        QTRY_COMPARE(window->snackText(), "Failed to create Job Card.");
        QCOMPARE(window->snackColour(), AppTheme::error);
        // Read after the answer has come, so a request from the second tap would have been
        // counted.
        QCOMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), 1);
        QTRY_COMPARE(convertibleIds(*window), QStringList({"31", "35"}));
        // Nothing is stored under the key at all, not even an empty list. A stored id would keep
        // the button away after a restart, for a job card that was refused.
        QVERIFY(!app.plugins().preferences->value(QuotationProvider::convertedIdsKey));
    }

    // A page closed before the answer shows nothing, yet the conversion the server confirmed is
    // kept: its button does not come back.
    void aConversionOutlivesItsPage() {
        TestApp app;
        scriptQuotationOpening(app);
        ScriptedResponse done = ScriptedResponse::json(json(R"j({"success": true})j"));
        // Leaves time to close the page while the request is still on its way.
        done.delayMs = 300;
        app.server().on("POST", "/services/add-jobcard", done);
        // The page is pushed here, so that it can be popped again below with the window and its
        // provider staying alive.
        auto window = pushedAt(QStringLiteral("/quotation-list"), std::any());
        QTRY_VERIFY(window->listView() && ListRows::count(window->listView()) == 5);
        // Taken from the window's root, above the page, so the reference stays valid after the
        // pop.
        QuotationProvider &holder = window->root().read<QuotationProvider>();
        QVERIFY(ListRows::click(window->listView(), "31", jobCardPart));
        // Popping before the conversion has started would not test the case at all, so this waits
        // for it to be under way.
        QTRY_VERIFY(holder.isConverting("31"));
        window->navigator()->pop();
        // The order matters: first the page is gone, then the conversion is confirmed. The other
        // way round, the page could have handled the answer itself.
        QTRY_VERIFY(!window->window()->findChild<QuotationListScreen *>());
        QTRY_VERIFY(holder.isConverted("31"));
        QCOMPARE(
            app.plugins().preferences->value(QuotationProvider::convertedIdsKey)->toStringList(),
            QStringList({"31"}));
        // A message could only follow an answer, so the empty snack text means something only once
        // the requests have been answered.
        QVERIFY(app.allAnswered());
        QCOMPARE(window->snackText(), QString());
    }
};

KESTROVE_TEST(QuotationListScreenTest)
} // namespace QuotationFixtures

#include "quotation_list_screen_test.moc"
