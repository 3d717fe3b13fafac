#pragma once

#include "models/vehicle_sale_model.h"
#include "widgets/documents/document_description.h"
#include "widgets/documents/document_page.h"

#include <QString>

// One vehicle sale as a printed-looking bill of sale: seller, buyer, document details, vehicle
// particulars, a financial summary and signature lines. It shows the sale as it was given and
// follows no later change; its PDF can be saved or printed.
class VehicleSalesDetailScreen : public DocumentPage {
    Q_OBJECT
public:
    static const QString sellerName;
    static const QString sellerAddress;
    static const QString sellerGstin;

    explicit VehicleSalesDetailScreen(VehicleSaleModel sale, QWidget *parent = nullptr);

    const VehicleSaleModel &sale() const { return m_sale; }

    static DocumentDescription describe(const VehicleSaleModel &sale);

private:
    VehicleSaleModel m_sale;
};
