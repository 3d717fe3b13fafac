/*
 * Prepares and paints the rows of the gate-pass list. GatePassRowView::of joins a pass's fields
 * into finished lines, so painting only has to place text, and search() supplies the terms a row
 * is found by. The delegate's constructor fixes the row height from the same sum of line heights
 * that paintContent later uses to centre the text; a change to the lines in one has to be made in
 * the other too.
 */
#include "screens/gatepasses/gatepass_row_delegate.h"

#include "core/app_theme.h"
#include "models/jobcard_model.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/row_title_chip.h"
#include "ui/app_icon.h"
#include "ui/record_list_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kGatePassBadge = 44;
constexpr int kGatePassIcon = 22;

} // namespace

// A vehicle "Van" with plate "AB 12" and customer "Lee" gives "Van (AB 12) • Lee". The separators
// stay when a field is empty.
GatePassRowView GatePassRowView::of(const GatePassModel &pass) {
    GatePassRowView row;
    row.id = pass.id;
    row.passNo = pass.gatePassNo;
    row.jobNo = pass.jobNo;
    row.vehicleLine = pass.vehicleName + QStringLiteral(" (") + pass.numberPlate +
                      QStringLiteral(") • ") + pass.customerName;
    row.outLine = QStringLiteral("Out Time: ") + pass.outDateTime +
                  QStringLiteral(" • Checked By: ") + pass.securityCheckedBy;
    return row;
}

// The out time and the checker are shown in the row but aren't searched.
void GatePassRowView::search(const GatePassModel &pass, SearchKey &key) {
    key.addAnyCase(pass.gatePassNo);
    key.addAnyCase(pass.jobNo);
    key.addAnyCase(pass.customerName);
    key.addAnyCase(pass.vehicleName);
    key.addAnyCase(pass.numberPlate);
}

GatePassRowDelegate::GatePassRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::cardTextPx + 1, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(AppTheme::chipTextPx, true)) {
    const int chip =
        QFontMetrics(m_fonts.accent.font()).height() + 2 * RecordListParts::rowChipPaddingY;
    // One title line, as high as the taller of number and chip, and two text lines with a gap
    // above each. With heights of 20, 22 and 16 and a gap of 4 that is 22 + 2 * (4 + 16) = 62,
    // more than the badge's 44, so the text decides the height.
    const int content =
        qMax(QFontMetrics(m_fonts.bold.font()).height(), chip) +
        2 * (RecordListParts::rowLineGap + QFontMetrics(m_fonts.text.font()).height());
    setLook(RecordListParts::rowLook(qMax(kGatePassBadge, content)));
}

void GatePassRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                       const QModelIndex &index,
                                       const QStyleOptionViewItem &) const {
    // An index that yields no row paints nothing.
    const std::optional<GatePassRowView> row = RowListModel<GatePassRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect badge(rect.left(), rect.center().y() - kGatePassBadge / 2, kGatePassBadge,
                      kGatePassBadge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::successTint);
    // A radius of half the badge's 44 pixels makes it a circle.
    painter->drawRoundedRect(badge, 22, 22);
    // QRect::center() rounds down on an even size: in a badge from 0 to 43 it is 21. The added 1
    // starts the icon at 21 - 11 + 1 = 11, which leaves 11 pixels on both sides.
    painter->drawPixmap(badge.center().x() - kGatePassIcon / 2 + 1,
                        badge.center().y() - kGatePassIcon / 2 + 1,
                        AppIcon::pixmap(QStringLiteral("log-out"), AppTheme::success, kGatePassIcon,
                                        painter->device()->devicePixelRatioF()));
    // right() is the badge's last pixel, so 1 leads past it and 12 is the gap: a badge at 0 puts
    // the text at 56.
    const int left = badge.right() + 1 + 12;
    const int width = rect.right() - left;
    // In a very narrow row only the badge is painted. The painter has to be restored here too, to
    // match the save() above.
    if (width <= 0) {
        painter->restore();
        return;
    }
    // The fonts are measured for the device being painted, whose resolution may differ from the
    // one the constructor measured with.
    const QPaintDevice *device = painter->device();
    const QFontMetrics bold(m_fonts.bold.font(), device);
    const QFontMetrics text(m_fonts.text.font(), device);
    const QFontMetrics chipMetrics(m_fonts.accent.font(), device);
    const int chipHeight = chipMetrics.height() + 2 * RecordListParts::rowChipPaddingY;
    const int firstHeight = qMax(bold.height(), chipHeight);
    const int gap = RecordListParts::rowLineGap;
    const int total = firstHeight + 2 * (gap + text.height());
    int top = rect.center().y() - total / 2;

    const RowTitleChip first{left, rect.right(), top, firstHeight, bold.height(), chipHeight};
    first.paint(painter, m_fonts.bold, m_fonts.accent, row->passNo, row->jobNo,
                AppTheme::primaryTint, AppTheme::primary);
    painter->setPen(AppTheme::mutedText);
    top += firstHeight + gap;
    for (const QString &line : {row->vehicleLine, row->outLine}) {
        m_fonts.text.draw(painter, QRect(left, top, width, text.height()), Qt::AlignLeft,
                          m_fonts.text.line(line, width, device));
        top += text.height() + gap;
    }
    painter->restore();
}
