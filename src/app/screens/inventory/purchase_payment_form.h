#pragma once

#include "models/purchase_model.h"
#include "records/forms/payment_form.h"

#include <QCoroTask>
#include <QStringList>

// Records one payment to the supplier against a purchase ("Pay Payment"). The amount starts as
// what is still due (two decimals), or empty when nothing is; it must be a number above 0. The
// date is today until another is picked; the payment type must be chosen. A recorded payment
// closes the panel with true (the holder has reloaded the purchases); a refused or failed one
// keeps every entry and says why in red.
//
// Object names for tests: "paymentPurchaseCode", "paymentAmount", "paymentNotes", "paymentDate",
// "paymentType", "saveButton", "panelClose".
class PurchasePaymentForm : public PaymentForm {
    Q_OBJECT
public:
    explicit PurchasePaymentForm(PurchaseModel purchase, QWidget *parent = nullptr);

    // The types a purchase payment may have ("Cash", "Card", "Cheque", "Bank Transfer",
    // "Online"), in the order offered.
    static const QStringList &paymentTypes();

    QCoro::Task<> submit() override;

private:
    PurchaseModel m_purchase;
};
