#include "services/api/account_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/off_thread.h"

#include <QDebug>
#include <memory>

#include <stdexcept>

AccountService &AccountService::instance() {
    static AccountService service;
    return service;
}

namespace {

// The ids this client gives a record the server saved without sending it back.
const QString localIds = QStringLiteral("local-[0-9]+");

// Reads a whole list answer (no query) off the UI thread; strays are logged, not fatal.
template <typename Record>
QCoro::Task<QList<Record>> listOf(const RestCollection *collection, const char *what) {
    auto skipped = std::make_shared<qsizetype>(0);
    // Named, not temporaries inside the co_await (GCC 12 destroys those twice).
    const Json noQuery = Json::object();
    const RestCollection::RecordSink<Record> noSink;
    QList<Record> read = co_await collection->records<Record>(noQuery, noSink, skipped);
    if (*skipped > 0)
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("%1: skipped %2 entries that are not objects")
                   .arg(QLatin1String(what))
                   .arg(*skipped);
    co_return read;
}

} // namespace

const RestCollection &AccountService::taxRates() {
    static const RestCollection collection(QStringLiteral("/tax-rates"), localIds);
    return collection;
}

namespace {

// The rates of a whole list answer, read on a worker: a workshop may keep thousands, and reading
// (and freeing) them would hold the UI thread for frames.
QList<TaxRateModel> taxRatesOf(const Json &answer) {
    QList<TaxRateModel> rates;
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data || !data->is_array())
        return rates;
    for (const Json &entry : *data) {
        if (!entry.is_object())
            throw std::runtime_error("The tax-rate list holds an entry that is not an object");
    }
    rates.reserve(qsizetype(data->size()));
    for (const Json &entry : *data)
        rates.append(TaxRateModel::fromJson(entry));
    return rates;
}

} // namespace

QCoro::Task<QList<TaxRateModel>> AccountService::getTaxRates() {
    AnswerBody body = co_await taxRates().getBodyAt(QString());
    QCoro::Task<QList<TaxRateModel>> read = OffThread::readAnswer(std::move(body), &taxRatesOf);
    co_return co_await std::move(read);
}

const RestCollection &AccountService::paymentMethods() {
    static const RestCollection collection(QStringLiteral("/payment-methods"), localIds, 50, 1,
                                           FirstPage::AsIs, ListItems::SkipStrays,
                                           "payment_methods");
    return collection;
}

const RestCollection &AccountService::payments() {
    static const RestCollection collection(QStringLiteral("/invoices/payment"), QString(), 50, 1,
                                           FirstPage::AsIs, ListItems::SkipStrays, "payments");
    return collection;
}

QCoro::Task<QList<PaymentMethodModel>> AccountService::getPaymentMethods() {
    return listOf<PaymentMethodModel>(&paymentMethods(), "AccountService.getPaymentMethods");
}

QCoro::Task<QList<PaymentTransactionModel>> AccountService::getPaymentTransactions() {
    return listOf<PaymentTransactionModel>(&payments(), "AccountService.getPaymentTransactions");
}

// ---- Income, expenses and the overview's totals -------------------------------------------------

namespace {

const RestCollection &accountsRoot() {
    static const RestCollection collection(QStringLiteral("/accounts"));
    return collection;
}

template <typename Record> WriteAnswer<Record> flaggedAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    result.confirmed = DeleteRules::successOrStatusTrue(answer);
    result.message = JsonReader::readText(answer, {"message"});
    return result;
}

template <typename Record> QCoro::Task<std::optional<Record>> accountsRecord(QString subPath) {
    try {
        const Json answer = co_await accountsRoot().getAt(std::move(subPath));
        const Json *data = JsonReader::find(answer, {"data"});
        co_return Record::fromJson(data && data->is_object() ? *data : answer);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace

const RestCollection &AccountService::incomes() {
    static const RestCollection collection(QStringLiteral("/income"), QStringLiteral("INC-[0-9]+"),
                                           50, RestCollection::defaultMaxPages, FirstPage::AsIs,
                                           ListItems::SkipStrays, "incomes");
    return collection;
}

const RestCollection &AccountService::expenses() {
    static const RestCollection collection(QStringLiteral("/expense"), QStringLiteral("EXP-[0-9]+"),
                                           50, RestCollection::defaultMaxPages, FirstPage::AsIs,
                                           ListItems::SkipStrays, "expenses");
    return collection;
}

QCoro::Task<QList<IncomeModel>> AccountService::getIncomes() {
    return listOf<IncomeModel>(&incomes(), "AccountService.getIncomes");
}

QCoro::Task<QList<ExpenseModel>> AccountService::getExpenses() {
    return listOf<ExpenseModel>(&expenses(), "AccountService.getExpenses");
}

QCoro::Task<WriteAnswer<IncomeModel>> AccountService::createIncome(Json body) {
    const FileEntries noFiles;
    const WriteForm jsonForm;
    const Json answer = co_await incomes().add(std::move(body), noFiles, jsonForm);
    co_return savedWriteAnswer<IncomeModel>(answer);
}

QCoro::Task<WriteAnswer<ExpenseModel>> AccountService::createExpense(Json body) {
    const FileEntries noFiles;
    const WriteForm jsonForm;
    const Json answer = co_await expenses().add(std::move(body), noFiles, jsonForm);
    co_return savedWriteAnswer<ExpenseModel>(answer);
}

QCoro::Task<WriteAnswer<IncomeModel>> AccountService::updateIncome(QString id, Json body) {
    const FileEntries noFiles;
    const WriteForm jsonForm;
    const Json answer =
        co_await incomes().update(std::move(id), std::move(body), noFiles, jsonForm);
    co_return flaggedAnswer<IncomeModel>(answer);
}

QCoro::Task<WriteAnswer<ExpenseModel>> AccountService::updateExpense(QString id, Json body) {
    const FileEntries noFiles;
    const WriteForm jsonForm;
    const Json answer =
        co_await expenses().update(std::move(id), std::move(body), noFiles, jsonForm);
    WriteAnswer<ExpenseModel> result;
    result.confirmed = !successFalse(answer);
    result.message = JsonReader::readText(answer, {"message"});
    co_return result;
}

QCoro::Task<DeleteAnswer> AccountService::deleteIncome(QString id) {
    return incomes().remove(std::move(id), &DeleteRules::successOrStatusTrue);
}

QCoro::Task<DeleteAnswer> AccountService::deleteExpense(QString id) {
    return expenses().remove(std::move(id), &DeleteRules::successOrStatusTrue);
}

QCoro::Task<std::optional<AccountsSummaryModel>> AccountService::getAccountsSummary() {
    return accountsRecord<AccountsSummaryModel>(QStringLiteral("/summary"));
}

QCoro::Task<std::optional<AccountsMetadataModel>> AccountService::getAccountsMetadata() {
    return accountsRecord<AccountsMetadataModel>(QStringLiteral("/metadata"));
}
