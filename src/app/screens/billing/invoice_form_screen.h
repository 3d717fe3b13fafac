#pragma once

#include "models/invoice_model.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class InvoiceProvider;
class UserProvider;
class QCheckBox;
class QVBoxLayout;
class RecordFormFrame;

// The invoice form ("/invoice-form"): adding with no invoice, editing with one. Its choices
// (kinds, customers, completed job cards, taxes, branches, payment statuses) and the suggested
// number come from InvoiceProvider's metadata, and follow it (a suggested number the user left
// as it was follows a newer one; a typed one stays). The grand total, to the paisa, follows the
// total, the discount (per cent) and the ticked taxes; choosing a job card fills an empty total
// with its charge and an unchosen customer with its customer. Total, grand total and discount must
// read as numbers, the discount from 0 to 100. The save checks the choices, hands one invoice to
// the holder through RecordFormSave and closes with true once saved; a failed save shows why in red
// and keeps everything typed.
//
// Editing keeps the invoice's recorded paid amount and payment method (the update sends them)
// and shows read-only what the update does not send: kind, number, customer, job card, branch,
// amounts and taxes. The record's own customer, branch, job card and status show and are kept
// whatever the metadata lists, also before it arrives.
//
// Object names for tests: "invoiceFor", "invoiceNumber", "invoiceJobCard", "invoiceDate",
// "invoiceStatus", "invoiceDetails", "invoiceCustomer", "invoiceTotal", "invoiceBranch",
// "invoiceGrandTotal", "invoiceDiscount", "invoiceTax" (one box per tax, its id in "taxId"),
// the frame's "saveButton".
class InvoiceFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceFormScreen(std::optional<InvoiceModel> invoice, QWidget *parent = nullptr);
    ~InvoiceFormScreen() override;

    bool isEditing() const { return m_invoice.has_value(); }
    // The grand total of a total, a discount in per cent and the tax rates, each tax rounded to
    // the paisa (`MoneySums`): 1000, 10 and 9 + 9 give "1062.00"; 18500, 3.33 and 9 + 9 give
    // "21103.07".
    static QString grandTotalOf(double total, double discountPercent,
                                const QList<double> &taxRates);
    // The invoice the form would save now.
    InvoiceModel invoiceNow() const;

private:
    InvoiceProvider *holder() const;
    void refreshChoices();
    void recalculate();
    void chooseJobCard(const std::optional<QString> &id);
    // A chosen job card whose customer is not the chosen one: an invoice bills one customer.
    bool jobCardOfAnotherCustomer() const;
    void kindChosen(const QString &kind);
    void showJobCardRow();
    // One box per tax (id, text), ticked as chosen.
    void showTaxes(const QList<std::pair<QString, QString>> &taxes);
    QCoro::Task<> save();

    std::optional<InvoiceModel> m_invoice;
    RecordFormRows<InvoiceModel> m_rows;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    QVBoxLayout *m_taxes = nullptr;
    QList<QPointer<QCheckBox>> m_taxBoxes;
    mutable QPointer<InvoiceProvider> m_holder;
    mutable QPointer<UserProvider> m_users;
    bool m_metadataRead = false; // this opening's metadata read has ended
    QString m_kind = QStringLiteral("Service Invoice");
    QStringList m_taxIds; // in ticking order
    // A new invoice's payment number, made once: a save sent again after a time-out carries the
    // same number, by which the server's list is searched for it.
    QString m_paymentNumber;
    QString m_suggested; // the last suggested number put in the number field
};
