/*
 * Reads the registration-tax list and its metadata and turns ids between text and whole numbers.
 * The list read asks one collection first and a second one when the first answer is not confirmed,
 * passing the same page callback and the same counter to both. Both reads log their failures
 * through one helper, but the list read throws the error on while the metadata read turns it into
 * none.
 */
#include "services/api/compliance_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/off_thread.h"

#include <QDebug>
#include <memory>
#include <stdexcept>

// At least one digit is needed: "CMP-7" matches, "CMP-" does not. Both collections below read this
// pattern when they are first asked for, so that first call must not come from another file's
// static initialiser.
const QString ComplianceService::localIdPattern = QStringLiteral("CMP-[0-9]+");

namespace {

void complianceLogFailure(const char *operation, const std::exception &error) {
    qCDebug(lcVehicles).noquote() << QStringLiteral("ComplianceService.") +
                                         QLatin1String(operation) + QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

} // namespace

ComplianceService &ComplianceService::instance() {
    static ComplianceService service;
    return service;
}

// The whole text has to be a decimal number that fits qint64: "42" gives 42, while "CMP-7", an
// empty text or an overflowing number gives none. The sign is not checked, so "-3" passes.
std::optional<qint64> ComplianceService::serverId(const QString &id) {
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Going through the number normalises the text, so "007" travels as "7". An id without a number
// gives an empty text, which callers must test for.
QString ComplianceService::serverIdText(const QString &id) {
    const std::optional<qint64> number = serverId(id);
    return number ? QString::number(*number) : QString();
}

const RestCollection &ComplianceService::rto() {
    static const RestCollection collection(QStringLiteral("/rto"), localIdPattern, 50,
                                           RestCollection::defaultMaxPages, FirstPage::AsIs,
                                           ListItems::ConfirmedObjects);
    return collection;
}

namespace {

// Where the list is asked again when "/rto" answers without confirming.
const RestCollection &rtoList() {
    // Apart from the path these settings equal those of rto(), so the second attempt reads its
    // answer by the same rules.
    static const RestCollection collection(
        QStringLiteral("/rto/list"), ComplianceService::localIdPattern, 50,
        RestCollection::defaultMaxPages, FirstPage::AsIs, ListItems::ConfirmedObjects);
    return collection;
}

} // namespace

QCoro::Task<QList<ComplianceModel>>
ComplianceService::getCompliances(RestCollection::RecordSink<ComplianceModel> onPage) {
    try {
        auto skipped = std::make_shared<qsizetype>(0);
        QList<ComplianceModel> records;
        // A co_await is not allowed inside a catch handler, so the handler only clears this flag
        // and the second request runs after it.
        bool confirmed = true;
        try {
            // `onPage` is copied, not moved, because the second attempt may still need it.
            records = co_await rto().records<ComplianceModel>(Json::object(), onPage, skipped);
        } catch (const ListNotConfirmed &) {
            confirmed = false;
        }
        if (!confirmed) {
            *skipped = 0;
            // The count starts again at zero, so entries skipped by the first attempt are not
            // reported twice. Nothing catches ListNotConfirmed around this call, so a second
            // unconfirmed answer ends the read.
            records = co_await rtoList().records<ComplianceModel>(Json::object(), onPage, skipped);
        }
        if (*skipped > 0)
            qCDebug(lcVehicles).noquote()
                << QStringLiteral("ComplianceService.getCompliances: skipped %1 item(s) that are "
                                  "not objects")
                       .arg(*skipped);
        co_return records;
    } catch (const std::exception &error) {
        complianceLogFailure("getCompliances", error);
        throw;
    }
}

QCoro::Task<std::optional<RtoMetadataModel>> ComplianceService::getMetadata() {
    try {
        // Decoded and read off the UI thread, as the lists are.
        AnswerBody body = co_await rto().getBodyAt(QStringLiteral("/metadata"));
        QCoro::Task<std::optional<RtoMetadataModel>> read = OffThread::readAnswer(
            std::move(body), &RestCollection::confirmedRecord<RtoMetadataModel>);
        co_return co_await std::move(read);
    } catch (const std::exception &error) {
        complianceLogFailure("getMetadata", error);
    }
    // Reached only after a caught failure, since a successful read returns inside the try block.
    co_return std::nullopt;
}
