/*
 * Supplies the table's headings, cell values and alignments, and tells whether a row's create is
 * still running. That state is not kept in the record: the function given to the constructor is
 * asked by record id at each call, so its captures must outlive the model.
 */
#include "screens/sales/part_sale_table_model.h"

#include "core/utils/money_text.h"

namespace {

using PartSaleColumns = QList<RecordTableModel<PartSaleModel>::Column>;

// The order must match the Column enum, whose values the delegate and the view use as column
// numbers.
PartSaleColumns partSaleColumns() {
    using P = PartSaleModel;
    // Turns a pointer to a text member into the getter a column needs.
    const auto text = [](QString P::*member) {
        return [member](const P &sale) { return QVariant(sale.*member); };
    };
    return {
        {QStringLiteral("Bill Number"), text(&P::billNo)},
        {QStringLiteral("Customer Name"), text(&P::customerName)},
        {QStringLiteral("Amount (₹)"),
         [](const P &sale) { return QVariant(MoneyText::figures(sale.totalAmount, 2)); },
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Payment Mode"), text(&P::paymentMode)},
        {QStringLiteral("Date"), text(&P::date)},
        {QStringLiteral("Status"), text(&P::status), Qt::AlignCenter},
        {QStringLiteral("Action"), [](const P &) { return QVariant(); }, Qt::AlignCenter},
    };
}

} // namespace

PartSaleTableModel::PartSaleTableModel(std::function<bool(const QString &)> isProvisional,
                                       QObject *parent)
    : RecordTableModel<PartSaleModel>(partSaleColumns(), parent)
    , m_isProvisional(std::move(isProvisional)) {}

bool PartSaleTableModel::isProvisional(const QModelIndex &index) {
    // The class declares no Q_OBJECT, so dynamic_cast identifies it rather than qobject_cast. An
    // unset function also yields false, since calling it would throw.
    const auto *model = dynamic_cast<const PartSaleTableModel *>(sourceIndex(index).model());
    const PartSaleModel *record = recordOf(index);
    return model && record && model->m_isProvisional && model->m_isProvisional(record->id);
}
