/*
 * Maps a stock adjustment to the title, subtitle, badge and values of a labelled card, and hands
 * LabelledCardDelegate the labels, the row reader and the badge colours it needs.
 */
#include "screens/inventory/stock_adjustment_card_delegate.h"

#include "core/app_theme.h"
#include "models/stock_adjustment_model.h"

// Labels and values are paired by position, so this list and row.values in of() must keep the same
// order and length.
const QStringList &StockAdjustmentRowView::lineLabels() {
    static const QStringList labels{QStringLiteral("Quantity"), QStringLiteral("Reason"),
                                    QStringLiteral("Adjusted By")};
    return labels;
}

StockAdjustmentRowView StockAdjustmentRowView::of(const StockAdjustmentModel &adjustment) {
    StockAdjustmentRowView row;
    row.id = adjustment.id;
    row.title = adjustment.productName;
    row.subtitle = adjustment.reference + QStringLiteral(" • ") + adjustment.date;
    row.badge = adjustment.type;
    // A quantity of 5 reads "+5 Units".
    row.values = {QStringLiteral("+") + QString::number(adjustment.quantity) +
                      QStringLiteral(" Units"),
                  adjustment.reason, adjustment.adjustedBy};
    return row;
}

StockAdjustmentCardDelegate::StockAdjustmentCardDelegate(QObject *parent)
    : LabelledCardDelegate(
          StockAdjustmentRowView::lineLabels(),
          &LabelledCardDelegate::rowsOf<StockAdjustmentRowView>,
          [](const QString &) {
              // The badge text is ignored: each adjustment type gets the same two colours.
              return std::pair<QColor, QColor>(AppTheme::white, AppTheme::accent);
          },
          parent) {}
