#pragma once

// One list a holder keeps, with every load and write of it. A holder is a set of stores plus the
// rules of its own records; a store is a member of its holder and tells the holder's listeners of
// every change a reader can see.
//
// What a store does for every record type:
// - load: the whole list through the collection's paging, the first page shown at once while the
//   rest arrive, then the rest appended to it as one run of rows (a model over the list inserts
//   them rather than starting again); the newest load wins, a write outdates older loads, a
//   failed load keeps the list (or puts back what its first pages replaced);
// - writes, each answering one `WriteOutcome` (done, the text to show, the text to log, and what
//   a failed call threw, so that a holder can log failures and refusals apart):
//   optimistic ones change the list before the request goes out and undo exactly their own change
//   when the server refuses or the call fails (a removed record goes back at its old index);
//   confirmed ones change the list only with what the server confirmed;
// - detail: one record read by its id off the UI thread, replacing the held one (`detail`);
// - ids: records made here carry local ids that are never sent; a record whose create is still
//   running is changed and deleted here only; an answer arriving after the holder is gone is
//   dropped.
// - answers: a write's answer is laid over the record as sent (records/store/record_merge.h): what
//   the server answered wins, what it did not answer stays as sent; a whole record thus replaces
//   it and a partial one (a few keys) keeps the rest.
// What differs between record types is given as `Rules`: the collection and the calls that reach
// it, the write modes, local ids, how a reply is merged, what a confirmed write without a record
// keeps, what a failed load leaves behind (`loadFailed`: a holder's error text), and the values a
// holder derives from the list (`changed`: brought up to date before listeners hear of a change).
// A holder names each rule once where it makes its store, its writes' log lines, fallback texts
// and error text included (`writes`, records/store/write_texts.h), so that a holder's write is one
// call of its store. Presets give the common starts (`Rules::optimistic` and `Rules::confirmed`
// with their `writes`, `Rules::keptHere`, `Rules::stampedIds`), on which a holder names only its
// differences.
//
// Writes take plain values (a body, files, the record to show), so that a caller never builds a
// function inside a co_await expression.

#include "core/utils/json.h"
#include "records/api/off_thread.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"
#include "records/store/content_probe.h"
#include "records/store/list_state.h"
#include "records/store/missing_id.h"
#include "records/store/record_merge.h"
#include "records/store/sent_write.h"
#include "records/store/unsettled_writes.h"
#include "records/store/write_outcome.h"
#include "records/store/write_texts.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

enum class WriteMode {
    // The list changes at once and is put back when the write is not done.
    Optimistic,
    // The list changes only with what the server confirmed.
    Confirmed,
};

// A local id: `prefix` and the epoch milliseconds, strictly increasing over every list, so that two
// records made in the same millisecond differ.
inline QString stampedLocalId(const char *prefix) {
    static qint64 last = 0;
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return QString::fromLatin1(prefix) + QString::number(last);
}

// The reader of a write's answer a store starts with: the `status` flag and the record, for a
// record with a JSON form (a list kept on this client only has none).
template <typename Record>
constexpr auto statusReaderOf() -> WriteAnswer<Record> (*)(const Json &) {
    if constexpr (requires(const Json &item) { Record::fromJson(item); })
        return &statusWriteAnswer<Record>;
    else
        return nullptr;
}

template <typename Record> class RecordStore {
public:
    using Records = QList<Record>;
    // Called with the records a load has so far and whether more pages follow.
    using PageSink = std::function<void(const Records &soFar, bool more)>;
    using ListCall = std::function<QCoro::Task<Records>(PageSink onPage)>;
    using AddCall = std::function<QCoro::Task<WriteAnswer<Record>>(Json body, FileEntries files)>;
    using UpdateCall =
        std::function<QCoro::Task<WriteAnswer<Record>>(QString id, Json body, FileEntries files)>;
    using RemoveCall = std::function<QCoro::Task<DeleteAnswer>(QString id)>;

    struct Rules {
        // The collection behind the default calls and the id rules.
        const RestCollection *collection = nullptr;
        // The list: by default every page of `collection`, each item read by Record::fromJson.
        ListCall list;
        // The writes: by default `collection`'s add, update and remove, each answer read by
        // `readAnswer` and confirmed by `deleteRule`.
        AddCall add;
        UpdateCall update;
        RemoveCall remove;
        Json listQuery = Json::object();
        WriteForm form;
        WriteAnswer<Record> (*readAnswer)(const Json &answer) = statusReaderOf<Record>();
        DeleteRule deleteRule = &DeleteRules::statusTrue;

        WriteMode addMode = WriteMode::Optimistic;
        WriteMode updateMode = WriteMode::Optimistic;
        WriteMode removeMode = WriteMode::Optimistic;
        // Updates / deletes of a record this list does not hold change nothing and send nothing
        // (else they are sent all the same).
        bool updateNeedsHeld = false;
        bool removeNeedsHeld = false;
        // Updates / deletes of a record never saved on the server (a local id) are refused: not
        // done, nothing sent (else they are made here only).
        bool refuseLocal = false;
        // A write not done, while the holder lives, before its caller has it: its log line, the
        // text shown where the server said nothing, and the holder's error text. An outcome
        // without a description sent nothing or was refused without a word.
        WriteTexts writes;
        // A delete of a record never saved on the server is done once the record is not held
        // here, whether or not it was (else only when one was taken out).
        bool localRemoveDone = false;

        // Whether an id names a server record (else it is kept on this client and never sent);
        // by default the collection's rule.
        std::function<bool(const QString &id)> isServerId;
        // A new local id, held by no record and no running create.
        std::function<QString(const RecordStore &store)> newLocalId;
        // Whether a confirmed update shows the record the server sent back (else the record as
        // sent stays).
        bool showUpdateReply = true;
        // A confirmed update of a record this list does not hold puts the record it shows first
        // (else it changes nothing here).
        bool updateShowsUnheld = false;
        // Reloads the list after an optimistic add the server confirmed without its record: by
        // default a plain load.
        std::function<void()> reload;
        // A confirmed add or update answered without a record. Adds: the record to show (none:
        // an optimistic add keeps its own and reloads the list; a confirmed add counts as not
        // saved). Updates: the record that replaces the held one (none: keep what is held).
        std::function<std::optional<Record>(const Json &body)> localRecord;
        std::function<std::optional<Record>(const Record &held, const Json &body)> merged;
        // A create that carries the number naming its record (an invoice number): that number
        // in the body sent, and a held record's. With both, a create whose outcome is unknown is
        // looked for in the list, read again, before it is sent again; found, it is done and not
        // sent twice (records/store/unsettled_writes.h). An answer without the record is not
        // taken on trust either: the list is read again and the create is done once it holds
        // the number.
        std::function<QString(const Json &body)> sentNumber;
        std::function<QString(const Record &record)> heldNumber;
        // A create of a record without a number (a quotation): what it holds, as one text, in
        // the body sent and in a held record. With both, a create whose outcome is unknown is
        // looked for before it is sent again among the records alike that were not held when it
        // was first sent: one, where the list was known then, is the record (done, not sent
        // twice); more, or one while the list was not known, may be it (`unsure`: the user
        // decides, `settleUnsure`).
        std::function<QString(const Json &body)> sentContent;
        std::function<QString(const Record &record)> heldContent;
        // Every other create is looked for by the values the record made from its body shows
        // (records/store/content_probe.h): the record `sentRecord` makes of the body (by default
        // Record::fromJson), where the body's keys are not those the record is read from. A
        // create that shows no value to look for it by says so when its outcome is unknown, and
        // the next save asks before it is sent again.
        std::function<Record(const Json &body)> sentRecord;
        // The holder asks the user about a record that may be the one sent (`unsure`, through
        // records/forms/unsure_write.h) and settles it (`settleUnsure`); else the store answers
        // it as not done, saying what it found, and the next save goes out.
        bool asksWhenUnsure = false;
        // A step that follows every create settled as made (a booked service opens its job
        // card): confirmed with its record, confirmed without it (or without its id) and found in
        // the records read again, answered `null` and found, or found on a retry after its
        // outcome was unknown. Called with the record made (none where the server sent none and
        // the records read again do not show it) and the body sent; its outcome is the create's,
        // its texts in place of the create's. A step not done leaves the create made but not
        // finished: the next save of the same body sends no create, it runs the step again on
        // the record made.
        std::function<QCoro::Task<WriteOutcome>(std::optional<Record> made, Json body)> followUp;
        // A load failed: its description, and whether it is the newest load. Called while the
        // holder lives, before listeners hear of the load's end.
        std::function<void(const QString &description, bool newest)> loadFailed;
        // As `loadFailed`, given what the load threw, for a holder whose texts tell the kinds of
        // failure apart.
        std::function<void(std::exception_ptr error, bool newest)> loadFailedWith;
        // The store changed the list: the holder brings what it derives from it up to date
        // before its listeners hear of the change.
        std::function<void()> changed;
        // A detail load failed (`detail`): its description, for the holder's log line. Called
        // while the holder lives.
        std::function<void(const QString &description)> detailFailed;
        // A write of this list was done, or perhaps done (its outcome unknown): the holder tells
        // those who show these records elsewhere (a count, another area's list, a suggested
        // number), so that they follow it. Called once per write, while the holder lives.
        std::function<void(RecordWrite write)> wrote;
        // A create of the holder's own (`addThrough`) is answered with the record as the server
        // stored it, not as it shows it (an invoice made from a job card names its customer and
        // vehicle by id alone): the record made is read again (`detail`, else the list) before
        // the create is done, so that its row shows, and prints, what the server holds.
        bool readMadeAgain = false;

        // Presets a holder starts from and then names its differences on.
        // A list that changes only with what the server confirmed: adds, updates and deletes
        // confirmed, each write not done settled by `writes`.
        static Rules confirmed(const RestCollection &collection, WriteTexts writes = {}) {
            Rules rules;
            rules.collection = &collection;
            rules.addMode = WriteMode::Confirmed;
            rules.updateMode = WriteMode::Confirmed;
            rules.removeMode = WriteMode::Confirmed;
            rules.writes = std::move(writes);
            return rules;
        }
        // A list that shows each write at once: adds, updates and deletes optimistic (undone at
        // their old index when not done), each settled by `writes`.
        static Rules optimistic(const RestCollection &collection, WriteTexts writes = {}) {
            Rules rules;
            rules.collection = &collection;
            rules.writes = std::move(writes);
            return rules;
        }
        // A list kept on this client only: no collection, none of its ids ever sent; the holder
        // names the list it keeps (`list`).
        static Rules keptHere() {
            Rules rules;
            rules.isServerId = [](const QString &) { return false; };
            return rules;
        }
        // Local ids `prefix` and the epoch milliseconds (stampedLocalId).
        static std::function<QString(const RecordStore &)> stampedIds(const char *prefix) {
            return [prefix](const RecordStore &) { return stampedLocalId(prefix); };
        }
    };

    RecordStore(ChangeNotifier *owner, Rules rules)
        : m_owner(owner)
        , m_rules(std::move(rules)) {}
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    const Records &records() const { return m_list.records; }
    bool loading() const { return m_list.loading; }
    // A load, silent ones included, has not ended yet.
    bool loadRunning() const { return m_loadsRunning > 0; }
    // The text to show for the newest load's failure (an ApiException's message); none once a
    // load has succeeded. A list page tells a failed load from an empty list by it.
    const std::optional<QString> &loadFailure() const { return m_loadFailure; }
    // A load of the list succeeded and the newest one did not fail: the list is the server's, so
    // a form may offer it alone (records added since are in it).
    bool known() const { return m_loadedOnce && !m_loadFailure; }
    qsizetype indexOf(const QString &id) const { return m_list.indexOf(id); }
    const Record *find(const QString &id) const { return m_list.find(id); }
    // A create of this record is still running.
    bool isPending(const QString &id) const { return m_pending.contains(id); }
    bool isServerId(const QString &id) const {
        if (m_pending.contains(id))
            return false;
        if (m_rules.isServerId)
            return m_rules.isServerId(id);
        return m_rules.collection ? m_rules.collection->isServerId(id) : !id.isEmpty();
    }
    const Rules &rules() const { return m_rules; }
    // The list itself, for a holder's own rules (a catalogue replaced from another answer). A
    // holder that changes it notifies its listeners itself.
    ListState<Record> &state() { return m_list; }

    struct LoadOptions {
        // false: a silent load, which leaves the loading flag alone.
        bool showLoading = true;
        // Listeners hear of the start (they show the loading state).
        bool notifyAtStart = false;
        // Listeners hear of the end even when nothing they see changed.
        bool notifyAtEnd = false;
    };

    // Replaces the list with the server's. Answers the failure's description when the load
    // failed (the list is kept); never throws.
    QCoro::Task<std::optional<QString>> load(LoadOptions options) {
        const LoadFailure failure = co_await loadOrFailure(options);
        if (!failure)
            co_return std::nullopt;
        co_return failureDescription(failure.error);
    }
    QCoro::Task<std::optional<QString>> load() { return load(LoadOptions()); }

    // What a failed load threw; empty when the load succeeded.
    struct LoadFailure {
        std::exception_ptr error;
        explicit operator bool() const { return bool(error); }
    };
    // As `load`, answering the failure itself, for a holder whose log lines tell the kinds of
    // failure apart.
    QCoro::Task<LoadFailure> loadOrFailure(LoadOptions options) {
        const auto ticket = m_list.beginLoad(options.showLoading);
        ++m_loadsRunning;
        if (options.notifyAtStart)
            notify();
        QPointer<ChangeNotifier> owner(m_owner);
        // The first page shows while the rest arrive; the rest joins it when the load ends.
        auto shown = std::make_shared<bool>(false);
        PageSink showFirst = [this, owner, ticket, shown](const Records &soFar, bool more) {
            if (!more || *shown || !owner)
                return;
            *shown = true;
            if (m_list.showPartial(ticket, soFar))
                notify();
        };
        std::optional<Records> answer;
        LoadFailure failure;
        try {
            QCoro::Task<Records> call = m_rules.list ? m_rules.list(showFirst) : listAll(showFirst);
            answer = co_await std::move(call);
        } catch (const std::exception &) {
            failure.error = std::current_exception();
        }
        if (!owner)
            co_return failure;
        --m_loadsRunning;
        const bool newest = m_list.isNewest(ticket);
        if (failure && m_rules.loadFailed)
            m_rules.loadFailed(failureDescription(failure.error), newest);
        if (failure && m_rules.loadFailedWith)
            m_rules.loadFailedWith(failure.error, newest);
        bool failureChanged = false;
        if (newest) {
            std::optional<QString> shown;
            if (failure)
                shown = failureText(failure.error);
            failureChanged = shown != m_loadFailure;
            m_loadFailure = std::move(shown);
        }
        if (newest && !failure)
            m_loadedOnce = true;
        if (m_list.finishLoad(ticket, std::move(answer)) || options.notifyAtEnd || failureChanged)
            notify();
        co_return failure;
    }

    // A load the holder ran itself (lists read together in one answer or all or none): its
    // answer applied as `load` applies one (none: the list stays), `failure` the text shown for a
    // load that failed. Only the newest load says whether the list is known. Answers whether the
    // list changed; the holder notifies.
    bool finishOwnLoad(typename ListState<Record>::Ticket ticket, std::optional<Records> answer,
                       std::optional<QString> failure = std::nullopt) {
        if (m_list.isNewest(ticket)) {
            if (!failure)
                m_loadedOnce = true;
            m_loadFailure = std::move(failure);
        }
        return m_list.finishLoad(ticket, std::move(answer));
    }

    // Adds a record. Optimistic: `shown` (with a new local id when it has none or one already
    // held) goes to the top at once, the server's record replaces it. The body never carries the
    // local id. Confirmed: the server's record goes to the top; when the answer has none, `shown`
    // (with a new local id when it has none), else the local record made from the body.
    // A create of a numbered record (`sentNumber`) whose answer did not come in time is looked
    // for before it is sent again.
    QCoro::Task<WriteOutcome> add(Json body, FileEntries files = {},
                                  std::optional<Record> shown = std::nullopt) {
        QPointer<ChangeNotifier> owner(m_owner);
        const Sought sought = soughtOf(body);
        const Made made = std::make_shared<std::optional<Record>>();
        Json sentBody = m_rules.followUp ? body : Json();
        UnsettledWrites::Send send = [this, owner, sought, made, body = std::move(body),
                                      files = std::move(files),
                                      shown = std::move(shown)]() mutable {
            return owner
                       ? addWrite(std::move(body), std::move(files), std::move(shown), sought, made)
                       : unsentWrite();
        };
        return unsettledAdd(sought, std::move(send), made, std::move(sentBody), nullptr, QString());
    }

    // A create of the holder's own sent to another address than the store's (a gate pass issued
    // for a job card, an invoice made from a job card, checkpoints made in one request): `call`
    // sends `body` once per attempt. It is looked for before it is sent again as `add`'s are (by
    // the rules' number or content, else its probe); a record the server sends back goes to the
    // top, else the list stays as it is for the holder to read again. A write not done is
    // logged under `label` with `failed` as its fallback text.
    using AnswerCall = std::function<QCoro::Task<WriteAnswer<Record>>()>;
    QCoro::Task<WriteOutcome> addThrough(const Json &body, AnswerCall call, const char *label,
                                         QString failed) {
        QPointer<ChangeNotifier> owner(m_owner);
        const Sought sought = soughtOf(body);
        const Made made = std::make_shared<std::optional<Record>>();
        UnsettledWrites::Send send = [this, owner, sought, made, call = std::move(call)]() {
            return owner ? addThroughWrite(call, sought, made) : unsentWrite();
        };
        return unsettledAdd(sought, std::move(send), made, m_rules.followUp ? body : Json(), label,
                            std::move(failed));
    }

    // The user decided about a create answered `unsure` (kept the record found, or saves
    // another): the next create of this body goes straight out.
    void settleUnsure(const Json &body) { settleUnsure(unsettledKey(body)); }
    void settleUnsure(const QString &key) {
        m_unsettled.settle(key);
        m_alikeBefore.remove(key);
    }
    // When the first create of this body, whose outcome is still unknown, was sent.
    std::optional<QDateTime> unsettledSince(const Json &body) const {
        return m_unsettled.sentAt(unsettledKey(body));
    }

    // Updates the first record with this id. Optimistic: `changed` (or the held record merged with
    // the body) shows at once and the old one comes back when the write is not done. Confirmed:
    // the server's record, else `changed`, else the held one merged with the body, replaces the
    // held one once the server confirmed. A record never saved on the server is changed here only
    // (or refused, `refuseLocal`).
    QCoro::Task<WriteOutcome> update(QString id, Json body, FileEntries files = {},
                                     std::optional<Record> changed = std::nullopt) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<WriteOutcome> write =
            updateWrite(std::move(id), std::move(body), std::move(files), std::move(changed));
        WriteOutcome outcome = co_await std::move(write);
        outcome = settled(owner, RecordWrite::Update,
                          UnsettledWrites::told(std::move(outcome), RecordWrite::Update));
        followed(owner, RecordWrite::Update, outcome);
        co_return outcome;
    }

    // Deletes every record with this id. Optimistic: they leave at once and come back at their
    // places when the delete is not done. Confirmed: they leave once the server confirmed. A record
    // never saved on the server is deleted here only (or refused, `refuseLocal`).
    QCoro::Task<WriteOutcome> remove(QString id) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<WriteOutcome> write = removeWrite(std::move(id));
        WriteOutcome outcome = co_await std::move(write);
        outcome = settled(owner, RecordWrite::Remove, std::move(outcome));
        followed(owner, RecordWrite::Remove, outcome);
        co_return outcome;
    }

    // A change of held records through a call of the holder's own that answers no record (a
    // stock level, a payment, a catalogue entry, a delete by another key), confirmed: `sent`
    // runs the call to its outcome (records/store/sent_write.h); once it is done, `apply` changes
    // the list and answers whether listeners are to hear of it. A write not done is settled as
    // the store's others of its kind, logged under `label` with `failed` as its fallback text.
    using Patch = std::function<bool(ListState<Record> &list)>;
    QCoro::Task<WriteOutcome> patch(RecordWrite kind, QCoro::Task<WriteOutcome> sent, Patch apply,
                                    const char *label, QString failed) {
        QPointer<ChangeNotifier> owner(m_owner);
        WriteOutcome outcome = co_await std::move(sent);
        outcome = UnsettledWrites::told(std::move(outcome), kind);
        co_return patched(owner, kind, std::move(outcome), std::move(apply), label,
                          std::move(failed));
    }

    // A `patch` that creates something (a payment, a catalogue entry), started by `send` and
    // named by `key` (what it sends). Its outcome unknown, the next create of the key is looked
    // for first: by `look`, where the holder can read what it made again (found: done, nothing
    // sent again); without one the user is told to look for it (`checkText`), the next save asks
    // and sends nothing (`askText`), and the one after goes out.
    QCoro::Task<WriteOutcome> patchCreate(QString key, UnsettledWrites::Send send,
                                          UnsettledWrites::Look look, Patch apply,
                                          const char *label, QString failed) {
        QPointer<ChangeNotifier> owner(m_owner);
        const bool findable = bool(look);
        if (!findable)
            look = [](QString) { return sighted(Sighting::Unsure); };
        QCoro::Task<WriteOutcome> write = m_unsettled.run(key, std::move(look), std::move(send));
        WriteOutcome outcome = co_await std::move(write);
        if (outcome.unsure) {
            // Said once: the next save goes out.
            if (owner)
                m_unsettled.settle(key);
            outcome.unsure = false;
            outcome.message = findable ? UnsettledWrites::alikeText : UnsettledWrites::askText;
            outcome.description = outcome.message;
        } else if (!findable && outcome.unknown && outcome.failure) {
            outcome.message = UnsettledWrites::checkText(outcome);
        }
        co_return patched(owner, RecordWrite::Add, std::move(outcome), std::move(apply), label,
                          std::move(failed));
    }

    // `patch` of a call that answers only whether it was done (a catalogue entry): done whenever
    // it answered true; the list is left as it is.
    QCoro::Task<WriteOutcome> patchFlag(RecordWrite kind, QCoro::Task<bool> call, const char *label,
                                        QString failed) {
        QCoro::Task<WriteOutcome> sent =
            sentWrite(std::move(call), [](bool done) { return WriteOutcome{done}; });
        return patch(kind, std::move(sent), {}, label, std::move(failed));
    }

    // One record's detail: the collection's record at its address (the answer's `data`), read off
    // the UI thread. It replaces the held record with this id (listeners hear of it); a record
    // answered without an id takes this one. None when the id names no server record (nothing is
    // sent), the answer holds none or the load failed (told to `detailFailed`). Never throws.
    QCoro::Task<std::optional<Record>> detail(QString id) {
        QPointer<ChangeNotifier> owner(m_owner);
        std::optional<Record> record;
        try {
            QCoro::Task<std::optional<Record>> call = readDetail(m_rules.collection, id);
            record = co_await std::move(call);
        } catch (const std::exception &error) {
            if (owner && m_rules.detailFailed)
                m_rules.detailFailed(failureDescription(error));
        }
        if (!owner || !record)
            co_return record;
        if (record->id.isEmpty())
            record->id = id;
        if (m_list.replace(id, *record))
            notify();
        co_return record;
    }

    using ReadAnswer = WriteAnswer<Record> (*)(const Json &answer);
    // A collection's add and update with the answer read by `read` (for rules that change how
    // the id travels or what is sent). Collections are static: they outlive every request.
    static QCoro::Task<WriteAnswer<Record>> sendAdd(const RestCollection &collection, Json body,
                                                    FileEntries files, WriteForm form,
                                                    ReadAnswer read) {
        const Json answer = co_await collection.add(std::move(body), std::move(files), form);
        co_return read(answer);
    }
    static QCoro::Task<WriteAnswer<Record>> sendUpdate(const RestCollection &collection, QString id,
                                                       Json body, FileEntries files, WriteForm form,
                                                       ReadAnswer read) {
        const Json answer =
            co_await collection.update(std::move(id), std::move(body), std::move(files), form);
        co_return read(answer);
    }

    // A local id: the rule's, else "local-" and a number no record or running create holds.
    QString newLocalId() const {
        if (m_rules.newLocalId)
            return m_rules.newLocalId(*this);
        qsizetype number = m_list.records.size() + 1;
        QString id;
        do {
            id = QStringLiteral("local-") + QString::number(number++);
        } while (m_list.indexOf(id) >= 0 || m_pending.contains(id));
        return id;
    }

private:
    using Sighting = UnsettledWrites::Sighting;
    struct Sought;
    // Where a create's attempts leave the record they made, once it is known (the server's, or
    // the one found in the records read again), for the rules' `followUp`.
    using Made = std::shared_ptr<std::optional<Record>>;

    // A create, `send` once per attempt, through the unsettled writes: looked for before it is
    // sent again when its outcome is unknown, settled by the rules' `writes` (under `label` and
    // `failed` where given). Made, it runs the rules' `followUp` with the record `made` holds and
    // `body`; a create made whose step is not done runs only the step again.
    QCoro::Task<WriteOutcome> unsettledAdd(Sought sought, UnsettledWrites::Send send, Made made,
                                           Json body, const char *label, QString failed) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<WriteOutcome> write =
            settledAdd(std::move(sought), std::move(send), std::move(made), std::move(body), label,
                       std::move(failed));
        WriteOutcome outcome = co_await std::move(write);
        followed(owner, RecordWrite::Add, outcome);
        co_return outcome;
    }
    QCoro::Task<WriteOutcome> settledAdd(Sought sought, UnsettledWrites::Send send, Made made,
                                         Json body, const char *label, QString failed) {
        QPointer<ChangeNotifier> owner(m_owner);
        const QString key = sought.key;
        if (m_rules.followUp) {
            if (const auto held = m_unfollowed.constFind(key); held != m_unfollowed.constEnd()) {
                WriteOutcome create{true};
                create.sent = true;
                co_return co_await followedUp(key, *held, std::move(body), std::move(create));
            }
        }
        const bool byContent = sought.how != Sought::ByNumber;
        // What was held alike before the first attempt: a record found later must be new.
        if (sought.how == Sought::ByContent && !m_unsettled.isUnsettled(key))
            m_alikeBefore.insert(key, alikeHeld(key));
        UnsettledWrites::Look look = [this, owner, sought, made](QString key) {
            if (!owner)
                return unread();
            if (sought.how == Sought::Unfindable)
                return sighted(Sighting::Unsure);
            return sought.how == Sought::ByContent ? holdsAlike(std::move(key), made)
                                                   : holdsNumber(std::move(key), made);
        };
        QCoro::Task<WriteOutcome> write = m_unsettled.run(key, std::move(look), std::move(send));
        WriteOutcome outcome = co_await std::move(write);
        // Made: the step that follows it, on the record the attempt or the look found.
        if (owner && outcome.ok && m_rules.followUp) {
            std::optional<Record> record = *made;
            if (byContent && !m_unsettled.isUnsettled(key))
                m_alikeBefore.remove(key);
            co_return co_await followedUp(key, std::move(record), std::move(body),
                                          std::move(outcome));
        }
        if (owner && byContent && !m_unsettled.isUnsettled(key))
            m_alikeBefore.remove(key);
        if (sought.how == Sought::Unfindable) {
            if (outcome.unsure) {
                // Asked once: the next save goes out.
                if (owner)
                    settleUnsure(key);
                outcome.unsure = false;
                outcome.message = UnsettledWrites::askText;
                outcome.description = UnsettledWrites::askText;
            } else if (outcome.unknown && outcome.failure) {
                outcome.message = UnsettledWrites::unfindableText(outcome);
            }
        }
        if (outcome.unsure && !m_rules.asksWhenUnsure) {
            // Said once: the next save goes out.
            if (owner)
                settleUnsure(key);
            outcome.unsure = false;
            outcome.message = UnsettledWrites::alikeText;
            outcome.description = UnsettledWrites::alikeText;
        }
        if (outcome.unsure) // nothing was sent: the holder asks the user
            co_return outcome;
        if (!label)
            co_return settled(owner, RecordWrite::Add, std::move(outcome));
        if (owner && !outcome.ok &&
            m_rules.writes.naming(RecordWrite::Add, label, std::move(failed))
                .settle(RecordWrite::Add, outcome))
            owner->notifyListeners(); // the holder's error changed
        co_return outcome;
    }

    // One attempt of `addThrough`: a create confirmed without a word (`null`) is looked for at
    // once; a record sent back goes to the top.
    QCoro::Task<WriteOutcome> addThroughWrite(AnswerCall call, Sought sought, Made made) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<Sent> sending = send(call());
        Sent sent = co_await std::move(sending);
        WriteOutcome &outcome = sent.outcome;
        if (!owner || !outcome.ok)
            co_return outcome;
        if (!sent.answer.record && sent.answer.saidNothing && sought.how != Sought::Unfindable)
            co_return co_await seenAfterAnswer(std::move(outcome), sought, made);
        if (sent.answer.record) {
            *made = sent.answer.record;
            const QString id = idText(sent.answer.record->id);
            m_list.prepend(std::move(*sent.answer.record));
            outcome.stored = true;
            notify();
            // Records named by a text id have a detail to read.
            if constexpr (std::is_same_v<decltype(Record::id), QString>) {
                if (m_rules.readMadeAgain) {
                    QCoro::Task<std::optional<Record>> reading = madeReadAgain(id);
                    std::optional<Record> server = co_await std::move(reading);
                    if (owner && server)
                        *made = std::move(server);
                }
            }
        }
        co_return outcome;
    }

    // The record a create made as the server shows it: its detail, which replaces the held one;
    // else the list read again. None when neither could be read.
    QCoro::Task<std::optional<Record>> madeReadAgain(QString id) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<std::optional<Record>> reading = detail(id);
        std::optional<Record> record = co_await std::move(reading);
        if (record || !owner)
            co_return record;
        const LoadFailure failure = co_await loadOrFailure(LoadOptions{.showLoading = false});
        if (!owner || failure)
            co_return std::nullopt;
        const Record *listed = m_list.find(id);
        co_return listed ? std::optional<Record>(*listed) : std::nullopt;
    }

    QString numberOf(const Json &body) const {
        return m_rules.sentNumber && m_rules.heldNumber ? m_rules.sentNumber(body) : QString();
    }
    QString contentOf(const Json &body) const {
        return m_rules.sentContent && m_rules.heldContent ? m_rules.sentContent(body) : QString();
    }
    QString unsettledKey(const Json &body) const { return soughtOf(body).key; }

    // How a create is looked for when its outcome is unknown, and its key among the unsettled.
    struct Sought {
        enum How { ByNumber, ByContent, Unfindable };
        How how = Unfindable;
        QString key;
        // The content is the default probe's (records/store/content_probe.h), not the rules'.
        bool probed = false;
    };
    Sought soughtOf(const Json &body) const {
        if (QString number = numberOf(body); !number.isEmpty())
            return Sought{Sought::ByNumber, std::move(number)};
        if (QString content = contentOf(body); !content.isEmpty())
            return Sought{Sought::ByContent, std::move(content)};
        if (!m_rules.sentContent && !m_rules.sentNumber) {
            if (QString probe = probeOf(body); !probe.isEmpty())
                return Sought{Sought::ByContent, std::move(probe), true};
        }
        return Sought{Sought::Unfindable,
                      QStringLiteral("unfindable:") + QString::fromStdString(body.dump())};
    }
    // The values the record made from the body shows.
    QString probeOf(const Json &body) const {
        if constexpr (requires(const Record &record, const Json &item) {
                          Record::fromJson(item);
                          record.toJson();
                      }) {
            // Not `localRecord`: a stand-in may carry values of its own (today's date) that the
            // server's record does not.
            const JsonReader::OwnValues own;
            const Record sent =
                m_rules.sentRecord ? m_rules.sentRecord(body) : Record::fromJson(body);
            // A record made from no values shows the defaults, which the body did not give.
            const Json none = Json::object();
            const Record blank =
                m_rules.sentRecord ? m_rules.sentRecord(none) : Record::fromJson(none);
            return ContentProbe::of(sent.toJson(), blank.toJson());
        } else {
            return QString();
        }
    }
    // Whether a held record is alike the content `key` names: by the rules' content, else by
    // the probe's values.
    std::function<bool(const Record &)> alikeTo(const QString &key) const {
        if (m_rules.sentContent && m_rules.heldContent)
            return [this, key](const Record &record) { return m_rules.heldContent(record) == key; };
        if constexpr (requires(const Record &record) { record.toJson(); }) {
            return [probe = ContentProbe::parsed(key)](const Record &record) {
                return ContentProbe::matches(probe, record.toJson());
            };
        } else {
            return [](const Record &) { return false; };
        }
    }

    static QCoro::Task<std::optional<Sighting>> sighted(Sighting seen) { co_return seen; }

    // The record a body this program wrote describes, its text figures read as numbers.
    static Record ownRecord(const Json &body) {
        const JsonReader::OwnValues own;
        return Record::fromJson(body);
    }

    // A patch's outcome settled: done, `apply` changes the list; else the holder's texts.
    WriteOutcome patched(const QPointer<ChangeNotifier> &owner, RecordWrite kind,
                         WriteOutcome outcome, Patch apply, const char *label, QString failed) {
        if (!owner)
            return outcome;
        followed(owner, kind, outcome);
        if (outcome.ok) {
            if (apply && apply(m_list))
                notify();
            return outcome;
        }
        if (m_rules.writes.naming(kind, label, std::move(failed)).settle(kind, outcome))
            owner->notifyListeners(); // the holder's error changed
        return outcome;
    }

    // Whether the list, read again, holds a record of the number; none when it could not be read.
    // The record found goes to `made`.
    QCoro::Task<std::optional<Sighting>> holdsNumber(QString number, Made made) {
        QPointer<ChangeNotifier> owner(m_owner);
        const LoadFailure failure = co_await loadOrFailure(LoadOptions{.showLoading = false});
        if (!owner || failure)
            co_return std::nullopt;
        std::optional<Record> found = madeAmong(m_list.records, Sought{Sought::ByNumber, number});
        if (!found)
            co_return Sighting::Absent;
        *made = std::move(found);
        co_return Sighting::Found;
    }

    // The record a create of `sought` made among `records`: the one of its number, else the one
    // record alike that was not held alike when it was first sent, while the list was known then
    // (none for several).
    std::optional<Record> madeAmong(const Records &records, const Sought &sought) const {
        if (sought.how == Sought::ByNumber) {
            for (const Record &record : records) {
                if (m_rules.heldNumber(record) == sought.key)
                    return record;
            }
            return std::nullopt;
        }
        const auto before = m_alikeBefore.constFind(sought.key);
        if (sought.how != Sought::ByContent || before == m_alikeBefore.constEnd() ||
            !before->listKnown)
            return std::nullopt;
        const std::function<bool(const Record &)> isAlike = alikeTo(sought.key);
        const Record *found = nullptr;
        for (const Record &record : records) {
            if (before->ids.contains(idText(record.id)) || !isAlike(record))
                continue;
            if (found)
                return std::nullopt;
            found = &record;
        }
        return found ? std::optional<Record>(*found) : std::nullopt;
    }

    // The record a create confirmed without it made, looked for in the records read again
    // (every page, the list kept as it is); none when they could not be read or do not show it.
    QCoro::Task<std::optional<Record>> listedMade(Sought sought) {
        QPointer<ChangeNotifier> owner(m_owner);
        std::optional<Records> listed;
        try {
            QCoro::Task<Records> call = m_rules.list ? m_rules.list({}) : listAll({});
            listed = co_await std::move(call);
        } catch (const std::exception &) {
            listed.reset(); // not read: not found
        }
        if (!owner || !listed)
            co_return std::nullopt;
        co_return madeAmong(*listed, sought);
    }

    // The rules' `followUp` of a create settled as made (`create`): done, the create's outcome
    // with the step's texts; not done, the step's outcome, and the record is kept under the
    // create's key so that the next save of the same body runs the step again and sends no
    // create.
    QCoro::Task<WriteOutcome> followedUp(QString key, std::optional<Record> made, Json body,
                                         WriteOutcome create) {
        QPointer<ChangeNotifier> owner(m_owner);
        QCoro::Task<WriteOutcome> step = m_rules.followUp(made, std::move(body));
        WriteOutcome outcome = co_await std::move(step);
        if (!owner)
            co_return outcome;
        if (!outcome.ok) {
            if (made)
                m_unfollowed.insert(key, std::move(*made));
            co_return outcome;
        }
        m_unfollowed.remove(key);
        create.message = outcome.message;
        create.description = outcome.description;
        co_return create;
    }
    static QCoro::Task<std::optional<Sighting>> unread() { co_return std::nullopt; }

    // The records alike held now, and whether the list is known (loaded, no load failed or
    // running).
    // A record's id as text (a list of whole-number ids: its decimal form).
    template <typename Id> static QString idText(const Id &id) {
        if constexpr (std::is_same_v<Id, QString>)
            return id;
        else
            return QString::number(id);
    }
    struct Alike {
        QSet<QString> ids;
        bool listKnown = false;
    };
    Alike alikeHeld(const QString &content) const {
        Alike alike;
        alike.listKnown = m_loadedOnce && !m_loadFailure && m_loadsRunning == 0;
        const std::function<bool(const Record &)> isAlike = alikeTo(content);
        for (const Record &record : m_list.records) {
            if (isAlike(record))
                alike.ids.insert(idText(record.id));
        }
        return alike;
    }
    // Whether the list, read again, holds a new record alike (see `sentContent`); none when it
    // could not be read.
    // The record found goes to `made`.
    QCoro::Task<std::optional<Sighting>> holdsAlike(QString content, Made made) {
        QPointer<ChangeNotifier> owner(m_owner);
        const LoadFailure failure = co_await loadOrFailure(LoadOptions{.showLoading = false});
        if (!owner || failure)
            co_return std::nullopt;
        const Alike before = m_alikeBefore.value(content);
        const std::function<bool(const Record &)> isAlike = alikeTo(content);
        qsizetype alike = 0;
        for (const Record &record : m_list.records) {
            if (!before.ids.contains(idText(record.id)) && isAlike(record))
                ++alike;
        }
        if (alike == 0)
            co_return Sighting::Absent;
        if (alike > 1 || !before.listKnown)
            co_return Sighting::Unsure;
        *made = madeAmong(m_list.records, Sought{Sought::ByContent, content});
        co_return Sighting::Found;
    }

    // The GET of a record's address, its body decoded and read on a worker. Collections are
    // static: they outlive every request.
    static QCoro::Task<std::optional<Record>> readDetail(const RestCollection *collection,
                                                         QString id) {
        if (!collection || !collection->isServerId(id))
            co_return std::nullopt;
        AnswerBody body = co_await ApiClient::instance().getBody(collection->recordPath(id));
        co_return co_await OffThread::readAnswer<std::optional<Record>>(
            std::move(body), &RestCollection::template dataRecord<Record>);
    }

    // The writes as `add`, `update` and `remove` describe them, before the holder settles them.
    // `number`: the created record's, when it has one; an answer without the record is then
    // looked for in the list rather than trusted.
    QCoro::Task<WriteOutcome> addWrite(Json body, FileEntries files, std::optional<Record> shown,
                                       Sought sought, Made made) {
        QString localId;
        if (m_rules.addMode == WriteMode::Optimistic) {
            Record record = shown ? std::move(*shown) : ownRecord(body);
            if (record.id.isEmpty() || m_list.indexOf(record.id) >= 0 ||
                m_pending.contains(record.id))
                record.id = newLocalId();
            localId = record.id;
            m_list.prepend(std::move(record));
            m_pending.insert(localId);
            notify();
        }

        QPointer<ChangeNotifier> owner(m_owner);
        const Json sentBody = body;
        // Read before the request: the store may be gone when the answer comes.
        const bool onlyServerRecords =
            m_rules.addMode == WriteMode::Confirmed && !m_rules.localRecord && !shown;
        Sent sent = co_await send(addCall(std::move(body), std::move(files)));
        WriteOutcome &outcome = sent.outcome;
        WriteAnswer<Record> &answer = sent.answer;
        // Confirmed without the record: a numbered create always, any other one answered
        // with nothing at all (`null`), is saved only once the list, read again, holds it.
        const bool lookedFor = outcome.ok && !answer.record && sought.how != Sought::Unfindable &&
                               (sought.how == Sought::ByNumber || answer.saidNothing);
        if (outcome.ok && !answer.record && onlyServerRecords && !lookedFor)
            outcome.ok = false; // only a record the server sent counts as saved
        if (!owner)
            co_return outcome;
        m_pending.remove(localId);
        if (lookedFor) {
            if (!localId.isEmpty() && !m_list.take(localId).isEmpty())
                notify();
            co_return co_await seenAfterAnswer(std::move(outcome), sought, made);
        }

        if (m_rules.addMode == WriteMode::Optimistic) {
            if (!outcome.ok) {
                if (!m_list.take(localId).isEmpty())
                    notify();
            } else if (answer.record) {
                // The answer is laid over the record as it is held now.
                if (const Record *held = m_list.find(localId)) {
                    Record kept = answered(*held, std::move(answer));
                    *made = kept;
                    outcome.stored = m_list.replace(localId, std::move(kept));
                    notify();
                }
            } else if (std::optional<Record> local = localRecordOf(sentBody, localId)) {
                if (m_list.replace(localId, std::move(*local)))
                    notify();
            } else {
                // Saved, but the server's record is unknown: the local one stays until the list
                // says more.
                if (m_rules.reload)
                    m_rules.reload();
                else
                    load();
            }
            co_return outcome;
        }

        if (!outcome.ok)
            co_return outcome;
        std::optional<Record> created;
        if (answer.record) {
            // The answer is laid over what was sent: the record to show, else the one the body
            // describes.
            std::optional<Record> sentRecord = shown;
            if (!sentRecord) {
                const JsonReader::OwnValues own;
                sentRecord = localRecordOf(sentBody, QString());
            }
            if (!sentRecord)
                sentRecord = ownRecord(sentBody);
            outcome.stored = true;
            created = answered(*sentRecord, std::move(answer));
        }
        if (m_rules.followUp && sought.how != Sought::Unfindable &&
            (!created || MissingId::of(idText(created->id)))) {
            // A step follows, and the server sent no record it can name: the record made is
            // looked for in the records read again.
            QCoro::Task<std::optional<Record>> reading = listedMade(sought);
            std::optional<Record> listed = co_await std::move(reading);
            if (!owner)
                co_return outcome;
            if (listed) {
                created = std::move(listed);
                outcome.stored = true;
            }
        }
        if (created && !MissingId::of(idText(created->id)))
            *made = created;
        if (!created && shown) {
            created = std::move(shown);
            if (created->id.isEmpty())
                created->id = newLocalId();
        }
        if (!created)
            created = localRecordOf(sentBody, QString());
        if (!created) {
            // Only a record the server sent (or one made from the body) is shown.
            outcome.ok = false;
            co_return outcome;
        }
        m_list.prepend(std::move(*created));
        notify();
        co_return outcome;
    }

    // A create the server confirmed without its record: done once the list, read again, holds
    // its number; else not done, its outcome unknown (a retry looks for it first).
    QCoro::Task<WriteOutcome> seenAfterAnswer(WriteOutcome outcome, Sought sought, Made made) {
        QCoro::Task<std::optional<Sighting>> look = sought.how == Sought::ByNumber
                                                        ? holdsNumber(sought.key, made)
                                                        : holdsAlike(sought.key, made);
        const std::optional<Sighting> seen = co_await std::move(look);
        if (seen == Sighting::Found) {
            outcome.stored = true;
            co_return outcome;
        }
        const QString text = seen ? UnsettledWrites::unseenText : UnsettledWrites::lookFailedText;
        WriteOutcome unseen{false, text, text};
        unseen.unknown = true;
        co_return unseen;
    }

    QCoro::Task<WriteOutcome> updateWrite(QString id, Json body, FileEntries files,
                                          std::optional<Record> changed) {
        if (MissingId::of(id))
            co_return WriteOutcome{false, MissingId::editText(), MissingId::editText()};
        if (m_rules.refuseLocal && !isServerId(id))
            co_return WriteOutcome{};
        const Record *held = m_list.find(id);
        if (!held && m_rules.updateNeedsHeld)
            co_return WriteOutcome{};
        std::optional<Record> old = held ? std::optional<Record>(*held) : std::nullopt;
        std::optional<Record> next = changed;
        if (!next && old)
            next = mergedOf(*old, body);

        if (!isServerId(id)) {
            if (!old || !next)
                co_return WriteOutcome{};
            m_list.replace(id, std::move(*next));
            notify();
            co_return WriteOutcome{true, {}};
        }

        if (m_rules.updateMode == WriteMode::Optimistic && old && next) {
            m_list.replace(id, *next);
            notify();
        }

        QPointer<ChangeNotifier> owner(m_owner);
        const Json sentBody = body;
        Sent sent = co_await send(updateCall(id, std::move(body), std::move(files)));
        WriteOutcome &outcome = sent.outcome;
        WriteAnswer<Record> &answer = sent.answer;
        if (!owner)
            co_return outcome;

        if (m_rules.updateMode == WriteMode::Optimistic) {
            if (!outcome.ok) {
                if (old && m_list.replace(id, *old))
                    notify();
            } else if (answer.record && m_rules.showUpdateReply) {
                Record kept = next ? answered(*next, std::move(answer)) : std::move(*answer.record);
                outcome.stored = m_list.replace(id, std::move(kept));
                if (outcome.stored)
                    notify();
            }
            co_return outcome;
        }

        if (!outcome.ok)
            co_return outcome;
        // The held record as it is now: a load may have replaced it meanwhile.
        const Record *now = m_list.find(id);
        std::optional<Record> kept;
        const bool fromServer = answer.record && m_rules.showUpdateReply;
        if (fromServer) {
            // The answer is laid over what was sent.
            std::optional<Record> sentRecord = next;
            if (!sentRecord && now)
                sentRecord = *now;
            kept =
                sentRecord ? answered(*sentRecord, std::move(answer)) : std::move(*answer.record);
        } else if (changed)
            kept = std::move(*changed);
        else if (now)
            kept = mergedOf(*now, sentBody);
        if (kept && now) {
            m_list.replace(id, std::move(*kept));
            notify();
            outcome.stored = fromServer;
        } else if (kept && m_rules.updateShowsUnheld) {
            m_list.prepend(std::move(*kept));
            notify();
            outcome.stored = fromServer;
        }
        co_return outcome;
    }

    QCoro::Task<WriteOutcome> removeWrite(QString id) {
        if (MissingId::of(id))
            co_return WriteOutcome{false, MissingId::deleteText(), MissingId::deleteText()};
        if (m_rules.refuseLocal && !isServerId(id))
            co_return WriteOutcome{};
        typename ListState<Record>::Removed removed;
        const bool local = !isServerId(id);
        const bool takenNow = m_rules.removeMode == WriteMode::Optimistic || local;
        // One pass over a long list: what is taken now tells whether the record was held.
        if (m_rules.removeNeedsHeld && !takenNow && m_list.indexOf(id) < 0)
            co_return WriteOutcome{};
        if (takenNow) {
            removed = m_list.take(id);
            if (m_rules.removeNeedsHeld && removed.isEmpty())
                co_return WriteOutcome{};
            if (!removed.isEmpty())
                notify();
        }
        if (local)
            co_return WriteOutcome{m_rules.localRemoveDone || !removed.isEmpty(), {}};

        QPointer<ChangeNotifier> owner(m_owner);
        WriteOutcome outcome;
        try {
            QCoro::Task<DeleteAnswer> call = removeCall(id);
            const DeleteAnswer answer = co_await std::move(call);
            outcome = WriteOutcome{answer.confirmed, answer.message, answer.message};
            outcome.sent = answer.sent;
        } catch (const std::exception &error) {
            outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
            outcome.failure = std::current_exception();
        }
        if (!owner)
            co_return outcome;
        if (m_rules.removeMode == WriteMode::Optimistic) {
            if (!outcome.ok && !removed.isEmpty()) {
                m_list.restore(removed);
                notify();
            }
        } else if (outcome.ok) {
            // Loads started before the delete may still hold the record, whether or not the
            // list holds it now.
            m_list.take(id);
            m_list.outdateLoads();
            notify();
        }
        co_return outcome;
    }

    // A write settled, whatever its path. Done or perhaps done, the holder tells those who show
    // these records (`wrote`). Perhaps done, the list is read again at once: the user is told to
    // look for the record among its rows, which then show what the server holds.
    void followed(const QPointer<ChangeNotifier> &owner, RecordWrite write,
                  const WriteOutcome &outcome) {
        if (!owner || outcome.unsure)
            return;
        if ((outcome.ok || outcome.unknown) && m_rules.wrote)
            m_rules.wrote(write);
        if (outcome.unknown && !outcome.ok && (m_rules.collection || m_rules.list))
            load(LoadOptions{.showLoading = false});
    }

    WriteOutcome settled(const QPointer<ChangeNotifier> &owner, RecordWrite write,
                         WriteOutcome outcome) const {
        if (owner && m_rules.writes.settle(write, outcome))
            owner->notifyListeners(); // the holder's error changed
        return outcome;
    }

    void notify() {
        if (!m_owner)
            return;
        if (m_rules.changed)
            m_rules.changed();
        m_owner->notifyListeners();
    }

    // Every page of the collection, each read into records off the UI thread as it arrives.
    QCoro::Task<Records> listAll(PageSink onPage) const {
        // A list kept on this client only (records without a JSON form) loads through `list`.
        if constexpr (requires(const Json &item) { Record::fromJson(item); })
            return m_rules.collection->template records<Record>(m_rules.listQuery,
                                                                std::move(onPage));
        else
            return m_rules.list(std::move(onPage));
    }

    QCoro::Task<WriteAnswer<Record>> addCall(Json body, FileEntries files) const {
        if (m_rules.add)
            return m_rules.add(std::move(body), std::move(files));
        return sendAdd(*m_rules.collection, std::move(body), std::move(files), m_rules.form,
                       m_rules.readAnswer);
    }
    QCoro::Task<WriteAnswer<Record>> updateCall(QString id, Json body, FileEntries files) const {
        if (m_rules.update)
            return m_rules.update(std::move(id), std::move(body), std::move(files));
        return sendUpdate(*m_rules.collection, std::move(id), std::move(body), std::move(files),
                          m_rules.form, m_rules.readAnswer);
    }
    QCoro::Task<DeleteAnswer> removeCall(QString id) const {
        if (m_rules.remove)
            return m_rules.remove(std::move(id));
        return m_rules.collection->remove(std::move(id), m_rules.deleteRule);
    }

    struct Sent {
        WriteOutcome outcome;
        WriteAnswer<Record> answer;
    };
    // Runs a write: its outcome and the server's answer.
    static QCoro::Task<Sent> send(QCoro::Task<WriteAnswer<Record>> call) {
        Sent sent;
        try {
            sent.answer = co_await std::move(call);
            sent.outcome =
                WriteOutcome{sent.answer.confirmed, sent.answer.message, sent.answer.message};
            sent.outcome.sent = true;
        } catch (const std::exception &error) {
            sent.outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
            sent.outcome.failure = std::current_exception();
        }
        co_return sent;
    }

    std::optional<Record> localRecordOf(const Json &body, const QString &id) const {
        if (!m_rules.localRecord)
            return std::nullopt;
        std::optional<Record> record = m_rules.localRecord(body);
        if (record && !id.isEmpty())
            record->id = id;
        else if (record && record->id.isEmpty())
            record->id = newLocalId();
        return record;
    }

    // The record an answer leaves: `sent` with every value the answer carries (the answer's own
    // record where the reader did not keep what it was read from).
    static Record answered(const Record &sent, WriteAnswer<Record> answer) {
        if (!answer.data)
            return std::move(*answer.record);
        return RecordMerge::over(sent, *answer.data, std::move(*answer.record));
    }

    std::optional<Record> mergedOf(const Record &held, const Json &body) const {
        if (m_rules.merged)
            return m_rules.merged(held, body);
        return std::nullopt;
    }

    ChangeNotifier *m_owner;
    Rules m_rules;
    ListState<Record> m_list;
    QSet<QString> m_pending; // local ids of creates still running
    UnsettledWrites m_unsettled;
    // Per create left unsettled by its content: what was held alike when it was first sent.
    QHash<QString, Alike> m_alikeBefore;
    // Per create made whose `followUp` is not done: the record made.
    QHash<QString, Record> m_unfollowed;
    bool m_loadedOnce = false;
    std::optional<QString> m_loadFailure;
    int m_loadsRunning = 0;
};
