#include "providers/branch_provider.h"
#include "core/utils/log_categories.h"

#include "records/store/write_outcome.h"
#include "services/api/branch_service.h"

#include <QDebug>
#include <QPointer>

namespace {

// Only a whole number names a branch on the server; any other id was made here.
bool isServerBranchId(const QString &id) {
    bool whole = false;
    id.toLongLong(&whole);
    return whole;
}

RecordStore<BranchModel>::Rules branchRules() {
    auto rules = RecordStore<BranchModel>::Rules::optimistic(
        BranchService::branches(),
        WriteTexts::logging(&lcReference, "BranchProvider.addBranch error: ",
                            "BranchProvider.updateBranch error: ", nullptr,
                            WriteTexts::Logged::Always));
    rules.list = [](RecordStore<BranchModel>::PageSink) {
        return BranchService::instance().loadBranches();
    };
    rules.isServerId = &isServerBranchId;
    // An update keeps the branch as sent; an add saved without the server's record keeps the one
    // shown until the next load.
    rules.showUpdateReply = false;
    rules.reload = [] {};
    // What the body leaves to the server (the code made from the id it gives, the status, the
    // counts) is not looked for: an add whose outcome is unknown is found by the rest.
    rules.sentRecord = [](const Json &body) {
        BranchModel sent = BranchModel::fromJson(body);
        if (!body.contains("branch_code"))
            sent.branchCode.clear();
        if (!body.contains("branch_status") && !body.contains("status"))
            sent.status.clear();
        sent.totalStaff = 0;
        sent.totalVehicles = 0;
        return sent;
    };
    return rules;
}

} // namespace

BranchProvider::BranchProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_branches(this, branchRules()) {
    // Every screen that reads branches finds them loading already.
    fetchBranches();
    fetchMetadata();
}

QCoro::Task<> BranchProvider::fetchBranches() {
    // Listeners hear of the start and of the end, whatever it brought.
    co_await m_branches.load({.showLoading = false, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<> BranchProvider::fetchMetadata() {
    QPointer<BranchProvider> self(this);
    std::optional<BranchMetadataModel> answer = co_await BranchService::instance().getMetadata();
    if (!self)
        co_return;
    // A failure only marks the metadata as failed: the forms read the mark when they redraw.
    metadataFailed = !answer;
    if (!answer)
        co_return;
    metadata = std::move(answer);
    notifyListeners();
}

QCoro::Task<> BranchProvider::fetchStates(qint64 countryId) {
    QPointer<BranchProvider> self(this);
    const quint64 request = ++m_statesRequest;
    ++m_citiesRequest; // cities still on their way belong to the country left behind
    std::optional<QList<Json>> answer = co_await BranchService::instance().getStates(countryId);
    if (!self || request != m_statesRequest)
        co_return;
    statesFailed = !answer;
    states = answer ? std::move(*answer) : QList<Json>();
    cities = QList<Json>();
    citiesFailed = false;
    notifyListeners();
}

QCoro::Task<> BranchProvider::fetchCities(qint64 stateId) {
    QPointer<BranchProvider> self(this);
    const quint64 request = ++m_citiesRequest;
    std::optional<QList<Json>> answer = co_await BranchService::instance().getCities(stateId);
    if (!self || request != m_citiesRequest)
        co_return;
    citiesFailed = !answer;
    cities = answer ? std::move(*answer) : QList<Json>();
    notifyListeners();
}

QCoro::Task<WriteOutcome> BranchProvider::addBranch(BranchModel branch, Json body) {
    return m_branches.add(std::move(body), {}, std::move(branch));
}

QCoro::Task<WriteOutcome> BranchProvider::updateBranch(QString id, BranchModel branch, Json body) {
    return m_branches.update(std::move(id), std::move(body), {}, std::move(branch));
}
