/*
 * Defines how a compliance record becomes seven cells of text and tells whether a row's create is
 * still pending. The order of columns() has to match the column constants by which the view and
 * delegate pick their special cells.
 */
#include "screens/compliance/compliance_table_model.h"

#include "core/utils/money_text.h"

namespace {

using Model = RecordTableModel<ComplianceModel>;

QList<Model::Column> columns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Turns a pointer to an amount field into a column getter, so the tax columns share one
    // format. The inner lambda copies the pointer, as it outlives this call.
    const auto rupees = [](double ComplianceModel::*amount) {
        return
            [amount](const ComplianceModel &r) { return QVariant(MoneyText::rupees(r.*amount)); };
    };
    return {
        {QStringLiteral("Vehicle Name"),
         [](const ComplianceModel &r) { return QVariant(r.vehicleName); }},
        {QStringLiteral("Owner"),
         [](const ComplianceModel &r) { return QVariant(ComplianceTableModel::ownerText(r)); }},
        {QStringLiteral("RTO Tax"), rupees(&ComplianceModel::registrationTax), right},
        {QStringLiteral("Number Plate Tax"), rupees(&ComplianceModel::numberPlateCharge), right},
        {QStringLiteral("Municipal Tax"), rupees(&ComplianceModel::municipalRoadTax), right},
        {QStringLiteral("Total Tax"), rupees(&ComplianceModel::totalTax), right},
        {QStringLiteral("Action"), [](const ComplianceModel &) { return QVariant(); },
         Qt::AlignCenter},
    };
}

} // namespace

ComplianceTableModel::ComplianceTableModel(std::function<bool(const QString &)> isProvisional,
                                           QObject *parent)
    : RecordTableModel<ComplianceModel>(columns(), parent)
    , m_isProvisional(std::move(isProvisional)) {}

bool ComplianceTableModel::isProvisional(const QModelIndex &index) {
    // The index may belong to a filtering model, so it is mapped back first. An invalid index or a
    // foreign model gives null here and the answer is false.
    const auto *model = dynamic_cast<const ComplianceTableModel *>(sourceIndex(index).model());
    const ComplianceModel *record = recordOf(index);
    return model && record && model->m_isProvisional && model->m_isProvisional(record->id);
}

// Replaces an empty owner for display only; the record keeps its empty name.
QString ComplianceTableModel::ownerText(const ComplianceModel &record) {
    return record.customerName.isEmpty() ? QStringLiteral("General Fleet") : record.customerName;
}
