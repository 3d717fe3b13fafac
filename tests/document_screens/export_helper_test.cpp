// The report export: the comma-separated bytes (quoting, formulas kept from running, line ends, no
// byte-order mark), the file names, the report PDF across pages, and what the user sees after each
// outcome of the share and print dialogs.

#include "core/app_theme.h"
#include "records/documents/document_actions.h"
#include "records/documents/document_pdf.h"
#include "records/documents/export_helper.h"
#include "support/pdf_text.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// The blanks matter: shared files are expected with underscores in their place, while the print
// job keeps them.
const QString title = QStringLiteral("Employee Service Report");
// The number of headers is also the number of text runs in a row, which the PDF test uses to check
// for whole rows. The last one holds a character outside ASCII to exercise the encoding.
const QStringList headers{"#", "Job No.", "Customer Name", "Paid Amount (\u20B9)"};

// Amounts are the row number times 150 with two decimals, so row 2 reads 300.00. A count of zero
// gives an empty list, the report with headers alone.
QList<QStringList> reportRows(int count) {
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QStringList{QString::number(i), QStringLiteral("JOB-%1").arg(i),
                                QStringLiteral("Customer %1").arg(i),
                                QString::number(i * 150.0, 'f', 2)});
    return rows;
}

} // namespace

// The first tests call the text and name helpers directly and compare exact results. The later
// ones render PDFs and read them back, or run the coroutines in a test window against a fake
// printing plug-in that records each job, so no real dialog is needed.
class ExportHelperTest : public QObject {
    Q_OBJECT
private slots:
    // Every cell is expected in quotes with its inner quotes doubled. A cell starting with an
    // equals sign, plus, minus, at sign or tab also gets a leading apostrophe, which makes a
    // spreadsheet take it as text, unless the whole cell is a number.
    void cellsAreQuotedAndFormulasDoNotRun_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Meera Nair"
                               << "\"Meera Nair\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("quotes and a comma") << "He said \"ok\", \"done\""
                                            << "\"He said \"\"ok\"\", \"\"done\"\"\"";
        QTest::newRow("line break kept") << "two\nlines"
                                         << "\"two\nlines\"";
        // The apostrophe belongs inside the outer quotes, and the quotes around x are still
        // doubled, so both rules apply to the same cell.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        // The blank inside keeps this from being a number, so it gets the apostrophe, whereas the
        // signed number +5 below does not.
        QTest::newRow("plus") << "+91 98200"
                              << "\"'+91 98200\"";
        QTest::newRow("minus text") << "-JOB-1"
                                    << "\"'-JOB-1\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << "\tcmd"
                             << "\"'\tcmd\"";
        // A real negative amount must stay unmarked, or a spreadsheet would treat it as text and
        // leave it out of sums.
        QTest::newRow("negative number") << "-150.00"
                                         << "\"-150.00\"";
        QTest::newRow("signed number") << "+5"
                                       << "\"+5\"";
        // A sign without digits is not a number, so it is marked like other text.
        QTest::newRow("dash alone") << "-"
                                    << "\"'-\"";
        QTest::newRow("rupee") << "Amount (\u20B9)"
                               << "\"Amount (\u20B9)\"";
    }
    void cellsAreQuotedAndFormulasDoNotRun() {
        QFETCH(QString, cell);
        QTEST(ExportHelper::csvCell(cell), "written");
    }

    void theTextIsUtf8LinesWithoutAMark_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // An empty report still has its header line, ended by a line feed. The rupee sign is
        // spelled as its three UTF-8 bytes, and since the comparison starts at the first byte, a
        // byte-order mark would fail it.
        QTest::newRow("no rows") << 0
                                 << QByteArray("\"#\",\"Job No.\",\"Customer Name\",\"Paid Amount "
                                               "(\xE2\x82\xB9)\"\n");
        // The last row ends with a line feed too, and the line ends are single line feeds without
        // a carriage return.
        QTest::newRow("two rows")
            << 2
            << QByteArray("\"#\",\"Job No.\",\"Customer Name\",\"Paid Amount (\xE2\x82\xB9)\"\n"
                          "\"1\",\"JOB-1\",\"Customer 1\",\"150.00\"\n"
                          "\"2\",\"JOB-2\",\"Customer 2\",\"300.00\"\n");
    }
    void theTextIsUtf8LinesWithoutAMark() {
        QFETCH(int, rows);
        QTEST(ExportHelper::csv(headers, reportRows(rows)), "bytes");
    }

    void fileNamesComeFromTheTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "Employee Service Report"
                                << ".csv"
                                << "Employee_Service_Report.csv";
        QTest::newRow("one word") << "Services"
                                  << ".pdf"
                                  << "Services.pdf";
        // The leading dots and slash vanish and the inner slash becomes a dash, so the name cannot
        // point to another folder.
        QTest::newRow("separators") << "../Stock/Report"
                                    << ".csv"
                                    << "Stock-Report.csv";
        // When no character survives, a fixed name stands in, so the file is never called just by
        // its extension.
        QTest::newRow("nothing left") << "///"
                                      << ".pdf"
                                      << "report.pdf";
    }
    void fileNamesComeFromTheTitle() {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QTEST(ExportHelper::fileName(title, extension), "name");
    }

    // A print job's name carries no control characters; a file name keeps only safe characters.
    void namesAreMadeSafe_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "INV-001"
                               << "INV-001"
                               << "INV-001.pdf";
        // The inner line break turns into a blank in the print name and a dash in the file name;
        // the carriage return at the end leaves nothing behind in either.
        QTest::newRow("line break") << "INV\n001\r"
                                    << "INV 001"
                                    << "INV-001.pdf";
        // The escape character alone is replaced in the print name, so the bracket stays. In the
        // file name the escape and the bracket next to it collapse into a single dash.
        QTest::newRow("escape") << "GP\x1b[2J-1"
                                << "GP [2J-1"
                                << "GP-2J-1.pdf";
        // Slashes and dots are not control characters, so the print name passes unchanged while
        // the file name loses its way up the folders.
        QTest::newRow("path") << "../../etc/passwd"
                              << "../../etc/passwd"
                              << "etc-passwd.pdf";
        // The print name may stay empty, but a file needs a name, so the fallback given as the
        // last argument of safeFileName is used.
        QTest::newRow("empty") << ""
                               << ""
                               << "document.pdf";
    }
    void namesAreMadeSafe() {
        QFETCH(QString, given);
        QTEST(DocumentActions::safeDocumentName(given), "documentName");
        QTEST(DocumentActions::safeFileName(given, QStringLiteral(".pdf"),
                                            QStringLiteral("document")),
              "fileName");
    }

    // A document that cannot be built reaches no dialog and says why, in red.
    void aFailedBuildIsShownAndHandsNothingOver() {
        TestApp app;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        // Throwing here stands for a failure while the document is being built, before there are
        // any bytes to share.
        DocumentActions::Build build = []() -> QByteArray {
            throw std::runtime_error("out of memory");
        };
        DocumentActions::HandoutTexts texts{ExportHelper::pdfFailedText, QStringLiteral("Saved"),
                                            QStringLiteral("test error:")};
        const bool done = runTask(DocumentActions::handOut(
            QPointer<QWidget>(window.window()), DocumentActions::Handout::Share, std::move(build),
            QStringLiteral("x.pdf"), std::move(texts)));
        QVERIFY(!done);
        QVERIFY(app.plugins().printing->shared.isEmpty());
        // The message is the given failure text followed by the exception's own text.
        QTRY_COMPARE(window.snackBarText(), QStringLiteral("Failed to export PDF: out of memory"));
        QCOMPARE(window.snackBarColour(), AppTheme::error);
    }

    // The heading, then the table; a long table repeats its header row on every page; the rupee
    // sign of a heading is a real ₹ in the PDF.
    void theReportPdfRunsOnUnderItsHeaderRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows") << 0 << 1;
        QTest::newRow("ten rows") << 10 << 1;
        // Eighty rows make 320 cells over four pages, enough to include middle pages that neither
        // start nor end the report.
        QTest::newRow("eighty rows") << 80 << 4;
    }
    void theReportPdfRunsOnUnderItsHeaderRow() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const QByteArray pdf =
            DocumentPdf::render(ExportHelper::reportDocument(title, headers, reportRows(rows)));
        const QList<PdfText::Page> read = PdfText::read(pdf);
        QCOMPARE(read.size(), pages);
        QStringList cells;
        for (int p = 0; p < read.size(); ++p) {
            // A copy, because the heading is taken off it below.
            QStringList runs = read.at(p).runs;
            QCOMPARE(read.at(p).size.toSize(), QSize(595, 842));
            // The heading is drawn on the first page only; once it is removed, every page must
            // begin with the header row.
            if (p == 0)
                QCOMPARE(runs.takeFirst(), title);
            QCOMPARE(runs.mid(0, headers.size()), headers);
            // Whole rows only.
            QCOMPARE(runs.size() % headers.size(), 0);
            // Dropping each page's repeated header leaves the body cells, which joined over the
            // pages must equal the rows in order. With no rows both lists are empty.
            cells += runs.mid(headers.size());
        }
        QStringList expected;
        for (const QStringList &row : reportRows(rows))
            expected += row;
        QCOMPARE(cells, expected);
    }

    // Done, cancelled or failed, for each of the three operations: the bytes and name handed to
    // the plug-in, and a red message for a failure only.
    void eachOperationTellsTheTruth_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QStringList outcomes{"done", "cancelled", "failed"};
        // Three outcomes times three operations give nine rows. Cancelling expects the same empty
        // message as success, since the user chose it.
        for (const QString &outcome : outcomes) {
            const bool failed = outcome == QLatin1String("failed");
            QTest::addRow("excel %s", qPrintable(outcome))
                << "excel" << outcome << "Employee_Service_Report.csv"
                << (failed ? "Failed to export Excel: disk full" : "");
            QTest::addRow("pdf %s", qPrintable(outcome))
                << "pdf" << outcome << "Employee_Service_Report.pdf"
                << (failed ? "Failed to export PDF: disk full" : "");
            // The print job is named by the title with the word Report added, which is why the
            // word appears twice here.
            QTest::addRow("print %s", qPrintable(outcome))
                << "print" << outcome << "Employee Service Report Report"
                << (failed ? "Failed to print the report: disk full" : "");
        }
    }
    void eachOperationTellsTheTruth() {
        QFETCH(QString, operation);
        QFETCH(QString, outcome);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestApp app;
        FakePrinting &printing = *app.plugins().printing;
        // The outcome is scripted before the operation starts, so the fake already knows how to
        // answer when the job reaches it.
        printing.script(outcome, QStringLiteral("disk full"));
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        QPointer<QWidget> context(window.window());
        if (operation == QLatin1String("excel"))
            runTask(ExportHelper::exportToExcel(context, title, headers, reportRows(2)));
        else if (operation == QLatin1String("pdf"))
            runTask(ExportHelper::exportToPdf(context, title, headers, reportRows(2)));
        else
            runTask(ExportHelper::printReport(context, title, headers, reportRows(2)));
        // Both exports go through the share dialog and land in one list; printing has a list of
        // its own.
        const QList<FakePrinting::Job> jobs =
            operation == QLatin1String("print") ? printing.printed : printing.shared;
        // Counting both lists together shows that the job went to the right dialog and that
        // nothing was handed to the other one.
        QCOMPARE(printing.printed.size() + printing.shared.size(), 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.constFirst().name, name);
        // The comma-separated bytes can be compared exactly with a fresh call; the PDF is checked
        // by reading it back and counting its single page.
        if (operation == QLatin1String("excel"))
            QCOMPARE(jobs.constFirst().bytes, ExportHelper::csv(headers, reportRows(2)));
        else
            QCOMPARE(PdfText::read(jobs.constFirst().bytes).size(), 1);
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(window.snackBarText(), message);
        // The colour is checked only where a message is expected, as the other outcomes show no
        // snack bar to look at.
        if (!message.isEmpty())
            QCOMPARE(window.snackBarColour(), AppTheme::error);
    }

    // A long report is laid out on a worker: the call hands back at once and the window keeps
    // answering until the bytes reach the plug-in.
    void aLongReportIsBuiltOffTheWindowsThread() {
        TestApp app;
        FakePrinting &printing = *app.plugins().printing;
        TestWindow &window = app.show([](QWidget *parent) { return new QWidget(parent); });
        QPointer<QWidget> context(window.window());
        // The task is kept instead of being run at once, so the next line can check that the call
        // came back before anything was shared.
        QCoro::Task<> task = ExportHelper::exportToPdf(context, title, headers, reportRows(1500));
        QVERIFY(printing.shared.isEmpty());
        // Declared before the timer, so it outlives the timer whose callback holds a reference to
        // it.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // A timer of zero fires whenever the event loop gets a turn, so the count grows only while
        // this thread is free to handle events. A layout done on this thread would hold the ticks
        // back.
        ticker.start(0);
        runTask(std::move(task));
        QCOMPARE(printing.shared.size(), 1);
        QVERIFY(ticks > 0);
        // The page count confirms that the report really was long, so the ticks were not measured
        // on a trivial job.
        QVERIFY(PdfText::read(printing.shared.constFirst().bytes).size() > 20);
    }
};

KESTROVE_TEST(ExportHelperTest)
#include "export_helper_test.moc"
