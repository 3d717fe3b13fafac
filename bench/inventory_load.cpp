// The work of reading 5,000 products and 5,000 purchases (three lines each) into the inventory
// holder's lists, as they arrive: 100 pages of 50 of each, each decoded, its list found under the
// collection's key, its items read into records and the list state replaced at the end. Beside
// it, in the same run, a bare Qt baseline: QJsonDocument decoding the same pages and reading the
// same values into plain text fields. Prints the median of each and the ratio.
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "record_load.h"

#include <QCoreApplication>

using namespace RecordLoad;

namespace {

constexpr int kRecords = 5000;

// The records in the shapes and sizes the development backend sends.
Json product(int i) {
    const std::string n = std::to_string(i + 1);
    return Json{
        {"id", i + 1},
        {"product_no", "PR-" + n},
        {"name", "Oil Filter " + n},
        {"product_type_id", 1 + i % 5},
        {"product_type", "Bosch"},
        {"manufacturer_name", "Bosch"},
        {"unit_id", 1},
        {"unit_name", "Pcs"},
        {"supplier_id", 1 + i % 4},
        {"supplier_name", "Malabar Auto Spares"},
        {"price", 180.0},
        {"selling_price", "250.00"},
        {"stock_quantity", 24.0},
        {"warranty", "3 months"},
        {"tax_id", Json::array({1})},
        {"product_date", "2026-11-02"},
        {"notes", Json::array({Json{{"notes", "Keep dry"}, {"entity_type", "App\\Product"}}})}};
}

Json purchase(int i) {
    const std::string n = std::to_string(i + 1);
    Json lines = Json::array();
    for (int line = 0; line < 3; ++line)
        lines.push_back(Json{{"product_id", 1 + line},
                             {"name", "Oil Filter"},
                             {"product_no", "PR-1001"},
                             {"product_type_id", 1},
                             {"manufacturer_name", "Bosch"},
                             {"qty", 10},
                             {"price", 180},
                             {"total_amount", 1800}});
    return Json{{"id", i + 1},
                {"purchase_no", "P-" + n},
                {"supplier_id", 1 + i % 4},
                {"supplier_name", "Malabar Auto Spares"},
                {"date", "2026-11-02"},
                {"branch_id", 1},
                {"mobile", "9847011111"},
                {"email", "sales@malabar-spares.test"},
                {"address", "Banerji Road, Kochi"},
                {"items", lines},
                {"total_amount", 5400},
                {"paid_amount", 2000},
                {"payment_status", 1}};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const std::vector<QByteArray> products = pages(kRecords, "products", product);
    const std::vector<QByteArray> purchases = pages(kRecords, "purchases", purchase);
    return compare(
        "products and purchases",
        [&] {
            return readIntoHolder<ProductModel>(products, "products") +
                   readIntoHolder<PurchaseModel>(purchases, "purchases");
        },
        [&] { return readBare(products, "products") + readBare(purchases, "purchases"); });
}
