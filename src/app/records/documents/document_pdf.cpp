/*
 * Turns a document description into the bytes of an A4 PDF built in memory. Resolution and margins
 * are settled on the writer first, because the painter measures with the writer's fonts and the
 * page rectangle depends on both. The blocks are then split into pages, which one painter draws in
 * order.
 */
#include "records/documents/document_pdf.h"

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
        const DocumentDescription::PageSetup &setup = description.page;
        QPdfWriter writer(&buffer);
        writer.setResolution(setup.resolution);
        if (setup.marginPoints) {
            const qreal margin = *setup.marginPoints;
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(margin, margin, margin, margin),
                                             QPageLayout::Point));
        } else {
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        }
        writer.setTitle(description.title);
        writer.setCreator(QStringLiteral("Kestrove"));

        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        // The area inside the margins, in the writer's pixels, so the resolution must be the one
        // set above. At 96 dots per inch a 15 mm margin takes about 57 of them.
        const QRect page = writer.pageLayout().paintRectPixels(setup.resolution);
        const DocumentPainter document(description, QFont(AppTheme::fontFamily), &writer);
        QList<QList<DocumentPainter::Piece>> pages = document.pages(page.width(), page.height());
        // A sheet is one page: what would run on is left off.
        if (setup.singlePage && pages.size() > 1)
            pages.resize(1);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            document.paint(&painter, page.width(), pages.at(i), record);
        }
    }
    // Read only once the inner scope has ended the painter and then the writer, since the PDF's
    // closing part is written as they finish.
    return buffer.data();
}

} // namespace DocumentPdf
