/*
 * Builds the blocks and lines that describe a document, and reads their texts back. Each block
 * factory starts from a default Block and sets its kind plus the fields that kind uses, leaving
 * the rest at their defaults. The painter picks what to draw by kind, so a field that belongs to
 * another kind goes unseen there. texts() walks the finished blocks depth first through collect().
 */
#include "widgets/documents/document_description.h"

namespace {

void collect(const DocumentDescription::Block &block, QStringList &out) {
    using Kind = DocumentDescription::Kind;
    for (const DocumentDescription::Line &line : block.left)
        out.append(line.text());
    // The badge comes after the left lines, the order in which the painter lays out a Top block.
    if (block.badge)
        out.append(block.badge->text);
    for (const DocumentDescription::Line &line : block.right)
        out.append(line.text());
    switch (block.kind) {
    case Kind::Caption:
        out.append(block.label);
        break;
    case Kind::Info:
    case Kind::Check:
    case Kind::Note:
    case Kind::Signatures:
        // Blank texts are added too, so these kinds give two entries each even when one side is
        // empty.
        out.append(block.label);
        out.append(block.value);
        break;
    default:
        break;
    }
    // A box's rows follow in order, however deep boxes are nested.
    for (const DocumentDescription::Block &child : block.children)
        collect(child, out);
}

} // namespace

// Runs are joined with nothing between them, so a label must bring its own space: "Date: " and
// "Today" give "Date: Today".
QString DocumentDescription::Line::text() const {
    QString joined;
    for (const Span &span : spans)
        joined += span.text;
    return joined;
}

DocumentDescription::Line DocumentDescription::line(const QString &text, Style style, Tone tone) {
    // Only a heading's run is marked bold here; the painter makes captions bold by itself.
    return Line{{Span{text, style == Style::Heading}}, style, tone};
}

DocumentDescription::Line DocumentDescription::labelled(const QString &label, const QString &value,
                                                        bool boldValue) {
    return Line{{Span{label, false}, Span{value, boldValue}}, Style::Body, Tone::Ink};
}

DocumentDescription::Block DocumentDescription::top(QList<Line> left, std::optional<Badge> badge) {
    Block block;
    block.kind = Kind::Top;
    block.left = std::move(left);
    block.badge = std::move(badge);
    return block;
}

DocumentDescription::Block DocumentDescription::rule() {
    Block block;
    block.kind = Kind::Rule;
    return block;
}

DocumentDescription::Block DocumentDescription::caption(const QString &text) {
    Block block;
    block.kind = Kind::Caption;
    block.label = text;
    return block;
}

DocumentDescription::Block DocumentDescription::info(const QString &label, const QString &value,
                                                     Weight weight) {
    Block block;
    block.kind = Kind::Info;
    block.label = label;
    block.value = value;
    block.weight = weight;
    return block;
}

DocumentDescription::Block DocumentDescription::check(const QString &checkpoint,
                                                      const QString &finding) {
    Block block;
    block.kind = Kind::Check;
    block.label = checkpoint;
    block.value = finding;
    return block;
}

DocumentDescription::Block DocumentDescription::columns(QList<Line> left, QList<Line> right) {
    Block block;
    block.kind = Kind::Columns;
    block.left = std::move(left);
    block.right = std::move(right);
    return block;
}

DocumentDescription::Block DocumentDescription::box(BoxStyle style, std::vector<Block> children) {
    Block block;
    block.kind = Kind::Box;
    block.boxStyle = style;
    block.children = std::move(children);
    return block;
}

DocumentDescription::Block DocumentDescription::note(const QString &title, const QString &text) {
    Block block;
    block.kind = Kind::Note;
    block.label = title;
    block.value = text;
    return block;
}

DocumentDescription::Block DocumentDescription::signatures(const QString &left,
                                                           const QString &right) {
    Block block;
    block.kind = Kind::Signatures;
    block.label = left;
    block.value = right;
    return block;
}

// The pixels come on top of the normal spacing: in a box, with 8 between rows, a gap of 10 parts
// its neighbours by 8 + 10 + 8 = 26.
DocumentDescription::Block DocumentDescription::gapOf(int pixels) {
    Block block;
    block.kind = Kind::Gap;
    block.gap = pixels;
    return block;
}

QStringList DocumentDescription::texts() const {
    QStringList out;
    for (const Block &block : blocks)
        collect(block, out);
    return out;
}
