#pragma once

#include "core/utils/json.h"
#include "models/part_sale_model.h"
#include "models/vehicle_sale_model.h"
#include "records/store/list_tally.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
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
// Part-sale writes follow the same rules with the form's body: a new sale shows at once as a
// provisional sale ("PS-" and the clock's milliseconds) that the server's sale replaces; an
// update shows the sent values at once; a failed or refused write is undone and answers the
// server's message. A confirmed add or update without the server's sale reloads the list. A new
// sale whose outcome is unknown is looked for by its bill number before it is sent again.
class SalesProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SalesProvider(QObject *parent = nullptr);

    const QList<VehicleSaleModel> &vehicleSales() const { return m_vehicleSales.records(); }
    const RecordStore<VehicleSaleModel> &vehicleSaleStore() const { return m_vehicleSales; }
    RecordStore<VehicleSaleModel> &vehicleSaleStore() { return m_vehicleSales; }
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

    // ---- Part sales

    const QList<PartSaleModel> &partSales() const { return m_partSales.records(); }
    const RecordStore<PartSaleModel> &partSaleStore() const { return m_partSales; }
    RecordStore<PartSaleModel> &partSaleStore() { return m_partSales; }
    const std::optional<PartSaleMetadataModel> &partSaleMetadata() const {
        return m_partSaleMetadata;
    }
    // No metadata is held and the newest load of it failed.
    bool partSaleMetadataFailed() const { return m_partSaleMetadataFailed; }
    int totalPartSalesCount() const { return int(m_partSales.records().size()); }
    // The sum of every held sale's total, provisional ones included.
    double totalPartSalesAmount() const;

    // A confirmed list replaces the held one, an empty one included; a failure keeps it and
    // writes the debug line "SalesProvider.fetchPartSales error: ". Never throws.
    QCoro::Task<> fetchPartSales();
    // Keeps the metadata and notifies when it came; a failure keeps what is held, and with
    // nothing held notifies once that the load failed.
    QCoro::Task<> fetchPartSalesMetadata();

    // The form's body: `bill_no`, `date`, `cus_name`, `salesmanname`, `branch`,
    // `create_invoice` and `products` (each with `product_id`, `Manufacturer_id`, `qty`,
    // `price`, `total_price`, `warranty` and, for a line of an edited sale, `tr_id`). Sent
    // unchanged.
    QCoro::Task<WriteOutcome> addPartSale(Json body);
    QCoro::Task<WriteOutcome> updatePartSale(QString id, Json body);
    // Removes every sale with this id; a failed or refused delete puts them back.
    QCoro::Task<WriteOutcome> deletePartSale(QString id);

    // The sale the list shows for a body before the server answers: names from the metadata
    // where it knows the ids ("Customer " and the id, "Spare Part" otherwise), the lines' totals
    // summed, status "Paid", payment "Cash" unless the body says otherwise.
    PartSaleModel partSaleOf(const Json &body, PartSaleModel shown) const;

private:
    // The sums the lists' summary bands show, kept in step with each change of their list rather
    // than added up over every sale at each notification.
    // Added in paise: a sum of many amounts on doubles drifts from the sum of the figures shown.
    struct VehicleSaleFigures {
        qint64 paise = 0;
        void count(const VehicleSaleModel &sale, int sign);
    };
    struct PartSaleFigures {
        qint64 paise = 0;
        void count(const PartSaleModel &sale, int sign);
    };

    RecordStore<VehicleSaleModel> m_vehicleSales;
    RecordStore<PartSaleModel> m_partSales;
    ListTally<VehicleSaleModel, VehicleSaleFigures> m_vehicleSaleFigures;
    ListTally<PartSaleModel, PartSaleFigures> m_partSaleFigures;
    std::optional<PartSaleMetadataModel> m_partSaleMetadata;
    bool m_partSaleMetadataFailed = false;
};
