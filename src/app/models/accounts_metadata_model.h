#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

// The choices of the income and expense forms, held as the server sends them.
class AccountsMetadataModel {
public:
    QList<Json> branches;     // `id`, `branch_name`
    QList<Json> paymentTypes; // `payment_types`, else `payment_methods`: `id`, `payment`
    QList<Json> invoices;     // `invoice_number`

    static AccountsMetadataModel fromJson(const Json &json);

    // The branch name of an id (none when no branch has it).
    std::optional<QString> branchName(const QString &id) const;
};
