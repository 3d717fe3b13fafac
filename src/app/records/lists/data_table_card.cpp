/*
 * Draws a titled card with a body or label and value rows, an optional footer, and a row of action
 * buttons. Heading texts and dividers are layout items without widgets: the layout gives them
 * their places and the card's paintEvent draws them there. So the card itself must measure them
 * again, invalidate the layout and ask for a repaint when a text or the font changes. The frame is
 * painted first, from plain rectangles and cached pictures of its rounded ends where the card is
 * tall, so that long lists scroll cheaply.
 */
#include "records/lists/data_table_card.h"

#include "core/app_theme.h"
#include "records/common/styled_label.h"
#include "ui/app_icon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// References, not copies, so a colour is read when used and not while statics are being
// initialised.
const QColor &kBorder = AppTheme::border;
const QColor &kDivider = AppTheme::divider;
const QColor &kCardGrey = AppTheme::label;
const QColor &kCardDark = AppTheme::appBarForeground;

// A card's label: pixel sizes, as the rest of the look.
QLabel *cardLabel(const QString &text, int pixels, QFont::Weight weight, const QColor &colour,
                  QWidget *parent) {
    QLabel *label = styledLabel(text, pixels, weight, colour, parent);
    // Starts from the label's own font, so the weight set by styledLabel stays and just the size
    // becomes pixels.
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

// The room of a divider line: one pixel high, the card's width.
QLayoutItem *dividerItem() {
    // Only keeps the room; paintEvent fills the rectangle the layout gives it.
    return new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Measuring and drawing share these flags, otherwise a text could outgrow the room measured for
// it.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;

} // namespace

// The room of one heading text, sized as a label of it would be: never narrower than the text, as
// tall as its line, growing with the row.
class DataTableCard::TextItem : public QLayoutItem {
public:
    // The size stays empty until setFontFrom has run, so that must happen before the layout asks
    // for it.
    TextItem(QString text, int pixels, QFont::Weight weight, QColor colour)
        : m_text(std::move(text))
        , m_pixels(pixels)
        , m_weight(weight)
        , m_colour(colour) {}

    void setFontFrom(const QFont &base) {
        m_font = AppTheme::pixelFont(base, m_pixels, m_weight);
        // The rectangle is just a generous bound: without a word wrap flag the text keeps its own
        // lines, and the result is the room they take.
        m_size = QFontMetrics(m_font).boundingRect(0, 0, 2000, 2000, kTextFlags, m_text).size();
    }
    // Measures again, but cannot tell the layout; the caller has to invalidate it.
    void setText(const QString &text) {
        m_text = text;
        setFontFrom(m_font);
    }
    void paint(QPainter &painter) const {
        // The rectangle is invalid until the layout has placed the item.
        if (m_text.isEmpty() || !m_rect.isValid())
            return;
        painter.setFont(m_font);
        painter.setPen(m_colour);
        painter.drawText(m_rect, kTextFlags, m_text);
    }

    QSize sizeHint() const override { return m_size; }
    // The same as the hint, so that the layout does not squeeze a heading below its text.
    QSize minimumSize() const override { return m_size; }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // An empty item would be skipped by the layout; an empty text keeps its place.
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }

private:
    QString m_text;
    int m_pixels;
    QFont::Weight m_weight;
    QColor m_colour;
    QFont m_font;
    QSize m_size;
    QRect m_rect;
};

DataTableCard::DataTableCard(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_title(fields.title) {
    setObjectName(QStringLiteral("dataTableCard"));

    // Outer margin: 12 pixels of space below the card.
    auto *outer = new QVBoxLayout(this);
    // One pixel on each side leaves room for the border line; the bottom's 13 are that pixel and
    // the 12 of space.
    outer->setContentsMargins(1, 1, 1, 13);
    outer->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(16, 14, 16, 12);
    heading->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The layout owns the item; the card keeps the pointer to paint it and change its text.
    m_titleItem = new TextItem(fields.title, AppTheme::cardTitlePx, QFont::Bold, kCardDark);
    titles->addItem(m_titleItem);
    // The heading is painted, not a label, so assistive tools learn it from here.
    setAccessibleName(fields.title);
    if (fields.subtitle) {
        // The item is made only here: a card built without a subtitle cannot get one later through
        // setSubtitle.
        m_subtitle = fields.subtitle;
        m_subtitleItem =
            new TextItem(*fields.subtitle, AppTheme::cardTextPx, QFont::Normal, kCardGrey);
        titles->addItem(m_subtitleItem);
        setAccessibleDescription(*fields.subtitle);
    }
    // Needs both items made, and gives them their sizes before the first layout.
    updateFonts();
    heading->addLayout(titles, 1);
    // A status takes the place of a trailing widget. The card has taken over both, so the one left
    // out is deleted here.
    m_headingEnd = fields.status ? fields.status : fields.trailing;
    if (fields.status && fields.trailing)
        delete fields.trailing;
    if (m_headingEnd) {
        m_headingEnd->setParent(this);
        heading->addWidget(m_headingEnd, 0, Qt::AlignVCenter);
    }
    outer->addLayout(heading);
    m_dividers << dividerItem();
    outer->addItem(m_dividers.last());

    // A body wins over rows, which are then ignored. With neither, the card ends after the
    // heading's divider.
    if (fields.body) {
        m_body = fields.body;
        m_body->setParent(this);
        outer->addWidget(m_body, 1);
    } else if (!fields.rows.isEmpty()) {
        auto *rows = new QWidget(this);
        rows->setObjectName(QStringLiteral("cardRows"));
        auto *grid = new QGridLayout(rows);
        grid->setContentsMargins(16, 12, 16, 12);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(10);
        // Matches the fixed width of the names, so that the values start at the same x in each
        // row.
        grid->setColumnMinimumWidth(0, labelColumnWidth);
        grid->setColumnStretch(1, 1);
        int line = 0;
        for (const DataTableRow &row : std::as_const(fields.rows)) {
            auto *name = cardLabel(row.first, AppTheme::cardTextPx, QFont::Medium, kCardGrey, rows);
            name->setObjectName(QStringLiteral("cardRowLabel"));
            name->setFixedWidth(labelColumnWidth);
            name->setWordWrap(true);
            // A row without a value keeps its line, with an empty text.
            auto *value = cardLabel(row.second.value_or(QString()), AppTheme::cardTextPx,
                                    QFont::DemiBold, kCardDark, rows);
            value->setObjectName(QStringLiteral("cardRowValue"));
            value->setWordWrap(true);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(name, line, 0, Qt::AlignTop);
            grid->addWidget(value, line, 1, Qt::AlignTop);
            m_rowLabels.append(std::make_pair(name, value));
            ++line;
        }
        outer->addWidget(rows);
    }

    if (fields.footer) {
        // The second divider exists only with a footer, so dividerLines answers one or two places.
        m_dividers << dividerItem();
        outer->addItem(m_dividers.last());
        m_footer = fields.footer;
        m_footer->setParent(this);
        auto *footerRow = new QHBoxLayout;
        footerRow->setContentsMargins(16, 8, 16, 8);
        footerRow->addStretch(1);
        footerRow->addWidget(m_footer);
        outer->addLayout(footerRow);
    }
}

// Reads the labels themselves, so it tells what is on show; empty for a card built with a body.
QList<std::pair<QString, QString>> DataTableCard::shownRows() const {
    QList<std::pair<QString, QString>> rows;
    for (const auto &[name, value] : m_rowLabels)
        rows.append({name->text(), value->text()});
    return rows;
}

void DataTableCard::setTitle(const QString &title) {
    if (!m_titleItem || title == m_title)
        return;
    m_title = title;
    m_titleItem->setText(title);
    setAccessibleName(title);
    // No widget reports the new size, so the layout would keep the old one without this.
    if (QLayout *outer = layout())
        outer->invalidate();
    // Likewise nothing else repaints the text, as the card draws it.
    update(m_titleItem->geometry());
}

void DataTableCard::setSubtitle(const QString &subtitle) {
    if (!m_subtitleItem || subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    m_subtitleItem->setText(subtitle);
    setAccessibleDescription(subtitle);
    if (QLayout *outer = layout())
        outer->invalidate();
    update(m_subtitleItem->geometry());
}

// Tops in the card's coordinates, meaningful once the layout has run.
QList<int> DataTableCard::dividerLines() const {
    QList<int> lines;
    for (const QLayoutItem *divider : m_dividers)
        lines << divider->geometry().top();
    return lines;
}

void DataTableCard::updateFonts() {
    m_titleItem->setFontFrom(font());
    if (m_subtitleItem)
        m_subtitleItem->setFontFrom(font());
}

// A child widget would take over a new font by itself, layout items do not: they are measured
// again first, then the layout is told.
void DataTableCard::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        updateFonts();
        if (QLayout *outer = layout())
            outer->invalidate();
    }
    QWidget::changeEvent(event);
}

void DataTableCard::paintEvent(QPaintEvent *event) {
    // First, since the frame's white fill would cover the texts. Its painter ends on return,
    // before the next one opens on the same widget.
    paintFrame(event);
    // The heading and the dividers, over the frame; the painter clips them to what is repainted.
    QPainter painter(this);
    m_titleItem->paint(painter);
    if (m_subtitleItem)
        m_subtitleItem->paint(painter);
    for (const QLayoutItem *divider : std::as_const(m_dividers)) {
        const QRect line = divider->geometry();
        if (line.isValid())
            painter.fillRect(line, kDivider);
    }
}

namespace {

// The frame around `frame`, with a faint shadow under it: rings of a few pixels, falling off
// outwards. Each ring is only the band outside the card (the card covers the rest).
void drawFrame(QPainter &painter, const QRectF &frame) {
    const int radius = DataTableCard::cornerRadius;
    painter.setPen(Qt::NoPen);
    // From the widest and faintest ring inwards. Ring 3 has a third of the shadow's alpha and
    // reaches 1 pixel to the sides and 4 below; ring 1 has all of it and reaches a third of a
    // pixel and 2 below.
    for (int ring = 3; ring >= 1; --ring) {
        QColor shade = AppTheme::cardShadow;
        shade.setAlphaF(shade.alphaF() / ring);
        const QRectF around = frame.adjusted(-ring / 3.0, 0, ring / 3.0, ring + 1.0);
        QPainterPath band;
        // The card's area lies in both rounded rectangles, so under the odd-even rule it stays
        // unfilled and only the band between them is shaded.
        band.setFillRule(Qt::OddEvenFill);
        band.addRoundedRect(around, radius + ring, radius + ring);
        band.addRoundedRect(frame, radius, radius);
        painter.fillPath(band, shade);
    }
    painter.setPen(QPen(kBorder, 1));
    painter.setBrush(AppTheme::white);
    painter.drawRoundedRect(frame, radius, radius);
}

// A picture `size` big of the frame `frame` (in the picture's coordinates) cut to it.
QPixmap framePiece(QSize size, qreal pixelRatio, const QRectF &frame) {
    // At ratio 2 a size of 300 by 20 makes 600 by 40 real pixels, while drawing still uses the 300
    // by 20 coordinates.
    QPixmap piece(size * pixelRatio);
    piece.setDevicePixelRatio(pixelRatio);
    piece.fill(Qt::transparent);
    QPainter painter(&piece);
    painter.setRenderHint(QPainter::Antialiasing);
    // Whatever of the frame lies outside the picture is cut off; the callers use that to get a
    // single end of it.
    drawFrame(painter, frame);
    return piece;
}

} // namespace

void DataTableCard::paintFrame(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card ends 12 pixels above the widget's bottom edge. A card around a long list can be
    // far taller than the screen: only the part near what is being painted is drawn, its cut
    // ends a corner radius beyond the painted area so that they never show.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -12.5);
    // Three radii, since the middle part below starts a radius and a pixel inside a cut end and
    // must still cover all that is painted.
    const QRectF painted =
        QRectF(event->rect()).adjusted(0, -3 * cornerRadius, 0, 3 * cornerRadius);
    QRectF card = whole;
    card.setTop(qMax(card.top(), painted.top()));
    card.setBottom(qMin(card.bottom(), painted.bottom()));
    // A widget 13 pixels high or less has no room for a card.
    if (card.height() <= 0)
        return;

    // Between the corners the frame is a white area between two border columns: filled as plain
    // rectangles, as antialiased paths the size of the screen cost more than the rows inside.
    const int middleTop = qCeil(card.top()) + cornerRadius + 1;
    const int middleBottom = qFloor(card.bottom()) - cornerRadius - 1;
    // With so little between the corners, one path is drawn for the whole card instead.
    if (middleBottom - middleTop < 4 * cornerRadius) {
        drawFrame(painter, card);
        return;
    }
    // At width 200 the borders are columns 0 and 199 and the white fills 1 to 198, the same
    // columns the curved ends use.
    const int right = width() - 1;
    painter.fillRect(QRect(1, middleTop, right - 1, middleBottom - middleTop), AppTheme::white);
    painter.fillRect(QRect(0, middleTop, 1, middleBottom - middleTop), kBorder);
    painter.fillRect(QRect(right, middleTop, 1, middleBottom - middleTop), kBorder);

    // The rounded ends, where they show: each a picture made the first time it shows at the
    // card's width (a repaint of rows or a scroll then rasterises no curve); a cut end lies outside
    // the painted area.
    const qreal ratio = devicePixelRatioF();
    // Width and pixel ratio are the whole key: the ends look the same at any height, so a growing
    // card keeps its pictures.
    if (m_endsWidth != width() || m_endsRatio != ratio) {
        m_endsWidth = width();
        m_endsRatio = ratio;
        m_topEnd = QPixmap();
        m_bottomEnd = QPixmap();
    }
    // Comparing for equality is exact here: qMax hands back one of its arguments, and all these
    // values are whole or half pixels. Equal means this end was not cut.
    if (card.top() == whole.top()) {
        if (m_topEnd.isNull()) {
            const int topEnd = qCeil(whole.top()) + cornerRadius + 1;
            // The frame reaches a radius below the picture, so its lower corners fall outside and
            // the sides run straight to the edge.
            m_topEnd = framePiece(QSize(width(), topEnd), ratio,
                                  QRectF(whole.left(), whole.top(), whole.width(),
                                         topEnd + cornerRadius - whole.top()));
        }
        painter.drawPixmap(0, 0, m_topEnd);
    }
    if (card.bottom() == whole.bottom()) {
        if (m_bottomEnd.isNull()) {
            // The card's lower edge counted from the picture's top, which is kBottomEnd - 12.5 at
            // any height. The picture must reach up to middleBottom, height - 14 - cornerRadius,
            // so kBottomEnd below cornerRadius + 14 would leave a gap.
            const qreal below = whole.bottom() - (height() - kBottomEnd);
            m_bottomEnd = framePiece(
                QSize(width(), kBottomEnd), ratio,
                QRectF(whole.left(), -cornerRadius, whole.width(), below + cornerRadius));
        }
        painter.drawPixmap(0, height() - kBottomEnd, m_bottomEnd);
    }
}

// Makes a button for each handler given, in the order view, edit, delete. An empty handler leaves
// its button out, so a caller hides an action by passing none.
ActionButtonsRow::ActionButtonsRow(Handler onView, Handler onEdit, Handler onDelete,
                                   QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("actionButtonsRow"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    struct ActionButton {
        Handler handler;
        const char *name;
        const char *icon;
        QColor colour;
        const char *tooltip;
    };
    const ActionButton actions[] = {
        {std::move(onView), "actionView", "eye", AppTheme::primary, "View"},
        {std::move(onEdit), "actionEdit", "pencil", AppTheme::primary, "Edit"},
        {std::move(onDelete), "actionDelete", "trash-2", AppTheme::error, "Delete"},
    };
    for (const ActionButton &action : actions) {
        if (!action.handler)
            continue;
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(action.name));
        button->setToolTip(QString::fromLatin1(action.tooltip));
        button->setAccessibleName(QString::fromLatin1(action.tooltip));
        button->setIcon(AppIcon::icon(QString::fromLatin1(action.icon), action.colour, 19));
        button->setIconSize(QSize(19, 19));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        // The 19 pixel icon with 6 of padding on both sides is 31 wide, so a radius of 15 makes
        // the hover background nearly a circle.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; padding: 6px; border-radius: 15px; "
                           "background: transparent; } QToolButton:hover { background: %1; }")
                .arg(AppTheme::css(AppTheme::actionHover)));
        // The click needs its own copy, as the array is gone when the constructor returns.
        const Handler handler = action.handler;
        connect(button, &QToolButton::clicked, this, [handler] { handler(); });
        row->addWidget(button);
        m_buttons << button;
    }
}
