#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// What a printed-looking document holds, top to bottom, independent of where it is drawn: the
// document card on screen and the A4 PDF both paint this one description, so they show the same
// texts and figures.
class DocumentDescription {
public:
    // How a line of text looks.
    enum class Style {
        Heading, // the document's title line: large and bold
        Caption, // small grey capitals over a section
        Body,
        Small, // a grey line under the title
    };
    enum class Tone { Ink, Muted, Success, Error };

    // A run of text within a line; a line may mix plain and bold runs ("Bill No: " + number).
    struct Span {
        QString text;
        bool bold = false;
    };
    struct Line {
        QList<Span> spans;
        Style style = Style::Body;
        Tone tone = Tone::Ink;
        // A document with a look of its own sets these (sizes in the document's units).
        qreal size = 0;        // 0: the style's size
        QColor colour;         // invalid: the tone's colour
        qreal spaceAbove = -1; // room above it in a column of lines; below 0: the usual room
        QString text() const;
    };
    struct Badge {
        QString text;
        QColor foreground;
        QColor background;
        bool dot = false; // a dot before the text, as the status pills show
    };

    enum class Kind {
        Top,        // `left` lines at the left, the badge at the right
        Rule,       // a thin horizontal line
        Caption,    // `label` as a section caption
        Info,       // `label` at the left, `value` at the right
        Check,      // a green tick, `label`, and `value` at the right in green
        Columns,    // `left` lines at the left, `right` lines aligned right
        Box,        // `children` inside a tinted or bordered box
        Note,       // `label` in bold over the wrapped `value`
        Signatures, // a short line over `label` at the left, over `value` at the right
        Gap,        // `gap` pixels of room
        Text,       // `left` lines, each aligned by `align`
        Pair,       // the first `left` line at the left, the first `right` line at the right
        Field,      // `label` in a column `labelWidth` wide, `value` wrapping in the rest
        Table,      // `table`: a header row and rows, broken between rows across pages
    };
    enum class Weight {
        Plain,     // the value a little heavier than the label
        BoldValue, // the value bold
        Bold,      // both bold
    };
    enum class BoxStyle { Tinted, Bordered, Custom };
    // A box of `BoxStyle::Custom`: its fill (none when invalid), border, corners and room.
    struct BoxLook {
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
        qreal radius = 0;
        qreal padding = 0;
        qreal spacing = 0; // between the rows it holds
    };

    // A table: header texts over rows of texts, one per column.
    struct TableLook {
        enum class Lines { None, UnderRows, Grid };
        QColor headerFill;
        QColor headerText;
        QColor text;
        qreal textSize = 12;
        QMarginsF insets{4, 8, 4, 8}; // inside each cell
        Lines lines = Lines::None;
        QColor lineColour;
        qreal lineWidth = 0.5;
        qreal minRowHeight = 0;
        // Per column; a column without one is aligned left. Cells are centred vertically.
        QList<Qt::Alignment> headerAlign;
        QList<Qt::Alignment> cellAlign;
        // Shares of the width per column; empty: in proportion to each column's widest cell. The
        // columns always fill the width.
        QList<qreal> weights;
    };
    struct Table {
        QStringList headers;
        QList<QStringList> rows;
        TableLook look;
    };

    struct Block {
        Kind kind = Kind::Gap;
        QList<Line> left;
        QList<Line> right;
        std::optional<Badge> badge;
        QString label;
        QString value;
        Weight weight = Weight::Plain;
        BoxStyle boxStyle = BoxStyle::Tinted;
        std::vector<Block> children;
        int gap = 0;
        Qt::Alignment align = Qt::AlignLeft; // Text: the lines; a narrower Box: where it sits
        bool centreVertically = false;       // Columns: the shorter side centred
        qreal width = 0;                     // Box: its width (0: the whole width)
        std::optional<BoxLook> look;         // Box of BoxStyle::Custom
        QColor colour;                       // Rule: its colour (invalid: the divider's)
        qreal thickness = 1;                 // Rule
        qreal labelWidth = 0;                // Field
        QFont::Weight labelWeight = QFont::Bold;
        std::shared_ptr<const Table> table; // Table (shared: blocks are copied freely)
    };

    // Where and how the document goes onto paper.
    struct PageSetup {
        // Margins on all four sides, in points; none: 15 millimetres.
        std::optional<qreal> marginPoints;
        // One page only: what does not fit is left off instead of running on.
        bool singlePage = false;
        // Units per inch of the document's sizes: 96 (pixels, as on screen) or 72 (points).
        int resolution = 96;
        // Room between blocks; documents that set every gap themselves use 0.
        qreal blockSpacing = 14;
        // The size of fields' and tables' texts (0: the theme's body size).
        qreal textSize = 0;
    };

    // The document's name (the PDF's title).
    QString title;
    std::vector<Block> blocks;
    PageSetup page;

    static Line line(const QString &text, Style style = Style::Body, Tone tone = Tone::Ink);
    // A plain label run followed by a bold value run.
    static Line labelled(const QString &label, const QString &value, bool boldValue = false);
    static Block top(QList<Line> left, std::optional<Badge> badge);
    static Block rule();
    static Block caption(const QString &text);
    static Block info(const QString &label, const QString &value, Weight weight = Weight::Plain);
    static Block check(const QString &checkpoint, const QString &finding);
    static Block columns(QList<Line> left, QList<Line> right);
    static Block box(BoxStyle style, std::vector<Block> children);
    static Block note(const QString &title, const QString &text);
    static Block signatures(const QString &left, const QString &right);
    static Block gapOf(int pixels);
    static Block text(QList<Line> lines, Qt::Alignment align = Qt::AlignLeft);
    static Block pair(Line label, Line value);
    static Block field(const QString &label, const QString &value, qreal labelWidth);
    static Block custom(BoxLook look, std::vector<Block> children);
    static Block tableOf(Table table);
    // A line of one run with its own size, weight and colour.
    static Line styled(const QString &text, qreal size, bool bold = false,
                       const QColor &colour = QColor());

    // Every text of the document in reading order, one entry per line or cell ("Date: Today").
    QStringList texts() const;
};
