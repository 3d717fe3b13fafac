#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

// Writes reach every list, count and suggested number that shows their records, whoever made
// them. A holder's store tells its own kind once a write is done, or perhaps done (its outcome
// unknown): its rules' `wrote` is made by `RecordNews::telling`. A write that changes another
// area's records on the server says so from its service: an invoice made from a job card or by a
// part sale reaches the invoice list, a processed job card the services the dashboard's calendar
// shows, an invoice that bills or frees a job card the job-card queue, a booked service's job
// card the job-card queue, money received on invoices (a payment, or an invoice deleted with its
// payments) the receipts and the services report, and a part-sale invoice paid on or deleted the
// part sales, whose payment state is their invoice's.
// A holder follows the kinds it shows (`follow`): told by another, it reads them again silently;
// its own news it has already. A kind nobody holds yet is read fresh when its holder is made.
class RecordNews : public QObject {
    Q_OBJECT
public:
    enum class Records {
        Invoices,
        Services,
        JobCards,
        Payments,
        PartSales,
        Customers,
        Employees,
        Vehicles,
        Suppliers,
        Products,
        Purchases,
        Quotations,
        VehicleSales,
    };
    Q_ENUM(Records)

    static RecordNews &instance();
    // Tells the holders of `records` that the server's list changed; `teller`, the holder whose
    // write it was (its own list follows already), or none.
    static void tell(Records records, const QObject *teller = nullptr);
    // A store's rules whose every write done, or perhaps done, tells `records` for `teller`
    // (after the rules' own `wrote`).
    template <typename Rules> static Rules telling(Rules rules, Records records, QObject *teller) {
        rules.wrote = [records, teller, own = std::move(rules.wrote)](auto write) {
            if (own)
                own(write);
            tell(records, teller);
        };
        return rules;
    }
    // Runs `reread` on `holder` whenever another tells news of one of `kinds`, for as long as the
    // holder lives.
    static void follow(QObject *holder, std::initializer_list<Records> kinds,
                       std::function<void()> reread);

signals:
    void changed(RecordNews::Records records, const QObject *teller);

private:
    RecordNews() = default;
};
