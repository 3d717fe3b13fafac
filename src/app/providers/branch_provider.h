#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class BranchService;

// How an update of a branch ended.
enum class BranchUpdate {
    Saved,     // the server accepted it
    NotSaved,  // refused or failed: the previous entry is back
    LocalOnly, // a branch the server never confirmed: changed in this list only, nothing sent
};

// The branches and the address cascade (countries, the states of a country, the cities of a
// state) that many forms share. Starts loading the branches and the metadata when created.
class BranchProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit BranchProvider(QObject *parent = nullptr);

    QList<BranchModel> branches;                 // newest local additions first
    std::optional<BranchMetadataModel> metadata; // countries for the branch form
    QList<Json> states;                          // of the last country asked for
    QList<Json> cities;                          // of the last state asked for
    // Whether the last states (cities) asked for could not be loaded; the list is empty then.
    bool statesFailed = false;
    bool citiesFailed = false;

    QCoro::Task<> fetchBranches();
    QCoro::Task<> fetchMetadata();
    // Only the answer for the latest country (or state) asked for is applied.
    QCoro::Task<> fetchStates(qint64 countryId);
    QCoro::Task<> fetchCities(qint64 stateId);

    // Shows the branch at once; true when the server accepted it, else the branch is taken out
    // again and false comes back.
    QCoro::Task<bool> addBranch(BranchModel branch, Json body);
    // Shows the change at once and then sends it. A branch never confirmed by the server (id not a
    // whole number) changes in this list only.
    QCoro::Task<BranchUpdate> updateBranch(QString id, BranchModel branch, Json body);
    // Why the last add or update was not saved: the server's message or the failure's text
    // (empty when there was none); none after a save that went through.
    const std::optional<QString> &saveFailure() const { return m_saveFailure; }

private:
    BranchService &m_service;
    std::optional<QString> m_saveFailure;
    quint64 m_statesRequest = 0;
    quint64 m_citiesRequest = 0;
};
