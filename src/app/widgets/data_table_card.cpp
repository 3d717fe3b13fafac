/*
 * Builds a white rounded card from a heading, a body widget or a grid of label and value rows, and
 * an optional footer, and separately a row of icon buttons that call the handlers they were given.
 * The card's constructor settles the whole structure from its fields; the later calls only read or
 * change the text of labels made there. The card paints its own frame behind its children, so the
 * layout margins and the rectangle in paintEvent must agree.
 */
#include "widgets/data_table_card.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "widgets/styled_label.h"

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

const QColor &kBorder = AppTheme::border;
const QColor &kDivider = AppTheme::divider;
const QColor &kCardGrey = AppTheme::label;
const QColor &kCardDark = AppTheme::appBarForeground;

// A card's label: pixel sizes, as the rest of the look.
QLabel *cardLabel(const QString &text, int pixels, QFont::Weight weight, const QColor &colour,
                  QWidget *parent) {
    QLabel *label = styledLabel(text, pixels, weight, colour, parent);
    // Starting from the label's own font replaces the size alone and keeps the rest of what
    // styledLabel set.
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

QWidget *divider(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("cardDivider"));
    line->setFixedHeight(1);
    // A plain child widget paints its palette's window colour only with this set; without it the
    // line would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kDivider);
    line->setPalette(palette);
    return line;
}

} // namespace

DataTableCard::DataTableCard(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_title(fields.title) {
    setObjectName(QStringLiteral("dataTableCard"));

    // Outer margin: 12 pixels of space below the card.
    auto *outer = new QVBoxLayout(this);
    // One pixel on each side is kept free for the painted border. In a widget 200 pixels tall the
    // children end at row 186, the border takes row 187 and the 12 rows below stay empty.
    outer->setContentsMargins(1, 1, 1, 13);
    outer->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(16, 14, 16, 12);
    heading->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleLabel = cardLabel(fields.title, AppTheme::cardTitlePx, QFont::Bold, kCardDark, this);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titles->addWidget(titleLabel);
    // A subtitle that is present but empty still creates the label, so setSubtitle can fill it
    // later.
    if (fields.subtitle) {
        m_subtitle =
            cardLabel(*fields.subtitle, AppTheme::cardTextPx, QFont::Normal, kCardGrey, this);
        m_subtitle->setObjectName(QStringLiteral("cardSubtitle"));
        titles->addWidget(m_subtitle);
    }
    heading->addLayout(titles, 1);
    // The heading has room for one widget at its end, and the status wins. A trailing widget
    // passed along with it is deleted here, so the caller must not use it afterwards.
    m_headingEnd = fields.status ? fields.status : fields.trailing;
    if (fields.status && fields.trailing)
        delete fields.trailing;
    if (m_headingEnd) {
        m_headingEnd->setParent(this);
        heading->addWidget(m_headingEnd, 0, Qt::AlignVCenter);
    }
    outer->addLayout(heading);
    outer->addWidget(divider(this));

    // A body takes precedence: rows passed along with it are not built, and shownRows then returns
    // an empty list. The stretch gives the body the card's spare height.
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
        grid->setColumnMinimumWidth(0, labelColumnWidth);
        grid->setColumnStretch(1, 1);
        int line = 0;
        for (const DataTableRow &row : std::as_const(fields.rows)) {
            auto *name = cardLabel(row.first, AppTheme::cardTextPx, QFont::Medium, kCardGrey, rows);
            name->setObjectName(QStringLiteral("cardRowLabel"));
            // The fixed width lines up the values of all rows. A long name wraps downwards instead
            // of widening the column, and the top alignment keeps it level with the first line of
            // its value.
            name->setFixedWidth(labelColumnWidth);
            name->setWordWrap(true);
            auto *value = cardLabel(row.second.value_or(QString()), AppTheme::cardTextPx,
                                    QFont::DemiBold, kCardDark, rows);
            value->setObjectName(QStringLiteral("cardRowValue"));
            value->setWordWrap(true);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(name, line, 0, Qt::AlignTop);
            grid->addWidget(value, line, 1, Qt::AlignTop);
            // Kept in grid order, because shownRows reads the texts back from these labels. A row
            // without a value is listed with an empty string.
            m_rowLabels.append(std::make_pair(name, value));
            ++line;
        }
        outer->addWidget(rows);
    }

    if (fields.footer) {
        outer->addWidget(divider(this));
        m_footer = fields.footer;
        m_footer->setParent(this);
        auto *footerRow = new QHBoxLayout;
        footerRow->setContentsMargins(16, 8, 16, 8);
        footerRow->addStretch(1);
        footerRow->addWidget(m_footer);
        outer->addLayout(footerRow);
    }
}

QList<std::pair<QString, QString>> DataTableCard::shownRows() const {
    QList<std::pair<QString, QString>> rows;
    for (const auto &[name, value] : m_rowLabels)
        rows.append({name->text(), value->text()});
    return rows;
}

// Does nothing on a card built without a subtitle, since no label was made for it.
void DataTableCard::setSubtitle(const QString &subtitle) {
    if (m_subtitle)
        m_subtitle->setText(subtitle);
}

void DataTableCard::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card ends 12 pixels above the widget's bottom edge. A card around a long list can be
    // far taller than the screen: only the part near what is being painted is drawn, its cut
    // ends a corner radius beyond the painted area so that they never show.
    QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -12.5);
    // For a strip from y 1000 to 1100 in the middle of a tall card, with corner radius r, the card
    // is cut to 1000 - 3r and 1100 + 3r. The corners then end about 2r outside the strip, which
    // sees only straight sides.
    const QRectF painted =
        QRectF(event->rect()).adjusted(0, -3 * cornerRadius, 0, 3 * cornerRadius);
    card.setTop(qMax(card.top(), painted.top()));
    card.setBottom(qMin(card.bottom(), painted.bottom()));
    // A widget 13 pixels tall or less has no room for a card above the space at its foot.
    if (card.height() <= 0)
        return;

    const auto drawFrame = [&painter](const QRectF &frame) {
        // A faint shadow under the frame: rings of a few pixels, falling off outwards. Each ring
        // is only the band outside the card (the card covers the rest).
        painter.setPen(Qt::NoPen);
        for (int ring = 3; ring >= 1; --ring) {
            QColor shade = AppTheme::cardShadow;
            shade.setAlphaF(shade.alphaF() / ring);
            // Ring 3 reaches 1 pixel out at the sides and 4 below, ring 1 a third of a pixel and 2
            // below. They overlap next to the card, so the shade is strongest there, and the top
            // edge is not extended.
            const QRectF around = frame.adjusted(-ring / 3.0, 0, ring / 3.0, ring + 1.0);
            QPainterPath band;
            // With the odd-even rule the inner rectangle cuts a hole in the outer one, which
            // leaves the band.
            band.setFillRule(Qt::OddEvenFill);
            band.addRoundedRect(around, cornerRadius + ring, cornerRadius + ring);
            band.addRoundedRect(frame, cornerRadius, cornerRadius);
            painter.fillPath(band, shade);
        }
        painter.setPen(QPen(kBorder, 1));
        painter.setBrush(AppTheme::white);
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    };

    // Between the corners the frame is a white area between two border columns: filled as plain
    // rectangles, as antialiased paths the size of the screen cost more than the rows inside.
    const int middleTop = qCeil(card.top()) + cornerRadius + 1;
    const int middleBottom = qFloor(card.bottom()) - cornerRadius - 1;
    // A short middle gains nothing from being split, so the frame is drawn whole.
    if (middleBottom - middleTop < 4 * cornerRadius) {
        drawFrame(card);
        return;
    }
    // The border columns are the first and last pixel columns, where the half-pixel inset puts the
    // antialiased line too. At a width of 300 they are 0 and 299, with white from 1 to 298.
    const int right = width() - 1;
    painter.fillRect(QRect(1, middleTop, right - 1, middleBottom - middleTop), AppTheme::white);
    painter.fillRect(QRect(0, middleTop, 1, middleBottom - middleTop), kBorder);
    painter.fillRect(QRect(right, middleTop, 1, middleBottom - middleTop), kBorder);

    painter.save();
    // The frame drawn here runs a corner radius past the clip, so its lower rounding is hidden and
    // straight sides meet the middle.
    painter.setClipRect(QRect(0, 0, width(), middleTop));
    drawFrame(QRectF(card.left(), card.top(), card.width(), middleTop + cornerRadius - card.top()));
    painter.restore();
    // The same for the lower end, with the upper rounding hidden. The clip reaches the widget's
    // bottom edge so that the shadow below the card is drawn.
    painter.setClipRect(QRect(0, middleBottom, width(), height() - middleBottom));
    drawFrame(QRectF(card.left(), middleBottom - cornerRadius, card.width(),
                     card.bottom() - (middleBottom - cornerRadius)));
}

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
        // An empty handler leaves its button out altogether, and the others move up.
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
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; padding: 6px; border-radius: 15px; "
                           "background: transparent; } QToolButton:hover { background: %1; }")
                .arg(AppTheme::css(AppTheme::actionHover)));
        // The table ends with the constructor, so the connection keeps its own copy of the
        // handler.
        const Handler handler = action.handler;
        connect(button, &QToolButton::clicked, this, [handler] { handler(); });
        row->addWidget(button);
        m_buttons << button;
    }
}
