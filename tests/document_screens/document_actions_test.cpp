// "Download PDF" and the print buttons of both document pages: the PDF handed to the printing
// plug-in (an A4 page showing the card's texts), its file name, and the message after each outcome.

#include "core/app_theme.h"
#include "document_fixtures.h"
#include "models/vehicle_sale_model.h"
#include "records/documents/document_actions.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/snack_bar.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace DocumentFixtures;

namespace {

// Opens one of the two document pages on a fixed record. "certificate" ignores the bill number;
// any other page name opens the bill of sale. The default size is used by the tests that do not
// depend on the window's dimensions.
std::unique_ptr<TestWindow> openPage(const QString &page, const QString &billNumber = "VS000123",
                                     QSize size = QSize(1280, 800)) {
    // The certificate route is given the Json itself, while the sales route below gets a
    // VehicleSaleModel. std::any keeps the exact type, so the two cannot be exchanged.
    if (page == QLatin1String("certificate"))
        return openRoute(QStringLiteral("/mot-detail"),
                         std::any(Json::parse(R"({"number": 90412, "result": "Fail"})")), size);
    // The amounts agree: 900 - 50 = 850 after the discount, and 850 - 200 = 650 still to pay. The
    // download test looks for these derived figures in the PDF.
    Json sale = Json::parse(R"({"customer_name": "Meera Nair", "price": 900, "discount": 50,
                                "down_payment": 200, "remaining_amount": 650})");
    sale["bill_number"] = billNumber.toStdString();
    return openRoute(QStringLiteral("/sales-detail"), std::any(VehicleSaleModel::fromJson(sale)),
                     size);
}

// The PDF keeps the font's ligatures ("fi" as one character): compared in the compatible form,
// without blanks (line breaks differ with the page's width).
QString withoutBlanks(const QString &text) {
    // Compatibility normalisation splits a ligature into its letters. It comes first because it
    // also turns a no-break space into a plain one, which the expression below then removes.
    QString plain = text.normalized(QString::NormalizationForm_KC);
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    return plain;
}

} // namespace

// Drives the two buttons through real clicks against a fake printing plug-in, which records
// downloads in "shared" and print jobs in "printed". The last two tests check the page's geometry
// instead.
class DocumentActionsTest : public QObject {
    Q_OBJECT
private slots:
    void downloadHandsOverThePagesPdf_data() {
        // In file names a slash or a blank in the bill number becomes a hyphen, so "../VS/2026
        // 001" gives "..-VS-2026-001". The document itself still shows the number as it was
        // entered, which is why keyTexts holds the raw form.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("billNumber");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("keyTexts");
        // The empty bill number is only a filler, as this page does not use it; the file is named
        // after the test number 90412.
        QTest::newRow("certificate")
            << "certificate"
            << ""
            << "mot-certificate-90412.pdf"
            << "Downloading MOT Fitness Certificate PDF..."
            << QStringList{"CERTIFICATE OF ROADWORTHINESS", "Test Number: 90412", "FAIL"};
        QTest::newRow("bill") << "bill"
                              << "VS000123"
                              << "bill-of-sale-VS000123.pdf"
                              << "Downloading Bill of Sale PDF..."
                              << QStringList{"BRINDLECOTT AUTO SALES", "Meera Nair", "\u20B9850.00",
                                             "- \u20B950.00", "\u20B9650.00"};
        // The bill number cannot lead the file elsewhere or hide it.
        QTest::newRow("bill number with separators")
            << "bill"
            << "../VS/2026 001"
            << "bill-of-sale-..-VS-2026-001.pdf"
            << "Downloading Bill of Sale PDF..." << QStringList{"../VS/2026 001"};
        // A number made of dots alone adds nothing to the file name, and the hyphen before it goes
        // too.
        QTest::newRow("bill number of dots")
            << "bill"
            << "..."
            << "bill-of-sale.pdf"
            << "Downloading Bill of Sale PDF..." << QStringList{"Bill No: ..."};
        // An empty number gives the same file name as one of dots, while its label is still
        // printed.
        QTest::newRow("no bill number")
            << "bill"
            << ""
            << "bill-of-sale.pdf"
            << "Downloading Bill of Sale PDF..." << QStringList{"Bill No: "};
    }
    void downloadHandsOverThePagesPdf() {
        QFETCH(QString, page);
        QFETCH(QString, billNumber);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QFETCH(QStringList, keyTexts);
        // Declared before the window, so it is destroyed after it and the plug-ins outlive the
        // page that uses them.
        TestApp app;
        auto screen = openPage(page, billNumber);
        // The card may not be there as soon as the route is opened, so the test waits for it
        // before clicking.
        QTRY_VERIFY(cardOf(*screen));

        QVERIFY(TestInput::click(screen->window(), "documentDownload"));
        // The job arrives through the event loop, hence the waiting form. Once it is there, the
        // plain check below shows that a download was not sent to the printer as well.
        QTRY_COMPARE(app.plugins().printing->shared.size(), 1);
        QVERIFY(app.plugins().printing->printed.isEmpty());
        const FakePrinting::Job job = app.plugins().printing->shared.constFirst();
        QCOMPARE(job.name, fileName);
        // PDF files begin with this marker, so this fails early if the bytes are something else.
        QVERIFY(job.bytes.startsWith("%PDF"));
        const QList<PdfText::Page> pages = PdfText::read(job.bytes);
        QCOMPARE(pages.size(), 1);
        // A4 is 210 x 297 mm, about 595.28 x 841.89 points; toSize() rounds that to 595 x 842.
        QCOMPARE(pages.constFirst().size.toSize(), QSize(595, 842)); // A4 in points
        // Runs are joined with line breaks, so a text that wraps in the PDF is not found directly.
        // The second comparison, with blanks removed on both sides, still finds it.
        const QString shown = pages.constFirst().runs.join(QLatin1Char('\n'));
        for (const QString &text : keyTexts)
            QVERIFY2(shown.contains(text) || withoutBlanks(shown).contains(withoutBlanks(text)),
                     qPrintable(text));
        // The same texts as on screen, in the same order.
        QStringList onScreen;
        // Collects what the card painted, in drawing order, for comparison with the PDF.
        for (const Painted &text : cardOf(*screen)->paintedTexts())
            onScreen << text.text;
        // Both sides are joined without separators, so it does not matter where the texts are
        // split into runs; only the sequence of characters counts.
        QCOMPARE(withoutBlanks(pages.constFirst().runs.join(QString())),
                 withoutBlanks(onScreen.join(QString())));

        QTRY_COMPARE(screen->snackBarText(), message);
        // A default-built options object supplies the ordinary background, which tells this
        // message from the red one shown after a failure.
        QCOMPARE(screen->snackBarColour(), SnackBarOptions{}.background);
    }

    // A print job carries a readable title with blanks, not a file name with an extension. The
    // bill's title includes its number; the certificate's does not.
    void printSendsThePdfToThePrinter_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("message");
        QTest::newRow("certificate") << "certificate"
                                     << "Print Certificate"
                                     << "MOT Fitness Certificate"
                                     << "Certificate sent to printer";
        QTest::newRow("bill") << "bill"
                              << "Print Receipt"
                              << "Bill of Sale VS000123"
                              << "Sent Bill of Sale copy to printer";
    }
    void printSendsThePdfToThePrinter() {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, documentName);
        QFETCH(QString, message);
        TestApp app;
        auto screen = openPage(page);
        QTRY_VERIFY(cardOf(*screen));
        // The print button's text differs between the pages, while the download button's is the
        // same on both.
        QCOMPARE(screen->find<QPushButton>("documentPrint")->text(), button);
        QCOMPARE(screen->find<QPushButton>("documentDownload")->text(), "Download PDF");

        QVERIFY(TestInput::click(screen->window(), "documentPrint"));
        // The counterpart of the download test: the job must be in "printed" and "shared" must
        // stay empty.
        QTRY_COMPARE(app.plugins().printing->printed.size(), 1);
        QVERIFY(app.plugins().printing->shared.isEmpty());
        const FakePrinting::Job job = app.plugins().printing->printed.constFirst();
        QCOMPARE(job.name, documentName);
        QVERIFY(job.bytes.startsWith("%PDF"));
        QCOMPARE(PdfText::read(job.bytes).size(), 1);
        QTRY_COMPARE(screen->snackBarText(), message);
        QCOMPARE(screen->snackBarColour(), SnackBarOptions{}.background);

        // Pressed again, it prints again and says so again.
        SnackBar *first = screen->snackBar();
        QVERIFY(TestInput::click(screen->window(), "documentPrint"));
        QTRY_COMPARE(app.plugins().printing->printed.size(), 2);
        // The second message has the same text as the first, so the text alone could still come
        // from the old snack bar. Waiting for a different object shows that a new one was raised;
        // the old pointer is only compared, never followed.
        QTRY_VERIFY(screen->snackBar() && screen->snackBar() != first);
        QCOMPARE(screen->snackBarText(), message);
    }

    // The message comes only once the plug-in reports success: nothing on a cancel, red on a
    // failure, with the plug-in's reason on screen.
    void messageFollowsThePluginsAnswer_data() {
        // An empty message means that no snack bar text may appear. The "button" column holds the
        // widget's object name, not its caption.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("outcome"); // "done", "cancelled" or "failed"
        QTest::addColumn<QString>("message");
        QTest::newRow("certificate saved") << "certificate"
                                           << "documentDownload"
                                           << "done"
                                           << "Downloading MOT Fitness Certificate PDF...";
        QTest::newRow("certificate save cancelled") << "certificate"
                                                    << "documentDownload"
                                                    << "cancelled"
                                                    << "";
        QTest::newRow("certificate save failed") << "certificate"
                                                 << "documentDownload"
                                                 << "failed"
                                                 << "Failed to save the PDF: printer offline";
        QTest::newRow("certificate print cancelled") << "certificate"
                                                     << "documentPrint"
                                                     << "cancelled"
                                                     << "";
        QTest::newRow("certificate print failed")
            << "certificate"
            << "documentPrint"
            << "failed"
            << "Failed to send to the printer: printer offline";
        QTest::newRow("bill save cancelled") << "bill"
                                             << "documentDownload"
                                             << "cancelled"
                                             << "";
        QTest::newRow("bill save failed") << "bill"
                                          << "documentDownload"
                                          << "failed"
                                          << "Failed to save the PDF: printer offline";
        QTest::newRow("bill printed") << "bill"
                                      << "documentPrint"
                                      << "done"
                                      << "Sent Bill of Sale copy to printer";
        QTest::newRow("bill print cancelled") << "bill"
                                              << "documentPrint"
                                              << "cancelled"
                                              << "";
        QTest::newRow("bill print failed") << "bill"
                                           << "documentPrint"
                                           << "failed"
                                           << "Failed to send to the printer: printer offline";
    }
    // Sets up the fake's answer first and opens the page afterwards, so that the click already
    // meets the chosen outcome.
    void messageFollowsThePluginsAnswer() {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        TestApp app;
        FakePrinting &printing = *app.plugins().printing;
        // The answer is false for both a cancel and a failure; what tells them apart is the
        // failure text, which is set only for "failed".
        printing.answer = outcome == QLatin1String("done");
        if (outcome == QLatin1String("failed"))
            printing.failure = QStringLiteral("printer offline");
        auto screen = openPage(page);
        QTRY_VERIFY(cardOf(*screen));

        QVERIFY(TestInput::click(screen->window(), button));
        // A row may press either button, so the two lists are added up: exactly one job, whichever
        // way it went.
        QTRY_COMPARE(printing.printed.size() + printing.shared.size(), 1);
        // Comes before the message check because an empty text, as expected after a cancel, would
        // also be found while the answer was still on its way.
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(screen->snackBarText(), message);
        // A cancel shows no message, so there is no colour to check for it.
        if (outcome == QLatin1String("failed"))
            QCOMPARE(screen->snackBarColour(), AppTheme::error);
        else if (outcome == QLatin1String("done"))
            QCOMPARE(screen->snackBarColour(), SnackBarOptions{}.background);
        // The button can be pressed again.
        QVERIFY(screen->find<QPushButton>(button)->isEnabled());
    }

    // "Download PDF" and the print button stay wholly in the window, however long the document.
    void theButtonsStayInView_data() {
        // Each page is opened at a larger and a smaller window size; the smaller one leaves less
        // height for the document above or below the buttons.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::newRow("certificate 1366x768") << "certificate" << QSize(1366, 768);
        QTest::newRow("certificate 1000x700") << "certificate" << QSize(1000, 700);
        QTest::newRow("bill 1366x768") << "bill" << QSize(1366, 768);
        QTest::newRow("bill 1000x700") << "bill" << QSize(1000, 700);
    }
    void theButtonsStayInView() {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        TestApp app;
        auto screen = openPage(page, "VS000123", size);
        QTRY_VERIFY(cardOf(*screen));
        for (const char *name : {"documentDownload", "documentPrint"}) {
            auto *button = screen->find<QPushButton>(QString::fromLatin1(name));
            // The pointer is tested first, so a missing button fails here and is not dereferenced
            // below.
            QVERIFY(button && button->isVisible());
            // The button's corner is mapped to window coordinates, since its own position is
            // relative to its parent. contains() then requires the whole rectangle, so a button
            // cut off at an edge fails.
            const QRect shown(button->mapTo(screen->window(), QPoint(0, 0)), button->size());
            QVERIFY2(screen->window()->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(QLatin1String(name))
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())));
        }
    }

    // Drawn texts stay inside the card at the window sizes the program is used at.
    void textsStayInsideTheCard_data() {
        // Goes down to 640 x 600, smaller than the sizes used for the buttons, because a narrow
        // card makes texts wrap and crowd together.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::newRow("certificate wide") << "certificate" << QSize(1366, 768);
        QTest::newRow("certificate narrow") << "certificate" << QSize(1000, 700);
        QTest::newRow("certificate small") << "certificate" << QSize(640, 600);
        QTest::newRow("bill wide") << "bill" << QSize(1366, 768);
        QTest::newRow("bill narrow") << "bill" << QSize(1000, 700);
        QTest::newRow("bill small") << "bill" << QSize(640, 600);
    }
    void textsStayInsideTheCard() {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        TestApp app;
        auto screen = openPage(page, "VS000123", size);
        QTRY_VERIFY(cardOf(*screen));
        const DocumentCard *card = cardOf(*screen);
        // The card's height depends on its width, so the test waits until the layout has given it
        // the height it asks for. Before that, the painted positions could belong to another size.
        QTRY_COMPARE(card->height(), card->heightForWidth(card->width()));
        // The limit is the card's rectangle drawn in by half its padding on every side. Texts may
        // reach a little into the padding but not to the card's edge.
        const QRectF inside = QRectF(card->rect())
                                  .adjusted(DocumentCard::padding / 2, DocumentCard::padding / 2,
                                            -DocumentCard::padding / 2, -DocumentCard::padding / 2);
        // The same list serves both checks. For overlaps each pair is compared once, with one
        // rectangle shrunk by a pixel on each side so that neighbours that merely touch or round
        // into each other do not count.
        const QList<Painted> texts = card->paintedTexts();
        // Without a minimum number of texts, an empty list would pass both loops below unnoticed.
        QVERIFY(texts.size() > 20);
        for (const Painted &text : texts)
            QVERIFY2(inside.contains(text.rect), qPrintable(text.text));
        // No two texts overlap.
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!texts.at(i).rect.adjusted(1, 1, -1, -1).intersects(texts.at(j).rect),
                         qPrintable(texts.at(i).text + QStringLiteral(" / ") + texts.at(j).text));
    }
};

// As the class is defined in this .cpp file, its moc output has to be included here for the slots
// to be found by the test run.
KESTROVE_TEST(DocumentActionsTest)
#include "document_actions_test.moc"
