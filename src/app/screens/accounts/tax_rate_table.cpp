#include "screens/accounts/tax_rate_table.h"

#include "core/app_theme.h"
#include "records/lists/header_tick.h"
#include "records/lists/menu_table_cells.h"
#include "records/lists/record_list_parts.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

namespace {

constexpr int kTaxRowHeight = 52;
constexpr int kTaxCellPadding = 12;

QList<RecordTableModel<TaxRateModel>::Column> taxColumns() {
    return {
        // The row's tick (the model's check state); its header holds the tick box of them all.
        {QString(), [](const TaxRateModel &) { return QVariant(); }, Qt::AlignCenter},
        {QStringLiteral("Account Tax Name"),
         [](const TaxRateModel &r) { return QVariant(r.name); }},
        {QStringLiteral("Tax Rates(%)"),
         [](const TaxRateModel &r) { return QVariant(TaxRateTableModel::rateText(r.rate)); }},
        {QStringLiteral("Tax Number"),
         [](const TaxRateModel &r) {
             return QVariant(r.taxNumber && !r.taxNumber->isEmpty() ? *r.taxNumber
                                                                    : QStringLiteral("-"));
         }},
        {QStringLiteral("Action"), [](const TaxRateModel &) { return QVariant(); },
         Qt::AlignCenter},
    };
}

bool isStandIn(const QModelIndex &index) {
    const TaxRateModel *rate = TaxRateTableModel::recordOf(index);
    return rate && rate->id.startsWith(QStringLiteral("local-"));
}

// Plain cells and the menu button, as the other tables with a row menu paint them.
class TaxRateDelegate : public QStyledItemDelegate {
public:
    explicit TaxRateDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
        , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
        , m_small(RecordListParts::rowFont(AppTheme::cardTextPx, false)) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painter->save();
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        // The style draws the cell's background and selection; the content goes on top, in the
        // column's own font.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, option.widget);
        if (index.column() == TaxRateTableModel::ActionColumn)
            MenuTableCells::paintAction(painter, option, isStandIn(index), m_small);
        else if (index.column() == TaxRateTableModel::TickColumn)
            MenuTableCells::paintTick(painter, option, index);
        else
            MenuTableCells::paintText(
                painter, option.rect.adjusted(kTaxCellPadding, 0, -kTaxCellPadding, 0), index,
                index.column() == TaxRateTableModel::NameColumn ? m_bold : m_text);
        MenuTableCells::paintDividerAndFocus(painter, option);
        painter->restore();
    }

    // Only the tick column handles input here. Other columns return false without reaching the
    // base delegate.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        return index.column() == TaxRateTableModel::TickColumn &&
               MenuTableCells::toggleTick(event, model, option, index);
    }

private:
    QFont m_text;
    QFont m_bold;
    QFont m_small;
};

} // namespace

TaxRateTableModel::TaxRateTableModel(QObject *parent)
    : RecordTableModel<TaxRateModel>(taxColumns(), parent) {
    setTickColumn(TickColumn);
}

QString TaxRateTableModel::rateText(double rate) {
    // Seventeen significant digits hold a double exactly, so this is the fallback. For 7.5 one
    // digit does not read back, two give "7.5" and the loop stops.
    QString text = QString::number(rate, 'g', 17);
    // The shortest form that reads back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        const QString shorter = QString::number(rate, 'g', digits);
        if (shorter.toDouble() == rate) {
            text = shorter;
            break;
        }
    }
    // Round numbers can come out of the loop in exponent form: 100 matches at one digit as
    // "1e+02". It is then written as "100.000000", loses its trailing zeros to become "100.", and
    // gets one back below: "100.0". This path keeps at most six decimals.
    if (text.contains(QLatin1Char('e')))
        text = QString::number(rate, 'f', 6).remove(QRegularExpression(QStringLiteral("0+$")));
    // A whole number such as "18" has no point yet and becomes "18.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    else if (text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('0');
    return text;
}

TaxRateTable::TaxRateTable(QAbstractItemModel *rows, QWidget *parent)
    : MenuTableView(rows, kTaxRowHeight, TaxRateTableModel::ActionColumn, {56, 200, 120, 190, 90},
                    parent) {
    setObjectName(QStringLiteral("taxRateTable"));
    setItemDelegate(new TaxRateDelegate(this));
    new HeaderTick(this, TaxRateTableModel::TickColumn);
}

bool TaxRateTable::offersMenu(const QModelIndex &index) const {
    return !isStandIn(index);
}
