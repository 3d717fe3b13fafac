#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QStringList>

// Reads back what a PDF written by Qt's PDF writer shows, without drawing it: each page's size in
// points and the text of each of its text objects, decoded through the fonts' Unicode maps.
namespace PdfText {

struct Page {
    QSizeF size; // points (A4 is 595 x 842)
    QStringList runs;
};

// Empty when the bytes hold no page that can be read.
QList<Page> read(const QByteArray &pdf);

// Every run of every page, in order.
QStringList allRuns(const QByteArray &pdf);

} // namespace PdfText
