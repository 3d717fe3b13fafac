/*
 * Turns an invoice into the finished texts of one list row, judges that row against the chips, and
 * paints it. InvoiceRowView::of does the formatting when the view is made, so the painting has
 * only to pick among strings and measure them. The delegate's constructor fixes the fonts and the
 * room for the amounts; paintContent then fills the main part and paintAside the amounts' column,
 * both reading the row from the model index. An empty text in the view means its part is left out,
 * as with the amount due, the status and the job tag.
 */
#include "screens/billing/invoice_row_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/invoice_model.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"
#include "records/lists/tiled_row_painter.h"
#include "ui/search_index.h"

#include <QFontMetrics>
#include <QPainter>
#include <climits>

namespace {

constexpr int invoiceAmountWidth = 120;
constexpr int invoiceLineGap = 4;
constexpr int invoicePillPadX = 8;
constexpr int invoicePillPadY = 2;
constexpr qreal invoiceBadgePx = 11;

// Either the text or the code is enough, and a missing code equals none. `text` must be given in
// lower case, since only the row's side is lowered. A row whose text and code disagree passes
// under both chips.
bool statusIs(const InvoiceRowView &row, const char *text, qint64 code) {
    return row.status.toLower() == QLatin1String(text) || row.statusCode == code;
}

} // namespace

InvoiceRowView InvoiceRowView::of(const InvoiceModel &invoice) {
    InvoiceRowView row;
    row.id = invoice.id;
    row.number = invoice.invoiceNumber;
    row.status = invoice.paymentStatus;
    row.jobNumber = invoice.jobNumber;
    // A hand-made invoice may name no vehicle: the customer alone then.
    row.party = invoice.vehicleName.isEmpty()
                    ? invoice.customerName
                    : invoice.customerName + QStringLiteral(" • ") + invoice.vehicleName;
    const QString paid = QStringLiteral("Paid: ") + MoneyText::rupees(invoice.paidAmount);
    const QString dot = QStringLiteral(" • ");
    row.facts = QStringLiteral("Date: ") + invoice.date + dot + QStringLiteral("Method: ") +
                invoice.paymentMethod + dot + paid;
    // The short forms use trimmed values, so a blank date or method drops out together with its
    // dot. With no method the list is "2026-12-01 • Paid: ₹500", then "Paid: ₹500".
    const QString method = invoice.paymentMethod.trimmed();
    const QString date = invoice.date.trimmed();
    QStringList shorter;
    shorter << (date.isEmpty() ? QString() : date + dot) +
                   (method.isEmpty() ? QString() : method + dot) + paid;
    if (!method.isEmpty())
        shorter << method + dot + paid;
    shorter << paid;
    // Missing values make equal forms: with neither date nor method the first is already the paid
    // amount alone. Dropping the repeats spares the painter measuring one text twice.
    shorter.removeDuplicates();
    row.shorterFacts = shorter;
    row.total = MoneyText::rupees(invoice.grandTotal);
    row.payable = invoice.takesPayment();
    // `due` stays empty for an invoice that takes no payment; paintAside reads that as one line
    // instead of two.
    if (row.payable)
        row.due = QStringLiteral("Due: ") + MoneyText::rupees(invoice.dueAmount());
    row.statusCode = invoice.paymentStatusCode;
    row.typeCode = invoice.typeCode;
    row.type = invoice.type.value_or(QString());
    return row;
}

void InvoiceRowView::search(const InvoiceModel &invoice, SearchKey &key) {
    key.addAnyCase(invoice.invoiceNumber);
    key.addAnyCase(invoice.customerName);
    key.addAnyCase(invoice.jobNumber);
    key.addAnyCase(invoice.vehicleName);
}

// Chip 0, and any number without a case, lets every row through. A row with neither a code nor a
// known text shows under "All" alone.
bool InvoiceRowView::typePasses(const InvoiceRowView &row, int chip) {
    const QString type = row.type.toLower();
    switch (chip) {
    case 1:
        return row.typeCode == 0 || type == QLatin1String("service");
    case 2:
        return row.typeCode == 1 || type == QLatin1String("sales");
    case 3:
        return row.typeCode == 2 || type == QLatin1String("part sale") ||
               type == QLatin1String("sale part");
    default:
        return true;
    }
}

// The chips do not stand in the order of the codes: "Paid" is chip 1 but code 2, "Partially Paid"
// chip 2 but code 1, "Unpaid" chip 3 but code 0.
bool InvoiceRowView::statusPasses(const InvoiceRowView &row, int chip) {
    switch (chip) {
    case 1:
        return statusIs(row, "paid", 2);
    case 2:
        return statusIs(row, "partially paid", 1);
    case 3:
        return statusIs(row, "unpaid", 0);
    case 4:
        return statusIs(row, "canceled", 3);
    default:
        return true;
    }
}

InvoiceRowDelegate::InvoiceRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(TiledRowPainter::fonts(invoiceBadgePx)) {
    RecordRowDelegate::Look look = TiledRowPainter::look(m_fonts, invoiceLineGap, 2);
    look.iconSize = 18;
    look.buttonPadding = 5;
    look.buttonFont = RecordListParts::rowFont(AppTheme::fontSmall, true);
    // The amounts stand between Pay Now and the other buttons.
    look.asideWidth = invoiceAmountWidth;
    look.asideAfter = 1;
    setLook(look);
}

void InvoiceRowDelegate::paintAside(QPainter *painter, const QRect &amount,
                                    const QModelIndex &index) const {
    const std::optional<InvoiceRowView> row = RowListModel<InvoiceRowView>::rowOf(index);
    if (!row)
        return;
    const TiledRowPainter paint(painter, m_fonts);
    const QFontMetrics &bold = paint.bold;
    const int amountLines = row->due.isEmpty() ? 1 : 2;
    // Centres one or two lines, each the bold height and 2 pixels. With a bold height of 16 and 60
    // pixels of room, two lines take 36 and start 12 down, the second 18 below the first.
    int amountTop = amount.top() + (amount.height() - amountLines * (bold.height() + 2)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.bold, QRect(amount.left(), amountTop, amount.width(), bold.height()),
                Qt::AlignRight | Qt::AlignVCenter, row->total);
    if (!row->due.isEmpty()) {
        amountTop += bold.height() + 2;
        painter->setPen(AppTheme::error);
        paint.write(m_fonts.text, QRect(amount.left(), amountTop, amount.width(), bold.height()),
                    Qt::AlignRight | Qt::AlignVCenter, row->due);
    }
}

void InvoiceRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                      const QModelIndex &index,
                                      const QStyleOptionViewItem &) const {
    const std::optional<InvoiceRowView> row = RowListModel<InvoiceRowView>::rowOf(index);
    if (!row)
        return;
    const TiledRowPainter paint(painter, m_fonts);
    const QFontMetrics &bold = paint.bold;
    const QFontMetrics &text = paint.text;
    // A pill with its text, from `left` and cut at `maxRight`; answers its right end.
    const auto pill = [&paint](int left, int top, int maxRight, const QString &shown,
                               const QColor &fill, const QColor &ink) {
        const int width = paint.pillWidth(shown, invoicePillPadX, maxRight - left);
        // At 16 pixels or less there is room for the padding alone, so nothing is drawn and the
        // caller gets its own left edge back.
        if (width <= 2 * invoicePillPadX)
            return left;
        const QRect box(left, top, width, paint.pillHeight(invoicePillPadY));
        paint.pill(box, shown, invoicePillPadX, fill, ink);
        return box.right();
    };

    const QRect tile =
        paint.tile(rect, AppTheme::successTint, QStringLiteral("receipt"), AppTheme::successText);

    // Three lines beside the tile.
    const int left = tile.right() + 13;
    // QRect::right() is the last pixel inside, so one more gives the edge just past the row. For
    // the same reason the 13 above leaves 12 clear pixels after the tile.
    const int right = rect.right() + 1;
    const int width = qMax(0, right - left);
    const int line = text.height() + invoiceLineGap;
    // The three lines and the two gaps are centred as one block: a bold height of 17 and a text
    // height of 15 make 17 + 2 * 19 = 55, which starts 10 down in a row 75 high.
    int top = rect.top() + (rect.height() - (bold.height() + 2 * line)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    // The number takes its full width first, measured without a limit; the badge and then the job
    // tag share what is left of the line.
    const int numberWidth =
        qMin(width, m_fonts.bold.line(row->number, INT_MAX, paint.device()).width + 1);
    paint.write(m_fonts.bold, QRect(left, top, numberWidth, bold.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->number);
    const int pillTop = top + (bold.height() - paint.pillHeight(invoicePillPadY)) / 2;
    const StatusBadge::Colors colours = StatusBadge::colorsFor(row->status);
    // `after` is where the next pill starts. Without a status the job tag moves up to the number.
    int after = left + numberWidth + 8;
    if (!row->status.isEmpty())
        after = pill(after, pillTop, right, row->status, colours.background, colours.text) + 6;
    if (!row->jobNumber.isEmpty())
        pill(after, pillTop, right, row->jobNumber, AppTheme::neutralTint, AppTheme::mutedText);
    top += bold.height() + invoiceLineGap;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.text, QRect(left, top, width, text.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->party);
    top += line;
    painter->setPen(AppTheme::mutedText);
    // The longest form of the facts that fits shows whole; where none does, the amount paid is
    // cut last. A pixel over each measured width: the cut compares the unrounded advance.
    QString shown = row->facts;
    int shownWidth = m_fonts.text.line(shown, INT_MAX, paint.device()).width + 1;
    // Stops at the first form that fits, or at the last one. With 200 pixels of room and forms
    // 260, 210 and 150 wide, the third is shown.
    for (const QString &form : row->shorterFacts) {
        if (shownWidth <= width)
            break;
        shown = form;
        shownWidth = m_fonts.text.line(shown, INT_MAX, paint.device()).width + 1;
    }
    // Drawn as one text, its end at the end of its own width: where it fits, that is its start.
    paint.write(m_fonts.text, QRect(left, top, qMin(width, shownWidth), text.height()),
                Qt::AlignRight | Qt::AlignVCenter, shown);
}
