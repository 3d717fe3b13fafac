#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>

// A payment recorded against an invoice, as it is sent: every value travels as text, the amount
// as a real number ("500.0").
struct InvoicePayment {
    QString date;
    QString note;
    QString number;
    QString type;
    double amount = 0.0;

    static const FieldTable::Table<InvoicePayment> &fields();
    Json body() const;
};
