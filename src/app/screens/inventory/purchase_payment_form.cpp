/*
 * Builds a payment form for one purchase from paired input rows and sends the entries to
 * InventoryProvider. Each input carries a name and, through sentAs, the key its value is sent
 * under; the purchase code is only shown and has no key. On submit, the shared save routine
 * receives a callback that gathers the named inputs with body() and calls payForPurchase.
 */
#include "screens/inventory/purchase_payment_form.h"

#include "core/utils/json.h"
#include "core/utils/money_sums.h"
#include "providers/inventory_provider.h"
#include "records/forms/record_form_frame.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/field_validators.h"
#include "ui/providers.h"

#include <QDate>
#include <cmath>

namespace {

// Shared by the amount check and the payment type's rule, so both fields give the same message.
const QString paymentRequiredText = QStringLiteral("Required");

// The first check that applies gives the message: empty text, a decimal comma, text that is no
// finite number, and last the rule that refuses zero.
std::optional<QString> paymentAmountError(const QString &text) {
    if (text.isEmpty())
        return paymentRequiredText;
    if (std::optional<QString> comma = FieldValidators::decimalCommaError(text))
        return comma;
    const std::optional<double> amount = FieldValidators::amountOf(text);
    if (!amount || !std::isfinite(*amount))
        return QStringLiteral("Enter an amount above 0");
    return FieldValidators::amount(FieldValidators::Zero::Refused)(text);
}

// What is still due, with two decimals; empty when nothing is.
QString dueText(const PurchaseModel &purchase) {
    // Subtracts whole paise so that no binary fraction is left over: 1000.50 less 400.25 is 100050
    // - 40025 = 60025, shown as 600.25. An overpaid purchase gives a negative due and therefore
    // empty text.
    const qint64 due =
        MoneySums::paise(purchase.totalAmount) - MoneySums::paise(purchase.paidAmount);
    return due > 0 ? MoneySums::text(due) : QString();
}

} // namespace

// The base class is initialised before m_purchase, so the number and the due amount are read from
// the purchase before it is moved from. Reading it after the move would be wrong.
PurchasePaymentForm::PurchasePaymentForm(PurchaseModel purchase, QWidget *parent)
    : PaymentForm(
          "purchasePaymentForm",
          {
              PaymentRow::pair(PaymentInput::shown("paymentPurchaseCode",
                                                   QStringLiteral("Purchase Code"),
                                                   purchase.purchaseNo),
                               PaymentInput::date("paymentDate", QStringLiteral("Payment Date*"),
                                                  QDate(2101, 1, 1))
                                   .sentAs("payment_date")),
              PaymentRow::pair(PaymentInput::amount("paymentAmount", QStringLiteral("Amount (₹)*"),
                                                    &paymentAmountError, dueText(purchase))
                                   .sentAs("amount"),
                               PaymentInput::type("paymentType", QStringLiteral("Payment Type*"),
                                                  paymentTypes(),
                                                  FieldValidators::required(paymentRequiredText))
                                   .sentAs("payment_mode")),
              PaymentRow::pair(
                  PaymentInput::note("paymentNotes", QStringLiteral("Notes"), 3).sentAs("notes")),
          },
          parent)
    , m_purchase(std::move(purchase)) {}

const QStringList &PurchasePaymentForm::paymentTypes() {
    static const QStringList types{"Cash", "Card", "Cheque", "Bank Transfer", "Online"};
    return types;
}

QCoro::Task<> PurchasePaymentForm::submit() {
    ProviderRoot *root = Providers::of(this);
    return InventoryFormSave::save(
        this, frame(), form(), nullptr, root ? &root->read<InventoryProvider>() : nullptr,
        [this](InventoryProvider &inventory) {
            // These are the input names given in the constructor, not the keys sent; an input
            // added there must be listed here as well to reach the request.
            return inventory.payForPurchase(m_purchase.id, body({"paymentAmount", "paymentDate",
                                                                 "paymentType", "paymentNotes"}));
        },
        {QStringLiteral("Payment added successfully"), QStringLiteral("Failed to add payment")},
        false);
}
