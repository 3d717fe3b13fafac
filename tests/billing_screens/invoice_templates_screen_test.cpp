// The invoice-template gallery through the real widgets against the fake server: columns by
// width, the search and category filters over the built-in list, the banner's name, a default
// chosen from a card and from the preview dialog with both outcomes, the loading grid and the
// refresh's spinner, the miniature invoice in place of a missing picture, and a card's hover.

#include "core/app_theme.h"
#include "invoice_screen_fixtures.h"
#include "providers/invoice_provider.h"
#include "screens/billing/invoice_templates_screen.h"
#include "screens/billing/mock_invoice_placeholder.h"
#include "screens/billing/template_card_frame.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/network_image_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPointer>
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
    // The grid is laid out anew whenever the holder changes or the columns do: the cards are
    // final once the holder's first loads (list and metadata) are in and the columns fit the width.
    return openAt(QStringLiteral("/invoice-templates"), [cards](TestWindow &window) {
        InvoiceTemplatesScreen *page = gallery(window);
        auto *refresh = window.find<QPushButton>(QStringLiteral("templatesRefresh"));
        auto *grid = window.find<QWidget>(QStringLiteral("templatesGrid"));
        const InvoiceProvider &invoices = window.root().read<InvoiceProvider>();
        return page && refresh && grid && refresh->isEnabled() && !invoices.isLoading() &&
               invoices.invoices().size() == 4 &&
               invoices.metadata().nextInvoiceNo == QLatin1String("INV-2026-011") &&
               page->columns() == InvoiceTemplatesScreen::columnsFor(grid->width()) &&
               page->shownIds().size() == cards;
    });
}

// The newest card of that template.
TemplateCardFrame *cardOf(TestWindow &window, const QString &id) {
    const QList<TemplateCardFrame *> cards = window.window()->findChildren<TemplateCardFrame *>();
    for (auto it = cards.crbegin(); it != cards.crend(); ++it)
        if ((*it)->property("templateId").toString() == id)
            return *it;
    return nullptr;
}

int visiblePlaceholderCards(TestWindow &window) {
    int shown = 0;
    for (QWidget *card :
         window.window()->findChildren<QWidget *>(QStringLiteral("templatePlaceholderCard")))
        shown += card->isVisible() ? 1 : 0;
    return shown;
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
        // It promises nothing the printed documents do not do.
        QCOMPARE(labelText(*window, "templatesBannerNote"),
                 "The garage's choice is kept on the server. Invoices and PDFs printed from this "
                 "program keep their own layout.");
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

    // While the first list loads with nothing held: ten placeholder cards, no empty state, and
    // "Refresh" disabled with its spinner; a reload with templates listed keeps the grid and
    // only spins "Refresh".
    void loadingShowsPlaceholdersFirstAndOnlyTheSpinnerAfter() {
        TestApp app;
        scriptInvoiceOpening(app);
        ScriptedResponse slow = ScriptedResponse::json(templateList("invoice_2"));
        slow.delayMs = 400;
        app.server().on("GET", "/invoices/templates", slow);
        auto window = openAt(QStringLiteral("/invoice-templates"),
                             [](TestWindow &shown) { return visiblePlaceholderCards(shown) > 0; });
        QVERIFY(window);
        QCOMPARE(visiblePlaceholderCards(*window), 10);
        QVERIFY(!window->find<QWidget>(QStringLiteral("templatesEmpty")));
        auto *refresh = window->find<QPushButton>(QStringLiteral("templatesRefresh"));
        QVERIFY(!refresh->isEnabled());
        QVERIFY(gallery(*window)->isRefreshSpinning());
        // The list came: the cards in place of the placeholders, the spinner gone.
        QTRY_COMPARE(gallery(*window)->shownIds().size(), 4);
        QTRY_COMPARE(visiblePlaceholderCards(*window), 0);
        QVERIFY(refresh->isEnabled());
        QVERIFY(!gallery(*window)->isRefreshSpinning());
        // A reload: the cards stay, "Refresh" spins.
        TestInput::click(refresh);
        QTRY_VERIFY(gallery(*window)->isRefreshSpinning());
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(gallery(*window)->shownIds().size(), 4);
        QCOMPARE(visiblePlaceholderCards(*window), 0);
        QTRY_VERIFY(!gallery(*window)->isRefreshSpinning());
        QCOMPARE(app.server().requestsTo("GET", "/invoices/templates").size(), 2);
    }

    // A preview that is missing, not a web address, or cannot be loaded shows the miniature
    // invoice with the template's name, never the image widget's generic icon.
    void aMissingPreviewShowsTheMiniatureInvoice_data() {
        QTest::addColumn<QString>("address"); // "@" stands for the fake server's own address
        QTest::addColumn<bool>("requested");
        QTest::newRow("no address") << "" << false;
        QTest::newRow("not a web address") << "file:///tmp/invoice.png" << false;
        QTest::newRow("cannot be loaded") << "@/previews/missing.png" << true;
    }
    void aMissingPreviewShowsTheMiniatureInvoice() {
        QFETCH(QString, address);
        QFETCH(bool, requested);
        TestApp app;
        const QString url = address.replace(QLatin1Char('@'), app.server().baseUrl().toString());
        Json answer = templateList("invoice_2");
        answer["data"]["templates"][2]["image_url"] = url.toStdString();
        auto window = openGallery(app, answer, 4);
        QVERIFY(window);
        TemplateCardFrame *card = cardOf(*window, QStringLiteral("invoice_2"));
        QVERIFY(card);
        QPointer<NetworkImageView> picture =
            card->findChild<NetworkImageView *>(QStringLiteral("templatePicture"));
        QVERIFY(picture);
        if (requested)
            QTRY_VERIFY(!picture || picture->state() == NetworkImageView::State::Failed);
        QVERIFY2(picture, "the card was laid out anew");
        QVERIFY(picture->state() != NetworkImageView::State::Loaded);
        auto *miniature = picture->findChild<MockInvoicePlaceholder *>();
        QVERIFY(miniature);
        QTRY_VERIFY(miniature->isVisible());
        QCOMPARE(miniature->templateName(), QStringLiteral("Workshop Classic"));
        QCOMPARE(MockInvoicePlaceholder::tag, QStringLiteral("GARAGE INVOICE"));
        QVERIFY(miniature->pageRect().width() > 0);
        QCOMPARE(qRound(miniature->pageRect().width() * 10.0 / miniature->pageRect().height()), 7);
    }

    // The border: navy for the chosen template; light grey turning slate over 150 ms while the
    // pointer is over a card, with its "Preview" veil; back when it leaves.
    void aHoveredCardChangesItsBorderOverAMoment() {
        TestApp app;
        auto window = openGallery(app, templateList("invoice_2"), 4);
        QVERIFY(window);
        QCOMPARE(cardOf(*window, QStringLiteral("invoice_2"))->borderColour(), AppTheme::primary);
        QPointer<TemplateCardFrame> card = cardOf(*window, QStringLiteral("invoice_3"));
        QVERIFY(card);
        // -1 once the card is gone (a grid laid out anew), so that the wait fails, not the test.
        const auto amount = [&card] { return card ? card->hoverAmount() : -1.0; };
        QCOMPARE(card->borderColour(), AppTheme::templateBorder);
        QVERIFY(!card->isHovered());
        // The pointer is put on the card first, so that wherever it was no enter or leave of the
        // system's contradicts the one sent.
        QCursor::setPos(card->mapToGlobal(QPoint(5, 5)));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(card, &enter);
        QVERIFY(card->isHovered());
        // Under way at first, slate once the 150 ms have passed.
        QVERIFY(amount() < 1);
        auto *veil = card->findChild<QWidget *>(QStringLiteral("templateVeil"));
        QVERIFY(veil);
        QTRY_VERIFY(veil->isVisible());
        QTRY_COMPARE(amount(), 1.0);
        QCOMPARE(card->borderColour().rgb(), AppTheme::label.rgb());
        QCursor::setPos(window->window()->mapToGlobal(QPoint(-50, -50)));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        QVERIFY(!veil->isVisible());
        QTRY_COMPARE(amount(), 0.0);
        QCOMPARE(card->borderColour().rgb(), AppTheme::templateBorder.rgb());
    }
};

KESTROVE_TEST(InvoiceTemplatesScreenTest)

#include "invoice_templates_screen_test.moc"
