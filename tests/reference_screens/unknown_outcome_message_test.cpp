// A message that tells the user a save's outcome is unknown stays on screen until the user closes
// it, wherever the save was made; a refusal's message goes after its time as before.

#include "billing/billing_test_support.h"
#include "billing_screens/invoice_screen_fixtures.h"
#include "records/api/api_client.h"
#include "records/common/record_ui.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/profile/profile_screen.h"
#include "screens_fixtures.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/record_row_delegate.h"
#include "ui/snack_bar.h"
#include "widgets/setup_wizard_dialog.h"
#include "widgets/setup_wizard_widget.h"
#include "widgets/shell_tables.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <memory>

using namespace ScreenFixtures;

namespace {

// A save pressed on one screen whose answer is `answer`: the window it shows in, null when the
// screen could not be brought to its save.
using Place = std::function<std::unique_ptr<TestWindow>(TestApp &app, ScriptedResponse answer)>;

// One of the two steps is still open (50 percent) and can_add_sample_data is true, so sampleData
// below can wait for the card's sample data button to show.
const Json setupChecklist = json(R"({"status":true,"data":{"progress_percentage":50,
    "can_add_sample_data":true,"total_steps":2,"completed_steps":1,"is_all_completed":false,
    "steps":[{"step_key":"general","title":"Garage details","is_completed":true,"step_number":1},
             {"step_key":"customer","title":"Add a customer","is_completed":false,
              "step_number":2}]}})");

// A payment on invoice 7, from its row in the invoice list.
std::unique_ptr<TestWindow> invoicePayment(TestApp &app, ScriptedResponse answer) {
    // The answers are scripted before the window is made, so no request can reach the server ahead
    // of its answer.
    InvoiceFixtures::scriptInvoiceOpening(app);
    app.server().on("POST", "/invoices/7/pay", answer);
    std::unique_ptr<TestWindow> window = InvoiceFixtures::openInvoices();
    // The order of the conditions matters: the row can be clicked only in an opened window, and
    // the payment dialog is awaited only after a successful click. A failure at one of them gives
    // null, which the test reports.
    if (!window ||
        !ListRows::click(window->listView(), "7",
                         RecordRowDelegate::ownPart(int(InvoiceListScreen::PayNow))) ||
        !TestWait::until([&] { return window->find(QStringLiteral("payPaymentDialog")); }))
        return nullptr;
    TestInput::choose(window->find<AppDropdown>(QStringLiteral("payType")), "UPI");
    window->find<AppTextField>(QStringLiteral("payAmount"))->setText(QStringLiteral("100"));
    TestInput::click(window->find(QStringLiteral("payPaymentDialog")),
                     QStringLiteral("saveButton"));
    return window;
}

// A set-up step's values, from the set-up dialog.
std::unique_ptr<TestWindow> setupStep(TestApp &app, ScriptedResponse answer) {
    app.server().on("POST", "/setup-wizard", answer);
    // The page is a bare widget because the step is saved from the dialog; the page serves only as
    // the dialog's parent.
    auto window =
        std::make_unique<ShellWindow>([](QWidget *parent) { return new QWidget(parent); });
    SetupWizardDialog::open(window->page(), SetupWizardStep{QStringLiteral("loyalty"),
                                                            QStringLiteral("Loyalty"), false});
    // The dialog is looked up at once, without waiting, so it must exist as soon as open()
    // returns.
    auto *dialog = window->find<SetupWizardDialog>();
    if (!dialog)
        return nullptr;
    // Nothing is entered first: the step is saved with the values the dialog opened with.
    click(dialog->saveButton());
    return window;
}

// The sample data, from the set-up card.
std::unique_ptr<TestWindow> sampleData(TestApp &app, ScriptedResponse answer) {
    app.server().onJson("GET", "/setup-wizard", setupChecklist);
    // The card reads its checklist from one address and sends the save to another, so the answer
    // under test cannot disturb the reading of the card.
    app.server().on("POST", "/setup-wizard/sample-data", answer);
    auto window = std::make_unique<ShellWindow>([](QWidget *parent) -> QWidget * {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        column->addWidget(new SetupWizardWidget(AppShell::setupSteps(), page));
        column->addStretch(1);
        return page;
    });
    // The card is looked up again on each try, and the conditions go from its existence to a
    // visible, enabled button. After a successful wait the pointer is therefore set and the click
    // can use it.
    SetupWizardWidget *card = nullptr;
    if (!TestWait::until([&] {
            card = window->find<SetupWizardWidget>();
            return card && card->sampleDataButton() && card->sampleDataButton()->isVisible() &&
                   card->sampleDataButton()->isEnabled();
        }))
        return nullptr;
    click(card->sampleDataButton());
    return window;
}

// The signed-in user's profile, saved as it was read.
std::unique_ptr<TestWindow> profile(TestApp &app, ScriptedResponse answer) {
    app.server().onJson("GET", "/setting/profile", json(R"({"status":true,"data":{"id":1,
        "firstname":"Asha","lastname":"Rao","email":"asha@rao.in","mobile":"9876543210"}})"));
    app.server().on("POST", "/setting/profile/update", answer);
    auto window = std::make_unique<ShellWindow>(
        [](QWidget *parent) { return new ProfileScreen(parent); }, ProfileScreen::routeName);
    // The page's holder is read from the window's root so that the wait below can see isLoading.
    // Update is clicked only after the profile has been read, otherwise the save would not carry
    // the values read.
    ProfileProvider &holder = window->root.read<ProfileProvider>();
    ProfileScreen *screen = nullptr;
    if (!TestWait::until([&] {
            screen = qobject_cast<ProfileScreen *>(window->page());
            return screen && !holder.isLoading && screen->isVisible() &&
                   screen->updateButton()->isVisible();
        }))
        return nullptr;
    click(screen->updateButton());
    return window;
}

// The test table stores a position in this list instead of the function itself. The data method
// and the test both call places(), so the order must be the same on each call.
QList<std::pair<const char *, Place>> places() {
    return {{"invoice payment", &invoicePayment},
            {"set-up step", &setupStep},
            {"sample data", &sampleData},
            {"profile", &profile}};
}

// Null means either that no message is shown or that the message has no action button. A caller
// that needs to tell these apart must check the bar first, as the test does.
QPushButton *closeButton(TestWindow &window) {
    SnackBar *bar = window.snackBar();
    return bar ? bar->findChild<QPushButton *>(QStringLiteral("snackBarAction")) : nullptr;
}

} // namespace

// Each row brings one place to its save with one scripted answer, then looks at the message that
// appears. Unknown outcomes must give a message without a time limit and with a close button; a
// refusal must give one with a time limit and no button.
class UnknownOutcomeMessageTest : public QObject {
    Q_OBJECT
private slots:
    // The client is one shared instance, so the test's 200 ms limit would otherwise carry over to
    // later tests. Qt Test runs cleanup() after each row, even when a check has ended that row
    // early.
    void cleanup() { ApiClient::instance().setTimeout(std::chrono::seconds(25)); }

    void aMessageOfAnUnknownOutcomeStaysUntilClosed_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("stays");
        const Json done = json(R"({"status":true,"success":true})");
        const QList<std::pair<const char *, Place>> all = places();
        for (int at = 0; at < all.size(); ++at) {
            for (const auto &[kind, answer] : unknownAnswers(done))
                QTest::addRow("%s, %s", all.at(at).first, kind) << at << answer << true;
            // A 422 is a definite answer: the server refused the save, so its outcome is known and
            // the message may go by itself.
            QTest::addRow("%s, refused", all.at(at).first)
                << at << failingAnswer(422, "Not allowed now") << false;
        }
    }
    void aMessageOfAnUnknownOutcomeStaysUntilClosed() {
        QFETCH(int, place);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, stays);
        TestApp app;
        app.signIn();
        // The client stops waiting for a late answer after 200 ms.
        ApiClient::instance().setTimeout(std::chrono::milliseconds(200));
        // The place presses save inside this call, so the short timeout and the sign-in must come
        // before it.
        std::unique_ptr<TestWindow> window = places().at(place).second(app, answer);
        QVERIFY(window);
        // The message comes only after the answer or the timeout, so the check is repeated while
        // events run.
        QTRY_VERIFY(!window->snackBarText().isEmpty());
        const QString said = window->snackBarText();
        SnackBar *bar = window->snackBar();
        QVERIFY(bar);
        if (!stays) {
            // A refusal's message goes after its time.
            QVERIFY2(!said.contains(QStringLiteral("not known")), qPrintable(said));
            QVERIFY(bar->options().durationMs > 0);
            QVERIFY(!closeButton(*window));
            return;
        }
        QVERIFY2(said.contains(QStringLiteral("It is not known whether it was saved")),
                 qPrintable(said));
        // No time limit: it shows until the user closes it.
        QCOMPARE(bar->options().durationMs, 0);
        QPushButton *close = closeButton(*window);
        QVERIFY(close);
        QVERIFY(close->isVisible());
        QCOMPARE(close->text(), RecordUi::closeLabel);
        // The bar may be destroyed once it closes, so neither bar nor close is used after this
        // click; the window is asked again instead.
        click(close);
        QTRY_VERIFY(!window->snackBar());
    }
};

KESTROVE_TEST(UnknownOutcomeMessageTest)
#include "unknown_outcome_message_test.moc"
