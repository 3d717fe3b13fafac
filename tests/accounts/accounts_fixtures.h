/*
 * Fills an AccountProvider through its own fetches from scripted server answers and reduces record
 * lists to their ids, so that a test can compare content and order in one step. The provider is
 * handed over to the caller.
 */
#pragma once

// What the accounts tests share: the ids of a held list and a holder with a few entries.

#include "providers/account_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

// Works for any record type whose id converts to QString; the order and any duplicates are kept.
template <class Record> QStringList accountIds(const QList<Record> &records) {
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id);
    return ids;
}

// Two incomes (200, 300) and one expense (150), loaded.
inline std::unique_ptr<AccountProvider> heldAccounts(TestApp &app) {
    auto accounts = std::make_unique<AccountProvider>();
    app.server().onJson("GET", "/income", json(R"j({"status": true, "data": [
        {"id": 1, "main_label": "Service bill", "invoice_no": "RCPT-1", "amount": 200,
         "payment_type": "Cash", "date": "2026-12-01"},
        {"id": 2, "main_label": "Scrap sale", "invoice_no": "RCPT-2", "amount": 300,
         "payment_type": "UPI", "date": "2026-12-02", "customer_name": "Rahul Deshmukh"}]})j"));
    app.server().onJson("GET", "/expense", json(R"j({"status": true, "data": [
        {"id": 7, "main_label": "Electricity bill", "expense_entry": "MSEDCL", "amount": 150,
         "payment_type": "Net Banking", "date": "2026-12-03", "status": "Paid"}]})j"));
    runTask(accounts->fetchIncomes());
    runTask(accounts->fetchExpenses());
    // Cleared only after both fetches have run, so the test starts without the loading requests
    // and scripts its own answers.
    app.server().clearRequests();
    app.server().clearScript();
    return accounts;
}
