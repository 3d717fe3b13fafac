/*
 * Reads branches, the states and cities to choose from, and branch metadata from the REST API, and
 * turns each answer into models or plain JSON objects. The public reads build a full address,
 * fetch through the shared client, check `status` and the shape of `data`, and log a
 * std::exception instead of passing it on, so callers see std::nullopt. The branch list alone is
 * decoded through OffThread; the other reads use the already decoded reply.
 */
#include "services/api/branch_service.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"
#include "records/api/rest_collection.h"

#include <QDebug>
#include <QUrl>
#include <functional>
#include <stdexcept>

namespace {

// Only the JSON boolean true counts: a missing `status`, the text "true" or the number 1 gives
// false.
bool branchStatusIsTrue(const Json &reply) {
    const auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

// The pointer refers into `reply` and is valid only while that lives. A `data` of JSON null still
// gives a pointer, so callers check the type as well.
const Json *dataOf(const Json &reply) {
    const auto data = reply.find("data");
    return data == reply.end() ? nullptr : &*data;
}

// One path segment, whatever the value holds.
QString segment(qint64 id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::number(id)));
}

void logFailure(const QString &operation, const std::exception &error) {
    qCDebug(lcApi).noquote() << operation + QStringLiteral(" error: ") +
                                    QString::fromUtf8(error.what());
}

} // namespace

BranchService &BranchService::instance() {
    static BranchService service;
    return service;
}

const RestCollection &BranchService::branches() {
    static const RestCollection collection(QStringLiteral("/branch"));
    return collection;
}

BranchService::BranchService()
    : m_api(ApiClient::instance()) {}

// Joined without a separator, so `path` has to begin with a slash.
QString BranchService::address(const QString &path) const {
    return m_api.apiBase() + path;
}

QCoro::Task<QList<BranchModel>> BranchService::loadBranches() {
    AnswerBody body = co_await m_api.getBody(address(QStringLiteral("/branch/list")));
    // The closure owns the body and uses nothing of this object, so it can run away from the
    // calling thread.
    std::function<QList<BranchModel>()> read = [body = std::move(body)] {
        const Json reply = ApiClient::decodeAnswer(body);
        const Json *data = dataOf(reply);
        if (!branchStatusIsTrue(reply) || !data || !data->is_array())
            throw std::runtime_error("the answer holds no list of branches");
        QList<BranchModel> branches;
        branches.reserve(qsizetype(data->size()));
        for (const Json &item : *data) {
            // One bad entry fails the whole load; a shortened list would look complete.
            if (!item.is_object())
                throw std::runtime_error("a branch that is not an object");
            branches.append(BranchModel::fromJson(item));
        }
        return branches;
    };
    QCoro::Task<QList<BranchModel>> call = OffThread::run(std::move(read));
    co_return co_await std::move(call);
}

// An empty list means the server has no branches; std::nullopt means the load failed.
QCoro::Task<std::optional<QList<BranchModel>>> BranchService::getBranches() {
    try {
        QCoro::Task<QList<BranchModel>> call = loadBranches();
        co_return co_await std::move(call);
    } catch (const std::exception &error) {
        logFailure(QStringLiteral("BranchService.getBranches"), error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<Json>>> BranchService::getObjectList(QString operation,
                                                                     QString path) {
    QList<Json> items;
    try {
        const Json reply = co_await m_api.get(address(path));
        const Json *data = dataOf(reply);
        // Unlike the branch list, a reply without a true `status` or a list in `data` gives an
        // empty list here, not std::nullopt. An entry that is no object discards those already
        // gathered.
        if (branchStatusIsTrue(reply) && data && data->is_array()) {
            for (const Json &item : *data) {
                if (!item.is_object())
                    throw std::runtime_error("an item that is not an object");
                items.append(item);
            }
        }
    } catch (const std::exception &error) {
        logFailure(operation, error);
        co_return std::nullopt;
    }
    co_return items;
}

QCoro::Task<std::optional<QList<Json>>> BranchService::getStates(qint64 countryId) {
    // Hands on the inner task without awaiting it; country 7 asks for "/branch/states/7".
    return getObjectList(QStringLiteral("BranchService.getStates"),
                         QStringLiteral("/branch/states/") + segment(countryId));
}

QCoro::Task<std::optional<QList<Json>>> BranchService::getCities(qint64 stateId) {
    return getObjectList(QStringLiteral("BranchService.getCities"),
                         QStringLiteral("/branch/cities/") + segment(stateId));
}

QCoro::Task<std::optional<BranchMetadataModel>> BranchService::getMetadata() {
    try {
        const Json reply = co_await m_api.get(address(QStringLiteral("/branch/metadata")));
        const Json *data = dataOf(reply);
        // This case ends without a log line, while metadata that cannot be read is thrown below
        // and logged.
        if (!branchStatusIsTrue(reply) || !data || !data->is_object())
            co_return std::nullopt;
        std::optional<BranchMetadataModel> metadata = BranchMetadataModel::tryFromJson(*data);
        if (!metadata)
            throw std::runtime_error("countries or custom_fields is not a list of objects");
        co_return metadata;
    } catch (const std::exception &error) {
        logFailure(QStringLiteral("BranchService.getMetadata"), error);
    }
    co_return std::nullopt;
}
