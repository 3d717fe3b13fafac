/*
 * Reads the observation metadata and points, and creates, updates and deletes points. Reads catch
 * their failures, log them and answer none, except loadPoints, which lets them through and is what
 * getPoints wraps. Writes catch nothing and judge the answer by its `status`. The list has its own
 * collection because its path and answer shape differ from those of the writes.
 */
#include "services/api/observation_service.h"

#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"

#include <QDebug>

namespace {

void observationServiceLog(const char *label, const std::exception &error) {
    // The cast gives null for other exception types, which then fall back to their what() text.
    const auto *api = dynamic_cast<const ApiException *>(&error);
    qCDebug(lcWorkshop).noquote().nospace()
        << label << (api ? api->toString() : QString::fromUtf8(error.what()));
}

} // namespace

ObservationService &ObservationService::instance() {
    static ObservationService service;
    return service;
}

const RestCollection &ObservationService::observations() {
    static const RestCollection collection(QStringLiteral("/observation"));
    return collection;
}

QCoro::Task<std::optional<Json>> ObservationService::getMetadata() {
    try {
        // Decoded and read off the UI thread, as the lists are.
        AnswerBody body = co_await observations().getBodyAt(QStringLiteral("/metadata"));
        QCoro::Task<std::optional<Json>> read =
            OffThread::readAnswer(std::move(body), &RestCollection::confirmedData);
        // Awaited inside the try, so a decoding failure is logged here and becomes none too.
        co_return co_await std::move(read);
    } catch (const std::exception &error) {
        observationServiceLog("ObservationService.getMetadata error: ", error);
    }
    co_return std::nullopt;
}

const RestCollection &ObservationService::pointList() {
    // One page: the list answers no paging fields. Read off the UI thread.
    static const RestCollection collection(QStringLiteral("/observation/list"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::AsIs,
                                           ListItems::ConfirmedObjects, "observation_library");
    return collection;
}

QCoro::Task<QList<ObservationPointModel>> ObservationService::loadPoints() {
    // Hands back the collection's task without a try, so whoever awaits it gets the exception.
    return pointList().records<ObservationPointModel>();
}

QCoro::Task<std::optional<QList<ObservationPointModel>>> ObservationService::getPoints() {
    try {
        QList<ObservationPointModel> points = co_await loadPoints();
        // A list with no points is still a value; none is kept for failure.
        co_return points;
    } catch (const std::exception &error) {
        observationServiceLog("ObservationService.getPoints error: ", error);
    }
    co_return std::nullopt;
}

QCoro::Task<WriteAnswer<ObservationPointModel>> ObservationService::createPoint(Json body) {
    const Json answer = co_await observations().add(std::move(body), {}, WriteForm{});
    co_return statusWriteAnswer<ObservationPointModel>(answer);
}

QCoro::Task<bool> ObservationService::updatePoint(qint64 id, Json body) {
    // The number becomes the path segment, so id 7 is sent to "/observation/7".
    const Json answer =
        co_await observations().update(QString::number(id), std::move(body), {}, WriteForm{});
    // Only the flag is returned; a record in the answer is not passed on.
    co_return DeleteRules::statusTrue(answer);
}

QCoro::Task<DeleteAnswer> ObservationService::deletePoint(qint64 id) {
    // Stricter than the gate pass rule: `success` alone does not confirm this delete.
    return observations().remove(QString::number(id), &DeleteRules::statusTrue);
}
