// The payment methods: their records and list answers, the holder's server-first writes, and the
// page through its real widgets: the cards, the search, the dialog (checks, a failed save kept
// open, adding and editing), the delete question with its truthful outcome and the
// "/payment-method-add" page.

#include "account_lists_fixtures.h"
#include "core/app_theme.h"
#include "screens/accounts/payment_method_screens.h"
#include "services/api/account_service.h"
#include "support/test_registry.h"

using namespace AccountListFixtures;

namespace {

// Each entry pairs id and name, as in "2=UPI", so a right name under a wrong id also fails. The
// holder's order is kept, which the tests use to check where a record lands.
QStringList namesOf(const AccountProvider &holder) {
    QStringList names;
    for (const PaymentMethodModel &method : holder.paymentMethods())
        names << method.id + QLatin1Char('=') + method.name;
    return names;
}

QStringList cardTitles(TestWindow &screen) {
    return ListRows::texts<PaymentMethodRowView, QString>(screen.listView(),
                                                          &LabelledCardRow::title);
}

// As with any change of the list, the card count has to follow the methods passed: the default
// fixture has three. The payments are left to the default of scriptLists.
std::unique_ptr<TestWindow> openMethods(TestApp &app, const Json &methods = paymentMethods(),
                                        int cards = 3) {
    scriptLists(app, taxRates(), methods);
    return openPage(QStringLiteral("/payment-method-list"), cardCount, cards);
}

} // namespace

class PaymentMethodTest : public QObject {
    Q_OBJECT
private slots:
    void recordsReadTheirNameFromAnyKey_data() {
        QTest::addColumn<Json>("given");
        QTest::addColumn<QString>("name");
        QTest::newRow("payment") << json(R"({"id": 1, "payment": "UPI"})") << "UPI";
        // The name can come from "payment", "payment_type" or "name", as the rows show. A record
        // with none of them is read as "Cash", and a number is taken as its text.
        QTest::newRow("payment_type only") << json(R"({"payment_type": "UPI"})") << "UPI";
        QTest::newRow("none") << json(R"({"id": 2})") << "Cash";
        QTest::newRow("a number") << json(R"({"name": 42})") << "42";
    }
    void recordsReadTheirNameFromAnyKey() {
        QFETCH(Json, given);
        QFETCH(QString, name);
        const PaymentMethodModel method = PaymentMethodModel::fromJson(given);
        QCOMPARE(method.name, name);
        // Whichever key the name was read from, it is written back as "name". The "id" key is
        // present even for a record that was given none.
        QCOMPARE(keysOf(method.toJson()), (QStringList{"id", "name"}));
    }

    void theListIsReadFromEachShape_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        // The rows that succeed use two methods while the list loaded first has three, so a
        // replaced list and a kept one cannot be mistaken for each other.
        const QStringList two{"1=Cash", "2=UPI"};
        QTest::newRow("data list")
            << json(R"({"data": [{"id": 1, "payment": "Cash"}, {"id": 2, "payment": "UPI"}]})")
            << 200 << two;
        QTest::newRow("data.payment_methods")
            << json(R"({"data": {"payment_methods": [{"id": 1, "payment": "Cash"},
                        {"id": 2, "payment": "UPI"}]}})")
            << 200 << two;
        QTest::newRow("data.data") << json(R"({"data": {"data": [{"id": 1, "payment": "Cash"},
                        {"id": 2, "payment": "UPI"}]}})")
                                   << 200 << two;
        QTest::newRow("a bare list")
            << json(R"([{"id": 1, "payment": "Cash"}, {"id": 2, "payment": "UPI"}])") << 200 << two;
        QTest::newRow("a stray element is skipped")
            << json(R"({"data": [{"id": 1, "payment": "Cash"}, 7, {"id": 2, "payment": "UPI"}]})")
            << 200 << two;
        // The status is 200 here, so it is the shape of the answer that decides: "data" holding
        // text is not read as an empty list, and the three earlier methods stay.
        QTest::newRow("text under data keeps the old list")
            << json(R"({"data": "none"})") << 200
            << QStringList{"1=Cash", "2=UPI", "3=Credit Card"};
        QTest::newRow("a failure keeps the old list")
            << json(R"({"message": "down"})") << 500
            << QStringList{"1=Cash", "2=UPI", "3=Credit Card"};
    }
    void theListIsReadFromEachShape() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        TestApp app;
        scriptLists(app);
        AccountProvider holder;
        // This first fetch fills the holder with the three fixture methods. Without it the rows
        // that expect the old list would have nothing to keep.
        runTask(holder.fetchPaymentMethods());
        // The answer is replaced only after the first fetch is done, so that the second fetch
        // alone meets the shape under test.
        app.server().replaceJson("GET", "/payment-methods", answer, status);
        runTask(holder.fetchPaymentMethods());
        QCOMPARE(namesOf(holder), names);
        const RecordedRequest asked = app.server().lastRequest();
        QCOMPARE(asked.path, "/payment-methods");
        QCOMPARE(asked.rawQuery, "");
    }

    // The steps build on one another: each write starts from the list the one before it left, so
    // moving or removing a step changes what the later ones expect.
    void writesChangeTheListOnlyOnceConfirmed() {
        TestApp app;
        scriptLists(app);
        AccountProvider holder;
        runTask(holder.fetchPaymentMethods());
        app.server().onJson("POST", "/payment-methods",
                            json(R"({"status": true, "data": {"id": 4, "payment": "Cheque"}})"));
        QVERIFY(runTask(holder.addPaymentMethod(json(R"({"payment": "Cheque"})"))).ok);
        // The new entry is last and carries the id 4, which appears only in the server's reply and
        // not in the body sent.
        QCOMPARE(namesOf(holder).constLast(), "4=Cheque");

        app.server().onJson("PUT", "/payment-methods/2", json(R"({"message": "No"})"), 422);
        const WriteOutcome refused = runTask(
            holder.updatePaymentMethod(QStringLiteral("2"), json(R"({"payment": "GPay"})")));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, "No");
        // After the 422 the entry still reads "2=UPI", so the new name must not be put in the list
        // ahead of the answer.
        QCOMPARE(namesOf(holder).at(1), "2=UPI");

        // This reply confirms the write but brings no record, so "GPay" in the list can only come
        // from the body that was sent.
        app.server().replaceJson("PUT", "/payment-methods/2", json(R"({"status": true})"));
        QVERIFY(
            runTask(holder.updatePaymentMethod(QStringLiteral("2"), json(R"({"payment": "GPay"})")))
                .ok);
        QCOMPARE(namesOf(holder).at(1), "2=GPay");

        // The delete is confirmed with "success" where the update used "status"; either flag
        // counts as a confirmation.
        app.server().onJson("DELETE", "/payment-methods/1", json(R"({"success": true})"));
        QVERIFY(runTask(holder.deletePaymentMethod(QStringLiteral("1"))).ok);
        QCOMPARE(namesOf(holder), (QStringList{"2=GPay", "3=Credit Card", "4=Cheque"}));
    }

    void cardsShowEveryMethodAsActive() {
        TestApp app;
        auto screen = openMethods(app);
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Payment Methods");
        QCOMPARE(cardTitles(*screen), (QStringList{"Cash", "UPI", "Credit Card"}));
        const QStringList subtitles = ListRows::texts<PaymentMethodRowView, QString>(
            screen->listView(), &LabelledCardRow::subtitle);
        // The list holds the same text three times, one for each card. The fixture's order is not
        // at stake here, only that no card differs.
        QCOMPARE(subtitles, QStringList(3, "Status: Active"));
        QVERIFY(!ListRows::offers(screen->listView(), "1", ListRows::Part::View));
        QVERIFY(ListRows::offers(screen->listView(), "1", ListRows::Part::Edit));
    }

    void searchIgnoresCase_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("upi") << "upi" << QStringList{"UPI"};
        // "Cheque" is in none of the three names, so this row leads to the empty page and its
        // text.
        QTest::newRow("nothing") << "cheque" << QStringList{};
    }
    void searchIgnoresCase() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        TestApp app;
        auto screen = openMethods(app);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QTRY_COMPARE(cardTitles(*screen), titles);
        if (titles.isEmpty())
            QCOMPARE(screen->textOf("centredText"), "No payment methods found");
    }

    // One dialog goes through three presses of the button: blanks refused on the spot, a save the
    // server refuses, and a save that succeeds. The typed text has to survive the second press,
    // because the third does not type it again.
    void theDialogAddsAtTheEndAndKeepsItsInputOnFailure() {
        TestApp app;
        auto screen = openMethods(app);
        QVERIFY(screen);
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("masterDialog"));
        QCOMPARE(screen->textOf("masterDialogTitle"), "Add Payment Method");
        // Blanks alone are refused before anything is sent.
        QVERIFY(fillAndPress(*screen, {{"paymentTypeField", "   "}}, "masterDialogSubmit"));
        // A count of zero would also hold while a request was still on its way, so the fence comes
        // before the count.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", "/payment-methods").size(), 0);

        app.server().onJson("POST", "/payment-methods", json(R"({"message": "Duplicate"})"), 409);
        QVERIFY(fillAndPress(*screen, {{"paymentTypeField", " Cheque "}}, "masterDialogSubmit"));
        QTRY_COMPARE(screen->snackBarText(), "Duplicate");
        QVERIFY(screen->find("masterDialog"));
        // The field keeps the text just as it was typed, with its outer blanks; the trimming
        // applies only to what is sent.
        QCOMPARE(field(*screen, "paymentTypeField")->text(), " Cheque ");

        app.server().replaceJson("POST", "/payment-methods", json(R"({"status": true})"));
        // The new list has to be scripted before the button is pressed, because the successful
        // save reads the list again by itself.
        app.server().replaceJson("GET", "/payment-methods",
                                 json(R"({"data": [{"id": 1, "payment": "Cash"},
                                        {"id": 9, "payment": "Cheque"}]})"));
        QVERIFY(TestInput::click(screen->window(), "masterDialogSubmit"));
        QTRY_VERIFY(!screen->find("masterDialog"));
        QTRY_COMPARE(screen->snackBarText(), "Payment Method saved successfully");
        // Two requests are recorded by now, the refused one and the accepted one, so the last is
        // the one to check. Its body holds "Cheque", trimmed from " Cheque ".
        QCOMPARE(dumped(app.server().requestsTo("POST", "/payment-methods").constLast().json()),
                 dumped(json(R"({"payment": "Cheque"})")));
        // Saved without the server's record: the list is read again.
        QTRY_COMPARE(cardTitles(*screen), (QStringList{"Cash", "Cheque"}));
    }

    // The reply names the method "Other", but the card must show "UPI / GPay", the text sent
    // without its trailing blank. The card also stays in second place.
    void editingShowsTheNameSent() {
        TestApp app;
        auto screen = openMethods(app);
        QVERIFY(screen);
        app.server().onJson("PUT", "/payment-methods/2",
                            json(R"({"status": true, "data": {"id": 2, "payment": "Other"}})"));
        QVERIFY(ListRows::click(screen->listView(), "2", ListRows::Part::Edit));
        QTRY_VERIFY(screen->find("masterDialog"));
        QCOMPARE(screen->textOf("masterDialogTitle"), "Edit Payment Method");
        QCOMPARE(field(*screen, "paymentTypeField")->text(), "UPI");
        QVERIFY(fillAndPress(*screen, {{"paymentTypeField", "UPI / GPay "}}, "masterDialogSubmit"));
        QTRY_COMPARE(cardTitles(*screen), (QStringList{"Cash", "UPI / GPay", "Credit Card"}));
    }

    void deleteTellsTheOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cards");
        QTest::newRow("confirmed") << json(R"({"status": true})") << "Payment Method deleted" << 2;
        // A reply without "status" or "success" is treated as a failed delete: the card stays, and
        // the user is told so. The "deleted" key is not taken as a confirmation.
        QTest::newRow("neither flag")
            << json(R"({"deleted": 1})") << "Failed to delete payment method" << 3;
        QTest::newRow("a word, no flag")
            << json(R"({"message": "no"})") << "Failed to delete payment method" << 3;
    }
    void deleteTellsTheOutcome() {
        QFETCH(Json, reply);
        QFETCH(QString, message);
        QFETCH(int, cards);
        TestApp app;
        auto screen = openMethods(app);
        QVERIFY(screen);
        app.server().onJson("DELETE", "/payment-methods/3", reply);
        QVERIFY(ListRows::click(screen->listView(), "3", ListRows::Part::Delete));
        QTRY_VERIFY(screen->find("confirmDialog"));
        // The question names the method itself and not its id, so this text depends on the third
        // fixture record.
        QCOMPARE(screen->textOf("dialogText"), "Are you sure you want to delete Credit Card?");
        QCOMPARE(screen->find<QPushButton>("dialogCancel")->text(), "CANCEL");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(screen->snackBarText(), message);
        // The message is waited for but the cards are counted once, so the list has to be up to
        // date by the time the message appears.
        QCOMPARE(cardCount(*screen), cards);
    }

    void theFormPageAdds() {
        TestApp app;
        scriptLists(app);
        app.server().onJson("POST", "/payment-methods",
                            json(R"({"status": true, "data": {"id": 5, "payment": "NEFT"}})"));
        // The window is opened on the route directly and not through openPage, since this page
        // shows a form and has no cards to wait for.
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/payment-method-add"),
                          QSize(1280, 800));
        QTRY_COMPARE(headerTitle(screen), "Add Payment Method");
        // The field has the same name as in the dialog, but the page has a button of its own,
        // "saveButton".
        QVERIFY(fillAndPress(screen, {{"paymentTypeField", "NEFT"}}, "saveButton"));
        QTRY_COMPARE(screen.snackBarText(), "Payment Method saved successfully");
        // Exactly one request may go out for one press, so a save sent twice would fail here.
        QCOMPARE(app.server().requestsTo("POST", "/payment-methods").size(), 1);
    }
};

KESTROVE_TEST(PaymentMethodTest)
#include "payment_method_test.moc"
