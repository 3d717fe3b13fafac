#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The branches and the address cascade (countries, the states of a country, the cities of a
// state) that many forms share. Starts loading the branches and the metadata when created.
// The branches are a store: a list the server gave (an empty one too) replaces the held one, a
// failed load keeps it. Writes show at once and are undone when not saved; a branch made here
// (an id that is not a whole number) is changed in this list only.
class BranchProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit BranchProvider(QObject *parent = nullptr);

    // Newest local additions first.
    const QList<BranchModel> &branches() const { return m_branches.records(); }
    const RecordStore<BranchModel> &branchStore() const { return m_branches; }
    RecordStore<BranchModel> &branchStore() { return m_branches; }

    std::optional<BranchMetadataModel> metadata; // countries for the branch form
    // Whether the last metadata load failed (it notifies no one); what was held before stays.
    bool metadataFailed = false;
    QList<Json> states; // of the last country asked for
    QList<Json> cities; // of the last state asked for
    // Whether the last states (cities) asked for could not be loaded; the list is empty then.
    bool statesFailed = false;
    bool citiesFailed = false;

    QCoro::Task<> fetchBranches();
    QCoro::Task<> fetchMetadata();
    // Only the answer for the latest country (or state) asked for is applied.
    QCoro::Task<> fetchStates(qint64 countryId);
    QCoro::Task<> fetchCities(qint64 stateId);

    // Shows the branch at once (under its own local id) and takes it out again when not saved.
    QCoro::Task<WriteOutcome> addBranch(BranchModel branch, Json body);
    // Shows the change at once and then sends it; the previous entry comes back when not saved.
    QCoro::Task<WriteOutcome> updateBranch(QString id, BranchModel branch, Json body);

private:
    RecordStore<BranchModel> m_branches;
    quint64 m_statesRequest = 0;
    quint64 m_citiesRequest = 0;
};
