#pragma once

#include "core/utils/json.h"
#include "models/quotation_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The quotations (a `RecordStore`), the quotation form's metadata and the quotations already
// turned into job cards. Made on first lookup, it starts the list load (silent) and then the
// metadata load, and reads the converted ids from the preferences.
//
// Outcomes tell the truth. A create shows the quotation at once under a local id ("QUO-" and the
// clock's milliseconds), the server's record replaces it, a confirmed answer without a record
// keeps it and reloads the list; an update shows the sent fields at once; a delete takes the
// quotation out at once. A refused or failed write puts the list back as it was (a deleted
// quotation at its old place) and answers not done with the server's message. A create without a
// customer, vehicle or branch id sends nothing. A status changes only once the server's `status`
// says done. A conversion into a job card is recorded (and stored under "converted_quotation_ids")
// only once the server confirmed it; a second conversion of a quotation while one runs is refused.
// Ids made here are never sent.
class QuotationProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit QuotationProvider(QObject *parent = nullptr);
    ~QuotationProvider() override;

    // The preference key of the converted quotations' ids (a list of texts).
    static const QString convertedIdsKey;

    const QList<QuotationModel> &quotations() const { return m_quotations.records(); }
    RecordStore<QuotationModel> &quotationStore() { return m_quotations; }
    const RecordStore<QuotationModel> &quotationStore() const { return m_quotations; }
    const QuotationMetadataModel &metadata() const { return m_metadata; }
    // A visible list load or a job-card creation runs.
    bool isLoading() const { return m_quotations.loading() || !m_converting.isEmpty(); }
    const std::optional<QString> &loadFailure() const { return m_quotations.loadFailure(); }

    // The quotation was turned into a job card (in this run or an earlier one).
    bool isConverted(const QString &id) const { return m_converted.contains(id); }
    bool isConverting(const QString &id) const { return m_converting.contains(id); }
    // Some quotation is being turned into a job card.
    bool isConvertingAny() const { return !m_converting.isEmpty(); }
    const QStringList &convertedIds() const { return m_converted; }

    // Replaces the list with the server's; a failure keeps it (logged). Unless `silent`, shows the
    // loading flag. Never throws.
    QCoro::Task<> fetchQuotations(bool silent = false);
    // The server's record, which also replaces the listed one; else the listed one, or none.
    QCoro::Task<std::optional<QuotationModel>> getQuotationDetail(QString id);
    // A create whose outcome is unknown is looked for before it is sent again, by its customer,
    // vehicle, date and charge among the quotations made since; one that may be it answers
    // `unsure`, nothing sent, saying what was found ("A quotation for Priya Nair, ₹777 was saved
    // at 10:32."): the user keeps it (`keepFoundQuotation`) or saves another
    // (`addAnotherQuotation`).
    QCoro::Task<WriteOutcome> addQuotation(QuotationModel quotation);
    WriteOutcome keepFoundQuotation(const QuotationModel &quotation);
    QCoro::Task<WriteOutcome> addAnotherQuotation(QuotationModel quotation);
    QCoro::Task<WriteOutcome> updateQuotation(QString id, QuotationModel quotation);
    QCoro::Task<WriteOutcome> deleteQuotation(QString id);
    // The server's metadata replaces the held one; a failure keeps it. Notifies at its end.
    QCoro::Task<> fetchMetadata();
    // The status page's data; every failure ("Failed to load status details" among them) reaches
    // the caller.
    QCoro::Task<Json> getQuotationStatusDetails(QString id);
    // Sends the status chosen from the text ("approve" 1 "Approved", "reject" 2 "Rejected", else
    // 0 "Pending"); the listed quotation shows it once the server's `status` says done.
    QCoro::Task<WriteOutcome> updateStatus(QString id, QString status);
    // Sends {`service_id`, `job_no`, `cust_id`, `vehi_id`} to the workshop's add-jobcard; done only
    // when its `success` is true, and then the id is recorded as converted. A conversion whose
    // answer did not come in time is looked for by its job number among the job cards before it
    // is sent again, so that one quotation never makes two job cards.
    QCoro::Task<WriteOutcome> createJobCardFromQuotation(QuotationModel quotation);

    static std::pair<qint64, QString> statusOf(const QString &text);
    // What the form offers before the server's metadata comes.
    static QuotationMetadataModel builtInMetadata();

private:
    RecordStore<QuotationModel>::Rules quotationRules();
    void storeConverted();
    // The conversion's request, run to its outcome; an answer that says nothing of it (`null`)
    // is done once the job cards hold `number`.
    static QCoro::Task<WriteOutcome> sentJobCard(Json body, QString number);

    RecordStore<QuotationModel> m_quotations;
    UnsettledWrites m_unsettledJobCards;
    QuotationMetadataModel m_metadata;
    QStringList m_converted;
    QSet<QString> m_converting;
};
