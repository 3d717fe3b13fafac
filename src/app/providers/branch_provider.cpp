#include "providers/branch_provider.h"
#include "core/utils/log_categories.h"

#include "services/api/branch_service.h"

#include <QDebug>
#include <QPointer>

namespace {

qsizetype indexOfId(const QList<BranchModel> &branches, const QString &id) {
    for (qsizetype i = 0; i < branches.size(); ++i) {
        if (branches.at(i).id == id)
            return i;
    }
    return -1;
}

void logError(const char *operation, const QString &failure) {
    qCDebug(lcReference).noquote()
        << QLatin1String(operation) + QStringLiteral(" error: ") + failure;
}

} // namespace

BranchProvider::BranchProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(BranchService::instance()) {
    // Every screen that reads branches finds them loading already.
    fetchBranches();
    fetchMetadata();
}

QCoro::Task<> BranchProvider::fetchBranches() {
    QPointer<BranchProvider> self(this);
    notifyListeners();
    std::optional<QList<BranchModel>> answer = co_await m_service.getBranches();
    if (!self)
        co_return;
    // A failed load keeps the branches held; a list the server gave, even an empty one, replaces
    // them, so that deleted branches go.
    if (answer)
        branches = std::move(*answer);
    notifyListeners();
}

QCoro::Task<> BranchProvider::fetchMetadata() {
    QPointer<BranchProvider> self(this);
    std::optional<BranchMetadataModel> answer = co_await m_service.getMetadata();
    if (!self || !answer)
        co_return;
    metadata = std::move(answer);
    notifyListeners();
}

QCoro::Task<> BranchProvider::fetchStates(qint64 countryId) {
    QPointer<BranchProvider> self(this);
    const quint64 request = ++m_statesRequest;
    ++m_citiesRequest; // cities still on their way belong to the country left behind
    std::optional<QList<Json>> answer = co_await m_service.getStates(countryId);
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
    std::optional<QList<Json>> answer = co_await m_service.getCities(stateId);
    if (!self || request != m_citiesRequest)
        co_return;
    citiesFailed = !answer;
    cities = answer ? std::move(*answer) : QList<Json>();
    notifyListeners();
}

QCoro::Task<bool> BranchProvider::addBranch(BranchModel branch, Json body) {
    QPointer<BranchProvider> self(this);
    const QString localId = branch.id;
    branches.prepend(branch);
    notifyListeners();

    const BranchSaveResult result = co_await m_service.createBranch(std::move(body));
    if (!self)
        co_return result.accepted;
    m_saveFailure = result.accepted ? std::nullopt : std::optional<QString>(result.message);
    if (!result.accepted) {
        logError("BranchProvider.addBranch", QStringLiteral("the branch was not saved"));
        // Take the branch shown in advance out again, unless something replaced it meanwhile.
        const qsizetype index = indexOfId(branches, localId);
        if (index >= 0 && branches.at(index) == branch) {
            branches.removeAt(index);
            notifyListeners();
        }
        co_return false;
    }
    if (result.branch) {
        const qsizetype index = indexOfId(branches, localId);
        if (index >= 0) {
            branches[index] = *result.branch;
            notifyListeners();
        }
    }
    co_return true;
}

QCoro::Task<BranchUpdate> BranchProvider::updateBranch(QString id, BranchModel branch, Json body) {
    QPointer<BranchProvider> self(this);
    std::optional<BranchModel> previous;
    if (const qsizetype index = indexOfId(branches, id); index >= 0) {
        previous = branches.at(index);
        branches[index] = branch;
        notifyListeners();
    }

    bool isNumber = false;
    const qint64 number = id.toLongLong(&isNumber);
    if (!isNumber) {
        // Added on the client and never confirmed: the server has no such branch to change.
        logError("BranchProvider.updateBranch",
                 QStringLiteral("the branch is not on the server; changed in this list only"));
        m_saveFailure =
            previous ? std::nullopt : std::optional<QString>(QStringLiteral("No such branch"));
        co_return previous ? BranchUpdate::LocalOnly : BranchUpdate::NotSaved;
    }

    const BranchSaveResult result = co_await m_service.updateBranch(number, std::move(body));
    if (!self)
        co_return result.accepted ? BranchUpdate::Saved : BranchUpdate::NotSaved;
    m_saveFailure = result.accepted ? std::nullopt : std::optional<QString>(result.message);
    if (!result.accepted) {
        logError("BranchProvider.updateBranch", QStringLiteral("the branch was not saved"));
        const qsizetype index = indexOfId(branches, id);
        if (previous && index >= 0 && branches.at(index) == branch) {
            branches[index] = *previous;
            notifyListeners();
        }
        co_return BranchUpdate::NotSaved;
    }
    co_return BranchUpdate::Saved;
}
