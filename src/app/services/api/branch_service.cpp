#include "services/api/branch_service.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "services/api/api_client.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>

namespace {

bool branchStatusIsTrue(const Json &reply) {
    const auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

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

BranchService::BranchService()
    : m_api(ApiClient::instance()) {}

QString BranchService::address(const QString &path) const {
    return m_api.apiBase() + path;
}

QCoro::Task<std::optional<QList<BranchModel>>> BranchService::getBranches() {
    try {
        const Json reply = co_await m_api.get(address(QStringLiteral("/branch/list")));
        const Json *data = dataOf(reply);
        if (!branchStatusIsTrue(reply) || !data || !data->is_array())
            throw std::runtime_error("the answer holds no list of branches");
        QList<BranchModel> branches;
        for (const Json &item : *data) {
            if (!item.is_object())
                throw std::runtime_error("a branch that is not an object");
            branches.append(BranchModel::fromJson(item));
        }
        co_return branches;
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

QCoro::Task<BranchSaveResult> BranchService::save(QString operation, QByteArray verb, QString path,
                                                  Json body) {
    BranchSaveResult result;
    try {
        Json reply;
        if (verb == "PUT")
            reply = co_await m_api.put(address(path), std::move(body));
        else
            reply = co_await m_api.post(address(path), std::move(body));
        result.accepted = branchStatusIsTrue(reply);
        result.message = JsonReader::readText(reply, {"message"});
        const Json *data = dataOf(reply);
        if (result.accepted && data && data->is_object())
            result.branch = BranchModel::fromJson(*data);
    } catch (const std::exception &error) {
        logFailure(operation, error);
        result = BranchSaveResult();
        const auto *api = dynamic_cast<const ApiException *>(&error);
        result.message = api ? api->message : QString::fromUtf8(error.what());
    }
    co_return result;
}

QCoro::Task<BranchSaveResult> BranchService::createBranch(Json body) {
    return save(QStringLiteral("BranchService.createBranch"), "POST", QStringLiteral("/branch"),
                std::move(body));
}

QCoro::Task<BranchSaveResult> BranchService::updateBranch(qint64 id, Json body) {
    return save(QStringLiteral("BranchService.updateBranch"), "PUT",
                QStringLiteral("/branch/") + segment(id), std::move(body));
}
