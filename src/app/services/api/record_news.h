#pragma once

#include <QObject>

// Writes that change another area's records say so here, so that the holder of those records
// reads them again and its pages follow: an invoice made from a job card or by a part sale
// reaches the invoice list, a processed job card the services the dashboard's calendar shows, an
// invoice that bills or frees a job card the job-card queue, money received on invoices (a
// payment, or an invoice deleted with its payments) the receipts and the services report, and a
// part-sale invoice paid on or deleted the part sales, whose payment state is their invoice's.
// The holders listen for their own kind; a kind nobody holds yet is read fresh when its holder
// is made.
class RecordNews : public QObject {
    Q_OBJECT
public:
    enum class Records { Invoices, Services, JobCards, Payments, PartSales };
    Q_ENUM(Records)

    static RecordNews &instance();
    // Tells the holders of `records` that the server's list changed.
    static void tell(Records records);

signals:
    void changed(RecordNews::Records records);

private:
    RecordNews() = default;
};
