#pragma once

#include "models/payment_transaction_model.h"
#include "records/documents/document_description.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

// The receipt of one invoice payment, shown in a dialog: "Payment Receipt" under a receipt icon,
// the receipt id, invoice, customer, date, the amount, the method, the reference and the note
// (when there is one), with "Print Receipt" and "Close". "Print Receipt" prints the receipt as a
// one-page A4 document under the invoice number; the message shows only once the printing
// plug-in reports that it went through, and the dialog then closes.
//
// Object names: "paymentReceipt", "receiptAmount", "receiptNote", "receiptPrint", "receiptClose".
class InvoicePaymentReceipt : public QWidget {
    Q_OBJECT
public:
    explicit InvoicePaymentReceipt(PaymentTransactionModel payment, QWidget *parent = nullptr);

    static void show(QWidget *context, const PaymentTransactionModel &payment);
    // "₹1500.00": two decimals, no grouping.
    static QString amountText(double amount);
    static DocumentDescription describe(const PaymentTransactionModel &payment);

    QCoro::Task<> print();

private:
    PaymentTransactionModel m_payment;
};
