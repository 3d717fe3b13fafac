#include "providers/account_provider.h"
#include "core/utils/log_categories.h"
#include "services/api/account_service.h"

#include <QDebug>
#include <QPointer>
#include <cmath>

namespace {

// Any 2xx answer confirms a write (a refusal arrives as an exception); the record is the one under
// `data` when that is an object.
template <typename Record> WriteAnswer<Record> acceptedAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.confirmed = true;
    result.message = JsonReader::readText(answer, {"message"});
    if (const std::optional<Json> data = RestCollection::recordOf(answer, false))
        result.record = Record::fromJson(*data);
    return result;
}

QString bodyText(const Json &body, const char *key) {
    const Json *value = JsonReader::find(body, {key});
    return value ? JsonReader::text(*value) : QString();
}

// The server-first rules the tax rates and payment methods share.
template <typename Record>
void confirmedWrites(typename RecordStore<Record>::Rules &rules, const char *add,
                     const char *update, const char *remove, const QString &saveFailed,
                     const QString &deleteFailed) {
    rules.addMode = WriteMode::Confirmed;
    rules.updateMode = WriteMode::Confirmed;
    rules.removeMode = WriteMode::Confirmed;
    rules.readAnswer = &acceptedAnswer<Record>;
    rules.deleteRule = &DeleteRules::successOrStatusTrue;
    // The table shows what was sent until the next load.
    rules.showUpdateReply = false;
    // A stand-in waiting for its reload has no server id to change or delete.
    rules.refuseLocal = true;
    rules.writes =
        WriteTexts::logging(&lcAccounts, add, update, remove, WriteTexts::Logged::Described);
    rules.writes.addFailed = saveFailed;
    rules.writes.updateFailed = saveFailed;
    rules.writes.removeFailed = deleteFailed;
}

TaxRateModel taxRateOf(TaxRateModel rate, const Json &body) {
    if (JsonReader::find(body, {"taxrate"}))
        rate.name = bodyText(body, "taxrate");
    bool ok = false;
    const double typed = bodyText(body, "tax").trimmed().toDouble(&ok);
    if (ok && std::isfinite(typed))
        rate.rate = typed;
    if (JsonReader::find(body, {"tax_number"}))
        rate.taxNumber = bodyText(body, "tax_number");
    return rate;
}

PaymentMethodModel paymentMethodOf(PaymentMethodModel method, const Json &body) {
    if (JsonReader::find(body, {"payment"}))
        method.name = bodyText(body, "payment");
    return method;
}

RecordStore<TaxRateModel>::Rules taxRateRules() {
    RecordStore<TaxRateModel>::Rules rules;
    rules.collection = &AccountService::taxRates();
    rules.list = [](RecordStore<TaxRateModel>::PageSink) {
        return AccountService::instance().getTaxRates();
    };
    rules.loadFailed = [](const QString &failure, bool) {
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("AccountProvider.fetchTaxRates error: ") + failure;
    };
    confirmedWrites<TaxRateModel>(
        rules, "AccountProvider.addTaxRate error: ", "AccountProvider.updateTaxRate error: ",
        "AccountProvider.deleteTaxRate error: ", QStringLiteral("Failed to save tax rate"),
        QStringLiteral("Failed to delete tax rate"));
    rules.localRecord = [](const Json &body) -> std::optional<TaxRateModel> {
        return taxRateOf(TaxRateModel{}, body);
    };
    rules.merged = [](const TaxRateModel &held, const Json &body) -> std::optional<TaxRateModel> {
        return taxRateOf(held, body);
    };
    return rules;
}

RecordStore<PaymentMethodModel>::Rules paymentMethodRules() {
    RecordStore<PaymentMethodModel>::Rules rules;
    rules.collection = &AccountService::paymentMethods();
    rules.list = [](RecordStore<PaymentMethodModel>::PageSink) {
        return AccountService::instance().getPaymentMethods();
    };
    rules.loadFailed = [](const QString &failure, bool) {
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("AccountProvider.fetchPaymentMethods error: ") + failure;
    };
    confirmedWrites<PaymentMethodModel>(rules, "AccountProvider.addPaymentMethod error: ",
                                        "AccountProvider.updatePaymentMethod error: ",
                                        "AccountProvider.deletePaymentMethod error: ",
                                        QStringLiteral("Failed to save payment method"),
                                        QStringLiteral("Failed to delete payment method"));
    rules.localRecord = [](const Json &body) -> std::optional<PaymentMethodModel> {
        return paymentMethodOf(PaymentMethodModel{}, body);
    };
    rules.merged = [](const PaymentMethodModel &held,
                      const Json &body) -> std::optional<PaymentMethodModel> {
        return paymentMethodOf(held, body);
    };
    return rules;
}

RecordStore<PaymentTransactionModel>::Rules paymentRules() {
    RecordStore<PaymentTransactionModel>::Rules rules;
    rules.collection = &AccountService::payments();
    rules.list = [](RecordStore<PaymentTransactionModel>::PageSink) {
        return AccountService::instance().getPaymentTransactions();
    };
    rules.loadFailed = [](const QString &failure, bool) {
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("AccountProvider.fetchPayments error: ") + failure;
    };
    return rules;
}

} // namespace

AccountProvider::AccountProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_taxRates(this, taxRateRules())
    , m_paymentMethods(this, paymentMethodRules())
    , m_payments(this, paymentRules()) {}

AccountProvider::~AccountProvider() = default;

QCoro::Task<> AccountProvider::fetchIncomes() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchIncomes(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchExpenses() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchExpenses(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchTaxRates() {
    // Silent: no loading flag; listeners hear when the list changed.
    const RecordStore<TaxRateModel>::LoadOptions options{.showLoading = false};
    co_await m_taxRates.load(options);
}

QCoro::Task<> AccountProvider::fetchPaymentMethods() {
    const RecordStore<PaymentMethodModel>::LoadOptions options{.showLoading = false};
    co_await m_paymentMethods.load(options);
}

QCoro::Task<> AccountProvider::fetchPayments() {
    const RecordStore<PaymentTransactionModel>::LoadOptions options{.showLoading = false};
    co_await m_payments.load(options);
}

// ---- Tax-rate writes and payment methods

template <typename Record>
void AccountProvider::settleAdded(RecordStore<Record> &store, bool added) {
    // A confirmed add puts its record first: it belongs at the end, after the server's order.
    if (!added || store.records().isEmpty())
        return;
    const QString id = store.records().constFirst().id;
    ListState<Record> &list = store.state();
    typename ListState<Record>::Removed moved = list.take(id);
    for (auto &entry : moved.entries)
        entry.first = list.records.size() + 1;
    list.restore(moved);
    notifyListeners();
    if (!store.isServerId(id))
        store.load(typename RecordStore<Record>::LoadOptions{.showLoading = false});
}

QCoro::Task<WriteOutcome> AccountProvider::addTaxRate(Json body) {
    QPointer<AccountProvider> self(this);
    WriteOutcome outcome = co_await m_taxRates.add(std::move(body));
    if (self)
        settleAdded(m_taxRates, outcome.ok);
    co_return outcome;
}

QCoro::Task<WriteOutcome> AccountProvider::updateTaxRate(QString id, Json body) {
    return m_taxRates.update(std::move(id), std::move(body));
}

QCoro::Task<WriteOutcome> AccountProvider::deleteTaxRate(QString id) {
    return m_taxRates.remove(std::move(id));
}

QCoro::Task<WriteOutcome> AccountProvider::addPaymentMethod(Json body) {
    QPointer<AccountProvider> self(this);
    WriteOutcome outcome = co_await m_paymentMethods.add(std::move(body));
    if (self)
        settleAdded(m_paymentMethods, outcome.ok);
    co_return outcome;
}

QCoro::Task<WriteOutcome> AccountProvider::updatePaymentMethod(QString id, Json body) {
    return m_paymentMethods.update(std::move(id), std::move(body));
}

QCoro::Task<WriteOutcome> AccountProvider::deletePaymentMethod(QString id) {
    return m_paymentMethods.remove(std::move(id));
}
