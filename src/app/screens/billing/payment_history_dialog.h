#pragma once

#include "core/utils/json.h"
#include "models/invoice_model.h"
#include "records/detail/history_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The payments recorded against one invoice as the server keeps them, asked for once when the
// dialog opens: a table of the payments and a box with the total paid and the amount due (Indian
// digit grouping, two decimals). The title is the garage's name (the invoice's garage details,
// else the general settings, which it follows). A failed request, a reply whose status is not
// true, or one without a usable payment says "No payment history found.".
//
// Object names for tests: "historyTitle", "historyHeading", "historyProgress", "historyEmpty",
// "historyTable", "historyPaid", "historyDue", "historyClose", "historyCloseButton".
class PaymentHistoryDialog : public HistoryDialog {
    Q_OBJECT
public:
    explicit PaymentHistoryDialog(InvoiceModel invoice, QWidget *parent = nullptr);

    static void show(QWidget *context, const InvoiceModel &invoice);

    // What a reply holds that the dialog can draw: the payment records that are objects (amounts
    // sent as text read as numbers), the paid amount and the grand total; none when its status is
    // not true or no record is usable.
    struct History {
        struct Payment {
            QString number;
            QString type;
            QString date;
            double amount = 0.0;
        };
        QList<Payment> payments;
        double paid = 0.0;
        double grandTotal = 0.0;
    };
    static std::optional<History> read(const Json &reply);

protected:
    void start() override;

private:
    QCoro::Task<> load();
    void showHistory(const std::optional<History> &history);
    void showTitle();

    InvoiceModel m_invoice;
};
