#pragma once

#include "models/invoice_model.h"
#include "records/forms/payment_form.h"

#include <QCoroTask>
#include <QString>

// Records one customer payment against one invoice: the invoice number, a payment number made
// when the dialog opens ("P" and the last six digits of the clock's milliseconds), the date
// (today unless picked), the payment type, the amount and a note. "Submit" checks the fields and
// hands the payment to InvoiceProvider::recordPayment; only once the server took it does it say
// "Payment processed successfully" and close with true. A payment the server did not take says
// so in red (the server's message when it sent one) and the dialog stays open with its fields.
// Two columns: the invoice number, date, type, note and "Submit" at the left, the payment number,
// amount and due amount at the right, or below "Submit" at 600 pixels of content width or less.
//
// Object names for tests: "payInvoiceNumber", "payPaymentNumber", "payDate", "payType",
// "payAmount", "payDue", "payNote", the frame's "saveButton".
class PayPaymentDialog : public PaymentForm {
    Q_OBJECT
public:
    explicit PayPaymentDialog(InvoiceModel invoice, QWidget *parent = nullptr);

    // Opens the dialog over `context`; completes with its result (true after a payment).
    static QCoro::Task<std::any> show(QWidget *context, InvoiceModel invoice);

    static const QStringList &paymentTypes();
    // "P" and the decimal digits of `epochMs` from the eighth on.
    static QString paymentNumberOf(qint64 epochMs);
    QString paymentNumber() const { return m_paymentNumber; }

    // The whole form's height: the frame's scroll area alone would ask for a sliver (the window
    // still caps the dialog, and the frame scrolls what does not fit).
    QSize sizeHint() const override;

    QCoro::Task<> submit() override;

private:
    PayPaymentDialog(InvoiceModel invoice, QString paymentNumber, QWidget *parent);
    // A new payment number, shown, for a payment recorded as another.
    void renumber();

    InvoiceModel m_invoice;
    QString m_paymentNumber;
    bool m_submitting = false;
};
