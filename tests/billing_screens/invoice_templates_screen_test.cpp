// The invoice-template gallery through the real widgets against the fake server: columns by
// width, the search and category filters over the built-in list, the banner's name, and a
// default chosen from a card and from the preview dialog with both outcomes.

#include "invoice_screen_fixtures.h"
#include "screens/billing/invoice_templates_screen.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"

#include <QPushButton>

using namespace InvoiceFixtures;

namespace {

Json templateList(const char *selected) {
    Json answer = json(R"({"status": true, "data": {"templates": [
        {"id": "serviceinvoicemodel", "name": "Default Template", "image_url": ""},
        {"id": "invoice_1", "name": "Crisp Blue", "image_url": ""},
        {"id": "invoice_2", "name": "Workshop Classic", "image_url": ""},
        {"id": "invoice_3", "name": "Compact Slip", "image_url": ""}]}})");
    if (selected)
        answer["data"]["selected_template"] = selected;
    return answer;
}

InvoiceTemplatesScreen *gallery(TestWindow &window) {
    return window.find<InvoiceTemplatesScreen>(QString());
}

// The gallery over `answer` (null: the request fails and the built-in list shows).
std::unique_ptr<TestWindow> openGallery(TestApp &app, const Json &answer, int cards) {
    scriptInvoiceOpening(app);
    if (answer.is_null())
        app.server().onJson("GET", "/invoices/templates", json(R"({"message": "x"})"), 500);
    else
        app.server().onJson("GET", "/invoices/templates", answer);
    return openAt(QStringLiteral("/invoice-templates"), [cards](TestWindow &window) {
        InvoiceTemplatesScreen *page = gallery(window);
        auto *refresh = window.find<QPushButton>(QStringLiteral("templatesRefresh"));
        return page && refresh && refresh->isEnabled() && page->shownIds().size() == cards;
    });
}

QPushButton *cardButton(TestWindow &window, const QString &id, const char *name) {
    // The newest card of that template (a rebuilt grid's old cards go on the next turn).
    const QList<QWidget *> cards =
        window.window()->findChildren<QWidget *>(QStringLiteral("templateCard"));
    for (auto it = cards.crbegin(); it != cards.crend(); ++it)
        if ((*it)->property("templateId").toString() == id)
            return (*it)->findChild<QPushButton *>(QString::fromLatin1(name));
    return nullptr;
}

} // namespace

class InvoiceTemplatesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void columnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("549") << 549 << 2;
        QTest::newRow("550") << 550 << 3;
        QTest::newRow("1099") << 1099 << 4;
        QTest::newRow("1100") << 1100 << 5;
        QTest::newRow("1400") << 1400 << 6;
    }
    void columnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(InvoiceTemplatesScreen::columnsFor(width), columns);
    }

    void searchAndCategoriesNarrowTheBuiltInList_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("shown");
        QStringList ones{"invoice_1"};
        for (int n = 10; n <= 19; ++n)
            ones << QStringLiteral("invoice_%1").arg(n);
        QTest::newRow("INVOICE_1") << "INVOICE_1" << 0 << ones;
        QTest::newRow("popular") << "" << 1
                                 << QStringList{"serviceinvoicemodel", "invoice_1", "invoice_2"};
        QTest::newRow("modern, up to 5")
            << "invoice_" << 2
            << QStringList{"invoice_1",  "invoice_3",  "invoice_5",  "invoice_7",  "invoice_9",
                           "invoice_11", "invoice_13", "invoice_15", "invoice_17", "invoice_19"};
        QTest::newRow("compact, the default's 0 included")
            << "" << 4 << QStringList{"serviceinvoicemodel", "invoice_3",  "invoice_6", "invoice_9",
                                      "invoice_12",          "invoice_15", "invoice_18"};
        QTest::newRow("nothing") << "zzz" << 0 << QStringList{};
    }
    void searchAndCategoriesNarrowTheBuiltInList() {
        QFETCH(QString, query);
        QFETCH(int, category);
        QFETCH(QStringList, shown);
        TestApp app;
        auto window = openGallery(app, Json(), 21);
        QVERIFY(window);
        QCOMPARE(labelText(*window, "templatesBannerName"), "Default Template");
        window->find<AppTextField>(QStringLiteral("templatesSearch"))->setText(query);
        TestInput::click(window->find(QStringLiteral("templateChip%1").arg(category)));
        QTRY_COMPARE(gallery(*window)->shownIds(), shown);
        QCOMPARE(labelText(*window, "templatesCount"), "21 Formats");
        QCOMPARE(window->find(QStringLiteral("templatesEmpty")) != nullptr, shown.isEmpty());
    }

    void theBannerNamesTheChosenTemplate_data() {
        QTest::addColumn<QByteArray>("selected");
        QTest::addColumn<QString>("name");
        QTest::newRow("listed") << QByteArray("invoice_2") << "Workshop Classic";
        QTest::newRow("not listed") << QByteArray("invoice_99") << "Format invoice_99";
        QTest::newRow("none") << QByteArray() << "Default Template";
    }
    void theBannerNamesTheChosenTemplate() {
        QFETCH(QByteArray, selected);
        QFETCH(QString, name);
        TestApp app;
        auto window =
            openGallery(app, templateList(selected.isEmpty() ? nullptr : selected.data()), 4);
        QVERIFY(window);
        QTRY_COMPARE(labelText(*window, "templatesBannerName"), name);
    }

    void aDefaultChosenFromACardOrTheDialog_data() {
        QTest::addColumn<bool>("fromDialog");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("said");
        QTest::newRow("card, accepted")
            << false << true << "Compact Slip is now set as default invoice template.";
        QTest::newRow("card, refused") << false << false << "Template not allowed";
        QTest::newRow("dialog, accepted")
            << true << true << "Compact Slip set as default template.";
        QTest::newRow("dialog, refused") << true << false << "Template not allowed";
    }
    void aDefaultChosenFromACardOrTheDialog() {
        QFETCH(bool, fromDialog);
        QFETCH(bool, accepted);
        QFETCH(QString, said);
        TestApp app;
        auto window = openGallery(app, templateList("invoice_2"), 4);
        QVERIFY(window);
        app.server().onJson("POST", "/invoices/templates/update",
                            accepted ? json(R"({"status": true})") : json(R"({"status": false,
                                                "message": "Template not allowed"})"));
        QPushButton *active = cardButton(*window, "invoice_2", "templateSetDefault");
        QVERIFY(active);
        QVERIFY(!active->isEnabled());
        if (fromDialog) {
            QPushButton *preview = cardButton(*window, "invoice_3", "templatePreviewButton");
            QVERIFY(preview);
            preview->click();
            QTRY_VERIFY(window->find(QStringLiteral("templatePreviewSetDefault")));
            TestInput::click(window->find(QStringLiteral("templatePreviewSetDefault")));
        } else {
            QPushButton *choose = cardButton(*window, "invoice_3", "templateSetDefault");
            QVERIFY(choose);
            choose->click();
        }
        QTRY_COMPARE(window->snackText(), said);
        const QList<RecordedRequest> sent =
            app.server().requestsTo("POST", "/invoices/templates/update");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentText(sent.first().json(), "invoice_template"), "invoice_3");
        QTRY_COMPARE(labelText(*window, "templatesBannerName"),
                     accepted ? "Compact Slip" : "Workshop Classic");
        QCOMPARE(bool(window->find(QStringLiteral("templatePreviewDialog"))),
                 fromDialog && !accepted);
    }
};

KESTROVE_TEST(InvoiceTemplatesScreenTest)

#include "invoice_templates_screen_test.moc"
