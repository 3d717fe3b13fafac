#pragma once

#include "models/jobcard_model.h"
#include "ui/record_table_model.h"

#include <QStringList>

// The job-card queue's columns: number (semi-bold), service type in words ("Paid" for none),
// customer, mechanic ("Not assigned" for none), service date (its first 10 characters), upcoming
// service ("Not Added" for none), the status badge and the row menu; and the menu each job card
// offers.
class JobCardTableModel : public RecordTableModel<JobCardModel> {
public:
    enum Column {
        JobNoColumn,
        ServiceTypeColumn,
        CustomerColumn,
        AssigneeColumn,
        ServiceDateColumn,
        UpcomingColumn,
        StatusColumn,
        ActionColumn,
    };
    explicit JobCardTableModel(QObject *parent = nullptr);

    // The service type as the lists word it: "Paid" (also for none), "Free", "Repeat".
    static QString serviceTypeText(const JobCardModel &jobCard);
    // The mechanic's name, or "Not assigned" when the record names none.
    static QString assigneeText(const JobCardModel &jobCard);
    // Invoiced: `hasInvoice`, or an invoice object.
    static bool isInvoiced(const JobCardModel &jobCard);
    // The menu's values in order ("create_invoice", "edit", "process", "completed", "gate_pass");
    // the status compared without regard to case, as its badge colours it.
    static QStringList menuFor(const JobCardModel &jobCard);
    static QString menuText(const QString &value);
};
