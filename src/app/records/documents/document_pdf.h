#pragma once

#include "records/documents/document_description.h"
#include "records/documents/document_painter.h"

#include <QByteArray>
#include <QList>

// A document written as an A4 PDF (portrait, 15 mm margins unless its page set-up gives others),
// painted from the same description as the document card, so both show the same texts and figures.
// Blocks that do not fit on a page continue on the next (a table between its rows, under its
// header row again), unless the document is a one-page sheet.
namespace DocumentPdf {

// Pixels of the PDF's page: a document is laid out at 96 dots per inch, as on screen, unless its
// page set-up gives its sizes in points.
constexpr int resolution = 96;

// The PDF's bytes; `record`, when given, receives every text as drawn, page after page.
QByteArray render(const DocumentDescription &description,
                  QList<DocumentPainter::Painted> *record = nullptr);

} // namespace DocumentPdf
