#pragma once

#include <QString>
#include <optional>

class QuotationModel;
class SearchKey;

// What one quotation row shows, and what its search and status chips look at.
struct QuotationRowView {
    QString id;
    QString number;
    QString status;
    QString jobNo;   // empty: no job tag
    QString parties; // "customer • vehicle"
    QString summary; // "Date: " and the date, " • " and the lines (or the details)
    QString amount;  // "₹" and the grand total with two decimals, no grouping
    QString statusLower;
    std::optional<qint64> statusCode;
    bool canDelete = true;

    static QuotationRowView of(const QuotationModel &quotation);
    // The number, customer, vehicle and job number.
    static void search(const QuotationModel &quotation, SearchKey &key);
    // Chips "All", "Pending" ("pending" or "sent", or code 0), "Approved" ("approved" or code 1),
    // "Rejected" ("rejected" or code 2).
    static bool passesChip(const QuotationRowView &row, int chip);
    // Only the approved code qualifies a row for "Create Job Card", not the text alone.
    bool approved() const { return statusCode == 1; }
    QString displayText() const { return number; }
};
