// The work of reading 5,000 products and 5,000 purchases (three lines each) into the inventory
// holder's lists, as they arrive: 100 pages of 50 of each, each decoded, its list found under the
// collection's key, its items read into records and the list state replaced at the end. Beside
// it, in the same run, a bare Qt baseline: QJsonDocument decoding the same pages and reading the
// same keys into plain text fields. Prints the median of each and the ratio.
#include "core/utils/json_reader.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "providers/list_state.h"
#include "services/api/rest_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 5000;
constexpr int kPerPage = 50;
constexpr int kPages = kRecords / kPerPage;
constexpr int kRuns = 7;

QByteArray answer(int number, const char *key, Json items) {
    Json data = Json::object();
    data[key] = std::move(items);
    data["current_page"] = number;
    data["last_page"] = kPages;
    return QByteArray::fromStdString(Json{{"status", true}, {"data", data}}.dump());
}

// One page of each answer, in the shapes and sizes the development backend sends.
QByteArray productPage(int number) {
    Json items = Json::array();
    for (int i = (number - 1) * kPerPage; i < number * kPerPage; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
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
                             {"notes", Json::array({Json{{"notes", "Keep dry"},
                                                         {"entity_type", "App\\Product"}}})}});
    }
    return answer(number, "products", std::move(items));
}

QByteArray purchasePage(int number) {
    Json items = Json::array();
    for (int i = (number - 1) * kPerPage; i < number * kPerPage; ++i) {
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
        items.push_back(Json{{"id", i + 1},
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
                             {"payment_status", 1}});
    }
    return answer(number, "purchases", std::move(items));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reads the pages into a list state as the holder's store does.
template <typename Record>
qsizetype readIntoHolder(const std::vector<QByteArray> &pages, const std::string &key) {
    ListState<Record> state;
    const auto load = state.beginLoad();
    QList<Record> read;
    for (const QByteArray &bytes : pages) {
        // As the REST client decodes an answer: text first, then JSON.
        const Json decoded =
            Json::parse(JsonReader::toUtf8(QString::fromUtf8(bytes)), nullptr, false);
        if (const Json *list = RestCollection::keyedListOf(decoded, key)) {
            for (const Json &item : *list) {
                if (item.is_object())
                    read.append(Record::fromJson(item));
            }
        }
        if (read.size() == kPerPage)
            state.showPartial(load, read);
    }
    state.finishLoad(load, read);
    return state.records.size();
}

QString textOf(const QJsonValue &value) {
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// The bare side: every key of each record as text.
qsizetype readBare(const std::vector<QByteArray> &pages, const QString &key) {
    QList<QStringList> plain;
    for (const QByteArray &bytes : pages) {
        const QJsonArray items =
            QJsonDocument::fromJson(bytes).object().value("data").toObject().value(key).toArray();
        for (const QJsonValue &value : items) {
            const QJsonObject object = value.toObject();
            QStringList fields;
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it->isArray()) {
                    for (const QJsonValue &entry : it->toArray()) {
                        const QJsonObject inner = entry.toObject();
                        for (auto field = inner.begin(); field != inner.end(); ++field)
                            fields.append(textOf(*field));
                    }
                } else {
                    fields.append(textOf(*it));
                }
            }
            plain.append(fields);
        }
    }
    return plain.size();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<QByteArray> products, purchases;
    for (int number = 1; number <= kPages; ++number) {
        products.push_back(productPage(number));
        purchases.push_back(purchasePage(number));
    }

    std::vector<double> holderMs, bareMs;
    qsizetype held = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        held = readIntoHolder<ProductModel>(products, "products") +
               readIntoHolder<PurchaseModel>(purchases, "purchases");
        holderMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const qsizetype bare = readBare(products, QStringLiteral("products")) +
                               readBare(purchases, QStringLiteral("purchases"));
        bareMs.push_back(timer.nsecsElapsed() / 1e6);
        if (bare != held)
            return 1;
    }
    const double holder = median(holderMs);
    const double bare = median(bareMs);
    std::printf("Reading %lld products and purchases (%d pages of %d each) into the holder: "
                "%.1f ms (median of %d)\n",
                static_cast<long long>(held), kPages, kPerPage, holder, kRuns);
    std::printf("Bare Qt (QJsonDocument, same keys as text):     %.1f ms\n", bare);
    std::printf("Ratio: %.2f\n", holder / bare);
    return 0;
}
