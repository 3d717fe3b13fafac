#pragma once

#include "records/documents/document_description.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

// The one place where a report table (a title, its column headings and rows of texts already
// formatted by the caller) leaves the program: as comma-separated text or a PDF file through the
// share dialog, or as a printout. Each operation catches its own failures and shows them in red on
// `context` while it is still shown; a cancel shows nothing.
class ExportHelper {
public:
    static const QString excelFailedText; // "Failed to export Excel"
    static const QString pdfFailedText;   // "Failed to export PDF"
    static const QString printFailedText; // "Failed to print the report"

    static QCoro::Task<> exportToExcel(QPointer<QWidget> context, QString title,
                                       QStringList headers, QList<QStringList> rows);
    static QCoro::Task<> exportToPdf(QPointer<QWidget> context, QString title, QStringList headers,
                                     QList<QStringList> rows);
    // Printed as the document "<title> Report".
    static QCoro::Task<> printReport(QPointer<QWidget> context, QString title, QStringList headers,
                                     QList<QStringList> rows);

    // UTF-8 without a byte-order mark: the headings' line, then one line per row, every cell
    // quoted and every line ended by a line feed.
    static QByteArray csv(const QStringList &headers, const QList<QStringList> &rows);
    // One quoted cell. A text a spreadsheet would run as a formula ("=", "+", "-", "@", a tab or a
    // carriage return first) gets a leading "'"; a cell that is wholly a number stays as it is.
    static QString csvCell(const QString &text);
    // The title with blanks as "_", made safe, then `extension` ("Employee_Service_Report.csv").
    static QString fileName(const QString &title, const QString &extension);
    // The report's PDF: the title as a heading over a ruled line, then the table on
    // `AppPdfPageTheme`, its header row repeated on every page.
    static DocumentDescription reportDocument(const QString &title, const QStringList &headers,
                                              const QList<QStringList> &rows);
};
