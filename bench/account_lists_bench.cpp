// The accounts lists' benchmark (not a test): one of the tax-rate table, the payment-method cards
// or the invoice-payment cards (chosen when built: ACCOUNT_LIST 0 to 2) holding 5,000 records,
// against a bare Qt view of the same rows in the same run, headless. It times reading the answer,
// the first show, one search keystroke, one holder notification and a scroll to the end, each
// until the window has painted, and prints every figure with its ratio and the resident memory.
// Each step must stay within 50 ms and twice its bare figure: it exits with 2 when a median
// misses.
//
// Usage: bench_<list> [--records N] [--runs N]

#include "list_bench_support.h"
#include "providers/account_provider.h"
#include "screens/accounts/invoice_payment_list_screen.h"
#include "screens/accounts/payment_method_screens.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/accounts/tax_rate_table.h"

#include <QCoroTask>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

constexpr int kList = ACCOUNT_LIST;

Json accountRecords(int count) {
    static const char *const customers[] = {"Rahul Deshmukh", "Priya Patil", "Anil Kulkarni",
                                            "Sneha Joshi"};
    static const char *const modes[] = {"Cash", "UPI", "Card", "Bank Transfer"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        if (kList == 0)
            list.push_back({{"id", i + 1},
                            {"taxname", "GST " + n},
                            {"tax", std::to_string(i % 29)},
                            {"tax_number", "27AAPFU" + n}});
        else if (kList == 1)
            list.push_back({{"id", i + 1}, {"payment", std::string(modes[i % 4]) + " " + n}});
        else
            list.push_back({{"id", n},
                            {"invoice_number", "INV-2026-" + n},
                            {"customer_name", customers[i % 4]},
                            {"payment_date", "2026-12-" + std::to_string(10 + i % 18)},
                            {"paid_amount", 1500.5 + i % 900},
                            {"payment_method", modes[i % 4]},
                            {"reference_number", "PAY-" + n},
                            {"note", i % 3 ? "" : "Advance"},
                            {"status", "Success"}});
    }
    return list;
}

const char *const kPaths[] = {"/tax-rates", "/payment-methods", "/invoices/payment"};
const char *const kHeld[] = {"tax rates", "payment methods", "invoice payments"};
const char *const kKeys[] = {"g", "c", "r"};

QCoro::Task<> loadAll(AccountProvider *holder) {
    if (kList == 0)
        co_await holder->fetchTaxRates();
    else if (kList == 1)
        co_await holder->fetchPaymentMethods();
    else
        co_await holder->fetchPayments();
}

qsizetype heldBy(const AccountProvider &holder) {
    if (kList == 0)
        return holder.taxRates().size();
    if (kList == 1)
        return holder.paymentMethods().size();
    return holder.payments().size();
}

bool loadingIn(const AccountProvider &holder) {
    if (kList == 0)
        return holder.taxRateStore().loading();
    if (kList == 1)
        return holder.paymentMethodStore().loading();
    return holder.paymentStore().loading();
}

// The tax table's cells, in a plain item model.
QAbstractItemModel *taxCells(const QList<TaxRateModel> &rates, QObject *parent) {
    auto *model = new QStandardItemModel(int(rates.size()), 4, parent);
    for (int row = 0; row < rates.size(); ++row) {
        const TaxRateModel &r = rates.at(row);
        const QStringList cells{r.name, TaxRateTableModel::rateText(r.rate),
                                r.taxNumber.value_or(QStringLiteral("-")), QString()};
        for (int column = 0; column < 4; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

std::function<RecordListPage *(Steps &)> accountPage(ProviderRoot &root) {
    if (kList == 0)
        return listPage<TaxListScreen>(root);
    if (kList == 1)
        return listPage<PaymentMethodListScreen>(root);
    return listPage<PaymentListScreen>(root);
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--records", .held = kHeld[kList], .runs = 5});
    bench.serve(QString::fromLatin1(kPaths[kList]), accountRecords(bench.count()));

    AccountProvider &holder = bench.root().read<AccountProvider>();
    QCoro::waitFor(loadAll(&holder));
    if (!bench.holdsAll(heldBy(holder)))
        return 1;
    QStringList rows;
    for (const Json &record : accountRecords(bench.count()))
        rows << QString::fromStdString(record.value(
            "taxname", record.value("payment", record.value("invoice_number", std::string()))));
    const QList<TaxRateModel> rates = holder.taxRates();
    const auto settle = [&] { settleWhile([&] { return loadingIn(holder); }); };

    ListSteps steps;
    steps.key = QString::fromLatin1(kKeys[kList]);
    if (kList == 0) {
        steps.tableRowHeight = 52;
        steps.tableModel = [&](QObject *parent) { return taxCells(rates, parent); };
    } else {
        steps.rows = rows;
    }
    steps.before = settle;
    steps.read = [&] {
        QCoro::waitFor(loadAll(&holder));
        return heldBy(holder);
    };
    steps.page = accountPage(bench.root());
    steps.loaded = settle;
    steps.notify = [&] { holder.notifyListeners(); };
    return bench.measureList(steps);
}
