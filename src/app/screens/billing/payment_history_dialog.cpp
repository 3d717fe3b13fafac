/*
 * Shows the payments recorded against one invoice, with the total paid and the amount due. start()
 * ties the title to the general settings and sets off load(), which waits for InvoiceProvider's
 * reply. read() turns that reply into a History or nothing, and showHistory() replaces the
 * dialog's body with the table and totals, or with a short note. The dialog may be closed while
 * the request is running, so load() checks that it still exists before touching it again.
 */
#include "screens/billing/payment_history_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "providers/general_setting_provider.h"
#include "providers/invoice_provider.h"
#include "records/common/record_ui.h"
#include "screens/billing/invoice_garage.h"
#include "ui/app_dialog.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int historyWidth = 800;
constexpr int historyRowHeight = 48;

// An amount as a number: a number as it is, numeric text as the number it reads as, else 0.
double amountOf(const Json &object, const char *key) {
    // A missing key and unreadable text both give 0, so one bad amount does not cost the whole
    // history.
    const Json *value = JsonReader::find(object, {key});
    if (!value)
        return 0.0;
    return JsonReader::tryParseReal(*value).value_or(0.0);
}

QString textOf(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QString();
}

} // namespace

// A refused request, a reply of the wrong shape and an empty list all come back as nullopt, so
// showHistory() needs only one fallback.
std::optional<PaymentHistoryDialog::History> PaymentHistoryDialog::read(const Json &reply) {
    if (!reply.is_object())
        return std::nullopt;
    const auto status = reply.find("status");
    // Only a JSON true passes; 1 or "true" is refused. The type is tested first because
    // get<bool>() throws on any other type.
    if (status == reply.end() || !status->is_boolean() || !status->get<bool>())
        return std::nullopt;
    const auto records = reply.find("payment_records");
    if (records == reply.end() || !records->is_array())
        return std::nullopt;
    History history;
    for (const Json &record : *records) {
        // A malformed entry is skipped and the remaining payments are kept.
        if (!record.is_object())
            continue;
        history.payments.append({textOf(record, "payment_number"), textOf(record, "payment_type"),
                                 textOf(record, "payment_date"), amountOf(record, "amount")});
    }
    // Tested after the filtering, so an array holding nothing but malformed entries counts as
    // empty too.
    if (history.payments.isEmpty())
        return std::nullopt;
    // The totals are taken from the reply, not added up from the rows, so a skipped entry does not
    // change them.
    history.paid = amountOf(reply, "paid_amount");
    history.grandTotal = amountOf(reply, "grand_total");
    return history;
}

// The base class is initialised before m_invoice, so it reads the name and number before the
// invoice is moved from. The title is first built without settings; start() sets it again with
// them.
PaymentHistoryDialog::PaymentHistoryDialog(InvoiceModel invoice, QWidget *parent)
    : HistoryDialog("paymentHistoryDialog", historyWidth, 12,
                    InvoiceGarage::name(&invoice, std::nullopt),
                    QStringLiteral("Payment History for Invoice Number - ") + invoice.invoiceNumber,
                    false, parent)
    , m_invoice(std::move(invoice)) {
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("historyCloseButton"));
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(
        AppTheme::sheet("QPushButton { background: @billingOrange; color: @white; border: none;"
                        " border-radius: 6px; padding: 8px 20px; font-weight: 600; }"));
    connect(closeButton, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    // The button goes into column() and not body(), which showHistory() clears and refills.
    column()->addWidget(closeButton, 0, Qt::AlignLeft);
}

// The title follows the general settings; the history is asked for once.
void PaymentHistoryDialog::start() {
    if (ProviderRoot *root = Providers::of(this)) {
        // With this dialog as the receiver, the connection ends when the dialog is destroyed.
        connect(&root->read<GeneralSettingProvider>(), &ChangeNotifier::changed, this,
                &PaymentHistoryDialog::showTitle);
    }
    // The signal reports only later changes, so the title is also set once here.
    showTitle();
    // The returned task is not awaited: a QCoro task starts at once and runs on by itself.
    load();
}

void PaymentHistoryDialog::show(QWidget *context, const InvoiceModel &invoice) {
    // The invoice is captured by value, so the builder does not depend on the caller's reference
    // staying alive.
    std::function<QWidget *(QWidget *)> build = [invoice](QWidget *parent) -> QWidget * {
        return new PaymentHistoryDialog(invoice, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    showAppDialog(context, std::move(build), options);
}

void PaymentHistoryDialog::showTitle() {
    ProviderRoot *root = Providers::of(this);
    setTitle(InvoiceGarage::name(&m_invoice, root ? root->read<GeneralSettingProvider>().settings()
                                                  : std::nullopt));
}

QCoro::Task<> PaymentHistoryDialog::load() {
    try {
        // Taken before the wait, since the coroutine can outlive the dialog; the pointer turns
        // null once the dialog is destroyed.
        QPointer<PaymentHistoryDialog> self(this);
        ProviderRoot *root = Providers::of(this);
        std::optional<Json> reply;
        if (root) {
            // A local copy lives in the coroutine's own frame, so the id stays valid during the
            // wait even if m_invoice is gone.
            const QString id = m_invoice.id;
            reply = co_await root->read<InvoiceProvider>().getPaymentHistory(id);
        }
        // Closed before the answer: it is dropped.
        if (!self)
            co_return;
        // Without a provider root there is no reply, and the user sees the same note as for an
        // unusable one.
        showHistory(reply ? read(*reply) : std::nullopt);
    } catch (const std::exception &) {
        // The holder answers every failure with none.
    }
}

void PaymentHistoryDialog::showHistory(const std::optional<History> &history) {
    clearBody();
    if (!history) {
        addNote(QStringLiteral("No payment history found."), "historyEmpty");
        return;
    }
    auto *table = new QTableWidget(int(history->payments.size()), 5, this);
    table->setObjectName(QStringLiteral("historyTable"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Payment Number"), QStringLiteral("Payment Type"),
         QStringLiteral("Payment Date"), QStringLiteral("Amount (₹)")});
    QFont bold = table->horizontalHeader()->font();
    bold.setBold(true);
    table->horizontalHeader()->setFont(bold);
    table->verticalHeader()->hide();
    // The height set further down counts on this fixed row height.
    table->verticalHeader()->setDefaultSectionSize(historyRowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call for all columns, which would otherwise set the "#" column back to
    // stretching.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int row = 0; row < history->payments.size(); ++row) {
        const History::Payment &payment = history->payments.at(row);
        const QStringList cells{QString::number(row + 1), payment.number, payment.type,
                                payment.date, MoneyText::indian(payment.amount)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    const int rows = int(history->payments.size());
    // Up to six rows show without scrolling: 3 payments give 3 * 48 = 144 pixels plus the header
    // and 4, while 10 payments stop at 6 * 48 = 288 and scroll.
    table->setFixedHeight(qMin(6, rows) * historyRowHeight +
                          table->horizontalHeader()->sizeHint().height() + 4);
    body()->addWidget(table);

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("historyTotals"));
    // The rule names the box by id because QLabel is a QFrame too; a bare QFrame rule would draw a
    // border around each label inside.
    box->setStyleSheet(AppTheme::sheet(
        "QFrame#historyTotals { border: 1px solid @divider; border-radius: 6px; }"));
    auto *grid = new QVBoxLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    // The labels belong to the box, but the returned row has no parent until addLayout() takes it
    // over, so each result must be added to the grid.
    const auto totalRow = [this, box](const QString &text, const QString &value, const char *name) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(this->label(text, QStringLiteral("color: @appBarForeground;"),
                                   QStringLiteral("historyTotalLabel"), box));
        QLabel *figure =
            this->label(value, QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                        QString::fromLatin1(name), box);
        // A shared minimum width with right alignment keeps the paid and due figures in one
        // column.
        figure->setMinimumWidth(120);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(figure);
        return row;
    };
    grid->addLayout(totalRow(QStringLiteral("Total Paid (₹) :"), MoneyText::indian(history->paid),
                             "historyPaid"));
    // A canceled invoice owes nothing more: it takes no payment.
    if (!m_invoice.isCanceled()) {
        grid->addWidget(RecordUi::divider(box));
        // Both figures come from the same reply, so the amount due agrees with the total paid
        // shown above it, even if m_invoice was loaded before the latest payment.
        grid->addLayout(
            totalRow(QStringLiteral("Due Amount (₹) :"),
                     MoneyText::indian(MoneySums::difference(history->grandTotal, history->paid)),
                     "historyDue"));
    }
    body()->addWidget(box);
}
