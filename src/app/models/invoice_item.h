#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// One line of an invoice or of a quotation. Reading never fails: numbers sent as text read as
// those numbers, other odd values take the field's default.
class InvoiceItem {
public:
    QString description;
    qint64 quantity = 1; // at least 1 once read
    double rate = 0.0;
    double amount = 0.0;
    std::optional<QString> productId;
    std::optional<QString> category;
    std::optional<QString> comment;
    std::optional<qint64> chargeable; // as the server codes it
    std::optional<qint64> itemType;   // `type` on the wire

    static const FieldTable::Table<InvoiceItem> &fields();
    // Quantity from `qty`, else `quantity` (a real number cut to its whole part), else 1; the
    // amount, when the server sends none, is the rate times that quantity.
    static InvoiceItem fromJson(const Json &json);
    // description, qty, rate, amount, then product_id, category, comment, chargeable and type
    // when set.
    Json toJson() const;

    // The lines under the first non-null key (elements that are not objects left out), and the
    // lines as the JSON list a record writes.
    static QList<InvoiceItem> linesAt(const Json &json, JsonReader::Keys keys);
    static Json linesJson(const QList<InvoiceItem> &lines);

    bool operator==(const InvoiceItem &other) const = default;
};
