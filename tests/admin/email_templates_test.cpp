// The e-mail templates through the real page and panel against the fake server: reading
// (`success`, `is_send`, the variables), the PUT body with trimmed texts, the typed text that
// survives a reload, a template first listed by a later load getting editors of its own, and the
// outcomes of a save.

#include "admin_fixtures.h"
#include "main.h"
#include "models/email_template_model.h"
#include "providers/email_template_provider.h"
#include "screens/admin/email_templates_screen.h"
#include "support/list_rows.h"
#include "support/test_registry.h"
#include "widgets/vehicle_catalogue_row_delegate.h"

#include <QLabel>
#include <QRadioButton>

using namespace AdminFixtures;

namespace {

// Both the canned answers and the request counts use this one path, so a replaced answer lands on
// the same route that the first load read.
const QString kTemplateList = QStringLiteral("/mail_template/list");

// Entry 1 carries every field the tests read, while entry 2 leaves out the label, sender, text and
// variables so that the fallbacks are exercised. `is_send` comes as a number, as text and, in the
// late entry, as a bool, because the model has to read all three.
Json templates(bool withLate = false) {
    Json answer = Json::parse(R"({"success": true, "data": [
        {"id": 1, "notification_label": "Job Card Created", "subject": "Your job card",
         "send_from": "desk@garage.test", "notification_text": "Dear {name}", "is_send": 1,
         "description_of_mailformate": "{name}, {jobcard_no}"},
        {"id": 2, "subject": "Invoice", "is_send": "0"}]})");
    if (withLate)
        answer["data"].push_back(Json::parse(R"({"id": 3, "notification_label": "Gate Pass",
                                                 "subject": "Gate pass ready", "is_send": true})"));
    return answer;
}

// Signing in and setting the answer come before the route is opened, so the page's first load
// already finds both. `rows` is the row count that marks the list as ready; callers check the
// returned pointer before they use it.
std::unique_ptr<TestWindow> openTemplates(TestApp &app, const Json &answer, int rows) {
    app.signIn();
    app.server().onJson("GET", kTemplateList, answer);
    return openRoute(QStringLiteral("/email-templates"), [&](TestWindow &screen) {
        return ListRows::count(ListRows::view(screen.window())) == rows;
    });
}

// A row that can't be clicked gives false at once. Otherwise the result is whether a
// `templatePanel` turned up within the wait, so callers wrap the call in QVERIFY.
bool openPanel(TestWindow &screen, const QString &id) {
    if (!ListRows::click(ListRows::view(screen.window()), id, ListRows::Part::View))
        return false;
    return TestWait::until([&] { return screen.find("templatePanel") != nullptr; });
}

// Waits until no panel is left, because `openPanel` only asks whether some `templatePanel` exists
// and would be satisfied by the old one while it is still going away.
void closePanel(TestWindow &screen) {
    TestInput::click(screen.window(), "panelClose");
    static_cast<void>(TestWait::until([&] { return screen.panels().isEmpty(); }));
}

} // namespace

class EmailTemplatesTest : public QObject {
    Q_OBJECT
private slots:
    void readingTakesEachFieldAsTheServerSendsIt_data() {
        QTest::addColumn<Json>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("isSend");
        QTest::addColumn<QStringList>("placeholders");
        // The variables are split at the comma and nothing more: "{a}, {b}" gives "{a}" and "
        // {b}", the second with its leading space. The other rows carry no label and so expect the
        // title "Email Template".
        QTest::newRow("number 1") << Json::parse(R"({"is_send": 1, "notification_label": "A",
                                                     "description_of_mailformate": "{a}, {b}"})")
                                  << "A" << true << QStringList{"{a}", " {b}"};
        QTest::newRow("text 1") << Json::parse(R"({"is_send": "1"})") << "Email Template" << true
                                << QStringList{};
        QTest::newRow("true") << Json::parse(R"({"is_send": true})") << "Email Template" << true
                              << QStringList{};
        QTest::newRow("text 0") << Json::parse(R"({"is_send": "0"})") << "Email Template" << false
                                << QStringList{};
        // With no `is_send` at all the template counts as switched off, the same as for the text
        // "0".
        QTest::newRow("missing") << Json::object() << "Email Template" << false << QStringList{};
    }
    void readingTakesEachFieldAsTheServerSendsIt() {
        QFETCH(Json, entry);
        QFETCH(QString, title);
        QFETCH(bool, isSend);
        QFETCH(QStringList, placeholders);
        const EmailTemplateModel model = EmailTemplateModel::fromJson(entry);
        QCOMPARE(model.title, title);
        QCOMPARE(model.isSend, isSend);
        QCOMPARE(model.placeholders, placeholders);
    }

    // The entries are the valid ones from `templates()`, with "status" in place of "success", so
    // the flag is the one thing that can make the load fail.
    void onlyAnAnswerWithSuccessLoads() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kTemplateList,
                            Json{{"status", true}, {"data", templates()["data"]}});
        // A plain widget stands in for the page, so the provider is tested without the templates
        // screen.
        TestWindow screen([](QWidget *parent) { return new QWidget(parent); });
        EmailTemplateProvider &store = screen.root().read<EmailTemplateProvider>();
        // Both halves are needed: before the request goes out the store may not be loading yet,
        // and once it has gone out the answer may still be on its way.
        QTRY_VERIFY(!store.isLoading() && requestCount(app, "GET", kTemplateList) >= 1);
        QVERIFY(store.templates().isEmpty());
        // The recorded failure is what tells a rejected answer from a list that is truly empty.
        QVERIFY(store.store().loadFailure());
    }

    void thePanelShowsTheTemplateAndSavesTrimmedTexts() {
        TestApp app;
        auto screen = openTemplates(app, templates(), 2);
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Email Templates");
        QCOMPARE(
            ListRows::text(ListRows::view(screen->window()), "1", &VehicleCatalogueRowView::title),
            "Job Card Created");
        app.server().onJson("PUT", "/mail_template/1", Json{{"success", true}});
        QVERIFY(openPanel(*screen, "1"));
        // The label is built from the template's own title, followed by "Template *".
        QCOMPARE(screen->find<AppTextField>("templateBody")->label(),
                 "Job Card Created Template *");
        QVERIFY(screen->find<QRadioButton>("templateEnable")->isChecked());
        const QString variables = screen->textOf("templateVariables");
        // The bold markup holds "{jobcard_no}" without the leading space that the model keeps
        // after splitting, so the panel has to trim each variable before it wraps it.
        QVERIFY2(variables.contains("<b>{name}</b>") && variables.contains("<b>{jobcard_no}</b>"),
                 qPrintable(variables));
        // The blanks on both sides must be gone from the PUT body below, where the subject is
        // "Ready".
        QVERIFY(TestInput::retype(screen->find<AppTextField>("templateSubject"), "  Ready  "));
        screen->find<QRadioButton>("templateDisable")->click();
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // The save runs asynchronously. Waiting for the count also guarantees that `first()` below
        // has a request to return.
        QTRY_COMPARE(requestCount(app, "PUT", "/mail_template/1"), 1);
        // The body carries all four fields, with the untouched sender and text as they were
        // listed, and `is_send` goes out as the number 0, not as false.
        COMPARE_JSON(app.server().requestsTo("PUT", "/mail_template/1").first().json(),
                     Json::parse(R"({"subject": "Ready", "send_from": "desk@garage.test",
                                     "notification_text": "Dear {name}", "is_send": 0})"));
        QTRY_VERIFY(screen->panels().isEmpty());
        QCOMPARE(screen->snackBarText(), "Template saved successfully");
    }

    void aFailedSaveKeepsThePanelWithWhatWasTyped() {
        TestApp app;
        auto screen = openTemplates(app, templates(), 2);
        QVERIFY(screen);
        app.server().onJson("PUT", "/mail_template/2", Json{{"success", false}});
        QVERIFY(openPanel(*screen, "2"));
        // Template 2 is listed without a sender, so the field starts empty and the typed address
        // becomes its whole text.
        QVERIFY(TestInput::type(screen->find<AppTextField>("templateSender"), "a@b.test"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // The message is awaited first because the panel is open before the answer too; only after
        // the message does an open panel prove that the failure kept it.
        QTRY_COMPARE(screen->snackBarText(), "Failed to save template");
        QCOMPARE(screen->panels().size(), 1);
        QCOMPARE(screen->find<AppTextField>("templateSender")->text(), "a@b.test");
    }

    // A template switched on is sent with `is_send` 1, its other texts as listed (none: empty).
    void aTemplateSwitchedOnIsSentWithOne() {
        TestApp app;
        auto screen = openTemplates(app, templates(), 2);
        QVERIFY(screen);
        app.server().onJson("PUT", "/mail_template/2", Json{{"success", true}});
        QVERIFY(openPanel(*screen, "2"));
        // The listed value is the text "0", which has to select the Disable button and not count
        // as on for being a non-empty string.
        QVERIFY(screen->find<QRadioButton>("templateDisable")->isChecked());
        screen->find<QRadioButton>("templateEnable")->click();
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "PUT", "/mail_template/2"), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", "/mail_template/2").first().json(),
                     Json::parse(R"({"subject": "Invoice", "send_from": "",
                                     "notification_text": "", "is_send": 1})"));
        QTRY_COMPARE(screen->snackBarText(), "Template saved successfully");
    }

    // Typed text outlives a reload; a template the first load did not list gets its own editors.
    void editorsFollowTheListAcrossReloads() {
        TestApp app;
        auto screen = openTemplates(app, templates(), 2);
        QVERIFY(screen);
        QVERIFY(openPanel(*screen, "1"));
        QVERIFY(TestInput::retype(screen->find<AppTextField>("templateSubject"), "Typed"));
        // The panel is closed without saving, so "Typed" lives only in the page's editors from
        // here on.
        closePanel(*screen);
        app.server().replaceJson("GET", kTemplateList, templates(true));
        // Runs the reload to its end; the row count is still awaited after it, since the view may
        // follow the provider a little later.
        runTask(screen->root().read<EmailTemplateProvider>().fetchTemplates());
        QTRY_COMPARE(ListRows::count(ListRows::view(screen->window())), 3);
        QVERIFY(openPanel(*screen, "1"));
        QCOMPARE(screen->find<AppTextField>("templateSubject")->text(), "Typed");
        closePanel(*screen);
        QVERIFY(openPanel(*screen, "3"));
        QCOMPARE(screen->find<AppTextField>("templateSubject")->text(), "Gate pass ready");
        QVERIFY(screen->find<QRadioButton>("templateEnable")->isChecked());
        closePanel(*screen);
        // A template the server no longer lists loses its editors.
        auto *page = qobject_cast<EmailTemplatesScreen *>(screen->page());
        // Three templates are listed but only 1 and 3 were opened, so the count of 2 shows that
        // editors are made on opening, not for each listed row.
        QCOMPARE(page->draftCount(), 2);
        app.server().replaceJson("GET", kTemplateList, templates());
        runTask(screen->root().read<EmailTemplateProvider>().fetchTemplates());
        // Template 3 has left the list and takes its editors along; those of template 1 remain,
        // hence 1.
        QTRY_COMPARE(page->draftCount(), 1);
    }
};

// The class uses Q_OBJECT inside a source file, so the .moc include has to stay below it, where
// the class is already defined.
KESTROVE_TEST(EmailTemplatesTest)
#include "email_templates_test.moc"
