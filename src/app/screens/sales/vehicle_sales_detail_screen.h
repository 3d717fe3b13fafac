#pragma once

#include "models/vehicle_sale_model.h"
#include "records/documents/document_description.h"
#include "records/documents/document_page.h"

#include <QString>
#include <optional>

class GeneralSettingModel;

// One vehicle sale as a printed-looking bill of sale: seller, buyer, document details, vehicle
// particulars, a financial summary and signature lines. It shows the sale as it was given and
// follows no later change of it; its PDF can be saved or printed. The seller is the garage of the
// general settings once they are held (read as they arrive), else a sample.
class VehicleSalesDetailScreen : public DocumentPage {
    Q_OBJECT
public:
    static const QString sellerName;
    static const QString sellerAddress;
    static const QString sellerGstin;

    struct Seller {
        QString name = sellerName;
        QString address = sellerAddress;
        QString gstin = sellerGstin; // the settings hold no tax id: always the sample's

        bool operator==(const Seller &) const = default;
    };
    // The business name and address of the settings where they hold one, else the sample's.
    static Seller sellerFrom(const std::optional<GeneralSettingModel> &settings);

    explicit VehicleSalesDetailScreen(VehicleSaleModel sale, QWidget *parent = nullptr);

    const VehicleSaleModel &sale() const { return m_sale; }

    static DocumentDescription describe(const VehicleSaleModel &sale);
    static DocumentDescription describe(const VehicleSaleModel &sale, const Seller &seller);

private:
    void followSettings();

    VehicleSaleModel m_sale;
    Seller m_seller;
};
