#include "screens/billing/pay_payment_dialog.h"

#include "core/utils/money_text.h"
#include "providers/invoice_provider.h"
#include "ui/app_date_picker.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_ui.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace {

std::optional<QString> paidAmountError(const QString &text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("Required");
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return QStringLiteral("Invalid number");
    return std::nullopt;
}

AppTextField *readOnlyField(const QString &label, const QString &text, const char *name,
                            QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setText(text);
    field->setReadOnly(true);
    return field;
}

// The two inputs of a line share it evenly, whatever they ask for (the type chooser asks for its
// longest choice), so that the dialog's columns stand in line.
void payShareEvenly(QWidget *left, QWidget *right) {
    const int least = qMax(left->minimumSizeHint().width(), right->minimumSizeHint().width());
    for (QWidget *input : {left, right}) {
        QSizePolicy policy = input->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        input->setSizePolicy(policy);
        input->setMinimumWidth(least);
    }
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
    : QWidget(parent)
    , m_invoice(std::move(invoice))
    , m_paymentNumber(paymentNumberOf(QDateTime::currentMSecsSinceEpoch())) {
    setObjectName(QStringLiteral("payPaymentDialog"));
    setMinimumWidth(560);
    setMaximumWidth(800);
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame =
        new RecordFormFrame(QStringLiteral("Pay Payment"), QStringLiteral("Submit"), false, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();
    m_frame->addSection(QStringLiteral("PAYMENT INFORMATION"), QString());

    AppTextField *number = readOnlyField(QStringLiteral("Invoice Number*"), m_invoice.invoiceNumber,
                                         "payInvoiceNumber", card);
    AppTextField *paymentNo =
        readOnlyField(QStringLiteral("Payment Number*"), m_paymentNumber, "payPaymentNumber", card);
    m_date = new AppDatePicker(QStringLiteral("Payment Date*"), card);
    m_date->setObjectName(QStringLiteral("payDate"));
    m_date->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_date->setDate(QDate::currentDate());
    m_amount = new AppTextField(QStringLiteral("Paid Amount (₹)*"), card);
    m_amount->setObjectName(QStringLiteral("payAmount"));
    m_amount->setInputKind(AppTextField::InputKind::Decimal);
    m_amount->setValidator(&paidAmountError);
    m_type = new AppDropdown(QStringLiteral("Payment Type*"), card);
    m_type->setObjectName(QStringLiteral("payType"));
    m_type->setHint(QStringLiteral("Select Payment Type"));
    QList<DropdownItem> types;
    for (const QString &type : paymentTypes())
        types.append({type, type});
    m_type->setItems(types);
    // The due amount as the invoice stood when the dialog opened.
    AppTextField *due = readOnlyField(QStringLiteral("Due Amount (₹)"),
                                      MoneyText::figures(m_invoice.dueAmount(), 2), "payDue", card);
    m_note = new AppTextField(QStringLiteral("Note"), card);
    m_note->setObjectName(QStringLiteral("payNote"));
    m_note->setMultiLine(4);
    m_form->addField(m_amount);
    payShareEvenly(number, paymentNo);
    payShareEvenly(m_date, m_amount);
    payShareEvenly(m_type, due);
    m_frame->addInputs(number, paymentNo);
    m_frame->addInputs(m_date, m_amount);
    m_frame->addInputs(m_type, due);
    m_frame->addWide(m_note);
    m_frame->addButtons();
    m_frame->submitButton()->setMinimumHeight(45);
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { submit(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });
}

QSize PayPaymentDialog::sizeHint() const {
    // The page inside the frame's scroll area, and the frame's title bar above it.
    constexpr int titleBar = 60;
    const QWidget *page = m_frame->card()->parentWidget();
    // As wide as it may be: a narrower card squeezes its two columns out of line.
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
        if (m_submitting || !m_form->validate())
            co_return;
        if (!m_type->value() || m_type->value()->isEmpty()) {
            RecordUi::showFailure(this, QStringLiteral("Please select a payment type"));
            co_return;
        }
        const double amount = m_amount->text().trimmed().toDouble();
        if (!(amount > 0) || !std::isfinite(amount)) {
            RecordUi::showFailure(this, QStringLiteral("Please enter a valid amount"));
            co_return;
        }
        QPointer<PayPaymentDialog> self(this);
        ProviderRoot *root = Providers::of(this);
        if (!root)
            co_return;
        InvoiceProvider &holder = root->read<InvoiceProvider>();
        m_submitting = true;
        m_frame->setBusy(true);
        const QString date =
            m_date->date().value_or(QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd"));
        const WriteOutcome result = co_await holder.recordPayment(
            m_invoice.id, date, m_note->text(), m_paymentNumber, *m_type->value(), amount);
        if (!self)
            co_return;
        m_submitting = false;
        m_frame->setBusy(false);
        if (result.ok) {
            QPointer<QWidget> window = this->window();
            Navigator::popFrom(this, std::any(true));
            if (window)
                RecordUi::showSuccess(window, QStringLiteral("Payment processed successfully"));
            co_return;
        }
        RecordUi::showFailure(this, result.message.isEmpty()
                                        ? QStringLiteral("Failed to process payment. Please try "
                                                         "again.")
                                        : result.message);
    } catch (const std::exception &) {
        // The holder answers every failure with an outcome.
    }
}
