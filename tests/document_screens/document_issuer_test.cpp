// Who issued a document: the invoice, the quotation and the gate pass name the garage of the
// general settings (its name, address and phone) in their header, the fixed texts only where the
// settings hold none; the stock item dialog is titled with the garage's name.

#include "models/general_setting_model.h"
#include "models/invoice_model.h"
#include "models/jobcard_model.h"
#include "models/quotation_model.h"
#include "models/stock_item_model.h"
#include "screens/inventory/stock_list_screen.h"
#include "support/pdf_text.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "widgets/documents/document_issuer.h"
#include "widgets/documents/pdf_generator.h"

#include <QLabel>
#include <QTest>

namespace {

// The header tests expect this name when the settings hold no usable system_name, that is when it
// is missing, empty or only blanks.
const QString fixedName = QStringLiteral("GARAGE SYSTEM");
// The expected headers carry this tag line when neither an address nor a phone is known; the row
// with a phone and no name expects the fixed name without it.
const QString fixedTag = QStringLiteral("Expert Car & Bike Service");

// The document's texts from its first one to its title: the garage's lines, then the title.
QStringList headerOf(const QByteArray &pdf, const QString &title) {
    // The cut keeps everything up to and including the title, so the exact comparison in the test
    // also fails on an extra, missing or reordered garage line. A title that was never drawn gives
    // the marker text, which shows up readably in the failure output.
    const QStringList runs = PdfText::allRuns(pdf);
    const qsizetype at = runs.indexOf(title);
    return at < 0 ? QStringList{QStringLiteral("<no title>")} : runs.mid(0, at + 1);
}

// The kind is the printed title as well, so one test column both picks the generator and marks the
// end of the header. A kind other than the first two falls through to the gate pass.
QByteArray documentOf(const QString &kind, const DocumentIssuer &issuer, const Json &record) {
    if (kind == QLatin1String("INVOICE"))
        return PdfGenerator::generateInvoicePdf(InvoiceModel::fromJson(record), issuer);
    if (kind == QLatin1String("QUOTATION"))
        return PdfGenerator::generateQuotationPdf(QuotationModel::fromJson(record), issuer);
    return PdfGenerator::generateGatePassPdf(GatePassModel::fromJson(record), issuer);
}

} // namespace

// The first test runs every kind of document through the same settings and compares the drawn
// header; the second opens the dialog against a scripted server answer.
class DocumentIssuerTest : public QObject {
    Q_OBJECT
private slots:
    void eachDocumentNamesTheGarage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("settings"); // empty: none held
        QTest::addColumn<QString>("garageDetails");
        QTest::addColumn<QStringList>("garage");
        struct Case {
            const char *name;
            const char *settings;
            const char *details;
            QStringList garage;
        };
        // The expected lines show a choice made field by field: names are trimmed, blank values
        // count as missing, and the record's details win over the settings. In the last case the
        // name and address come from the details while the phone, which they lack, still comes
        // from the settings.
        const QList<Case> cases{
            {"name, address and phone",
             R"({"system_name": " Harbourline Motors ", "address": "14 Quay Road, Kochi",
                 "phone_number": "9847012345"})",
             "",
             {"Harbourline Motors", "14 Quay Road, Kochi", "Phone: 9847012345"}},
            {"name alone keeps the tag line",
             R"({"system_name": "Harbourline Motors"})",
             "",
             {"Harbourline Motors", fixedTag}},
            {"phone without a name",
             R"({"system_name": "  ", "phone_number": "9847012345"})",
             "",
             {fixedName, "Phone: 9847012345"}},
            {"blank settings", R"({"system_name": "", "address": " "})", "", {fixedName, fixedTag}},
            {"no settings held", "", "", {fixedName, fixedTag}},
            {"the record's own details first",
             R"({"system_name": "Harbourline Motors", "phone_number": "9847012345"})",
             R"({"system_name": "Brindlecott Garage", "address": "2 Mill Lane"})",
             {"Brindlecott Garage", "2 Mill Lane", "Phone: 9847012345"}},
        };
        // Three titles times six cases give eighteen rows; the title is part of the row name so
        // that a failure tells which document broke.
        for (const char *title : {"INVOICE", "QUOTATION", "GATE PASS"})
            for (const Case &each : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(title, each.name)))
                    << QString::fromLatin1(title) << QString::fromUtf8(each.settings)
                    << QString::fromUtf8(each.details) << each.garage;
    }
    void eachDocumentNamesTheGarage() {
        QFETCH(QString, title);
        QFETCH(QString, settings);
        QFETCH(QString, garageDetails);
        QFETCH(QStringList, garage);
        // An empty column leaves the optional unset, which is a different input from settings
        // whose fields are blank. Both are expected to end in the fixed lines.
        std::optional<GeneralSettingModel> held;
        if (!settings.isEmpty())
            held = GeneralSettingModel::fromJson(Json::parse(settings.toStdString()));
        std::optional<Json> details;
        if (!garageDetails.isEmpty())
            details = Json::parse(garageDetails.toStdString());
        // One record carries the number fields of all three kinds, so the same JSON can feed
        // whichever model documentOf picks.
        const Json record = Json::parse(R"({"id": 7, "invoice_number": "INV-7",
            "quotation_no": "QT-7", "gatepass_no": "GP-7", "grand_total": 100})");
        const QByteArray pdf = documentOf(title, DocumentIssuer::from(held, details), record);
        QCOMPARE(headerOf(pdf, title), garage + QStringList{title});
    }

    // The stock item dialog's title is the garage's name, read from the settings when it opens;
    // the fixed name where they hold none or cannot be read.
    void theStockDialogIsTitledWithTheGarage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << 200 << R"({"system_name": " Brindlecott Garage "})"
                               << "Brindlecott Garage";
        // The dialog's fallback name is not the fixedName of the documents, so the two must be
        // kept apart when either changes.
        QTest::newRow("blank name") << 200 << R"({"system_name": ""})"
                                    << "Quenmoor Garage";
        QTest::newRow("failed read") << 500 << R"({})"
                                     << "Quenmoor Garage";
    }
    void theStockDialogIsTitledWithTheGarage() {
        QFETCH(int, status);
        QFETCH(QString, settings);
        QFETCH(QString, title);
        TestApp app;
        Json answer = Json::parse(R"({"status": true, "data": {}})");
        answer["data"]["settings"] = Json::parse(settings.toStdString());
        // The answer has to be in place before the window is built, because the dialog asks for
        // the settings as it opens.
        app.server().onJson("GET", "/setting/general_setting/list", answer, status);
        const StockItemModel row = StockItemModel::fromJson(
            Json::parse(R"({"product_no": "PR1", "product_name": "Oil"})"));
        TestWindow window(
            [row](QWidget *parent) -> QWidget * { return new StockItemDialog(row, parent); });
        // Waiting for the request first proves that the dialog did ask, which matters in the
        // fallback rows, where the title alone would not show it. The title is then polled because
        // the answer arrives later.
        QTRY_COMPARE(app.server().requestsTo("GET", "/setting/general_setting/list").size(), 1);
        QTRY_COMPARE(window.textOf(QStringLiteral("stockDialogTitle")), title);
    }
};

KESTROVE_TEST(DocumentIssuerTest)
#include "document_issuer_test.moc"
