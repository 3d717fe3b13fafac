/*
 * Keeps five record lists, sums the income and expense registers, and turns form bodies into the
 * records shown before the server answers. Rule builders give each store its service calls, log
 * labels and body readers; the constructor hands them over, and the provider's methods then mostly
 * delegate to the stores. Income and expense changes run through a `changed` callback into
 * `sumLocally`, which overwrites `m_summary`, so a server summary has to be applied after the list
 * loads it came with. Coroutines that touch members after an await first check a `QPointer`, as
 * the provider may be gone by then.
 */
#include "providers/account_provider.h"
#include "core/utils/log_categories.h"
#include "services/api/account_service.h"
#include "services/api/record_news.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <cmath>

namespace {

// The text under a key, none when absent or null.
std::optional<QString> bodyText(const Json &body, std::string_view key) {
    // An empty text is still a value here, so callers can tell a cleared field from a missing one.
    return JsonReader::readOptionalText(body, {key});
}

// A failed load keeps the list; it is only logged, after `what`.
std::function<void(const QString &, bool)> loggedFailure(const char *what) {
    // The lambda keeps the bare pointer, not a copy of the text, so `what` must outlive the
    // store's rules; the callers pass string literals. The second argument is ignored, and the
    // message is joined only when the category's debug output is on.
    return [what](const QString &failure, bool) {
        qCDebug(lcAccounts).noquote() << QLatin1String(what) + failure;
    };
}

// The account lists' write texts: logged under the holder's labels, "Failed to save ..." for an
// add or an update, "Failed to delete ..." for a delete, also one the server did not confirm.
WriteTexts accountWrites(const char *add, const char *update, const char *remove,
                         const QString &saveFailed, const QString &deleteFailed) {
    // An add and an update share one user text but keep separate log labels, so the log still
    // tells which of them failed.
    WriteTexts writes = WriteTexts::logging(&lcAccounts, add, update, remove);
    writes.addFailed = saveFailed;
    writes.updateFailed = saveFailed;
    writes.removeFailed = deleteFailed;
    writes.unconfirmedRemoveSaysFailed = true;
    return writes;
}

// The server-first rules the tax rates and payment methods share.
template <typename Record>
typename RecordStore<Record>::Rules
savedFirst(const RestCollection &collection, const char *add, const char *update,
           const char *remove, const QString &saveFailed, const QString &deleteFailed) {
    // Sets only what does not depend on the record's fields. The callers still have to supply the
    // list call, the load failure and the three body readers, which need the concrete model.
    auto rules = RecordStore<Record>::Rules::confirmed(
        collection, accountWrites(add, update, remove, saveFailed, deleteFailed));
    rules.readAnswer = &savedWriteAnswer<Record>;
    rules.deleteRule = &DeleteRules::successOrStatusTrue;
    // The table shows what was sent until the next load.
    rules.showUpdateReply = false;
    // A stand-in waiting for its reload has no server id to change or delete.
    rules.refuseLocal = true;
    return rules;
}

// Works on its own copy of `rate`, so one function serves a blank record for an add and a held one
// for an edit. A field whose key is not found keeps the value passed in, while a found key without
// text clears the name or the tax number.
TaxRateModel taxRateOf(TaxRateModel rate, const Json &body) {
    if (JsonReader::find(body, {"taxrate"}))
        rate.name = bodyText(body, "taxrate").value_or(QString());
    bool ok = false;
    const double typed = bodyText(body, "tax").value_or(QString()).trimmed().toDouble(&ok);
    if (ok && std::isfinite(typed))
        rate.rate = typed;
    if (JsonReader::find(body, {"tax_number"}))
        rate.taxNumber = bodyText(body, "tax_number").value_or(QString());
    return rate;
}

// Changes only the name, so on an edit every other field of the held method survives.
PaymentMethodModel paymentMethodOf(PaymentMethodModel method, const Json &body) {
    if (JsonReader::find(body, {"payment"}))
        method.name = bodyText(body, "payment").value_or(QString());
    return method;
}

RecordStore<TaxRateModel>::Rules taxRateRules() {
    auto rules = savedFirst<TaxRateModel>(
        AccountService::taxRates(),
        "AccountProvider.addTaxRate error: ", "AccountProvider.updateTaxRate error: ",
        "AccountProvider.deleteTaxRate error: ", QStringLiteral("Failed to save tax rate"),
        QStringLiteral("Failed to delete tax rate"));
    // The page sink is unused: the records reach the store solely as the result of this call.
    rules.list = [](RecordStore<TaxRateModel>::PageSink) {
        return AccountService::instance().getTaxRates();
    };
    rules.loadFailed = loggedFailure("AccountProvider.fetchTaxRates error: ");
    rules.localRecord = [](const Json &body) -> std::optional<TaxRateModel> {
        return taxRateOf(TaxRateModel{}, body);
    };
    // An edit starts from the held record instead: {"tax": "12"} on an 18 percent rate changes the
    // rate to 12 and keeps its name and tax number.
    rules.merged = [](const TaxRateModel &held, const Json &body) -> std::optional<TaxRateModel> {
        return taxRateOf(held, body);
    };
    // Looked for by what the form sent, under the keys the list reads.
    rules.sentRecord = [](const Json &body) { return taxRateOf(TaxRateModel{}, body); };
    return rules;
}

RecordStore<PaymentMethodModel>::Rules paymentMethodRules() {
    auto rules = savedFirst<PaymentMethodModel>(
        AccountService::paymentMethods(),
        "AccountProvider.addPaymentMethod error: ", "AccountProvider.updatePaymentMethod error: ",
        "AccountProvider.deletePaymentMethod error: ",
        QStringLiteral("Failed to save payment method"),
        QStringLiteral("Failed to delete payment method"));
    rules.list = [](RecordStore<PaymentMethodModel>::PageSink) {
        return AccountService::instance().getPaymentMethods();
    };
    rules.loadFailed = loggedFailure("AccountProvider.fetchPaymentMethods error: ");
    rules.localRecord = [](const Json &body) -> std::optional<PaymentMethodModel> {
        return paymentMethodOf(PaymentMethodModel{}, body);
    };
    // Starts from the held method, unlike `localRecord`, so that an edit does not lose the fields
    // the form never sends.
    rules.merged = [](const PaymentMethodModel &held,
                      const Json &body) -> std::optional<PaymentMethodModel> {
        return paymentMethodOf(held, body);
    };
    rules.sentRecord = [](const Json &body) { return paymentMethodOf(PaymentMethodModel{}, body); };
    return rules;
}

// Sets no write texts, body readers or local ids, since the provider offers no write for payments;
// just the list call and the load failure are used from here.
RecordStore<PaymentTransactionModel>::Rules paymentRules() {
    auto rules =
        RecordStore<PaymentTransactionModel>::Rules::optimistic(AccountService::payments());
    rules.list = [](RecordStore<PaymentTransactionModel>::PageSink) {
        return AccountService::instance().getPaymentTransactions();
    };
    rules.loadFailed = loggedFailure("AccountProvider.fetchPayments error: ");
    return rules;
}

// "INC-" / "EXP-" and the clock's milliseconds, moved on past any id in use.
template <typename Record>
QString clockId(const RecordStore<Record> &store, const QString &prefix) {
    // The first candidate is the current millisecond and each clash adds one, so two entries made
    // within the same millisecond end in, say, 345 and 346. Both the held records and the pending
    // ids are tested, because either could already own the number.
    qint64 number = QDateTime::currentMSecsSinceEpoch();
    QString id;
    do {
        id = prefix + QString::number(number++);
    } while (store.indexOf(id) >= 0 || store.isPending(id));
    return id;
}

// Declared ahead because `sentFinanceContent` needs it before its definition among the body
// readers below.
std::optional<double> bodyAmount(const Json &body, std::string_view key, std::string_view listKey);

// What an income or an expense is looked for by when its create went unanswered: the amount, the
// title and the day the user entered, as the server lists them too (its date may carry a time).
QString financeContent(double amount, const QString &title, const QString &date) {
    // The amount goes through whole paise so that the sent and the listed figure give the same
    // text despite floating-point noise. The title is trimmed and the date cut to ten characters,
    // so "yyyy-MM-dd HH:mm" and "yyyy-MM-dd" compare as the same day.
    return MoneySums::text(MoneySums::paise(amount)) + QLatin1Char('|') + title.trimmed() +
           QLatin1Char('|') + date.trimmed().left(10);
}

QString sentFinanceContent(const Json &body, std::string_view listKey) {
    // Without a readable amount the result is an empty text, not a content built on an amount of
    // 0.
    const std::optional<double> amount = bodyAmount(body, "amount", listKey);
    if (!amount)
        return QString();
    return financeContent(*amount, bodyText(body, "main_label").value_or(QString()),
                          bodyText(body, "date").value_or(QString()));
}

template <typename Record>
typename RecordStore<Record>::Rules
financeRules(const RestCollection &collection, std::function<void()> changed, const char *add,
             const char *update, const char *remove, const QString &saveFailed,
             const QString &deleteFailed) {
    // `heldContent` set here and `sentContent` set by the callers must both go through
    // `financeContent`; if one side changed its format, an unanswered create would no longer be
    // matched with its listed record.
    auto rules = RecordStore<Record>::Rules::optimistic(
        collection, accountWrites(add, update, remove, saveFailed, deleteFailed));
    rules.changed = std::move(changed);
    // A create accepted without its record keeps the entry made here.
    rules.reload = [] {};
    rules.heldContent = [](const Record &record) {
        return financeContent(record.amount, record.title, record.date);
    };
    return rules;
}

RecordStore<IncomeModel>::Rules incomeRules(std::function<void()> changed) {
    auto rules = financeRules<IncomeModel>(
        AccountService::incomes(), std::move(changed),
        "AccountProvider.addIncome error: ", "AccountProvider.updateIncome error: ",
        "AccountProvider.deleteIncome error: ", QStringLiteral("Failed to save income"),
        QStringLiteral("Failed to delete income"));
    rules.list = [](RecordStore<IncomeModel>::PageSink) {
        return AccountService::instance().getIncomes();
    };
    // The file entries are dropped: an income is sent as its body alone.
    rules.add = [](Json body, FileEntries) {
        return AccountService::instance().createIncome(std::move(body));
    };
    rules.update = [](QString id, Json body, FileEntries) {
        return AccountService::instance().updateIncome(std::move(id), std::move(body));
    };
    rules.remove = [](QString id) {
        return AccountService::instance().deleteIncome(std::move(id));
    };
    // The list key lets a body with "income_entry": [500] and no `amount` match a held income of
    // 500.
    rules.sentContent = [](const Json &body) { return sentFinanceContent(body, "income_entry"); };
    rules.newLocalId = [](const RecordStore<IncomeModel> &store) {
        return clockId(store, QStringLiteral("INC-"));
    };
    rules.loadFailed = loggedFailure("AccountProvider.fetchIncomes error: ");
    return rules;
}

// Mirrors `incomeRules` with the expense service calls, the `expense_entry` list key and the
// "EXP-" prefix; a change to one usually has to be made in the other.
RecordStore<ExpenseModel>::Rules expenseRules(std::function<void()> changed) {
    auto rules = financeRules<ExpenseModel>(
        AccountService::expenses(), std::move(changed),
        "AccountProvider.addExpense error: ", "AccountProvider.updateExpense error: ",
        "AccountProvider.deleteExpense error: ", QStringLiteral("Failed to save expense"),
        QStringLiteral("Failed to delete expense"));
    rules.list = [](RecordStore<ExpenseModel>::PageSink) {
        return AccountService::instance().getExpenses();
    };
    // As with incomes, the file entries are dropped and the body alone is sent.
    rules.add = [](Json body, FileEntries) {
        return AccountService::instance().createExpense(std::move(body));
    };
    rules.update = [](QString id, Json body, FileEntries) {
        return AccountService::instance().updateExpense(std::move(id), std::move(body));
    };
    rules.remove = [](QString id) {
        return AccountService::instance().deleteExpense(std::move(id));
    };
    rules.sentContent = [](const Json &body) { return sentFinanceContent(body, "expense_entry"); };
    rules.newLocalId = [](const RecordStore<ExpenseModel> &store) {
        return clockId(store, QStringLiteral("EXP-"));
    };
    rules.loadFailed = loggedFailure("AccountProvider.fetchExpenses error: ");
    return rules;
}

// The first element of a one-item list the forms send (`income_entry`, `expense_label`).
const Json *firstOfList(const Json &body, std::string_view key) {
    const Json *list = JsonReader::find(body, {key});
    // The empty check must come before `front()`, which is undefined on an empty array. The
    // returned pointer looks into `body`, so it is valid only while the body lives unchanged.
    if (!list || !list->is_array() || list->empty() || list->front().is_null())
        return nullptr;
    return &list->front();
}

// An amount under `key`, else the first element of the list under `listKey`.
std::optional<double> bodyAmount(const Json &body, std::string_view key, std::string_view listKey) {
    // `amount` wins as soon as it is found: {"amount": 500, "income_entry": [300]} gives 500. If
    // it is found but cannot be read as a number, the result is none and the list is not tried.
    if (const Json *amount = JsonReader::find(body, {key}))
        return JsonReader::tryParseReal(*amount);
    if (const Json *first = firstOfList(body, listKey))
        return JsonReader::tryParseReal(*first);
    return std::nullopt;
}

// A status number as the forms send it, or a status text as it is.
std::optional<QString> bodyStatus(const Json &body) {
    const Json *status = JsonReader::find(body, {"status"});
    if (!status)
        return std::nullopt;
    if (status->is_number() || status->is_string()) {
        // Number and numeric text take the same path: 2 and "2" both give "Paid", 1 gives
        // "Partial", and 0 or 7 gives "Unpaid". A text such as "Paid" is no integer and falls
        // through to be returned as it stands.
        const std::optional<qint64> number = JsonReader::tryParseInt(*status);
        if (number)
            return *number == 2   ? QStringLiteral("Paid")
                   : *number == 1 ? QStringLiteral("Partial")
                                  : QStringLiteral("Unpaid");
    }
    return JsonReader::text(*status);
}

// The local day, in the same layout that `financeContent` compares by its first ten characters.
QString todayText() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// "EXP-ENTRY-" and the clock's milliseconds from their ninth digit on.
QString madeUpNumber(const QString &prefix) {
    // A clock of 1700000012345 gives "12345" after the prefix. These digits come round again every
    // 100 seconds, so the text is for display and must not serve as an id; `clockId` is there for
    // that.
    return prefix + QString::number(QDateTime::currentMSecsSinceEpoch()).mid(8);
}

} // namespace

// Only the income and expense rules capture `this`, because a total needs both lists at once; the
// other three lists feed no totals. The task returned by `fetchPayments` is dropped in the news
// callback and runs on by itself.
AccountProvider::AccountProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_taxRates(this, taxRateRules())
    , m_paymentMethods(this, paymentMethodRules())
    , m_payments(this, paymentRules())
    // Either list's change sums both (the stores call it only once both exist).
    , m_incomes(this, incomeRules([this] { sumLocally(); }))
    , m_expenses(this, expenseRules([this] { sumLocally(); })) {
    // Money received or taken back on an invoice elsewhere: the receipts are read again.
    RecordNews::follow(this, {RecordNews::Records::Payments}, [this] { fetchPayments(); });
}

AccountProvider::~AccountProvider() = default;

// Unlike the silent loads below, this one raises the loading flag and notifies at the start, so a
// page can show that it is waiting.
QCoro::Task<> AccountProvider::fetchIncomes() {
    // The options are a local of the coroutine and therefore live until the awaited load has
    // finished.
    const RecordStore<IncomeModel>::LoadOptions options{.showLoading = true, .notifyAtStart = true};
    co_await m_incomes.load(options);
}

QCoro::Task<> AccountProvider::fetchExpenses() {
    const RecordStore<ExpenseModel>::LoadOptions options{.showLoading = true,
                                                         .notifyAtStart = true};
    co_await m_expenses.load(options);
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
    // Copied before `take` removes the record, since a reference into the list would not survive
    // that; the id is needed again for the reload check.
    const QString id = store.records().constFirst().id;
    ListState<Record> &list = store.state();
    typename ListState<Record>::Removed moved = list.take(id);
    for (auto &entry : moved.entries)
        entry.first = list.records.size() + 1;
    // With [new, A, B] the take leaves two records, the index becomes 3, and the record goes back
    // behind B.
    list.restore(moved);
    notifyListeners();
    if (!store.isServerId(id))
        store.load(typename RecordStore<Record>::LoadOptions{.showLoading = false});
}

QCoro::Task<WriteOutcome> AccountProvider::addTaxRate(Json body) {
    QPointer<AccountProvider> self(this);
    WriteOutcome outcome = co_await m_taxRates.add(std::move(body));
    // The provider may have been destroyed during the await, and `settleAdded` would then touch
    // dead members. The outcome lives in the coroutine itself, so it is returned either way.
    if (self)
        settleAdded(m_taxRates, outcome.ok);
    co_return outcome;
}

// Not a coroutine: the store's task is passed on as it is. Nothing follows the write here, so no
// `QPointer` check is needed; adding a step after it would call for one.
QCoro::Task<WriteOutcome> AccountProvider::updateTaxRate(QString id, Json body) {
    return m_taxRates.update(std::move(id), std::move(body));
}

QCoro::Task<WriteOutcome> AccountProvider::deleteTaxRate(QString id) {
    return m_taxRates.remove(std::move(id));
}

QCoro::Task<WriteOutcome> AccountProvider::addPaymentMethod(Json body) {
    QPointer<AccountProvider> self(this);
    WriteOutcome outcome = co_await m_paymentMethods.add(std::move(body));
    // The same guard as in `addTaxRate`: the reordering is skipped when the provider is gone,
    // while the caller still gets the outcome.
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

// ---- Income, expenses and the overview's totals ------------------------------------------------

void AccountProvider::sumLocally() {
    // Starts from a fresh model, so whatever else a server summary held falls back to its defaults
    // instead of standing beside newer sums. It does not notify; `fetchAccountsData` does that
    // itself after calling it.
    AccountsSummaryModel sums;
    sums.totalIncome = incomeSum();
    sums.totalExpense = expenseSum();
    // Taken from the two sums just made, so the three figures agree: 1500 in and 400 out give
    // 1100.
    sums.netProfit = MoneySums::difference(sums.totalIncome, sums.totalExpense);
    sums.incomeCount = m_incomes.records().size();
    sums.expenseCount = m_expenses.records().size();
    m_summary = std::move(sums);
}

double AccountProvider::totalIncome() const {
    // A 0 counts as no figure: with a summary of 0 and held incomes of 100 and 250.50 the result
    // is 350.50.
    if (m_summary.totalIncome > 0)
        return m_summary.totalIncome;
    return incomeSum();
}

// Reads the held records and never `m_summary`. `sumLocally` depends on this: through
// `totalIncome` it would get the old summary figure back and the total would never move.
double AccountProvider::incomeSum() const {
    QList<double> amounts;
    for (const IncomeModel &income : m_incomes.records())
        amounts.append(income.amount);
    return MoneySums::sum(amounts);
}

double AccountProvider::expenseSum() const {
    QList<double> amounts;
    for (const ExpenseModel &expense : m_expenses.records())
        amounts.append(expense.amount);
    return MoneySums::sum(amounts);
}

double AccountProvider::totalExpense() const {
    if (m_summary.totalExpense > 0)
        return m_summary.totalExpense;
    return expenseSum();
}

double AccountProvider::netProfit() const {
    // Tested against 0 and not for being above it, because a loss is a valid result: -200 is
    // returned as it is.
    if (m_summary.netProfit != 0)
        return m_summary.netProfit;
    // Each side falls back by itself: a summary income of 900 with an expense of 0 and held
    // expenses of 300 gives 600.
    return MoneySums::difference(totalIncome(), totalExpense());
}

QCoro::Task<> AccountProvider::fetchAccountsData() {
    QPointer<AccountProvider> self(this);
    notifyListeners();
    // Started together; each keeps its own failures.
    QCoro::Task<std::optional<AccountsSummaryModel>> summary =
        AccountService::instance().getAccountsSummary();
    // A QCoro task starts running when it is called, so all the requests are under way before the
    // first await below. Awaiting each call in turn here would make them run one after another.
    QCoro::Task<> incomes = fetchIncomes();
    QCoro::Task<> expenses = fetchExpenses();
    QCoro::Task<> payments = fetchPayments();
    QCoro::Task<> methods = fetchPaymentMethods();
    QCoro::Task<> rates = fetchTaxRates();
    QCoro::Task<> metadata = fetchAccountsMetadata();
    // Held back until the lists are in: each income or expense load sums locally and would
    // overwrite a summary stored earlier. It stands outside the `try`, so a summary that did
    // arrive is still used when a later await throws.
    std::optional<AccountsSummaryModel> server;
    try {
        server = co_await std::move(summary);
        co_await std::move(incomes);
        co_await std::move(expenses);
        co_await std::move(payments);
        co_await std::move(methods);
        co_await std::move(rates);
        co_await std::move(metadata);
    } catch (const std::exception &error) {
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("AccountProvider.fetchAccountsData error: ") + failureText(error);
    }
    // One check is enough because no member is touched between the awaits above.
    if (!self)
        co_return;
    // The server's totals when they came, whatever order the answers arrived in.
    if (server)
        m_summary = std::move(*server);
    else
        sumLocally();
    notifyListeners();
}

QCoro::Task<> AccountProvider::fetchSummary() {
    QPointer<AccountProvider> self(this);
    std::optional<AccountsSummaryModel> server =
        co_await AccountService::instance().getAccountsSummary();
    // `self` is tested before any member is written; without a summary there is also no
    // notification, as nothing changed.
    if (!self || !server)
        co_return;
    // Stays until the next income or expense change, which sums the lists again.
    m_summary = std::move(*server);
    notifyListeners();
}

QCoro::Task<> AccountProvider::fetchAccountsMetadata() {
    QPointer<AccountProvider> self(this);
    std::optional<AccountsMetadataModel> metadata =
        co_await AccountService::instance().getAccountsMetadata();
    if (!self || !metadata)
        co_return;
    // Used by `incomeOf` and `expenseOf` for names from now on; records already held are not
    // renamed.
    m_metadata = std::move(metadata);
    notifyListeners();
}

IncomeModel AccountProvider::incomeOf(const Json &body, IncomeModel income) const {
    if (const std::optional<double> amount = bodyAmount(body, "amount", "income_entry"))
        income.amount = *amount;
    // `invoice_no` wins even when it is empty, which lets a body clear the invoice. `invoice` is a
    // fallback that counts only when it is not empty, so an open choice leaves the base's number.
    if (std::optional<QString> invoice = bodyText(body, "invoice_no"))
        income.invoiceNo = *invoice;
    else if (std::optional<QString> chosen = bodyText(body, "invoice");
             chosen && !chosen->isEmpty())
        income.invoiceNo = *chosen;
    if (std::optional<QString> title = bodyText(body, "main_label"))
        income.title = *title;
    if (std::optional<QString> label = IncomeModel::labelOf(body))
        income.label = *label;
    // With a payment type {"id": "3", "payment": "Cheque"} in the metadata, a sent "3" shows as
    // "Cheque". Without metadata or a matching id the sent text stays, so a body that already
    // carries a name works too.
    if (std::optional<QString> payment = bodyText(body, "payment_type")) {
        income.paymentType = *payment;
        // The forms send a payment type's id: the list shows its name.
        if (m_metadata)
            for (const Json &type : m_metadata->paymentTypes)
                if (JsonReader::readText(type, {"id"}) == *payment)
                    income.paymentType = JsonReader::readText(type, {"payment"}, *payment);
    }
    if (std::optional<QString> date = bodyText(body, "date"))
        income.date = *date;
    // Acts only on a non-empty id that differs from the base's, so sending the same branch again
    // does not lose a name the metadata may not know.
    if (std::optional<QString> branch =
            bodyText(body, "branch_id").value_or(bodyText(body, "branch").value_or(QString()));
        branch && !branch->isEmpty() && branch != income.branchId) {
        income.branchId = *branch;
        // The name is replaced together with the id, even by none, so that the old branch's name
        // never stands beside the new id.
        income.branchName = m_metadata ? m_metadata->branchName(*branch) : std::nullopt;
    }
    // Has to follow the lookup above, so that a name given in the body wins over the one from the
    // metadata.
    if (std::optional<QString> name = bodyText(body, "branch_name"))
        income.branchName = *name;
    if (std::optional<QString> customer = bodyText(body, "customer_name"))
        income.customerName = *customer;
    if (std::optional<QString> customer = bodyText(body, "customer_id"))
        income.customerId = *customer;
    if (std::optional<QString> status = bodyStatus(body))
        income.status = *status;
    return income;
}

ExpenseModel AccountProvider::expenseOf(const Json &body, ExpenseModel expense) const {
    if (const std::optional<double> amount = bodyAmount(body, "amount", "expense_entry"))
        expense.amount = *amount;
    // `expense_entry` has two roles: as a list it holds the amount, otherwise it is the entry's
    // text. {"expense_entry": [250], "expense_label": ["Tea"]} gives an amount of 250 and the
    // entry "Tea".
    if (const Json *entry = JsonReader::find(body, {"expense_entry"}); entry && !entry->is_array())
        expense.expenseEntry = JsonReader::text(*entry);
    else if (const Json *label = firstOfList(body, "expense_label"))
        expense.expenseEntry = JsonReader::text(*label);
    if (std::optional<QString> title = bodyText(body, "main_label"))
        expense.title = *title;
    // Kept as sent; no name is looked up in the metadata here.
    if (std::optional<QString> payment = bodyText(body, "payment_type"))
        expense.paymentType = *payment;
    if (std::optional<QString> date = bodyText(body, "date"))
        expense.date = *date;
    // The same rule as in `incomeOf`: only a new, non-empty id replaces the branch, and its name
    // changes with it before `branch_name` can override it.
    if (std::optional<QString> branch =
            bodyText(body, "branch_id").value_or(bodyText(body, "branch").value_or(QString()));
        branch && !branch->isEmpty() && branch != expense.branchId) {
        expense.branchId = *branch;
        expense.branchName = m_metadata ? m_metadata->branchName(*branch) : std::nullopt;
    }
    if (std::optional<QString> name = bodyText(body, "branch_name"))
        expense.branchName = *name;
    if (std::optional<QString> status = bodyStatus(body))
        expense.status = *status;
    return expense;
}

QCoro::Task<WriteOutcome> AccountProvider::addIncome(Json body) {
    IncomeModel shown;
    // No invoice chosen: none shows (the entry belongs to no invoice).
    shown.title = QStringLiteral("Direct Income");
    // The defaults are set before `incomeOf` runs, so any the body names are replaced. They belong
    // to the shown record alone and are not added to the body that is sent.
    shown.date = todayText();
    shown = incomeOf(body, std::move(shown));
    shown.id = m_incomes.newLocalId();
    // The body is moved only now, after `incomeOf` has read it.
    return m_incomes.add(std::move(body), {}, std::move(shown));
}

QCoro::Task<WriteOutcome> AccountProvider::addExpense(Json body) {
    ExpenseModel shown;
    shown.title = QStringLiteral("Workshop Expense");
    // A placeholder that gives way to an entry text or label found in the body.
    shown.expenseEntry = madeUpNumber(QStringLiteral("EXP-ENTRY-"));
    shown.date = todayText();
    shown = expenseOf(body, std::move(shown));
    // Set last, on the finished record, so the shown expense carries the store's unused "EXP-" id.
    shown.id = m_expenses.newLocalId();
    return m_expenses.add(std::move(body), {}, std::move(shown));
}

QCoro::Task<WriteOutcome> AccountProvider::updateIncome(QString id, Json body) {
    std::optional<IncomeModel> shown;
    // `find` needs the id before it is moved below. The held record is copied, so the edit is
    // worked out without altering the list, and an unknown id passes no shown record on to the
    // store.
    if (const IncomeModel *held = m_incomes.find(id))
        shown = incomeOf(body, *held);
    return m_incomes.update(std::move(id), std::move(body), {}, std::move(shown));
}

QCoro::Task<WriteOutcome> AccountProvider::updateExpense(QString id, Json body) {
    std::optional<ExpenseModel> shown;
    // As in `updateIncome`, the edit is laid over a copy, so fields missing from the body keep
    // their held values.
    if (const ExpenseModel *held = m_expenses.find(id))
        shown = expenseOf(body, *held);
    return m_expenses.update(std::move(id), std::move(body), {}, std::move(shown));
}

QCoro::Task<WriteOutcome> AccountProvider::deleteIncome(QString id) {
    // No summing is needed here: the `changed` rule from `financeRules` brings the totals in line
    // with the list.
    return m_incomes.remove(std::move(id));
}

QCoro::Task<WriteOutcome> AccountProvider::deleteExpense(QString id) {
    return m_expenses.remove(std::move(id));
}
