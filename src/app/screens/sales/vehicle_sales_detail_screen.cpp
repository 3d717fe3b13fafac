/*
 * Shows a vehicle sale as a printable bill, built as a DocumentDescription and handed to the
 * DocumentPage base. The page opens with the default seller, so it can be drawn before the
 * garage's settings are held. Once the event loop runs, followSettings subscribes to the settings
 * holder and replaces the document whenever the seller's details differ from those shown. describe
 * works only from the sale and the seller it is given, so the same inputs give the same bill;
 * m_sale and m_seller keep those inputs for the next rebuild.
 */
#include "screens/sales/vehicle_sales_detail_screen.h"

#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/general_setting_model.h"
#include "providers/general_setting_provider.h"
#include "records/lists/status_badge.h"
#include "ui/providers.h"

#include <QTimer>

const QString VehicleSalesDetailScreen::sellerName = QStringLiteral("BRINDLECOTT AUTO SALES");
const QString VehicleSalesDetailScreen::sellerAddress =
    QStringLiteral("14 Harbour Road, Kochi, Kerala 682001");
const QString VehicleSalesDetailScreen::sellerGstin = QStringLiteral("32ABCDE1234F1Z5");

namespace {

using Doc = DocumentDescription;

// Two decimals for the bill's amounts, so whole rupees show their paise too: 1250 reads ₹1250.00.
QString amount(double value) {
    return MoneyText::rupees(value, 2);
}

// Called while the base is being constructed, so it is a free function that works from the sale
// alone and describes it with the default seller.
DocumentPage::Fields pageFields(const VehicleSaleModel &sale) {
    DocumentPage::Fields fields;
    fields.title = QStringLiteral("Bill of Sale #") + sale.billNumber;
    fields.subtitle = QStringLiteral("Official Vehicle Delivery & Handover Document");
    fields.actions.document = VehicleSalesDetailScreen::describe(sale);
    fields.actions.printLabel = QStringLiteral("Print Receipt");
    // The bill number is free text, so the name passes through safeFileName before it is used.
    // Bill VS-12 hands in "bill-of-sale-VS-12", with the extension and a plain fallback name given
    // apart.
    fields.actions.fileName =
        DocumentActions::safeFileName(QStringLiteral("bill-of-sale-") + sale.billNumber,
                                      QStringLiteral(".pdf"), QStringLiteral("bill-of-sale"));
    fields.actions.downloadedText = QStringLiteral("Downloading Bill of Sale PDF...");
    fields.actions.printedText = QStringLiteral("Sent Bill of Sale copy to printer");
    return fields;
}

} // namespace

// Name and address fall back separately: settings with a blank name and a filled address give the
// default name above the garage's own address. The GSTIN is not read from the settings, so it
// stays the default.
VehicleSalesDetailScreen::Seller
VehicleSalesDetailScreen::sellerFrom(const std::optional<GeneralSettingModel> &settings) {
    Seller seller;
    if (!settings)
        return seller;
    if (settings->systemName && !settings->systemName->trimmed().isEmpty())
        seller.name = settings->systemName->trimmed();
    if (settings->address && !settings->address->trimmed().isEmpty())
        seller.address = settings->address->trimmed();
    return seller;
}

DocumentDescription VehicleSalesDetailScreen::describe(const VehicleSaleModel &sale) {
    return describe(sale, Seller{});
}

// The blocks are appended in the order they appear on the bill, from the seller's heading down to
// the signatures, so moving a push_back moves that part of the document.
DocumentDescription VehicleSalesDetailScreen::describe(const VehicleSaleModel &sale,
                                                       const Seller &seller) {
    Doc document;
    document.title = QStringLiteral("Bill of Sale ") + sale.billNumber;
    // The badge takes its text and background colours from the shared status lookup, so a status
    // looks the same here as wherever else that lookup is used.
    const StatusBadge::Colors colours = StatusBadge::colorsFor(sale.status);
    document.blocks.push_back(
        Doc::top({Doc::line(seller.name, Doc::Style::Heading),
                  Doc::line(seller.address + QStringLiteral(" \u2022 GSTIN: ") + seller.gstin,
                            Doc::Style::Small, Doc::Tone::Muted)},
                 Doc::Badge{sale.status, colours.text, colours.background, true}));
    document.blocks.push_back(Doc::rule());
    document.blocks.push_back(Doc::columns(
        {Doc::line(QStringLiteral("BUYER INFORMATION"), Doc::Style::Caption, Doc::Tone::Muted),
         Doc::styled(sale.customerName, 0, true),
         Doc::labelled(QStringLiteral("Mobile: "), sale.customerMobile),
         Doc::labelled(QStringLiteral("Customer ID: "), sale.customerId)},
        {Doc::line(QStringLiteral("DOCUMENT DETAILS"), Doc::Style::Caption, Doc::Tone::Muted),
         Doc::labelled(QStringLiteral("Bill No: "), sale.billNumber, true),
         Doc::labelled(QStringLiteral("Date: "), sale.saleDate),
         Doc::labelled(QStringLiteral("Sales Executive: "), sale.salesperson)}));
    document.blocks.push_back(Doc::gapOf(2));
    document.blocks.push_back(Doc::caption(QStringLiteral("VEHICLE PARTICULARS")));
    // The rows are gathered first because a box takes them as one list; the vector is moved into
    // it and must not be used afterwards.
    std::vector<Doc::Block> vehicle;
    vehicle.push_back(Doc::info(QStringLiteral("Vehicle Model"), sale.vehicleName));
    vehicle.push_back(Doc::info(QStringLiteral("Body / Category"), sale.vehicleType));
    vehicle.push_back(Doc::info(QStringLiteral("Registration No."), sale.vehicleRegNo));
    vehicle.push_back(
        Doc::info(QStringLiteral("Free Service Coupons Assigned"),
                  QString::number(sale.freeCoupons) + QStringLiteral(" First-Party Coupons")));
    document.blocks.push_back(Doc::box(Doc::BoxStyle::Tinted, std::move(vehicle)));
    document.blocks.push_back(Doc::caption(QStringLiteral("FINANCIAL SUMMARY")));
    // With a price of 85000, a discount of 5000 and a down payment of 30000, the net row shows
    // 80000. The balance row shows remainingAmount as the sale holds it, even if that isn't 50000.
    std::vector<Doc::Block> money;
    money.push_back(Doc::info(QStringLiteral("Gross Vehicle Price"), amount(sale.price)));
    // The minus sign is plain text put before the amount, so the discount is expected as a
    // positive number.
    money.push_back(Doc::info(QStringLiteral("Trade / Promotional Discount"),
                              QStringLiteral("- ") + amount(sale.discount)));
    // Worked out here, with no lower bound; the balance is the sale's own.
    money.push_back(Doc::info(QStringLiteral("Net Agreed Value"),
                              amount(MoneySums::difference(sale.price, sale.discount))));
    money.push_back(Doc::info(QStringLiteral("Down Payment Received"), amount(sale.downPayment)));
    money.push_back(Doc::info(QStringLiteral("Payment Method"), sale.paymentType));
    money.push_back(Doc::rule());
    money.push_back(Doc::info(QStringLiteral("Balance Outstanding / Loan"),
                              amount(sale.remainingAmount), Doc::Weight::Bold));
    document.blocks.push_back(Doc::box(Doc::BoxStyle::Bordered, std::move(money)));
    document.blocks.push_back(Doc::signatures(QStringLiteral("Customer Signature"),
                                              QStringLiteral("Authorized Signatory")));
    return document;
}

// The base is initialised before m_sale, so pageFields reads the sale while it is still whole and
// only then is it moved into the member. The timer is bound to this page and does not fire if the
// page is destroyed first.
VehicleSalesDetailScreen::VehicleSalesDetailScreen(VehicleSaleModel sale, QWidget *parent)
    : DocumentPage(pageFields(sale), parent)
    , m_sale(std::move(sale)) {
    setObjectName(QStringLiteral("vehicleSalesDetailScreen"));
    // The holders are reached once the navigator has put the page under the provider scope.
    QTimer::singleShot(0, this, &VehicleSalesDetailScreen::followSettings);
}

void VehicleSalesDetailScreen::followSettings() {
    ProviderRoot *root = Providers::of(this);
    // Without a provider root the page stays as opened, with the default seller.
    if (!root)
        return;
    GeneralSettingProvider &store = root->read<GeneralSettingProvider>();
    const auto showSeller = [this, &store] {
        const Seller seller = sellerFrom(store.settings());
        // The holder may report changes that don't touch the seller; comparing first avoids
        // rebuilding the same document. It also makes the first call do nothing while the defaults
        // still apply.
        if (seller == m_seller)
            return;
        // Stored before describe is called, since the new document is built from m_seller.
        m_seller = seller;
        setDocument(describe(m_sale, m_seller));
    };
    // Connected before any fetch is started, so its result can't be missed. The page as context
    // ends the connection when the page goes.
    connect(&store, &GeneralSettingProvider::changed, this, showSeller);
    // Settings already held may not be announced again, so they are applied at once. The fetch
    // below is left out when settings are held or a load is running, as the connection delivers
    // that load's result.
    showSeller();
    // Nothing has read the garage's settings yet: read them for its name on the bill.
    if (!store.settings() && !store.isLoading())
        store.fetchSettings();
}
