#include "screens/inventory/purchase_payment_history_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "providers/inventory_provider.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/record_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

QLabel *historyLabel(const QString &text, const QString &style, const QString &name,
                     QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(AppTheme::sheet(style));
    label->setWordWrap(true);
    return label;
}

// An amount as the server sent it: a text as it is, a number in decimal, nothing as 0.
QString historyAmount(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QStringLiteral("0");
}

QString historyText(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QString();
}

QWidget *historySummary(const Json &purchase, QWidget *parent) {
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("historySummary"));
    box->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#historySummary { background: @neutralTint; border-radius: %1px; }")
            .arg(AppTheme::radius)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    auto *left = new QVBoxLayout;
    left->addWidget(
        historyLabel(QStringLiteral("Purchase Code: ") + historyText(purchase, "purchase_no"),
                     QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                     QStringLiteral("historyPurchaseCode"), box));
    const Json *total = JsonReader::find(purchase, {"total_amount"});
    const Json *paid = JsonReader::find(purchase, {"paid_amount"});
    left->addWidget(historyLabel(
        QStringLiteral("Total Amount: ₹") + historyAmount(purchase, "total_amount"),
        QStringLiteral("color: @appBarForeground;"), QStringLiteral("historyTotal"), box));
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(
        historyLabel(QStringLiteral("Paid Amount: ₹") + historyAmount(purchase, "paid_amount"),
                     QStringLiteral("color: @success; font-weight: 700;"),
                     QStringLiteral("historyPaid"), box),
        0, Qt::AlignRight);
    // Amounts sent as text count as the numbers they read as.
    const double due =
        (total ? JsonReader::_toDouble(*total) : 0.0) - (paid ? JsonReader::_toDouble(*paid) : 0.0);
    right->addWidget(historyLabel(QStringLiteral("Due Amount: ₹") + QString::number(due, 'f', 2),
                                  QStringLiteral("color: @error;"), QStringLiteral("historyDue"),
                                  box),
                     0, Qt::AlignRight);
    row->addLayout(right);
    return box;
}

QWidget *historyPayment(const Json &payment, QWidget *parent) {
    auto *entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("historyPayment"));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 10, 0, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(historyLabel(QStringLiteral("Amount: ₹") + historyAmount(payment, "amount"),
                                  QStringLiteral("color: @appBarForeground; font-weight: 700;"),
                                  QStringLiteral("historyAmount"), entry));
    const QString notes = historyText(payment, "notes");
    texts->addWidget(historyLabel(
        QStringLiteral("Date: ") + historyText(payment, "payment_date") +
            QStringLiteral(" | Mode: ") + historyText(payment, "payment_mode") +
            QStringLiteral("\nNotes: ") + (notes.isEmpty() ? QStringLiteral("N/A") : notes),
        QStringLiteral("color: @mutedText;"), QStringLiteral("historyDetails"), entry));
    row->addLayout(texts, 1);
    row->addWidget(
        historyLabel(
            historyText(payment, "payment_number"),
            QStringLiteral("color: @mutedText; font-size: %1px;").arg(AppTheme::fontCaption),
            QStringLiteral("historyNumber"), entry),
        0, Qt::AlignTop);
    return entry;
}

} // namespace

PurchasePaymentHistoryDialog::PurchasePaymentHistoryDialog(PurchaseModel purchase, QWidget *parent)
    : QWidget(parent)
    , m_purchase(std::move(purchase)) {
    setObjectName(QStringLiteral("purchasePaymentHistory"));
    setFixedWidth(dialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 16, 20);
    layout->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addWidget(historyLabel(QStringLiteral("Payment History"),
                                QStringLiteral("color: @appBarForeground; font-size: %1px;"
                                               " font-weight: 700;")
                                    .arg(AppTheme::fontTitle),
                                QStringLiteral("historyTitle"), this),
                   1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("historyClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
    close->setAutoRaise(true);
    close->setIconSize(QSize(20, 20));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    top->addWidget(close);
    layout->addLayout(top);
    layout->addWidget(RecordUi::divider(this));
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    QWidget *progress = RecordUi::centredProgress(this);
    progress->setObjectName(QStringLiteral("historyProgress"));
    m_body->addWidget(progress);
    QMetaObject::invokeMethod(
        this, [this] { load(); }, Qt::QueuedConnection);
}

QCoro::Task<> PurchasePaymentHistoryDialog::load() {
    try {
        QPointer<PurchasePaymentHistoryDialog> self(this);
        ProviderRoot *root = Providers::of(this);
        QPointer<InventoryProvider> holder = root ? &root->read<InventoryProvider>() : nullptr;
        std::optional<Json> history;
        if (holder) {
            const QString id = m_purchase.id;
            history = co_await holder->fetchPurchasePayments(id);
        }
        // Closed before the answer: it is dropped.
        if (!self)
            co_return;
        while (QLayoutItem *item = m_body->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!history || !history->is_object()) {
            QLabel *failure = RecordUi::centredText(QStringLiteral("Failed to load history"), this);
            failure->setObjectName(QStringLiteral("historyFailure"));
            m_body->addWidget(failure);
            if (holder && holder->errorMessage()) {
                QLabel *why = RecordUi::centredText(*holder->errorMessage(), this);
                why->setObjectName(QStringLiteral("historyFailureReason"));
                why->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
                m_body->addWidget(why);
            }
            co_return;
        }
        if (const Json *purchase = JsonReader::find(*history, {"purchase"});
            purchase && purchase->is_object())
            m_body->addWidget(historySummary(*purchase, this));
        m_body->addWidget(historyLabel(QStringLiteral("Payments"),
                                       QStringLiteral("color: @appBarForeground; font-weight:"
                                                      " 700; font-size: %1px;")
                                           .arg(AppTheme::fontSubtitle),
                                       QStringLiteral("historyHeading"), this));
        const QList<Json> payments = JsonReader::objectList(*history, {"payments"});
        if (payments.isEmpty()) {
            QLabel *empty =
                RecordUi::centredText(QStringLiteral("No payments found for this purchase."), this);
            empty->setObjectName(QStringLiteral("historyEmpty"));
            m_body->addWidget(empty);
            co_return;
        }
        // The entries scroll under the fixed summary.
        const RecordUi::ScrollingColumn list = RecordUi::scrollingColumn(0, 0);
        for (int index = 0; index < payments.size(); ++index) {
            if (index > 0)
                list.column->addWidget(RecordUi::divider(list.page));
            list.column->addWidget(historyPayment(payments.at(index), list.page));
        }
        list.column->addStretch(1);
        list.scroll->setMinimumHeight(qMin(360, 86 * int(payments.size())));
        m_body->addWidget(list.scroll, 1);
    } catch (const std::exception &) {
        // The holder answers every failure with none.
    }
}
