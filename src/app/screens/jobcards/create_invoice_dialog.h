#pragma once

#include "core/utils/json.h"
#include "models/jobcard_model.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class AccountProvider;
class AppDatePicker;
class AppDropdown;
class AppTextField;
class BusyButton;
class QStackedWidget;
class QVBoxLayout;

// Turns one job card into an invoice: the number, job card and customer, the amounts (to the
// paisa), status, the branch the invoice will carry (the job card's, shown read-only by name),
// discount and the taxes to apply; the grand total follows the discount and the ticked
// taxes. It opens with the job card's figures and takes the server's suggestions once they come
// (a failed or empty suggestion leaves the job card's figures). SUBMIT is busy while it sends; a
// discount outside 0 to 100 is refused under its field; a failed create says so and keeps the
// dialog as entered. Closes with true once the invoice is made.
//
// Object names: "createInvoiceDialog", "dialogClose", "invoiceNoField", "customerField",
// "jobNoField", "totalField", "dateField", "branchField", "statusField", "grandTotalField",
// "discountField", "detailsField", "taxBox" (its check boxes "taxRate"), "noTaxes",
// "submitButton", "closeButton".
class CreateInvoiceDialog : public QWidget {
    Q_OBJECT
public:
    explicit CreateInvoiceDialog(JobCardModel jobCard, QWidget *parent = nullptr);

    bool isLoading() const;
    // The body `submit` sends with what the dialog shows.
    Json body() const;
    // Shows the dialog over `context`'s window; true once the invoice is made.
    static QCoro::Task<bool> open(QWidget *context, JobCardModel jobCard);

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<> loadPrefill(QPointer<CreateInvoiceDialog> dialog, QString id);
    static QCoro::Task<> submit(QPointer<CreateInvoiceDialog> dialog);
    // The branches of the accounts' metadata, for a branch name nothing else gave.
    static QCoro::Task<> loadBranches(QPointer<CreateInvoiceDialog> dialog);
    void showTaxes();
    // The branch the invoice will carry: the server's suggestion, else the job card's, else 1.
    Json branchSent() const;
    void showBranch();
    void recalculate();
    // The discount as a number within 0 to 100 (0 when empty); none with its message shown.
    std::optional<double> checkedDiscount();
    QWidget *labelled(const QString &label, QWidget *input);

    JobCardModel m_jobCard;
    RecordFormRows<JobCardModel> m_rows;
    QString m_openingTotal;
    std::optional<Json> m_prefill;
    QStringList m_selectedTaxes;
    QPointer<AccountProvider> m_accounts;
    QStackedWidget *m_stack = nullptr;
    AppTextField *m_invoiceNo = nullptr;
    AppTextField *m_total = nullptr;
    AppTextField *m_grandTotal = nullptr;
    AppTextField *m_discount = nullptr;
    AppTextField *m_details = nullptr;
    AppTextField *m_branch = nullptr;
    AppDatePicker *m_date = nullptr;
    AppDropdown *m_status = nullptr;
    QWidget *m_taxBox = nullptr;
    QVBoxLayout *m_taxColumn = nullptr;
    BusyButton *m_submit = nullptr;
    bool m_started = false;
    bool m_askedBranches = false;
};
