/*
 * Builds the blocks and lines a document is made of and reads their texts back out. Each builder
 * fills only the fields its kind uses and leaves the rest at their defaults, so the kind tells
 * which fields count. Nothing is measured or drawn here. Reading back walks the blocks in order
 * and goes down into boxes, so a kind that keeps its text in a new place must be added to that
 * walk, or its text goes missing from the list.
 */
#include "records/documents/document_description.h"

namespace {

// Appends the texts of one block, then those of its children, depth first. Left lines, badge and
// right lines are taken whatever the kind, since they are empty where a kind does not use them;
// label and value are taken by kind.
void collect(const DocumentDescription::Block &block, QStringList &out) {
    using Kind = DocumentDescription::Kind;
    for (const DocumentDescription::Line &line : block.left)
        out.append(line.text());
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
    case Kind::Field:
        out.append(block.label);
        out.append(block.value);
        break;
    case Kind::Table:
        if (block.table) {
            // Headers first, then the cells row by row; empty cells are listed too, so the entries
            // still line up with the columns of a full row.
            out.append(block.table->headers);
            for (const QStringList &row : block.table->rows)
                out.append(row);
        }
        break;
    // The other kinds either keep their texts in the lines gathered above, hold only children, or
    // have no text.
    default:
        break;
    }
    for (const DocumentDescription::Block &child : block.children)
        collect(child, out);
}

} // namespace

// The runs are joined with nothing between them, so a label run has to bring its own blank: "Bill
// No: " and "17" give "Bill No: 17".
QString DocumentDescription::Line::text() const {
    QString joined;
    for (const Span &span : spans)
        joined += span.text;
    return joined;
}

DocumentDescription::Line DocumentDescription::line(const QString &text, Style style, Tone tone) {
    Line made;
    // The weight belongs to the run and not to the style, so a heading gets its bold here.
    made.spans = {Span{text, style == Style::Heading}};
    made.style = style;
    made.tone = tone;
    return made;
}

DocumentDescription::Line DocumentDescription::labelled(const QString &label, const QString &value,
                                                        bool boldValue) {
    Line made;
    made.spans = {Span{label, false}, Span{value, boldValue}};
    return made;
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
    // Label and value serve as the captions under the left and the right line.
    block.label = left;
    block.value = right;
    return block;
}

DocumentDescription::Block DocumentDescription::gapOf(int pixels) {
    Block block;
    block.kind = Kind::Gap;
    block.gap = pixels;
    return block;
}

DocumentDescription::Block DocumentDescription::text(QList<Line> lines, Qt::Alignment align) {
    Block block;
    block.kind = Kind::Text;
    block.left = std::move(lines);
    block.align = align;
    return block;
}

DocumentDescription::Block DocumentDescription::pair(Line label, Line value) {
    Block block;
    block.kind = Kind::Pair;
    // A pair holds exactly one line a side, as the painter reads just the first of each list.
    block.left = {std::move(label)};
    block.right = {std::move(value)};
    return block;
}

DocumentDescription::Block DocumentDescription::field(const QString &label, const QString &value,
                                                      qreal labelWidth) {
    Block block;
    block.kind = Kind::Field;
    block.label = label;
    block.value = value;
    block.labelWidth = labelWidth;
    return block;
}

DocumentDescription::Block DocumentDescription::custom(BoxLook look, std::vector<Block> children) {
    // The look only counts together with the Custom style; with another style the painter uses its
    // built-in looks.
    Block block = box(BoxStyle::Custom, std::move(children));
    block.look = look;
    return block;
}

DocumentDescription::Block DocumentDescription::tableOf(Table table) {
    Block block;
    block.kind = Kind::Table;
    // The table moves into shared, constant storage: copies of the block point to the same table,
    // and nobody can change it under them.
    block.table = std::make_shared<const Table>(std::move(table));
    return block;
}

DocumentDescription::Line DocumentDescription::styled(const QString &text, qreal size, bool bold,
                                                      const QColor &colour) {
    // Style and tone stay at their defaults, so a size of 0 falls back to the body size and an
    // invalid colour to ink.
    Line line;
    line.spans = {Span{text, bold}};
    line.size = size;
    line.colour = colour;
    return line;
}

QStringList DocumentDescription::texts() const {
    QStringList out;
    for (const Block &block : blocks)
        collect(block, out);
    return out;
}
