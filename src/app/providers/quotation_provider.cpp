/*
 * Keeps the quotations in a record store and adds what the store alone does not cover: form
 * metadata, status changes and conversion into job cards. The rules built here give the store its
 * service calls, its log labels and the means to recognise a create whose outcome is unknown. Such
 * a create can come back `unsure`, and the caller then settles it by keeping the one found or
 * adding another. Conversions run through a separate tracker of unsettled writes, with one set of
 * ids in progress and one stored list of ids done, so a quotation is refused while it is in
 * either.
 */
#include "providers/quotation_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "platform/plugin_registry.h"
#include "platform/preferences.h"
#include "providers/billing_rules.h"
#include "records/store/sent_write.h"
#include "records/store/write_texts.h"
#include "services/api/jobcard_service.h"
#include "services/api/quotation_service.h"
#include "services/api/record_news.h"
#include "services/api/service_service.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <cmath>

namespace {

QuotationService &quotationService() {
    return QuotationService::instance();
}

void quotationLog(const char *label, const QString &text) {
    qCDebug(lcBilling).noquote().nospace() << QLatin1String(label) + text;
}

// What a quotation holds that tells it apart, without a number of its own: customer, vehicle,
// day and the charge in paise. The day alone, as a server may give the time back in its own form
// ("2026-12-10T10:32:00.000000Z" for "2026-12-10 10:32:00").
QString quotationContent(const QString &customer, const QString &vehicle, const QString &date,
                         double charge) {
    // Held and sent quotations are compared by this text. Customer "12", vehicle "7", date
    // "2026-12-10 10:32:00" and charge 777 give "12|7|2026-12-10|77700"; whole paise avoid
    // comparing fractions in floating point.
    return QStringList{customer.trimmed(), vehicle.trimmed(), date.trimmed().left(10),
                       QString::number(MoneySums::paise(charge))}
        .join(QLatin1Char('|'));
}

QString sentText(const Json &body, const char *key) {
    const Json *value = JsonReader::find(body, {key});
    return value ? JsonReader::text(*value) : QString();
}

// Only a JSON number counts: a missing key, or an amount sent as text, gives 0.
double sentAmount(const Json &body, const char *key) {
    const Json *value = JsonReader::find(body, {key});
    return value && value->is_number() ? value->get<double>() : 0.0;
}

} // namespace

// Ids already stored are found under this exact text. Changing it would lose them, and quotations
// converted in earlier runs could be converted again.
const QString QuotationProvider::convertedIdsKey = QStringLiteral("converted_quotation_ids");

// ---- The store ----------------------------------------------------------------------------------

RecordStore<QuotationModel>::Rules QuotationProvider::quotationRules() {
    auto rules = RecordStore<QuotationModel>::Rules::optimistic(QuotationService::quotations());
    // The store passes in the sink that receives the pages, and it is handed on to the service.
    rules.list = [](RecordStore<QuotationModel>::PageSink onPage) {
        return quotationService().getQuotations(std::move(onPage));
    };
    rules.add = [](Json body, FileEntries) {
        return quotationService().createQuotation(std::move(body));
    };
    rules.update = [](QString id, Json body, FileEntries) {
        return quotationService().updateQuotation(std::move(id), std::move(body));
    };
    rules.remove = [](QString id) { return quotationService().deleteQuotation(std::move(id)); };
    rules.detailFailed = [](const QString &description) {
        quotationLog("QuotationProvider.getQuotationDetail error: ", description);
    };
    rules.newLocalId = [](const RecordStore<QuotationModel> &store) {
        return BillingRules::clockId(store, QStringLiteral("QUO-"));
    };
    // A quotation carries no number: a create left unanswered is looked for by what it holds.
    rules.asksWhenUnsure = true;
    // The keys must be spelled exactly as in the request body, odd spelling included. `sentText`
    // answers an empty text for a key it cannot find, so a mismatch would quietly spoil the
    // comparison.
    rules.sentContent = [](const Json &body) {
        return quotationContent(sentText(body, "Customername"), sentText(body, "vehicalname"),
                                sentText(body, "date"), sentAmount(body, "charge"));
    };
    // The customer and vehicle are compared by id, not by name. The charge falls back to the grand
    // total when it is not above 0, the same choice `addQuotation` makes for its message.
    rules.heldContent = [](const QuotationModel &held) {
        return quotationContent(held.customerId, held.vehicleId.value_or(QString()), held.date,
                                held.charge > 0 ? held.charge : held.grandTotal);
    };
    // An update sends a few fields: what is shown is the held quotation with those fields.
    rules.merged = [](const QuotationModel &held,
                      const Json &body) -> std::optional<QuotationModel> {
        // The fields are merged into a copy, so the held quotation itself is not altered.
        QuotationModel merged = held;
        FieldTable::merge(merged, QuotationModel::updateFields(), body);
        return merged;
    };
    rules.loadFailed = [](const QString &description, bool) {
        quotationLog("QuotationProvider.fetchQuotations error: ", description);
    };
    rules.writes = WriteTexts::logging(
        &lcBilling,
        "QuotationProvider.addQuotation error: ", "QuotationProvider.updateQuotation error: ",
        "QuotationProvider.deleteQuotation error: ", WriteTexts::Logged::AddsAndDescribed);
    rules.writes.addFailed = QStringLiteral("Failed to add quotation");
    rules.writes.updateFailed = QStringLiteral("Failed to update quotation");
    rules.writes.removeFailed = QStringLiteral("Failed to delete quotation");
    return rules;
}

// `quotationRules()` runs while the members declared after `m_quotations` do not exist yet. That
// works because its lambdas capture nothing; a rule that read another member at once would read it
// before its construction.
QuotationProvider::QuotationProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_quotations(this,
                   RecordNews::telling(quotationRules(), RecordNews::Records::Quotations, this))
    , m_metadata(builtInMetadata()) {
    // The converted ids are read before the loads start, so a quotation converted earlier is known
    // as such from the first notification.
    if (const std::optional<QVariant> stored =
            PluginRegistry::instance().preferences().value(convertedIdsKey))
        m_converted = stored->toStringList();
    // Neither load is awaited: a QCoro task goes on running after its handle is dropped. Until
    // they finish the list is empty and the built-in metadata stands in.
    fetchQuotations(true);
    fetchMetadata();
}

QuotationProvider::~QuotationProvider() = default;

QuotationMetadataModel QuotationProvider::builtInMetadata() {
    QuotationMetadataModel m;
    m.nextQuotationNo = BillingRules::firstNumberOfYear("QUO-");
    const char *categories[] = {"General Repair", "Periodic Maintenance", "Brake Overhaul",
                                "Engine Diagnostics"};
    qint64 id = 1;
    // The ids count up from 1 in the order of the array, so "General Repair" is 1 and "Engine
    // Diagnostics" is 4.
    for (const char *name : categories)
        m.repairCategories.append(Json{{"id", id++}, {"repair_category_name", name}});
    m.taxes.append(Json{{"id", 1}, {"taxname", "GST"}, {"tax", "18"}});
    return m;
}

// ---- Bodies -------------------------------------------------------------------------------------

std::pair<qint64, QString> QuotationProvider::statusOf(const QString &text) {
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("approve")))
        return {1, QStringLiteral("Approved")};
    if (lower.contains(QLatin1String("reject")))
        return {2, QStringLiteral("Rejected")};
    return {0, QStringLiteral("Pending")};
}

// ---- Loads and writes ---------------------------------------------------------------------------

QCoro::Task<> QuotationProvider::fetchQuotations(bool silent) {
    co_await m_quotations.load(
        {.showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true});
}

QCoro::Task<std::optional<QuotationModel>> QuotationProvider::getQuotationDetail(QString id) {
    return BillingRules::detailOrListed(this, m_quotations, std::move(id));
}

QCoro::Task<WriteOutcome> QuotationProvider::addQuotation(QuotationModel quotation) {
    FieldTable::Body body = quotation.createBody();
    // A required value is missing: nothing is sent, and `missing` is the message returned.
    if (!body.json)
        co_return WriteOutcome{false, body.missing};
    QPointer<QuotationProvider> self(this);
    // The body, customer and charge are copied first, because the body and the quotation are both
    // moved into the store below and the `unsure` message still needs them.
    const Json sent = *body.json;
    const QString customer = quotation.customerName;
    const double charge = quotation.charge > 0 ? quotation.charge : quotation.grandTotal;
    FileEntries files;
    std::optional<QuotationModel> shown(std::move(quotation));
    WriteOutcome outcome =
        co_await m_quotations.add(std::move(*body.json), std::move(files), std::move(shown));
    // Its number taken, or refused (taken meanwhile, say): the next one is the server's to say.
    if (self && !outcome.unsure && !outcome.unknown)
        fetchMetadata();
    if (!self || !outcome.unsure)
        co_return outcome;
    // One alike was found that may be the quotation sent: what it is, for the user to decide.
    const std::optional<QDateTime> since = m_quotations.unsettledSince(sent);
    // Paise are shown only when there are some: 777 is 77700 paise, remainder 0, so no decimals;
    // 777.50 is 77750, remainder 50, so two.
    const bool whole = MoneySums::paise(charge) % 100 == 0;
    outcome.message = QStringLiteral("A quotation for %1, %2 was saved")
                          .arg(customer, MoneyText::rupees(charge, whole ? 0 : 2));
    // When the store knows no time for the create, the sentence simply ends after the amount.
    if (since)
        outcome.message += QStringLiteral(" at ") + since->toString(QStringLiteral("HH:mm"));
    outcome.message += QLatin1Char('.');
    outcome.description = outcome.message;
    co_return outcome;
}

// Sends nothing. The body is rebuilt to tell the store which open create is settled, so the
// quotation must still hold the values given to `addQuotation`.
WriteOutcome QuotationProvider::keepFoundQuotation(const QuotationModel &quotation) {
    FieldTable::Body body = quotation.createBody();
    if (body.json)
        m_quotations.settleUnsure(*body.json);
    // The list was read again when the quotation was found: it holds it.
    WriteOutcome kept{true};
    kept.sent = true;
    kept.stored = true;
    return kept;
}

// Settling has to come first: while the earlier create is still open, adding would look for it
// again instead of sending. If no body can be built, nothing is settled and `addQuotation` answers
// with what is missing.
QCoro::Task<WriteOutcome> QuotationProvider::addAnotherQuotation(QuotationModel quotation) {
    FieldTable::Body body = quotation.createBody();
    if (body.json)
        m_quotations.settleUnsure(*body.json);
    return addQuotation(std::move(quotation));
}

QCoro::Task<WriteOutcome> QuotationProvider::updateQuotation(QString id, QuotationModel quotation) {
    Json body = quotation.updateBody();
    FileEntries files;
    co_return co_await m_quotations.update(std::move(id), std::move(body), std::move(files));
}

QCoro::Task<WriteOutcome> QuotationProvider::deleteQuotation(QString id) {
    return m_quotations.remove(std::move(id));
}

QCoro::Task<> QuotationProvider::fetchMetadata() {
    QPointer<QuotationProvider> self(this);
    std::optional<QuotationMetadataModel> metadata;
    // A failure is logged and goes no further, leaving `metadata` empty. The held metadata then
    // stays, and listeners are still told that the load ended.
    try {
        metadata = co_await quotationService().getMetadata();
    } catch (const std::exception &error) {
        quotationLog("QuotationProvider.fetchMetadata error: ", failureDescription(error));
    }
    if (!self)
        co_return;
    if (metadata)
        m_metadata = std::move(*metadata);
    notifyListeners();
}

QCoro::Task<Json> QuotationProvider::getQuotationStatusDetails(QString id) {
    return quotationService().getQuotationStatusDetails(std::move(id));
}

QCoro::Task<WriteOutcome> QuotationProvider::updateStatus(QString id, QString status) {
    // A quotation still under its local id is unknown to the server, so there is no record whose
    // status could be set.
    if (!QuotationService::quotations().isServerId(id))
        co_return WriteOutcome{false, QStringLiteral("This quotation is not saved yet")};
    const std::pair<qint64, QString> chosen = statusOf(status);
    // `id` is passed without a move because the patch below captures it too.
    QCoro::Task<WriteOutcome> sent =
        sentWrite(quotationService().updateQuotationStatus(id, chosen.first),
                  [](bool done) { return WriteOutcome{done}; });
    // The listed quotation shows the status once the server took it; a change whose outcome is
    // unknown says so and is sent again on the next save (it sets the same status once more).
    RecordStore<QuotationModel>::Patch apply = [id, chosen](ListState<QuotationModel> &list) {
        // Looked up when the patch runs, not before the request, since the list may have changed
        // during the wait. False reports that nothing was changed.
        const QuotationModel *listed = list.find(id);
        if (!listed)
            return false;
        // Text and code are set together, so the listed quotation cannot show one status and carry
        // the number of another.
        list.replace(id, listed->copyWith({.status = chosen.second, .statusCode = chosen.first}));
        return true;
    };
    QCoro::Task<WriteOutcome> write = m_quotations.patch(
        RecordWrite::Update, std::move(sent), std::move(apply),
        "QuotationProvider.updateStatus error: ", QStringLiteral("Failed to update status"));
    co_return co_await std::move(write);
}

// Ends in one of three ways: the server confirms, it answers without confirming, or the call
// throws. Exceptions are turned into an outcome here, including those from the lookup by number.
QCoro::Task<WriteOutcome> QuotationProvider::sentJobCard(Json body, QString number) {
    WriteOutcome outcome;
    outcome.sent = true;
    try {
        const Json answer = co_await ServiceService::instance().addJobcardAnswer(std::move(body));
        outcome.ok = DeleteRules::successTrue(answer);
        // Tells silence from refusal. A `null` answer has neither "success" nor a message and is
        // worth looking up; {"success": false} is a refusal and goes straight to the failure text,
        // as does silence when there is no number to look for.
        const bool saysNothing = !answer.contains("success") &&
                                 JsonReader::readText(answer, {"message"}).trimmed().isEmpty();
        if (!outcome.ok && saysNothing && !number.isEmpty()) {
            // No word of the job card: it is made once the job cards hold its number.
            QCoro::Task<WriteOutcome> seen =
                JobCardService::seenByJobNo(number, UnsettledWrites::unseenText);
            outcome = co_await std::move(seen);
        } else if (!outcome.ok)
            outcome.message = QStringLiteral("Failed to create job card");
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
        // Kept with the outcome so that the tracker running this send can still see what was
        // thrown.
        outcome.failure = std::current_exception();
        if (outcome.message.isEmpty())
            outcome.message = QStringLiteral("Failed to create job card");
    }
    co_return outcome;
}

void QuotationProvider::storeConverted() {
    Preferences &preferences = PluginRegistry::instance().preferences();
    // The flush is tried only when the value was accepted. A failure is logged and nothing more:
    // the ids stay in memory, so this run still refuses a second conversion.
    if (!preferences.setValue(convertedIdsKey, m_converted) || !preferences.flush())
        quotationLog("QuotationProvider.createJobCardFromQuotation: ",
                     QStringLiteral("the converted quotations could not be stored"));
}

QCoro::Task<WriteOutcome> QuotationProvider::createJobCardFromQuotation(QuotationModel quotation) {
    const QString id = quotation.id;
    if (!QuotationService::quotations().isServerId(id))
        co_return WriteOutcome{false, QStringLiteral("This quotation is not saved yet")};
    // Nothing is awaited between this check and the insert into `m_converting`, so two calls for
    // one quotation cannot both get through.
    if (m_converting.contains(id))
        co_return WriteOutcome{false, QStringLiteral("This quotation is already being converted")};
    if (m_converted.contains(id))
        co_return WriteOutcome{false, QStringLiteral("This quotation is already a job card")};

    Json body = quotation.jobCardBody();
    m_converting.insert(id);
    // Listeners hear of it before the request starts, as `isLoading()` and `isConverting()` have
    // just changed.
    notifyListeners();

    QPointer<QuotationProvider> self(this);
    // A conversion left unanswered is looked for by its job number before it goes again.
    const QString number = quotation.jobNo.value_or(QString()).trimmed();
    // `mutable` lets the body be moved out of the lambda, which therefore carries it for a single
    // call.
    UnsettledWrites::Send send = [body = std::move(body), number]() mutable {
        return sentJobCard(std::move(body), number);
    };
    UnsettledWrites::Look look = &JobCardService::lookForJobNo;
    QCoro::Task<WriteOutcome> write =
        m_unsettledJobCards.run(number, std::move(look), std::move(send));
    // The tracker decides by the job number whether to look first or send at once, and answers
    // with the final outcome.
    const WriteOutcome outcome = co_await std::move(write);
    if (!self)
        co_return outcome;
    // Removed after success and failure alike; otherwise a failed conversion could not be tried
    // again.
    m_converting.remove(id);
    if (outcome.ok) {
        m_converted.append(id);
        storeConverted();
    } else {
        // The log prefers the description and falls back to the message when there is none.
        quotationLog("Error creating job card from quotation: ",
                     outcome.description.isEmpty() ? outcome.message : outcome.description);
    }
    // Comes after both id collections are updated, so listeners never see a finished conversion as
    // neither running nor done.
    notifyListeners();
    co_return outcome;
}
