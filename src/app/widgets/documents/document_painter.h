#pragma once

#include "widgets/documents/document_description.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

// Lays out and paints a document description at a given width, measuring with the fonts of the
// device it paints on. Measuring and painting run through one routine, so what is measured is
// what is drawn. Sizes are pixels of that device.
class DocumentPainter {
public:
    // One text as drawn: where its ink goes, in which colour, and on which background (badges).
    struct Painted {
        QString text;
        QRectF rect;
        QColor colour;
        bool bold = false;
        QColor background; // invalid when the text sits on the page
    };

    // Room between the blocks of the document.
    static constexpr qreal blockSpacing = 14;

    DocumentPainter(const DocumentDescription &document, const QFont &base, QPaintDevice *device);

    // The height of the whole document at `width`.
    qreal height(qreal width) const;
    qreal blockHeight(int index, qreal width) const;

    // The blocks split into pages of at most `pageHeight` (a block taller than a page gets one of
    // its own); each page lists its block indices.
    QList<QList<int>> pages(qreal width, qreal pageHeight) const;

    // Paints the given blocks (all when empty) from the painter's origin down, recording every
    // text drawn when `record` is given.
    void paint(QPainter *painter, qreal width, const QList<int> &blocks = {},
               QList<Painted> *record = nullptr) const;
    // Every text as it would be drawn at `width`, without drawing.
    QList<Painted> painted(qreal width) const;

private:
    struct Sink;
    qreal layoutBlock(const DocumentDescription::Block &block, qreal x, qreal y, qreal width,
                      Sink *sink) const;
    qreal layoutLines(const QList<DocumentDescription::Line> &lines, qreal x, qreal y, qreal width,
                      bool alignRight, Sink *sink) const;
    qreal layoutLine(const DocumentDescription::Line &line, qreal x, qreal y, qreal width,
                     bool alignRight, Sink *sink) const;
    qreal layoutText(const QString &text, const QFont &font, const QColor &colour,
                     const QRectF &area, Qt::Alignment align, Sink *sink) const;
    qreal layoutPair(const QString &label, const QFont &labelFont, const QColor &labelColour,
                     const QString &value, const QFont &valueFont, const QColor &valueColour,
                     qreal x, qreal y, qreal width, Sink *sink) const;
    QRectF badgeRect(const DocumentDescription::Badge &badge, qreal right, qreal y) const;
    QFont font(qreal pixels, QFont::Weight weight) const;

    const DocumentDescription &m_document;
    QFont m_base;
    QPaintDevice *m_device;
};
