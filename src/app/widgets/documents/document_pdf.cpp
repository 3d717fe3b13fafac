/*
 * Turns a document description into PDF bytes held in memory: its blocks are split into pages at
 * the size of the A4 print area, then each page is painted in turn through one painter.
 */
#include "widgets/documents/document_pdf.h"

#include "core/app_theme.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace DocumentPdf {

QByteArray render(const DocumentDescription &description, QList<DocumentPainter::Painted> *record) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(description.title);
        writer.setCreator(QStringLiteral("Kestrove"));

        // Declared after the writer, so destroyed before it. Ending the painter completes the PDF,
        // so the buffer is read only after this scope closes.
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect page = writer.pageLayout().paintRectPixels(resolution);
        const DocumentPainter document(description, QFont(AppTheme::fontFamily), &writer);
        const QList<QList<int>> pages = document.pages(page.width(), page.height());
        for (int i = 0; i < pages.size(); ++i) {
            // The writer already starts on a page: three pages need two breaks.
            if (i > 0)
                writer.newPage();
            document.paint(&painter, page.width(), pages.at(i), record);
        }
    }
    return buffer.data();
}

} // namespace DocumentPdf
