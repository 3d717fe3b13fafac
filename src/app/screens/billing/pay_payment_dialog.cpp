#include "screens/billing/pay_payment_dialog.h"

#include "core/utils/money_text.h"
#include "providers/invoice_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/forms/unsure_write.h"
#include "ui/app_date_picker.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/providers.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>

namespace {

// The amount is read as typed, sign and exponent included, never with characters dropped (which
// would pay another amount than the one typed): a negative amount, 0 or a decimal comma is refused
// here. Paying more than is due is allowed, but not beyond what keeps every paisa exact.
std::optional<QString> paidAmountError(const QString &text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("Required");
    if (std::optional<QString> comma = FieldValidators::decimalCommaError(text))
        return comma;
    if (!FieldValidators::amountOf(text))
        return QStringLiteral("Invalid number");
    return FieldValidators::amount(FieldValidators::Zero::Refused)(text);
}

} // namespace

const QStringList &PayPaymentDialog::paymentTypes() {
    static const QStringList types{"Cash",          "Credit Card", "Debit Card",
                                   "Bank Transfer", "Cheque",      "UPI"};
    return types;
}

QString PayPaymentDialog::paymentNumberOf(qint64 epochMs) {
    return QStringLiteral("P") + QString::number(epochMs).mid(7);
}

PayPaymentDialog::PayPaymentDialog(InvoiceModel invoice, QWidget *parent)
    : PayPaymentDialog(std::move(invoice), paymentNumberOf(QDateTime::currentMSecsSinceEpoch()),
                       parent) {}

PayPaymentDialog::PayPaymentDialog(InvoiceModel invoice, QString paymentNumber, QWidget *parent)
    : PaymentForm(
          "payPaymentDialog",
          // The type is asked for at submit; the due amount as the invoice stood when the
          // dialog opened. "Submit" ends the left column.
          PaymentColumns{
              {
                  PaymentInput::shown("payInvoiceNumber", QStringLiteral("Invoice Number*"),
                                      invoice.invoiceNumber),
                  PaymentInput::date("payDate", QStringLiteral("Payment Date*"), QDate(2100, 1, 1)),
                  PaymentInput::type("payType", QStringLiteral("Payment Type*"), paymentTypes()),
                  PaymentInput::note("payNote", QStringLiteral("Note"), 4),
              },
              {
                  PaymentInput::shown("payPaymentNumber", QStringLiteral("Payment Number*"),
                                      paymentNumber),
                  PaymentInput::amount("payAmount", QStringLiteral("Paid Amount (₹)*"),
                                       &paidAmountError),
                  PaymentInput::shown("payDue", QStringLiteral("Due Amount (₹)"),
                                      MoneyText::figures(invoice.dueAmount(), 2)),
              },
          },
          parent)
    , m_invoice(std::move(invoice))
    , m_paymentNumber(std::move(paymentNumber)) {
    setMinimumWidth(560);
    setMaximumWidth(800);
}

void PayPaymentDialog::renumber() {
    QString next = paymentNumberOf(QDateTime::currentMSecsSinceEpoch());
    // Never the number just given up, even within the same millisecond.
    if (next == m_paymentNumber)
        next = paymentNumberOf(QDateTime::currentMSecsSinceEpoch() + 1);
    m_paymentNumber = next;
    input<AppTextField>("payPaymentNumber")->setText(m_paymentNumber);
}

QSize PayPaymentDialog::sizeHint() const {
    // The page inside the frame's scroll area, and the frame's title bar above it.
    constexpr int titleBar = 60;
    const QWidget *page = frame()->card()->parentWidget();
    // As wide as it may be: its two columns stand side by side only above 600 pixels.
    return QSize(maximumWidth(), page->sizeHint().height() + titleBar);
}

QCoro::Task<std::any> PayPaymentDialog::show(QWidget *context, InvoiceModel invoice) {
    std::function<QWidget *(QWidget *)> build = [invoice](QWidget *parent) -> QWidget * {
        return new PayPaymentDialog(invoice, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    return showAppDialog(context, std::move(build), options);
}

QCoro::Task<> PayPaymentDialog::submit() {
    try {
        if (m_submitting || !form()->validate())
            co_return;
        const std::optional<QString> type = input<AppDropdown>("payType")->value();
        if (!type || type->isEmpty()) {
            RecordUi::showFailure(this, QStringLiteral("Please select a payment type"));
            co_return;
        }
        const double amount =
            FieldValidators::amountOf(input<AppTextField>("payAmount")->text()).value_or(0.0);
        if (!(amount > 0) || !std::isfinite(amount)) {
            RecordUi::showFailure(this, QStringLiteral("Please enter a valid amount"));
            co_return;
        }
        ProviderRoot *root = Providers::of(this);
        if (!root)
            co_return;
        InvoiceProvider &holder = root->read<InvoiceProvider>();
        const QString date = input<AppDatePicker>("payDate")
                                 ->date()
                                 .value_or(QDate::currentDate())
                                 .toString(QStringLiteral("yyyy-MM-dd"));
        const QString note = input<AppTextField>("payNote")->text();
        QPointer<PayPaymentDialog> self(this);
        std::function<void(bool)> busy = [self](bool on) {
            if (!self)
                return;
            self->m_submitting = on;
            self->frame()->setBusy(on);
        };
        // A retry that finds this number recorded with other values tells what was recorded and
        // lets the user keep it or record this payment under a new number.
        auto recorded = std::make_shared<QString>();
        QPointer<InvoiceProvider> payments(&holder);
        const QString invoiceId = m_invoice.id;
        const QString paymentType = *type;
        std::function<WriteOutcome(const WriteOutcome &)> keep =
            [payments, recorded, number = m_paymentNumber](const WriteOutcome &unsure) {
                *recorded = unsure.message;
                return payments ? payments->keepRecordedPayment(number) : WriteOutcome{};
            };
        std::function<QCoro::Task<WriteOutcome>()> another = [self, payments, invoiceId, date, note,
                                                              paymentType, amount]() {
            if (!self || !payments)
                return UnsureWrite::notDone();
            payments->settlePayment(self->m_paymentNumber);
            self->renumber();
            return payments->recordPayment(invoiceId, date, note, self->m_paymentNumber,
                                           paymentType, amount);
        };
        UnsureWrite::Texts asked{QStringLiteral("Payment already recorded"),
                                 QStringLiteral("Keep it, or record this payment as a new one?"),
                                 QStringLiteral("Keep it"), QStringLiteral("Record as new")};
        QCoro::Task<WriteOutcome> paid =
            holder.recordPayment(invoiceId, date, note, m_paymentNumber, paymentType, amount);
        QCoro::Task<WriteOutcome> write = UnsureWrite::resolved(
            this, std::move(paid), std::move(asked), std::move(keep), std::move(another));
        RecordFormSave::Texts texts{QStringLiteral("Payment processed successfully"),
                                    QStringLiteral("Failed to process payment. Please try again.")};
        // A payment kept as recorded says what it holds, never the values typed.
        texts.announce = [recorded, done = texts.done](QWidget *window) {
            RecordUi::showSuccess(window, recorded->isEmpty() ? done : *recorded);
        };
        co_await RecordFormSave::run(this, std::move(busy), std::move(write), std::move(texts),
                                     std::any(true));
    } catch (const std::exception &) {
        // The holder answers every failure with an outcome.
    }
}
