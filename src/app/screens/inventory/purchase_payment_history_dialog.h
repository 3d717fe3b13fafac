#pragma once

#include "core/utils/json.h"
#include "models/purchase_model.h"
#include "records/detail/history_dialog.h"

#include <QCoroTask>

// The payments recorded against one purchase, loaded each time the dialog opens: a summary of
// the total, the paid and the due amount, and one entry per payment. A failed load says
// "Failed to load history" (with the holder's error text under it when it has one).
//
// Object names for tests: "historyProgress", "historyFailure", "historySummary",
// "historyPurchaseCode", "historyTotal", "historyPaid", "historyDue", "historyEmpty",
// "historyPayment" (one per payment, its texts in "historyAmount", "historyDetails",
// "historyNumber"), "historyClose".
class PurchasePaymentHistoryDialog : public HistoryDialog {
    Q_OBJECT
public:
    explicit PurchasePaymentHistoryDialog(PurchaseModel purchase, QWidget *parent = nullptr);

    static constexpr int dialogWidth = 700;

protected:
    void start() override;

private:
    QCoro::Task<> load();
    QWidget *summary(const Json &purchase);
    QWidget *paymentEntry(const Json &payment, QWidget *parent);

    PurchaseModel m_purchase;
};
