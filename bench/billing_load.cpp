// The work of reading 5,000 invoices (two lines, a tax and a payment each) and 5,000 quotations
// into the billing holders' lists, as they arrive: 100 pages of 50 of each, each decoded, its
// items read into records and the list state replaced at the end. Beside it, in the same run, a
// bare Qt baseline: QJsonDocument decoding the same pages and reading the same values into plain
// text fields. Prints the median of each and the ratio.
#include "models/invoice_model.h"
#include "models/quotation_model.h"
#include "record_load.h"

#include <QCoreApplication>

using namespace RecordLoad;

namespace {

constexpr int kRecords = 5000;

// The records in the shapes and sizes the development backend sends.
Json invoice(int i) {
    const std::string n = std::to_string(i + 1);
    static const char *const statuses[] = {"Unpaid", "Partially Paid", "Paid", "Canceled"};
    Json lines = Json::array();
    for (int line = 0; line < 2; ++line)
        lines.push_back(Json{{"description", line ? "Brake pads (front)" : "Periodic service"},
                             {"qty", 1 + line},
                             {"rate", line ? 3200.0 : 2500.0},
                             {"amount", line ? 6400.0 : 2500.0}});
    return Json{
        {"id", i + 1},
        {"invoice_number", "INV-2026-" + n},
        {"invoice_for", "JC-" + n},
        {"customer_id", std::to_string(1 + i % 300)},
        {"customer_name", "Customer " + std::to_string(1 + i % 300)},
        {"customer_mobile", "98460" + std::to_string(10000 + i % 90000)},
        {"customer",
         {{"id", 1 + i % 300}, {"name", "Customer " + n}, {"email", "c" + n + "@example.com"}}},
        {"vehicle",
         {{"id", i + 1}, {"model_name", "Hyundai Creta"}, {"number_plate", "KL07CD" + n}}},
        {"date", "2026-12-01"},
        {"items", lines},
        {"total_amount", 8900.0},
        {"discount", 5},
        {"grand_total", 9977.9},
        {"paid_amount", i % 4 == 2 ? 9977.9 : 0.0},
        {"payment_status_code", i % 4},
        {"payment_status", statuses[i % 4]},
        {"payment_type", "UPI"},
        {"branch_id", 1},
        {"branch_name", "Pune Main"},
        {"type_code", i % 3},
        {"Tax", Json::array({"1"})},
        {"taxes", Json::array({Json{{"id", "1"}, {"taxname", "GST 18%"}, {"tax", "18"}}})},
        {"payment_records", Json::array({Json{{"id", 1},
                                              {"payment_number", "PAY-" + n},
                                              {"amount", 1000.0},
                                              {"payment_type", "Cash"},
                                              {"payment_date", "2026-12-02"}}})}};
}

Json quotation(int i) {
    static const char *const states[] = {"Pending", "Approved", "Rejected"};
    const std::string n = std::to_string(i + 1);
    return Json{
        {"id", i + 1},
        {"quotation_no", "QUO-2026-" + n},
        {"job_no", "QJOB-2026-" + n},
        {"customer_id", std::to_string(1 + i % 300)},
        {"customer", {{"id", 1 + i % 300}, {"name", "Customer " + n}}},
        {"vehicle_id", n},
        {"vehicle", {{"id", i + 1}, {"model_name", "Tata Nexon"}, {"number_plate", "KA03IJ" + n}}},
        {"date", "2026-12-10"},
        {"status", states[i % 3]},
        {"status_code", i % 3},
        {"service_category", "Brake Overhaul"},
        {"service_type", "paid"},
        {"detail", "Brake discs and pads"},
        {"charge", 9800.0},
        {"grand_total", 9800.0},
        {"items", Json::array({Json{{"description", "Brake discs and pads"},
                                    {"qty", 1},
                                    {"rate", 9800.0},
                                    {"amount", 9800.0}}})}};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const std::vector<QByteArray> invoices = pages(kRecords, std::string(), invoice);
    const std::vector<QByteArray> quotations = pages(kRecords, std::string(), quotation);
    return compare(
        "invoices and quotations",
        [&] {
            return readIntoHolder<InvoiceModel>(invoices, std::string()) +
                   readIntoHolder<QuotationModel>(quotations, std::string());
        },
        [&] { return readBare(invoices, std::string()) + readBare(quotations, std::string()); });
}
