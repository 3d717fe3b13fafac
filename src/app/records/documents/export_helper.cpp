/*
 * Builds a report from a title, headings and rows as comma-separated text or as a laid-out PDF,
 * and hands it on for sharing or printing. The three coroutines at the end share one pattern: they
 * pack the data into a build function, add the failure texts and a name, and await
 * `DocumentActions::handOut`. The functions before them are plain conversions that keep no state
 * between calls, and the PDF export and the printout come from the same document.
 */
#include "records/documents/export_helper.h"

#include "core/app_theme.h"
#include "records/documents/app_pdf_page_theme.h"
#include "records/documents/document_actions.h"
#include "records/documents/document_pdf.h"

#include <QRegularExpression>
#include <cmath>

const QString ExportHelper::excelFailedText = QStringLiteral("Failed to export Excel");
const QString ExportHelper::pdfFailedText = QStringLiteral("Failed to export PDF");
const QString ExportHelper::printFailedText = QStringLiteral("Failed to print the report");

namespace {

using Doc = DocumentDescription;

constexpr qreal millimetre = 72 / 25.4; // points

// Lets signed figures through the formula check in `csvCell`: "-12.5", "+.5" and "1e3" match,
// while "-", "1,234" and "-5 kg" do not.
bool isNumber(const QString &text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

QString ExportHelper::csvCell(const QString &text) {
    QString cell = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The mark must go in before the quoting, so that it ends up inside the quotes: =A1 becomes
    // "'=A1", while -12.5 is left alone as a number.
    if (!cell.isEmpty() && formulaStarts.contains(cell.front()) && !isNumber(cell))
        cell.prepend(QLatin1Char('\''));
    // Doubling the inner quotes keeps the cell in one piece: 5" pipe is written as "5"" pipe".
    // Commas and line breaks need no escape within the quotes.
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

// Rows are written as they come, neither padded nor cut to the number of headings, so the caller
// must keep the columns aligned.
QByteArray ExportHelper::csv(const QStringList &headers, const QList<QStringList> &rows) {
    QString text;
    const auto appendLine = [&text](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += csvCell(cells.at(i));
        }
        text += QLatin1Char('\n');
    };
    appendLine(headers);
    for (const QStringList &row : rows)
        appendLine(row);
    return text.toUtf8();
}

QString ExportHelper::fileName(const QString &title, const QString &extension) {
    QString stem = title;
    stem.replace(QLatin1Char(' '), QLatin1Char('_'));
    return DocumentActions::safeFileName(stem, extension, QStringLiteral("report"));
}

Doc ExportHelper::reportDocument(const QString &title, const QStringList &headers,
                                 const QList<QStringList> &rows) {
    Doc document;
    document.title = title;
    document.page = AppPdfPageTheme::multiPage();
    document.blocks.push_back(
        Doc::text({Doc::styled(title, 24, true, AppTheme::black)}, Qt::AlignLeft));
    // One millimetre is about 2.83 points, which rounds to a gap of 3; the gap under the rule
    // comes to 14 + 20 = 34.
    document.blocks.push_back(Doc::gapOf(int(std::lround(millimetre))));
    Doc::Block rule = Doc::rule();
    rule.colour = AppTheme::black;
    rule.thickness = 1;
    document.blocks.push_back(rule);
    // 5 millimetres after the heading's line, then 20 points before the table.
    document.blocks.push_back(Doc::gapOf(int(std::lround(5 * millimetre)) + 20));
    Doc::Table table;
    table.headers = headers;
    table.rows = rows;
    table.look.headerFill = AppTheme::reportHeader;
    table.look.headerText = AppTheme::white;
    table.look.text = AppTheme::black;
    table.look.textSize = AppPdfPageTheme::textSize;
    table.look.insets = QMarginsF(5, 5, 5, 5);
    table.look.lines = Doc::TableLook::Lines::Grid;
    table.look.lineColour = AppTheme::docLineGrey;
    table.look.lineWidth = 1;
    table.look.minRowHeight = 30;
    document.blocks.push_back(Doc::tableOf(std::move(table)));
    return document;
}

// The parameters are taken by value because a suspended coroutine can outlast its caller's
// arguments; `context` is a QPointer, so it turns null if the widget is destroyed meanwhile.
QCoro::Task<> ExportHelper::exportToExcel(QPointer<QWidget> context, QString title,
                                          QStringList headers, QList<QStringList> rows) {
    DocumentActions::Build build = [headers = std::move(headers), rows = std::move(rows)] {
        return csv(headers, rows);
    };
    DocumentActions::HandoutTexts texts{excelFailedText, QString(),
                                        QStringLiteral("Export Excel Error:")};
    QString name = fileName(title, QStringLiteral(".csv"));
    co_await DocumentActions::handOut(context, DocumentActions::Handout::Share, std::move(build),
                                      std::move(name), std::move(texts));
}

QCoro::Task<> ExportHelper::exportToPdf(QPointer<QWidget> context, QString title,
                                        QStringList headers, QList<QStringList> rows) {
    // The title is copied, not moved, since the file name is still made from it below; headers and
    // rows must not be used after this line.
    DocumentActions::Build build = [title, headers = std::move(headers), rows = std::move(rows)] {
        return DocumentPdf::render(reportDocument(title, headers, rows));
    };
    DocumentActions::HandoutTexts texts{pdfFailedText, QString(),
                                        QStringLiteral("Export PDF Error:")};
    QString name = fileName(title, QStringLiteral(".pdf"));
    co_await DocumentActions::handOut(context, DocumentActions::Handout::Share, std::move(build),
                                      std::move(name), std::move(texts));
}

QCoro::Task<> ExportHelper::printReport(QPointer<QWidget> context, QString title,
                                        QStringList headers, QList<QStringList> rows) {
    DocumentActions::Build build = [title, headers = std::move(headers), rows = std::move(rows)] {
        return DocumentPdf::render(reportDocument(title, headers, rows));
    };
    DocumentActions::HandoutTexts texts{printFailedText, QString(),
                                        QStringLiteral("Print Report Error:")};
    // Unlike the exports, this name does not pass through `fileName`: it keeps its blanks and gets
    // no extension.
    QString name = title + QStringLiteral(" Report");
    co_await DocumentActions::handOut(context, DocumentActions::Handout::Print, std::move(build),
                                      std::move(name), std::move(texts));
}
