#pragma once

#include "records/documents/document_description.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <limits>
#include <unordered_map>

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

    // The most room a text may take: none.
    static constexpr qreal unlimited = std::numeric_limits<qreal>::infinity();

    // A block on a page: a whole block, or rows [from, to) of a table under its header row.
    struct Piece {
        int block = 0;
        int from = 0;
        int to = -1; // -1: every row
        // The most height any one text of it takes: a text that needs more is cut there and ends
        // with "…", so that the piece fits its page.
        qreal textLimit = unlimited;
    };

    // The blocks split into pages of at most `pageHeight`, filled in order: a table breaks between
    // its rows and repeats its header row; any other block that does not fit goes whole onto the
    // next page, and a gap never starts a page. What no page can hold whole is cut, its cut texts
    // ending with "…": a block taller than a page, and a table row taller than a page under its
    // header, each cut to the rest of the page it starts on (or to a whole page, where less than
    // a quarter of one is left), and on a one-page sheet whatever would run past its page; the
    // blocks after it are laid out whole.
    QList<QList<Piece>> pages(qreal width, qreal pageHeight) const;

    // Paints the given pieces (every block when empty) from the painter's origin down, recording
    // every text drawn when `record` is given.
    void paint(QPainter *painter, qreal width, const QList<Piece> &pieces = {},
               QList<Painted> *record = nullptr) const;
    // Every text as it would be drawn at `width`, without drawing.
    QList<Painted> painted(qreal width) const;

private:
    struct Sink;
    // A table's column widths and row heights at one width, measured once.
    struct TableMetrics {
        qreal width = -1;
        qreal textLimit = unlimited;
        QList<qreal> columns;
        qreal header = 0;
        QList<qreal> rows;
    };
    qreal layoutBlock(const DocumentDescription::Block &block, qreal x, qreal y, qreal width,
                      Sink *sink, int from = 0, int to = -1) const;
    qreal layoutLines(const QList<DocumentDescription::Line> &lines, qreal x, qreal y, qreal width,
                      Qt::Alignment align, Sink *sink) const;
    qreal layoutLine(const DocumentDescription::Line &line, qreal x, qreal y, qreal width,
                     Qt::Alignment align, Sink *sink) const;
    qreal layoutBox(const DocumentDescription::Block &block, qreal x, qreal y, qreal width,
                    Sink *sink) const;
    qreal layoutTable(const DocumentDescription::Table &table, qreal x, qreal y, qreal width,
                      int from, int to, Sink *sink) const;
    const TableMetrics &tableMetrics(const DocumentDescription::Table &table, qreal width) const;
    qreal textSize() const;
    qreal layoutText(const QString &text, const QFont &font, const QColor &colour,
                     const QRectF &area, Qt::Alignment align, Sink *sink) const;
    qreal layoutPair(const QString &label, const QFont &labelFont, const QColor &labelColour,
                     const QString &value, const QFont &valueFont, const QColor &valueColour,
                     qreal x, qreal y, qreal width, Sink *sink) const;
    // A badge at the right of a line `width` wide, at most half of it: a longer text is cut to
    // fit, ending with "…" (`badgeText`).
    QRectF badgeRect(const DocumentDescription::Badge &badge, qreal x, qreal width, qreal y) const;
    QString badgeText(const DocumentDescription::Badge &badge, qreal width) const;
    QFont font(qreal pixels, QFont::Weight weight) const;
    // The largest text limit at which `measure` (laid out under it) stays within `room`.
    qreal fittingLimit(const std::function<qreal()> &measure, qreal room) const;
    // The longest start of `text` that, with "…" after it, wraps within `limit` in `width`.
    QString cutToHeight(const QString &text, const QFont &font, int flags, qreal width,
                        qreal limit) const;
    // Where "…" goes after `start`, drawn in `rect` with `flags`.
    QRectF markRect(const QString &start, const QFont &font, int flags, const QRectF &rect) const;

    const DocumentDescription &m_document;
    QFont m_base;
    QPaintDevice *m_device;
    mutable std::unordered_map<const DocumentDescription::Table *, TableMetrics> m_tables;
    // The limit of the piece being laid out (`Piece::textLimit`).
    mutable qreal m_textLimit = unlimited;
};
