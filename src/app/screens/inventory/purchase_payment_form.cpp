#include "screens/inventory/purchase_payment_form.h"

#include "core/utils/json.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/record_form_frame.h"

#include <QDate>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString paymentRequiredText = QStringLiteral("Required");

std::optional<QString> paymentAmountError(const QString &text) {
    if (text.isEmpty())
        return paymentRequiredText;
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount) || amount <= 0)
        return QStringLiteral("Enter an amount above 0");
    return std::nullopt;
}

} // namespace

PurchasePaymentForm::PurchasePaymentForm(PurchaseModel purchase, QWidget *parent)
    : QWidget(parent)
    , m_purchase(std::move(purchase)) {
    setObjectName(QStringLiteral("purchasePaymentForm"));
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame =
        new RecordFormFrame(QStringLiteral("Pay Payment"), QStringLiteral("Submit"), false, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();
    m_frame->addSection(QStringLiteral("PAYMENT INFORMATION"), QString());

    auto *code = new AppTextField(QStringLiteral("Purchase Code"), card);
    code->setObjectName(QStringLiteral("paymentPurchaseCode"));
    code->setText(m_purchase.purchaseNo);
    code->setReadOnly(true);
    m_date = new AppDatePicker(QStringLiteral("Payment Date*"), card);
    m_date->setObjectName(QStringLiteral("paymentDate"));
    m_date->setDateRange(QDate(2000, 1, 1), QDate(2101, 1, 1));
    m_date->setDate(QDate::currentDate());
    m_amount = new AppTextField(QStringLiteral("Amount (₹)*"), card);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setInputKind(AppTextField::InputKind::Decimal);
    m_amount->setValidator(&paymentAmountError);
    const double due = m_purchase.totalAmount - m_purchase.paidAmount;
    if (due > 0)
        m_amount->setText(QString::number(due, 'f', 2));
    m_type = new AppDropdown(QStringLiteral("Payment Type*"), card);
    m_type->setObjectName(QStringLiteral("paymentType"));
    m_type->setHint(QStringLiteral("Select Payment Type"));
    QList<DropdownItem> types;
    for (const char *type : {"Cash", "Card", "Cheque", "Bank Transfer", "Online"})
        types.append({QString::fromLatin1(type), QString::fromLatin1(type)});
    m_type->setItems(types);
    m_type->setValidator(FieldValidators::required(paymentRequiredText));
    m_notes = new AppTextField(QStringLiteral("Notes"), card);
    m_notes->setObjectName(QStringLiteral("paymentNotes"));
    m_notes->setMultiLine(3);
    m_form->addField(m_amount);
    m_form->addField(m_type);
    m_frame->addInputs(code, m_date);
    m_frame->addInputs(m_amount, m_type);
    m_frame->addInputs(m_notes);
    m_frame->addButtons();
    m_frame->submitButton()->setMinimumHeight(45);
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { submit(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });
}

QCoro::Task<> PurchasePaymentForm::submit() {
    ProviderRoot *root = Providers::of(this);
    return InventoryFormSave::save(
        this, m_frame, m_form, nullptr, root ? &root->read<InventoryProvider>() : nullptr,
        [this](InventoryProvider &inventory) {
            Json body{
                {"amount", m_amount->text().trimmed().toDouble()},
                {"payment_date", m_date->date()
                                     .value_or(QDate::currentDate())
                                     .toString(QStringLiteral("yyyy-MM-dd"))
                                     .toStdString()},
                {"payment_mode", m_type->value().value_or(QString()).toStdString()},
                {"notes", m_notes->text().toStdString()},
            };
            return inventory.payForPurchase(m_purchase.id, std::move(body));
        },
        {QStringLiteral("Payment added successfully"), QStringLiteral("Failed to add payment")},
        false);
}
