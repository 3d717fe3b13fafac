/*
 * Keeps the invoice list, the invoice metadata, the print templates and the payments taken, and
 * tells other areas when an invoice's money changes. List reads and invoice writes go through one
 * record store, whose rules point it at the service calls and at the shared error text. A payment
 * runs through an unsettled-writes tracker keyed by its payment number, so a retry looks in the
 * server's history before it sends again; once taken, it is patched into the listed invoice or the
 * list is read again. Code that resumes after a suspension tests a QPointer before it touches
 * members, since the provider may be gone by then.
 */
#include "providers/invoice_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/billing_json.h"
#include "models/invoice_payment.h"
#include "providers/billing_rules.h"
#include "records/api/api_client.h"
#include "records/store/write_texts.h"
#include "services/api/invoice_service.h"
#include "services/api/jobcard_service.h"
#include "services/api/record_news.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QUrl>
#include <cmath>

namespace {

InvoiceService &invoiceService() {
    return InvoiceService::instance();
}

void invoiceLog(const char *label, const QString &text) {
    qCDebug(lcBilling).noquote().nospace() << QLatin1String(label) + text;
}

// The result is empty only when the key is not found. In the number lookup below, a found
// `Invoice_Number`, even one with empty text, therefore wins over `invoice_number`.
std::optional<QString> sentString(const Json &body, const char *key) {
    if (const Json *value = JsonReader::find(body, {key}))
        return JsonReader::text(*value);
    return std::nullopt;
}

// The invoice a job card's step made, as a write's answer.
QCoro::Task<WriteAnswer<InvoiceModel>> jobCardInvoiceAnswer(QString jobCardId, Json body) {
    // The arguments are taken by value and moved on, so nothing here depends on the caller's
    // variables while the request is pending.
    const Json answer = co_await JobCardService::instance().createInvoiceAnswer(
        std::move(jobCardId), std::move(body));
    co_return madeRecordAnswer<InvoiceModel>(answer);
}

} // namespace

// ---- The store ----------------------------------------------------------------------------------

RecordStore<InvoiceModel>::Rules InvoiceProvider::invoiceRules() {
    // Starts from the optimistic preset and then fills in the invoice's own calls and texts. The
    // load failure rule captures `this` and the write texts hold a pointer to `m_error`, so these
    // rules must not be used beyond the life of this provider.
    auto rules = RecordStore<InvoiceModel>::Rules::optimistic(InvoiceService::invoices());
    rules.list = [](RecordStore<InvoiceModel>::PageSink onPage) {
        return invoiceService().getInvoices(std::move(onPage));
    };
    // The file list is dropped: an invoice goes out as JSON only, for updates as well.
    rules.add = [](Json body, FileEntries) {
        return invoiceService().createInvoice(std::move(body));
    };
    rules.update = [](QString id, Json body, FileEntries) {
        return invoiceService().updateInvoice(std::move(id), std::move(body));
    };
    rules.remove = [](QString id) { return invoiceService().deleteInvoice(std::move(id)); };
    // The invoice a job card's step makes is answered as stored: its row and print show the
    // server's invoice, read again.
    rules.readMadeAgain = true;
    rules.detailFailed = [](const QString &description) {
        invoiceLog("InvoiceProvider.getInvoiceDetail error: ", description);
    };
    // Gives a row an id made here, with the `INV-` prefix, before the server has given it one.
    // `recordPayment` turns away ids that are not the server's.
    rules.newLocalId = [](const RecordStore<InvoiceModel> &store) {
        return BillingRules::clockId(store, QStringLiteral("INV-"));
    };
    // An invoice is named by its number: a create left unanswered is looked for by it.
    rules.sentNumber = [](const Json &body) {
        // A job card's invoice sends it as `invoice_number`.
        return sentString(body, "Invoice_Number")
            .value_or(sentString(body, "invoice_number").value_or(QString()))
            .trimmed();
    };
    // Trimmed just as the sent number is, so that stray spaces on either side do not hide a match.
    rules.heldNumber = [](const InvoiceModel &invoice) { return invoice.invoiceNumber.trimmed(); };
    // An update sends a few fields: what is shown is the held invoice with those fields, its
    // status words those of the code sent.
    rules.merged = [](const InvoiceModel &held, const Json &body) -> std::optional<InvoiceModel> {
        InvoiceModel merged = held;
        FieldTable::merge(merged, InvoiceModel::updateFields(), body);
        // The wording is derived from the code after the merge, so the two cannot disagree in the
        // row shown. Without a code, the wording that the merge left stays.
        if (merged.paymentStatusCode)
            merged.paymentStatus = InvoiceModel::statusText(*merged.paymentStatusCode);
        return merged;
    };
    rules.loadFailed = [this](const QString &description, bool newest) {
        invoiceLog("InvoiceProvider.fetchInvoices error: ", description);
        // A superseded load is still logged, but it must not put its error over the state of a
        // newer one.
        if (newest)
            m_error = description;
    };
    rules.writes = WriteTexts::logging(
        &lcBilling, "InvoiceProvider.addInvoice error: ", "InvoiceProvider.updateInvoice error: ",
        "InvoiceProvider.deleteInvoice error: ", WriteTexts::Logged::AddsAndDescribed);
    rules.writes.addFailed = QStringLiteral("Failed to add invoice");
    rules.writes.updateFailed = QStringLiteral("Failed to update invoice");
    rules.writes.removeFailed = QStringLiteral("Failed to delete invoice");
    rules.writes.error = &m_error;
    rules.writes.errorIsDescription = true;
    return rules;
}

InvoiceProvider::InvoiceProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_invoices(this, RecordNews::telling(invoiceRules(), RecordNews::Records::Invoices, this)) {
    // A suggestion to show until the metadata read started below answers; it also stays if that
    // read fails.
    m_metadata.nextInvoiceNo = BillingRules::firstNumberOfYear("INV-");
    // An invoice made, changed or deleted by another area's write: the list is read again.
    RecordNews::follow(this, {RecordNews::Records::Invoices}, [this] {
        fetchInvoices(true);
        fetchMetadata();
    });
    // Neither task is awaited: both start here and finish later, so the list may still be empty
    // when the constructor returns. The load is silent, so listeners hear of it at its end and not
    // at its start.
    fetchInvoices(true);
    fetchMetadata();
}

InvoiceProvider::~InvoiceProvider() = default;

// ---- Loads and writes ---------------------------------------------------------------------------

QCoro::Task<> InvoiceProvider::fetchInvoices(bool silent) {
    // A silent load leaves an error already on show alone, because the user did not ask for this
    // read. A load that is not silent clears it first.
    if (!silent)
        m_error.reset();
    co_await m_invoices.load(
        {.showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true});
}

QCoro::Task<std::optional<InvoiceModel>> InvoiceProvider::getInvoiceDetail(QString id) {
    // The id only: a detail carries the customer's contact details.
    invoiceLog("InvoiceProvider.getInvoiceDetail: ", id);
    return BillingRules::detailOrListed(this, m_invoices, std::move(id));
}

QCoro::Task<WriteOutcome> InvoiceProvider::addInvoice(InvoiceModel invoice) {
    // The body is built before `invoice` is moved into `shown` below; the other way round it would
    // be read from a moved-from model. When a required value is missing there is no JSON, and the
    // text naming it becomes both the error and the outcome, with nothing sent.
    FieldTable::Body body = invoice.createBody();
    if (!body.json) {
        m_error = body.missing;
        notifyListeners();
        co_return WriteOutcome{false, body.missing};
    }
    m_error.reset();
    notifyListeners();
    QPointer<InvoiceProvider> self(this);
    FileEntries files;
    // The full model goes along with the body, so the store has an invoice to show that holds more
    // than the fields sent.
    std::optional<InvoiceModel> shown(std::move(invoice));
    const WriteOutcome outcome =
        co_await m_invoices.add(std::move(*body.json), std::move(files), std::move(shown));
    if (!self)
        co_return outcome;
    notifyListeners();
    // The number just used is taken, or was refused as taken meanwhile: the next suggestion
    // comes from the server again.
    if (!outcome.unknown && !outcome.unsure)
        fetchMetadata();
    co_return outcome;
}

QCoro::Task<WriteOutcome> InvoiceProvider::addJobCardInvoice(QString jobCardId, Json body) {
    // The call captures copies and copies them again when it runs, so it can run more than once
    // with the same id and body.
    RecordStore<InvoiceModel>::AnswerCall call = [jobCardId, body] {
        return jobCardInvoiceAnswer(jobCardId, body);
    };
    // Returns the store's task directly, without waiting here. The error state is not cleared and
    // no metadata is read at this point, unlike in `addInvoice`.
    return m_invoices.addThrough(body, std::move(call), "CreateInvoiceDialog create error: ",
                                 QStringLiteral("Failed to create invoice"));
}

QCoro::Task<WriteOutcome> InvoiceProvider::updateInvoice(QString id, InvoiceModel invoice) {
    m_error.reset();
    notifyListeners();
    QPointer<InvoiceProvider> self(this);
    // Only the fields of the update body are sent; the `merged` rule lays those same fields over
    // the held invoice for display.
    Json body = invoice.updateBody();
    FileEntries files;
    const WriteOutcome outcome =
        co_await m_invoices.update(std::move(id), std::move(body), std::move(files));
    if (self)
        notifyListeners();
    co_return outcome;
}

QCoro::Task<WriteOutcome> InvoiceProvider::deleteInvoice(QString id) {
    QPointer<InvoiceProvider> self(this);
    // The invoice is copied before the removal, because its paid amount and type are needed
    // afterwards, when the list may no longer hold it. An invoice that is not listed is still
    // deleted, but no news of moved money is told for it.
    const InvoiceModel *listed = m_invoices.find(id);
    const std::optional<InvoiceModel> deleted =
        listed ? std::optional<InvoiceModel>(*listed) : std::nullopt;
    const WriteOutcome outcome = co_await m_invoices.remove(std::move(id));
    if (self && !outcome.ok)
        notifyListeners();
    // The payments went with it: the receipts, the reports and its part sale follow.
    if (outcome.ok && deleted)
        tellMoneyMoved(*deleted);
    co_return outcome;
}

void InvoiceProvider::tellMoneyMoved(const InvoiceModel &invoice) {
    // Compared in whole paise, so that a tiny floating point remainder does not count as a
    // payment.
    if (MoneySums::paise(invoice.paidAmount) > 0)
        RecordNews::tell(RecordNews::Records::Payments);
    // Either sign is enough: the type code 2, or a type text containing "part" in any letter case.
    // A part sale with money paid tells both kinds of news.
    const bool partSale = invoice.typeCode == 2 || invoice.type.value_or(QString()).contains(
                                                       QLatin1String("part"), Qt::CaseInsensitive);
    if (partSale)
        RecordNews::tell(RecordNews::Records::PartSales);
}

QCoro::Task<> InvoiceProvider::fetchMetadata() {
    QPointer<InvoiceProvider> self(this);
    // Numbers this read so that overlapping reads settle by start order. If reads 4 and 5 overlap
    // and 4 answers last, 4 no longer equals the counter and is dropped. It is dropped too when
    // read 5 fails, and the held metadata then stays.
    const int read = ++m_metadataReads;
    std::optional<InvoiceMetadataModel> metadata;
    try {
        metadata = co_await invoiceService().getMetadata();
    } catch (const std::exception &error) {
        invoiceLog("InvoiceProvider.fetchMetadata error: ", failureDescription(error));
    }
    // A newer read is under way: its answer, not this older one, is the server's latest.
    if (!self || read != m_metadataReads)
        co_return;
    // After a failure the held metadata is kept, and listeners are still told that the read has
    // ended.
    if (metadata)
        m_metadata = std::move(*metadata);
    notifyListeners();
}

// ---- Templates ----------------------------------------------------------------------------------

std::optional<GarageInvoiceTemplateModel> InvoiceProvider::selectedTemplate() const {
    // Empty both when nothing is chosen and when the chosen id is not among the held templates, so
    // callers cannot tell the two apart. The result is a copy and stays valid when the list is
    // replaced.
    if (!m_selectedTemplateId)
        return std::nullopt;
    for (const GarageInvoiceTemplateModel &candidate : m_templates) {
        if (candidate.id == *m_selectedTemplateId)
            return candidate;
    }
    return std::nullopt;
}

QList<GarageInvoiceTemplateModel> InvoiceProvider::builtInTemplates() {
    const QUrl base(ApiClient::instance().apiBase());
    // Leaves the scheme, host and port of the API base. The preview images lie under the host's
    // root and not under the API's path.
    const QString apiHost = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                          QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                .toString(QUrl::StripTrailingSlash);
    QList<GarageInvoiceTemplateModel> list;
    // The default entry comes first and takes its picture from the preview host, unlike the
    // numbered ones. `fetchTemplates` falls back to this same id when nothing is selected, so the
    // two must stay equal.
    list.append({QStringLiteral("serviceinvoicemodel"), QStringLiteral("Default Template"),
                 GarageInvoiceTemplateModel::previewHost +
                     QStringLiteral("/assets/images/invoices/invoice_1.png")});
    // The id is also the picture's file name: n = 7 gives the id `invoice_7`, the name "Invoice
    // Format 7" and a path ending in `invoice_7.png`. With the default entry the list has 21
    // templates.
    for (int n = 1; n <= 20; ++n) {
        const QString id = QStringLiteral("invoice_") + QString::number(n);
        list.append({id, QStringLiteral("Invoice Format ") + QString::number(n),
                     apiHost + QStringLiteral("/public/assets/images/invoices/") + id +
                         QStringLiteral(".png")});
    }
    return list;
}

QCoro::Task<> InvoiceProvider::fetchTemplates() {
    m_loadingTemplates = true;
    m_templateError.reset();
    notifyListeners();
    QPointer<InvoiceProvider> self(this);
    // Declared outside the try so that a failed request goes on to the fallback below instead of
    // returning: the picker gets templates either way, with `m_templateError` set beside them.
    std::optional<Json> answer;
    try {
        answer = co_await invoiceService().getTemplates();
    } catch (const std::exception &error) {
        if (self) {
            invoiceLog("InvoiceProvider.fetchTemplates error: ", failureDescription(error));
            m_templateError = failureDescription(error);
        }
    }
    if (!self)
        co_return;
    if (answer) {
        // An answer without a selection keeps the one held.
        if (const Json *selected = JsonReader::find(*answer, {"selected_template"}))
            m_selectedTemplateId = JsonReader::text(*selected);
        if (const Json *list = JsonReader::find(*answer, {"templates"}); list && list->is_array()) {
            // Cleared only once the answer is known to hold an array. An answer without one keeps
            // the held templates, while an empty array leaves the list empty and so brings in the
            // built-in ones.
            m_templates.clear();
            for (const Json &entry : BillingJson::objectsOf(*list, "templates"))
                m_templates.append(GarageInvoiceTemplateModel::fromJson(entry));
        }
    }
    if (m_templates.isEmpty()) {
        m_templates = builtInTemplates();
        // A selection already known is never replaced by the default, even when the built-in list
        // does not contain it.
        if (!m_selectedTemplateId)
            m_selectedTemplateId = QStringLiteral("serviceinvoicemodel");
    }
    m_loadingTemplates = false;
    notifyListeners();
}

QCoro::Task<WriteOutcome> InvoiceProvider::updateSelectedTemplate(QString templateId) {
    // Marks which template is being saved; it is reset on success and on failure, so a waiting
    // state tied to it ends either way.
    m_updatingTemplateId = templateId;
    m_templateError.reset();
    notifyListeners();
    QPointer<InvoiceProvider> self(this);
    WriteOutcome outcome;
    try {
        const Json answer = co_await invoiceService().updateSelectedTemplate(templateId);
        const Json *code = JsonReader::find(answer, {"code"});
        // Two forms of success are accepted: a true status, or a numeric `code` equal to 200.
        // Reading it as a double lets 200 and 200.0 both pass, while a `code` sent as the string
        // "200" does not count here.
        outcome.ok = DeleteRules::statusTrue(answer) ||
                     (code && code->is_number() && code->get<double>() == 200.0);
        if (!outcome.ok) {
            const Json *message = JsonReader::find(answer, {"message"});
            outcome.message = message && message->is_string()
                                  ? JsonReader::text(*message)
                                  : QStringLiteral("Failed to update template");
            outcome.description = outcome.message;
        }
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
        // The exception can be captured only inside the handler, and it has to be stored before
        // `told` receives the outcome.
        outcome.failure = std::current_exception();
        invoiceLog("InvoiceProvider.updateSelectedTemplate error: ", outcome.description);
        // Chosen or not is unknown: choosing it again sends it once more.
        outcome = UnsettledWrites::told(std::move(outcome), RecordWrite::Update);
    }
    // Covers a failure whose text came out empty, so that the user gets some message.
    if (outcome.message.isEmpty() && !outcome.ok)
        outcome.message = QStringLiteral("Failed to update template");
    if (!self)
        co_return outcome;
    // The selection changes only after the server's yes; on failure the earlier one stays in force
    // and the error is set.
    if (outcome.ok)
        m_selectedTemplateId = templateId;
    else
        m_templateError = outcome.description;
    m_updatingTemplateId.reset();
    notifyListeners();
    co_return outcome;
}

// ---- Payments -----------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> InvoiceProvider::recordPayment(QString invoiceId, QString date,
                                                         QString note, QString paymentNumber,
                                                         QString paymentType, double amount) {
    using JsonReader::toUtf8;
    // An invoice still under an id made on this client cannot be named to the server, so nothing
    // is sent. This check and the next return before `m_error` is touched.
    if (!InvoiceService::invoices().isServerId(invoiceId))
        co_return WriteOutcome{false, QStringLiteral("This invoice is not saved yet")};
    // The finite check is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
    // pass as a valid amount, and so would positive infinity.
    if (!std::isfinite(amount) || amount <= 0)
        co_return WriteOutcome{false, QStringLiteral("Please enter an amount above 0")};
    m_error.reset();
    notifyListeners();

    Json body = InvoicePayment{date, note, paymentNumber, paymentType, amount}.body();

    QPointer<InvoiceProvider> self(this);
    // A payment left unanswered is looked for in the invoice's history before it goes again.
    const bool retried = m_unsettledPayments.isUnsettled(paymentNumber);
    // Taken without a word: the list is read again for the server's own figures.
    auto unspoken = std::make_shared<bool>(false);
    // The body is moved out when the call runs, so this sender carries its payload for one send. A
    // later attempt by the user enters `recordPayment` again and builds a new body. The shared
    // flag lets the coroutine report back after the lambda has handed over.
    UnsettledWrites::Send send = [invoiceId, body = std::move(body), unspoken]() mutable {
        return sentPayment(invoiceId, std::move(body), unspoken);
    };
    // The payment found, when its values differ from these.
    auto recorded = std::make_shared<std::optional<double>>();
    // What a payment found under the same number is compared with: a different amount or type
    // means that it is not the payment as entered now.
    const SentPayment asked{amount, paymentType};
    UnsettledWrites::Look look = [invoiceId, asked, recorded](QString number) {
        return historyHolds(invoiceId, std::move(number), asked, recorded);
    };
    // The payment number is the key under which an unanswered payment is remembered. `retried` has
    // to be read before this call, as running the write can change that state.
    QCoro::Task<WriteOutcome> write =
        m_unsettledPayments.run(paymentNumber, std::move(look), std::move(send));
    WriteOutcome outcome = co_await std::move(write);
    if (!self)
        co_return outcome;
    // The history holds this number with another amount or type. If the user first sent 500
    // without an answer and then retried with 600, the message names the 500 on record. When the
    // record's amount cannot be read, the message leaves the amount out.
    if (outcome.unsure) {
        // Never the edited values as saved: what the server holds under that number.
        outcome.message = *recorded ? QStringLiteral("Payment %1 of %2 was recorded")
                                          .arg(paymentNumber, MoneyText::rupees(**recorded, 2))
                                    : QStringLiteral("Payment %1 was recorded").arg(paymentNumber);
        outcome.description = outcome.message;
        // Remembered for `keepRecordedPayment`, which tells the news with the recorded amount, or
        // with the amount asked when none could be read. `settlePayment` drops the entry without
        // any news.
        m_recordedPayments.insert(paymentNumber, {invoiceId, recorded->value_or(amount)});
        co_return outcome;
    }
    if (!outcome.ok) {
        invoiceLog("InvoiceProvider.recordPayment error: ", outcome.description);
        m_error = outcome.description;
        notifyListeners();
        // Perhaps taken: the list shows the invoice's payment state as the server holds it, so
        // that nobody pays again on a stale Unpaid.
        if (outcome.unknown)
            fetchInvoices(true);
        co_return outcome;
    }
    // After a time-out the list may or may not hold the payment already: the server's word.
    // Found or sent again, the payment is held now: its news is told as a first one's.
    tellPaymentTaken(invoiceId, amount);
    // The amount is not added locally after a retry: the list may already contain the first
    // attempt, and 500 added to a paid amount that includes it would show 1000. The silent read
    // brings the server's figures instead.
    if (retried) {
        fetchInvoices(true);
        co_return outcome;
    }

    if (const InvoiceModel *listed = m_invoices.find(invoiceId)) {
        const double paid = MoneySums::sum({listed->paidAmount, amount});
        // Code 2 when the paid sum covers the grand total, else 1. With a total of 1000 and 400
        // paid before, a payment of 600 gives 2 and one of 500 gives 1. Comparing whole paise
        // keeps rounding in the doubles from leaving a fully paid invoice at 1.
        const qint64 code = MoneySums::paise(listed->grandTotal) <= MoneySums::paise(paid) ? 2 : 1;
        QList<Json> history = listed->paymentHistory.value_or(QList<Json>());
        // The entry's id is the local clock in milliseconds and not a server id; it serves until
        // the invoice is read again.
        history.append(Json{{"id", QDateTime::currentMSecsSinceEpoch()},
                            {"payment_number", toUtf8(paymentNumber)},
                            {"amount", amount},
                            {"payment_type", toUtf8(paymentType)},
                            {"payment_date", toUtf8(date)},
                            {"note", toUtf8(note)}});
        // The copy is complete before the store replaces the record, so `listed` is not needed
        // after that. The payment method becomes that of this latest payment, whatever earlier
        // payments used.
        InvoiceModel paidInvoice =
            listed->copyWith({.paidAmount = paid,
                              .paymentHistory = std::move(history),
                              .paymentMethod = paymentType,
                              .paymentStatus = InvoiceModel::statusText(code),
                              .paymentStatusCode = code});
        m_invoices.state().replace(invoiceId, std::move(paidInvoice));
    }
    notifyListeners();
    // Runs after the local patch, so the row shows the payment at once and the server's figures
    // follow.
    if (*unspoken)
        fetchInvoices(true);
    co_return outcome;
}

QCoro::Task<WriteOutcome> InvoiceProvider::sentPayment(QString invoiceId, Json body,
                                                       std::shared_ptr<bool> unspoken) {
    // Starts as done and sent, and only an exception turns it into a failure. A false result from
    // the service is not a failure: it sets `unspoken`, which makes the caller read the list
    // again.
    WriteOutcome outcome{true};
    outcome.sent = true;
    try {
        *unspoken = !co_await invoiceService().recordPayment(std::move(invoiceId), std::move(body));
    } catch (const std::exception &error) {
        // The exception becomes an outcome instead of leaving the coroutine, and the original is
        // kept in `failure`.
        outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

void InvoiceProvider::tellPaymentTaken(const QString &invoiceId, double amount) const {
    InvoiceModel taken;
    if (const InvoiceModel *listed = m_invoices.find(invoiceId))
        taken = *listed;
    // The listed invoice supplies only the type here. Its paid amount is overwritten with this
    // payment's, so that the payment news depends on the money just taken and not on earlier
    // totals.
    taken.paidAmount = amount;
    tellMoneyMoved(taken);
}

WriteOutcome InvoiceProvider::keepRecordedPayment(const QString &paymentNumber) {
    // Settled first, so that the number is no longer treated as an open payment. The recorded
    // entry is read before it is removed below, since the iterator is not valid after the removal.
    // With no entry for the number no news is told, but the list is still read again and the
    // outcome is done.
    m_unsettledPayments.settle(paymentNumber);
    // The payment kept is held on the server: told as any payment taken.
    if (const auto recorded = m_recordedPayments.constFind(paymentNumber);
        recorded != m_recordedPayments.cend())
        tellPaymentTaken(recorded->invoiceId, recorded->amount);
    m_recordedPayments.remove(paymentNumber);
    fetchInvoices(true);
    WriteOutcome kept{true};
    kept.sent = true;
    return kept;
}

void InvoiceProvider::settlePayment(const QString &paymentNumber) {
    // Forgets the number on both sides without telling news or reading the list, unlike
    // `keepRecordedPayment`.
    m_unsettledPayments.settle(paymentNumber);
    m_recordedPayments.remove(paymentNumber);
}

QCoro::Task<std::optional<UnsettledWrites::Sighting>>
InvoiceProvider::historyHolds(QString invoiceId, QString number, SentPayment asked,
                              std::shared_ptr<std::optional<double>> recorded) {
    using Sighting = UnsettledWrites::Sighting;
    // A failure of this request is not caught here and passes to whoever awaits the look.
    const Json reply = co_await invoiceService().getPaymentHistory(std::move(invoiceId));
    // A reply without a records array proves nothing, so the answer is empty and not `Absent`,
    // which would claim that the payment is not there.
    const Json *records = JsonReader::find(reply, {"payment_records"});
    if (!records || !records->is_array())
        co_return std::nullopt;
    // The first record with the number decides and later ones are not read. The record's number is
    // trimmed before comparing, but `number` is used as given.
    for (const Json &record : *records) {
        if (JsonReader::readText(record, {"payment_number", "paymentno"}).trimmed() != number)
            continue;
        // Found by its number: the payment sent, unless it holds another amount or type.
        const Json *amount = JsonReader::find(record, {"amount"});
        // A missing or unreadable amount stays empty. It then cannot equal the amount asked, so
        // the record ends as `Unsure` with no recorded amount.
        const std::optional<double> held =
            amount ? JsonReader::tryParseReal(*amount) : std::nullopt;
        const QString type =
            JsonReader::readText(record, {"payment_type", "paymentMethod"}).trimmed();
        // Asked for 500 by "Cash", a record of 500.00 by "cash" is `Found`; one of 450 is `Unsure`
        // and hands 450 back through `recorded`. A record that names no type is matched by its
        // amount alone.
        const bool sameAmount = held && MoneySums::paise(*held) == MoneySums::paise(asked.amount);
        const bool sameType =
            type.isEmpty() || type.compare(asked.type.trimmed(), Qt::CaseInsensitive) == 0;
        if (sameAmount && sameType)
            co_return Sighting::Found;
        *recorded = held;
        co_return Sighting::Unsure;
    }
    co_return Sighting::Absent;
}

QCoro::Task<std::optional<Json>> InvoiceProvider::getPaymentHistory(QString invoiceId) {
    try {
        // Awaited inside the try, so that a failure of the request is caught here; it is logged
        // and answered as an empty result. `m_error` is left alone.
        co_return co_await invoiceService().getPaymentHistory(std::move(invoiceId));
    } catch (const std::exception &error) {
        invoiceLog("InvoiceProvider.getPaymentHistory error: ", failureDescription(error));
    }
    co_return std::nullopt;
}
