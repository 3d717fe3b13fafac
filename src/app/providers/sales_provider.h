#pragma once

#include "models/vehicle_sale_model.h"
#include "providers/record_store.h"
#include "providers/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Vehicle sales and part sales. Nothing loads at construction.
//
// Vehicle-sale writes are optimistic: the list changes and notifies before the request goes out,
// and a failed or refused write is undone (an added sale removed, an updated sale's old entry put
// back, a deleted sale put back at its place), each answering not done with the server's message
// when it gave one. A sale made on this client keeps a local id ("VS-00" and digits) that is never
// sent: the create body leaves `id` out, and such a sale is changed or deleted here only.
//
// PART SALES NOT BUILT YET: `fetchPartSales` is a stand-in that only tells the listeners that the
// (empty) load has ended, and never fails.
class SalesProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SalesProvider(QObject *parent = nullptr);

    const QList<VehicleSaleModel> &vehicleSales() const { return m_vehicleSales.records(); }
    RecordStore<VehicleSaleModel> &vehicleSaleStore() { return m_vehicleSales; }
    bool isLoadingVehicleSales() const { return m_vehicleSales.loading(); }
    // The newest load's failure (none once the list loaded).
    const std::optional<QString> &vehicleSalesLoadFailure() const {
        return m_vehicleSales.loadFailure();
    }
    int totalVehicleSalesCount() const { return int(m_vehicleSales.records().size()); }
    // The sum of the prices (discounts and down payments do not reduce it).
    double totalVehicleSalesAmount() const;

    // A local id for a new sale, held by no sale and by no create still running: "VS-00"
    // followed by the number of held sales plus one, counted on while that id is taken.
    QString newVehicleSaleId() const;

    // A confirmed list replaces the held one, an empty one included; a failure keeps it and only
    // writes a debug line. Never throws.
    QCoro::Task<> fetchVehicleSales();
    // Notifies when the metadata came; the record itself is not kept.
    QCoro::Task<> fetchVehicleSalesMetadata();

    // Puts the sale at the top (with a new local id when it has none or one already held). The
    // server's sale replaces it; a confirmed answer without a sale keeps it and reloads the list.
    QCoro::Task<WriteOutcome> addVehicleSale(VehicleSaleModel sale);
    // Replaces the first sale with this id by the given one; the server's answer is not shown.
    QCoro::Task<WriteOutcome> updateVehicleSale(QString id, VehicleSaleModel sale);
    // Removes every sale with this id.
    QCoro::Task<WriteOutcome> deleteVehicleSale(QString id);

    QCoro::Task<> fetchPartSales();

private:
    RecordStore<VehicleSaleModel> m_vehicleSales;
};
