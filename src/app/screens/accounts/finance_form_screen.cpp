#include "screens/accounts/finance_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "providers/account_provider.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/app_header.h"

#include <QDate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// What the form shows of an income or an expense.
struct FinanceFormValues {
    QString title;
    QString date;
    QString amount;
    QString label;   // the income's own label, the expense's entry
    QString invoice; // the edited income's invoice number
    QString status = QStringLiteral("Paid");
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    QString paymentType = QStringLiteral("Cash");
};

namespace {

constexpr int financeCardWidth = 960;
const QString selectInvoice = QStringLiteral("Select Invoice");
const QString requiredText = QStringLiteral("Required");

// An amount as every money field reads it; none when it is not a finite number.
std::optional<double> typedAmount(const QString &text) {
    const std::optional<double> value = FieldValidators::amountOf(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<QString> amountCheck(const QString &text) {
    if (std::optional<QString> comma = FieldValidators::decimalCommaError(text))
        return comma;
    if (!typedAmount(text))
        return QStringLiteral("Enter a valid amount");
    static const FieldValidator bounds =
        FieldValidators::amount(FieldValidators::Zero::Refused, &typedAmount);
    return bounds(text);
}

std::optional<QString> dateCheck(const QString &text) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    if (!QDate::fromString(text.trimmed(), format).isValid())
        return QStringLiteral("Enter a valid date (yyyy-MM-dd)");
    static const FieldValidator within = FieldValidators::dateWithin(
        format, FieldValidators::firstPickedDate(), FieldValidators::lastPickedDate());
    return within(text);
}

QList<FormRow<FinanceFormValues>> financeRows(FinanceFormScreen::Kind kind) {
    using Row = FormRow<FinanceFormValues>;
    using Input = FormInput<FinanceFormValues>;
    using V = FinanceFormValues;
    const bool income = kind == FinanceFormScreen::Kind::Income;
    const Input mainLabel = Input::text("financeMainLabel", "Main Label*")
                                .withHint("Enter Main Label")
                                .required(requiredText)
                                .member(&V::title)
                                .sentAsText("main_label");
    // The status goes as its number: 2 paid, 1 partial, 0 unpaid.
    const Input status =
        Input::dropdown("financeStatus", "Status*")
            .withItems({{"Paid", "Paid"}, {"Unpaid", "Unpaid"}, {"Partial", "Partial"}})
            .required(requiredText)
            .sentAs("status", [](const QString &text) {
                const QString chosen = text.trimmed();
                return Json(chosen == QLatin1String("Paid")      ? 2
                            : chosen == QLatin1String("Partial") ? 1
                                                                 : 0);
            });
    const Input date = Input::text("financeDate", "Date*")
                           .withHint("yyyy-MM-dd")
                           .required(requiredText)
                           .checkedBy(&dateCheck)
                           .member(&V::date)
                           .sentAsText("date");
    const Input branch = Input::dropdown("financeBranch", "Branch*")
                             .withHint("Select Branch")
                             .required(requiredText)
                             .sentAsText("branch")
                             .unlessEmpty();
    // The entry and its label each go as a list of one.
    const Input amount =
        Input::text("financeAmount", income ? "Income Entry (₹)*" : "Expense Entry (₹)*")
            .required(requiredText)
            .checkedBy(&amountCheck)
            .member(&V::amount)
            .sentAs(income ? "income_entry" : "expense_entry", [](const QString &text) {
                return Json::array({typedAmount(text).value_or(0.0)});
            });
    const Input label =
        Input::text("financeLabel", income ? "Income Label" : "Expense Label")
            .withHint(income ? "Enter Income Label" : "Enter Expense Label")
            .member(&V::label)
            .sentAs(income ? "income_label" : "expense_label", [](const QString &text) {
                return Json::array({JsonReader::toUtf8(text.trimmed())});
            });
    if (income)
        return {
            Row::section("INCOME DETAILS", "wallet"),
            Row::pair(Input::dropdown("financeInvoice", "Invoice*")
                          .required(requiredText)
                          .sentAs("invoice",
                                  [](const QString &text) {
                                      const QString chosen = text.trimmed();
                                      return Json(JsonReader::toUtf8(
                                          chosen == selectInvoice ? QString() : chosen));
                                  }),
                      mainLabel),
            Row::pair(status, Input::dropdown("financePaymentType", "Payment Type*")
                                  .required(requiredText)
                                  .sentAsText("payment_type")),
            Row::pair(date, branch),
            Row::pair(amount, label),
        };
    return {
        Row::section("EXPENSES DETAILS", "wallet"),
        Row::pair(mainLabel, status),
        Row::pair(date, branch),
        Row::pair(amount, label),
    };
}

template <class Record> FinanceFormValues valuesOf(const Record &record, const QString &label) {
    FinanceFormValues values;
    values.title = record.title;
    values.date = record.date;
    values.amount = MoneyText::plain(record.amount);
    values.label = label;
    if (record.status)
        values.status = FinanceFormScreen::statusChoice(*record.status);
    values.branchId = record.branchId;
    values.branchName = record.branchName;
    values.paymentType = record.paymentType;
    return values;
}

FinanceFormValues incomeValues(const IncomeModel &income) {
    FinanceFormValues values = valuesOf(income, income.label.value_or(QString()));
    values.invoice = income.invoiceNo;
    return values;
}

QString todayText() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString FinanceFormScreen::statusChoice(const QString &status) {
    const QString text = status.toLower();
    if (text == QLatin1String("paid") || text == QLatin1String("2") ||
        text == QLatin1String("full paid"))
        return QStringLiteral("Paid");
    if (text == QLatin1String("partial") || text == QLatin1String("1") ||
        text == QLatin1String("partially paid"))
        return QStringLiteral("Partial");
    return QStringLiteral("Unpaid");
}

FinanceFormScreen::FinanceFormScreen(Kind kind, std::optional<QString> editedId,
                                     FinanceFormValues values, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_editing(editedId.has_value())
    , m_editedId(editedId.value_or(QString()))
    , m_rows(std::make_unique<RecordFormRows<FinanceFormValues>>(financeRows(kind),
                                                                 editedId.has_value())) {
    const bool income = kind == Kind::Income;
    setObjectName(income ? QStringLiteral("incomeFormScreen")
                         : QStringLiteral("expenseFormScreen"));
    setProperty("routeName", income ? Routes::incomeAdd : Routes::expenseAdd);
    m_form = new AppForm(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppHeader::Fields header;
    header.title =
        income ? (m_editing ? QStringLiteral("Edit Income") : QStringLiteral("Add Income"))
               : (m_editing ? QStringLiteral("Edit Expenses") : QStringLiteral("Add Expenses"));
    // Beside a docked drawer the way back is the header's back arrow, as on Add Invoice.
    header.showBackButton = true;
    layout->addWidget(new AppHeader(std::move(header), this));

    m_frame = new RecordFormFrame(
        QString(), m_editing ? QStringLiteral("UPDATE") : QStringLiteral("SUBMIT"), false, this);
    m_frame->setTopBarVisible(false);
    m_frame->setCardMaximumWidth(financeCardWidth);
    m_frame->setStackBelow(720);
    layout->addWidget(m_frame, 1);

    m_rows->placeOn(m_frame, m_form);
    m_invoice = m_rows->inputAs<AppDropdown>(QStringLiteral("financeInvoice"));
    m_branch = m_rows->inputAs<AppDropdown>(QStringLiteral("financeBranch"));
    m_payment = m_rows->inputAs<AppDropdown>(QStringLiteral("financePaymentType"));
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    if (!m_editing)
        values.date = todayText();
    m_rows->fill(values);
    if (!m_editing)
        FormInputs::setText(m_rows->input(QStringLiteral("financeAmount")), QString());
    FormInputs::setText(m_rows->input(QStringLiteral("financeStatus")), values.status);
    m_heldBranch = values.branchId;
    m_heldBranchName = values.branchName;
    m_heldPayment = values.paymentType;
    m_heldInvoice = values.invoice;
    // An edit does not send the invoice: it shows the income's own, not to be changed.
    if (m_invoice && m_editing)
        m_invoice->setEnabled(false);
    refreshChoices();
    QTimer::singleShot(0, this, &FinanceFormScreen::afterFirstFrame);
}

FinanceFormScreen::~FinanceFormScreen() = default;

AccountProvider *FinanceFormScreen::accounts() {
    if (m_accounts)
        return m_accounts;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return nullptr;
    m_accounts = &root->read<AccountProvider>();
    connect(m_accounts, &ChangeNotifier::changed, this, &FinanceFormScreen::refreshChoices,
            Qt::UniqueConnection);
    return m_accounts;
}

// The choices follow the metadata as it arrives; what the user chose stays chosen.
void FinanceFormScreen::refreshChoices() {
    const AccountProvider *held = m_accounts;
    const AccountsMetadataModel *metadata = held && held->metadata() ? &*held->metadata() : nullptr;
    const auto update = [](AppDropdown *dropdown, const QList<DropdownItem> &items,
                           std::optional<QString> chosen) {
        if (!dropdown)
            return;
        if (dropdown->items() != items)
            dropdown->setItems(items);
        const bool listed = chosen && std::any_of(items.cbegin(), items.cend(),
                                                  [&chosen](const DropdownItem &item) {
                                                      return item.value == *chosen;
                                                  });
        dropdown->setValue(listed ? chosen : std::nullopt);
    };

    QList<DropdownItem> branches;
    if (metadata)
        for (const Json &branch : metadata->branches)
            branches.append({JsonReader::readText(branch, {"id"}),
                             JsonReader::readText(branch, {"branch_name"})});
    // An edited entry's branch stays a choice when the loaded branches lack it.
    if (m_heldBranch && !m_heldBranch->isEmpty() &&
        std::none_of(branches.cbegin(), branches.cend(),
                     [this](const DropdownItem &item) { return item.value == *m_heldBranch; }))
        branches.prepend({*m_heldBranch, m_heldBranchName.value_or(*m_heldBranch)});
    std::optional<QString> branch = m_branch->value();
    if (!branch)
        branch = m_heldBranch;
    if (!branch && !m_editing && !branches.isEmpty())
        branch = branches.constFirst().value;
    update(m_branch, branches, branch);

    if (m_invoice) {
        QList<DropdownItem> invoices{{selectInvoice, selectInvoice}};
        if (metadata)
            for (const Json &invoice : metadata->invoices) {
                const QString number = JsonReader::readText(invoice, {"invoice_number"});
                if (std::none_of(
                        invoices.cbegin(), invoices.cend(),
                        [&number](const DropdownItem &item) { return item.value == number; }))
                    invoices.append({number, number});
            }
        // An edited income's invoice stays a choice when the list lacks it.
        if (!m_heldInvoice.isEmpty() &&
            std::none_of(invoices.cbegin(), invoices.cend(),
                         [this](const DropdownItem &item) { return item.value == m_heldInvoice; }))
            invoices.append({m_heldInvoice, m_heldInvoice});
        update(
            m_invoice, invoices,
            m_invoice->value().value_or(m_heldInvoice.isEmpty() ? selectInvoice : m_heldInvoice));
    }

    if (m_payment) {
        QList<DropdownItem> payments;
        if (metadata)
            for (const Json &type : metadata->paymentTypes)
                payments.append(
                    {JsonReader::readText(type, {"id"}), JsonReader::readText(type, {"payment"})});
        const bool loaded = !payments.isEmpty();
        if (!loaded)
            payments = {{QStringLiteral("Cash"), QStringLiteral("Cash")},
                        {QStringLiteral("UPI"), QStringLiteral("UPI")}};
        // The choice stays while listed; else the entry's type by id or name, else the first of
        // the loaded types.
        std::optional<QString> chosen = m_payment->value();
        const auto listed = [&payments](const QString &value) {
            return std::any_of(payments.cbegin(), payments.cend(),
                               [&value](const DropdownItem &item) { return item.value == value; });
        };
        if (!chosen || !listed(*chosen)) {
            // A fixed item's value is its name.
            const QString held = chosen.value_or(m_heldPayment);
            chosen.reset();
            const auto found =
                std::find_if(payments.cbegin(), payments.cend(), [&held](const DropdownItem &item) {
                    return item.value == held || item.text.compare(held, Qt::CaseInsensitive) == 0;
                });
            if (found != payments.cend())
                chosen = found->value;
            else if (loaded)
                chosen = payments.constFirst().value;
        }
        update(m_payment, payments, chosen);
    }
}

void FinanceFormScreen::afterFirstFrame() {
    AccountProvider *holder = accounts();
    refreshChoices();
    if (m_loadStarted || !holder)
        return;
    m_loadStarted = true;
    holder->fetchAccountsMetadata();
}

// The server reads the keys in its own order for each kind; an edited income keeps its invoice.
Json FinanceFormScreen::body() const {
    Json body = Json::object();
    if (m_kind == Kind::Expense)
        m_rows->writeInto(body, {"financeMainLabel", "financeStatus", "financeDate",
                                 "financeBranch", "financeAmount", "financeLabel"});
    else if (m_editing)
        m_rows->writeInto(body,
                          {"financeStatus", "financePaymentType", "financeDate", "financeMainLabel",
                           "financeBranch", "financeAmount", "financeLabel"});
    else
        m_rows->writeInto(body,
                          {"financeInvoice", "financeStatus", "financePaymentType", "financeDate",
                           "financeMainLabel", "financeBranch", "financeAmount", "financeLabel"});
    return body;
}

QCoro::Task<> FinanceFormScreen::save() {
    if (m_saving)
        co_return;
    // Every message shows under its field; nothing is sent while one fails.
    if (!m_form->validate())
        co_return;
    QPointer<AccountProvider> holder = accounts();
    if (!holder)
        co_return;
    m_saving = true;
    QPointer<FinanceFormScreen> self(this);
    const bool income = m_kind == Kind::Income;
    Json sent = body();
    QCoro::Task<WriteOutcome> write =
        income ? (m_editing ? holder->updateIncome(m_editedId, std::move(sent))
                            : holder->addIncome(std::move(sent)))
               : (m_editing ? holder->updateExpense(m_editedId, std::move(sent))
                            : holder->addExpense(std::move(sent)));
    const QString noun = income ? QStringLiteral("Income") : QStringLiteral("Expense");
    RecordFormSave::Texts texts{noun + (m_editing ? QStringLiteral(" updated successfully")
                                                  : QStringLiteral(" saved successfully")),
                                QStringLiteral("Failed to save ") + noun.toLower()};
    QCoro::Task<> saving = RecordFormSave::run(
        this, RecordFormSave::busyOf(m_frame->submitButton()), std::move(write), std::move(texts));
    co_await std::move(saving);
    if (self)
        m_saving = false;
}

IncomeFormScreen::IncomeFormScreen(std::optional<IncomeModel> income, QWidget *parent)
    : FinanceFormScreen(Kind::Income, income ? std::optional<QString>(income->id) : std::nullopt,
                        income ? incomeValues(*income) : FinanceFormValues{}, parent) {}

ExpenseFormScreen::ExpenseFormScreen(std::optional<ExpenseModel> expense, QWidget *parent)
    : FinanceFormScreen(Kind::Expense, expense ? std::optional<QString>(expense->id) : std::nullopt,
                        expense ? valuesOf(*expense, expense->expenseEntry) : FinanceFormValues{},
                        parent) {}
