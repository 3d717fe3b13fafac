#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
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
    };
    enum class Weight {
        Plain,     // the value a little heavier than the label
        BoldValue, // the value bold
        Bold,      // both bold
    };
    enum class BoxStyle { Tinted, Bordered };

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
    };

    // The document's name (the PDF's title).
    QString title;
    std::vector<Block> blocks;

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

    // Every text of the document in reading order, one entry per line or cell ("Date: Today").
    QStringList texts() const;
};
