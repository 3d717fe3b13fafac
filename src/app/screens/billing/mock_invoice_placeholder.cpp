/*
 * Paints a miniature invoice that fits whatever size the widget has. pageRect() finds the page,
 * and paintEvent() recomputes everything from it on each repaint, so nothing is cached between
 * sizes. The header, address blocks and table are laid out downwards with a running y, in
 * multiples of one unit height. The name and totals are placed upwards from the bottom edge, and
 * the totals give way when the two halves would meet.
 */
#include "screens/billing/mock_invoice_placeholder.h"

#include "core/app_theme.h"

#include <QPainter>

const QString MockInvoicePlaceholder::tag = QStringLiteral("GARAGE INVOICE");

namespace {
constexpr double kPageAspect = 0.7; // width over height
constexpr int kPageMargin = 8;
} // namespace

MockInvoicePlaceholder::MockInvoicePlaceholder(QString templateName, QWidget *parent)
    : QWidget(parent)
    , m_name(std::move(templateName)) {
    setObjectName(QStringLiteral("mockInvoicePlaceholder"));
    // Mouse events go to whatever lies beneath, so the miniature takes no click or hover from the
    // widget it covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect MockInvoicePlaceholder::pageRect() const {
    int height = this->height();
    // Full height is tried first, then full width if that is too wide. A 100 by 200 widget would
    // need a width of 140, so the page becomes 100 by 142, with its top at 29.
    int width = int(height * kPageAspect);
    if (width > this->width()) {
        width = this->width();
        height = int(width / kPageAspect);
    }
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void MockInvoicePlaceholder::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect page = pageRect();
    painter.setPen(QPen(AppTheme::templateBorder, 1));
    painter.setBrush(AppTheme::white);
    // The half-pixel inset puts the 1-pixel outline on whole pixels and keeps it inside the page.
    painter.drawRect(QRectF(page).adjusted(0.5, 0.5, -0.5, -0.5));
    const QRect in = page.adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin);
    // A page under 36 pixels wide or 56 high, margins included, stays a blank sheet.
    if (in.width() < 20 || in.height() < 40)
        return;
    painter.setPen(Qt::NoPen);
    // Relies on the pen being off, and draws at least 1 pixel each way so that small fractions of
    // the width don't vanish.
    const auto bar = [&painter](int x, int y, int w, int h, const QColor &colour) {
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(x, y, qMax(1, w), qMax(1, h)), 1, 1);
    };
    const int w = in.width();
    const int unit = qMax(3, in.height() / 40); // a thin bar's height
    int y = in.top();

    // Header: a navy square and a short bar; the tag at the right.
    const int square = unit * 3;
    bar(in.left(), y, square, square, AppTheme::primary);
    bar(in.left() + square + unit, y + unit, w / 5, unit, AppTheme::templateBorder);
    QFont small = font();
    small.setPixelSize(qBound(5, unit * 2, 9));
    small.setBold(true);
    small.setCapitalization(QFont::AllUppercase);
    painter.setFont(small);
    painter.setPen(AppTheme::primary);
    painter.drawText(QRect(in.left() + w / 3, y, w - w / 3, square),
                     Qt::AlignRight | Qt::AlignVCenter, tag);
    // The tag needed a pen; left on, it would outline each bar that follows.
    painter.setPen(Qt::NoPen);
    y += square + unit * 3;

    // Two address blocks, left and right.
    for (int line = 0; line < 2; ++line) {
        const int lineWidth = line == 0 ? w * 2 / 5 : w * 3 / 10;
        bar(in.left(), y, lineWidth, unit, AppTheme::templateBorder);
        // QRect::right() is the last pixel inside, hence the + 1: from left 8 and width 100, a
        // 40-pixel bar starts at 68 and ends flush at 108.
        bar(in.right() + 1 - lineWidth, y, lineWidth, unit, AppTheme::templateBorder);
        y += unit * 2;
    }
    y += unit * 2;

    // The table's header band: a long and two short bars.
    const int band = unit * 3;
    bar(in.left(), y, w, band, AppTheme::pageBackground);
    bar(in.left() + unit, y + unit, w / 2, unit, AppTheme::templateBorder);
    bar(in.left() + w * 2 / 3, y + unit, w / 8, unit, AppTheme::templateBorder);
    bar(in.right() + 1 - unit - w / 8, y + unit, w / 8, unit, AppTheme::templateBorder);
    y += band + unit * 2;

    // Four thin rows: a long line and two stubs.
    for (int row = 0; row < 4; ++row) {
        bar(in.left() + unit, y, w / 2, qMax(1, unit / 2), AppTheme::templateBorder);
        bar(in.left() + w * 2 / 3, y, w / 10, qMax(1, unit / 2), AppTheme::templateBorder);
        bar(in.right() + 1 - unit - w / 10, y, w / 10, qMax(1, unit / 2), AppTheme::templateBorder);
        y += unit * 2;
    }

    // From the bottom up: the name, the totals line, the divider above it.
    QFont caption = font();
    caption.setPixelSize(qBound(6, unit * 2, 11));
    const int nameHeight = QFontMetrics(caption).height();
    const int nameTop = in.bottom() + 1 - nameHeight;
    const int totals = nameTop - unit * 2 - unit;
    // The parts above use 25 units, or 75 pixels at the smallest unit of 3. Without room below
    // them the divider and totals are left out, while the name is still drawn.
    if (totals - unit * 2 > y) {
        bar(in.left(), totals - unit * 2, w, 1, AppTheme::templateBorder);
        bar(in.left(), totals, w / 4, unit, AppTheme::mutedIcon);
        bar(in.right() + 1 - w / 4, totals, w / 4, unit, AppTheme::primary);
    }
    painter.setFont(caption);
    painter.setPen(AppTheme::mutedText);
    painter.drawText(QRect(in.left(), nameTop, w, nameHeight), Qt::AlignCenter,
                     QFontMetrics(caption).elidedText(m_name, Qt::ElideRight, w));
}
