/*
 * Fills a history dialog with the payments of one purchase. start() launches the coroutine load(),
 * which awaits InventoryProvider, empties the body and then adds either failure notes or the
 * summary, a heading and the payment entries. The widgets are built straight from the JSON answer;
 * m_purchase supplies only the id, so the figures shown are those that came with the answer. A
 * missing amount reads as 0 and other missing fields as empty text.
 */
#include "screens/inventory/purchase_payment_history_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "ui/providers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

namespace {

// An amount as the server sent it: a text as it is, a number in decimal, nothing as 0.
QString historyAmount(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QStringLiteral("0");
}

// Differs from historyAmount in giving empty text for a missing value, which lets paymentEntry
// treat missing and empty notes alike.
QString historyText(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QString();
}

} // namespace

PurchasePaymentHistoryDialog::PurchasePaymentHistoryDialog(PurchaseModel purchase, QWidget *parent)
    : HistoryDialog("purchasePaymentHistory", dialogWidth, 10, QStringLiteral("Payment History"),
                    QString(), true, parent)
    , m_purchase(std::move(purchase)) {}

// Does not wait for the answer: control returns here when load() first suspends, and load()
// handles its own exceptions.
void PurchasePaymentHistoryDialog::start() {
    load();
}

// Puts the code and total at the left, where the stretch is, and the paid and due amounts at the
// right. Total and paid are shown as they were sent, while the due amount is worked out here.
QWidget *PurchasePaymentHistoryDialog::summary(const Json &purchase) {
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("historySummary"));
    // The selector names this one object because QLabel is itself a QFrame: a plain QFrame rule
    // would give the labels inside the same background and rounded corners.
    box->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#historySummary { background: @neutralTint; border-radius: %1px; }")
            .arg(AppTheme::radius)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    auto *left = new QVBoxLayout;
    left->addWidget(label(QStringLiteral("Purchase Code: ") + historyText(purchase, "purchase_no"),
                          QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                          QStringLiteral("historyPurchaseCode"), box));
    // Null when the field is missing, in which case the due amount below counts it as 0.
    const Json *total = JsonReader::find(purchase, {"total_amount"});
    const Json *paid = JsonReader::find(purchase, {"paid_amount"});
    left->addWidget(
        label(QStringLiteral("Total Amount: ₹") + historyAmount(purchase, "total_amount"),
              QStringLiteral("color: @appBarForeground;"), QStringLiteral("historyTotal"), box));
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(
        label(QStringLiteral("Paid Amount: ₹") + historyAmount(purchase, "paid_amount"),
              QStringLiteral("color: @success; font-weight: 700;"), QStringLiteral("historyPaid"),
              box),
        0, Qt::AlignRight);
    // Amounts sent as text count as the numbers they read as.
    const double due = MoneySums::difference(total ? JsonReader::_toDouble(*total) : 0.0,
                                             paid ? JsonReader::_toDouble(*paid) : 0.0);
    // With a total of 1000 and 400 paid this shows 600; if the paid amount is missing, the whole
    // total is due.
    right->addWidget(label(QStringLiteral("Due Amount: ₹") + MoneyText::figures(due),
                           QStringLiteral("color: @error;"), QStringLiteral("historyDue"), box),
                     0, Qt::AlignRight);
    row->addLayout(right);
    return box;
}

// One entry: the amount over its details at the left, the payment number in the top right corner.
// The entry is a child of the given parent and is destroyed with it.
QWidget *PurchasePaymentHistoryDialog::paymentEntry(const Json &payment, QWidget *parent) {
    auto *entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("historyPayment"));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 10, 0, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(label(QStringLiteral("Amount: ₹") + historyAmount(payment, "amount"),
                           QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                           QStringLiteral("historyAmount"), entry));
    const QString notes = historyText(payment, "notes");
    texts->addWidget(
        label(QStringLiteral("Date: ") + historyText(payment, "payment_date") +
                  QStringLiteral(" | Mode: ") + historyText(payment, "payment_mode") +
                  QStringLiteral("\nNotes: ") + (notes.isEmpty() ? QStringLiteral("N/A") : notes),
              QStringLiteral("color: @mutedText;"), QStringLiteral("historyDetails"), entry));
    row->addLayout(texts, 1);
    row->addWidget(
        label(historyText(payment, "payment_number"),
              QStringLiteral("color: @mutedText; font-size: %1px;").arg(AppTheme::fontCaption),
              QStringLiteral("historyNumber"), entry),
        0, Qt::AlignTop);
    return entry;
}

QCoro::Task<> PurchasePaymentHistoryDialog::load() {
    try {
        // The dialog can be destroyed while the fetch is suspended. This pointer turns null then,
        // and no member may be touched after the await until it has been tested.
        QPointer<PurchasePaymentHistoryDialog> self(this);
        ProviderRoot *root = Providers::of(this);
        // The provider is tracked separately from the dialog, since its error text is read after
        // the await and it has to be tested again first.
        QPointer<InventoryProvider> holder = root ? &root->read<InventoryProvider>() : nullptr;
        std::optional<Json> history;
        if (holder) {
            // Copied into the coroutine's frame, so the id outlives the dialog if that is closed
            // during the fetch.
            const QString id = m_purchase.id;
            history = co_await holder->fetchPurchasePayments(id);
        }
        // Closed before the answer: it is dropped.
        if (!self)
            co_return;
        // Emptied once before the outcomes part, so that failure and success both start with a
        // clear body.
        clearBody();
        // No answer and an answer that is not an object are treated alike. Without a provider the
        // fetch never ran, so this branch shows the note without a reason.
        if (!history || !history->is_object()) {
            addNote(QStringLiteral("Failed to load history"), "historyFailure");
            if (holder && holder->errorMessage()) {
                addNote(*holder->errorMessage(), "historyFailureReason")
                    ->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
            }
            co_return;
        }
        // An answer without a purchase object only loses its summary; the heading and the payments
        // still appear.
        if (const Json *purchase = JsonReader::find(*history, {"purchase"});
            purchase && purchase->is_object())
            body()->addWidget(summary(*purchase));
        body()->addWidget(label(QStringLiteral("Payments"),
                                QStringLiteral("color: @appBarForeground; font-weight:"
                                               " 700; font-size: %1px;")
                                    .arg(AppTheme::fontSubtitle),
                                QStringLiteral("historyHeading"), this));
        const QList<Json> payments = JsonReader::objectList(*history, {"payments"});
        if (payments.isEmpty()) {
            addNote(QStringLiteral("No payments found for this purchase."), "historyEmpty");
            co_return;
        }
        // The entries scroll under the fixed summary.
        const RecordUi::ScrollingColumn list = RecordUi::scrollingColumn(0, 0);
        for (int index = 0; index < payments.size(); ++index) {
            // Dividers stand between entries only, so three payments get two.
            if (index > 0)
                list.column->addWidget(RecordUi::divider(list.page));
            list.column->addWidget(paymentEntry(payments.at(index), list.page));
        }
        // Takes up the spare height, so a few entries stay at the top instead of spreading out.
        list.column->addStretch(1);
        // Allows 86 pixels per payment up to 360: two payments ask for 172 and four for 344, while
        // five would need 430 and are held at 360. The cast gives qMin two arguments of type int.
        list.scroll->setMinimumHeight(qMin(360, 86 * int(payments.size())));
        body()->addWidget(list.scroll, 1);
    } catch (const std::exception &) {
        // The holder answers every failure with none.
    }
}
