#include "screens/billing/payment_history_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "providers/general_setting_provider.h"
#include "providers/invoice_provider.h"
#include "screens/billing/invoice_garage.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/record_ui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int historyWidth = 800;
constexpr int historyRowHeight = 48;

// An amount as a number: a number as it is, numeric text as the number it reads as, else 0.
double amountOf(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    if (!value)
        return 0.0;
    return JsonReader::tryParseReal(*value).value_or(0.0);
}

QString textOf(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QString();
}

QLabel *historyLabel(const QString &text, const char *name, const QString &style, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(AppTheme::sheet(style));
    return label;
}

} // namespace

std::optional<PaymentHistoryDialog::History> PaymentHistoryDialog::read(const Json &reply) {
    if (!reply.is_object())
        return std::nullopt;
    const auto status = reply.find("status");
    if (status == reply.end() || !status->is_boolean() || !status->get<bool>())
        return std::nullopt;
    const auto records = reply.find("payment_records");
    if (records == reply.end() || !records->is_array())
        return std::nullopt;
    History history;
    for (const Json &record : *records) {
        if (!record.is_object())
            continue;
        history.payments.append({textOf(record, "payment_number"), textOf(record, "payment_type"),
                                 textOf(record, "payment_date"), amountOf(record, "amount")});
    }
    if (history.payments.isEmpty())
        return std::nullopt;
    history.paid = amountOf(reply, "paid_amount");
    history.grandTotal = amountOf(reply, "grand_total");
    return history;
}

PaymentHistoryDialog::PaymentHistoryDialog(InvoiceModel invoice, QWidget *parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice)) {
    setObjectName(QStringLiteral("paymentHistoryDialog"));
    setFixedWidth(historyWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 16, 20);
    layout->setSpacing(12);
    auto *top = new QHBoxLayout;
    m_title = historyLabel(QString(), "historyTitle",
                           QStringLiteral("color: @appBarForeground; font-size: %1px;"
                                          " font-weight: 700;")
                               .arg(AppTheme::fontTitle),
                           this);
    top->addWidget(m_title, 1);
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
    QLabel *heading = historyLabel(
        QStringLiteral("Payment History for Invoice Number - ") + m_invoice.invoiceNumber,
        "historyHeading", QStringLiteral("color: @appBarForeground; font-weight: 600;"), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    QWidget *progress = RecordUi::centredProgress(this);
    progress->setObjectName(QStringLiteral("historyProgress"));
    m_body->addWidget(progress);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("historyCloseButton"));
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(
        AppTheme::sheet("QPushButton { background: @billingOrange; color: @white; border: none;"
                        " border-radius: 6px; padding: 8px 20px; font-weight: 600; }"));
    connect(closeButton, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    layout->addWidget(closeButton, 0, Qt::AlignLeft);

    // The title follows the general settings; the history is asked for once, after the dialog
    // is placed under the provider scope.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (ProviderRoot *root = Providers::of(this)) {
                connect(&root->read<GeneralSettingProvider>(), &ChangeNotifier::changed, this,
                        &PaymentHistoryDialog::showTitle);
            }
            showTitle();
            load();
        },
        Qt::QueuedConnection);
    m_title->setText(InvoiceGarage::name(&m_invoice, std::nullopt));
}

void PaymentHistoryDialog::show(QWidget *context, const InvoiceModel &invoice) {
    std::function<QWidget *(QWidget *)> build = [invoice](QWidget *parent) -> QWidget * {
        return new PaymentHistoryDialog(invoice, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    showAppDialog(context, std::move(build), options);
}

void PaymentHistoryDialog::showTitle() {
    ProviderRoot *root = Providers::of(this);
    m_title->setText(InvoiceGarage::name(
        &m_invoice, root ? root->read<GeneralSettingProvider>().settings() : std::nullopt));
}

QCoro::Task<> PaymentHistoryDialog::load() {
    try {
        QPointer<PaymentHistoryDialog> self(this);
        ProviderRoot *root = Providers::of(this);
        std::optional<Json> reply;
        if (root) {
            const QString id = m_invoice.id;
            reply = co_await root->read<InvoiceProvider>().getPaymentHistory(id);
        }
        // Closed before the answer: it is dropped.
        if (!self)
            co_return;
        showHistory(reply ? read(*reply) : std::nullopt);
    } catch (const std::exception &) {
        // The holder answers every failure with none.
    }
}

void PaymentHistoryDialog::showHistory(const std::optional<History> &history) {
    while (QLayoutItem *item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!history) {
        QLabel *empty = RecordUi::centredText(QStringLiteral("No payment history found."), this);
        empty->setObjectName(QStringLiteral("historyEmpty"));
        m_body->addWidget(empty);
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
    table->verticalHeader()->setDefaultSectionSize(historyRowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int row = 0; row < history->payments.size(); ++row) {
        const History::Payment &payment = history->payments.at(row);
        const QStringList cells{QString::number(row + 1), payment.number, payment.type,
                                payment.date, MoneyText::indian(payment.amount)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    const int rows = int(history->payments.size());
    table->setFixedHeight(qMin(6, rows) * historyRowHeight +
                          table->horizontalHeader()->sizeHint().height() + 4);
    m_body->addWidget(table);

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("historyTotals"));
    box->setStyleSheet(AppTheme::sheet(
        "QFrame#historyTotals { border: 1px solid @divider; border-radius: 6px; }"));
    auto *grid = new QVBoxLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    const auto totalRow = [box](const QString &label, const QString &value, const char *name) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(historyLabel(label, "historyTotalLabel",
                                    QStringLiteral("color: @appBarForeground;"), box));
        QLabel *figure = historyLabel(
            value, name, QStringLiteral("color: @appBarForeground; font-weight: 700;"), box);
        figure->setMinimumWidth(120);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(figure);
        return row;
    };
    grid->addLayout(totalRow(QStringLiteral("Total Paid (₹) :"), MoneyText::indian(history->paid),
                             "historyPaid"));
    grid->addWidget(RecordUi::divider(box));
    grid->addLayout(totalRow(QStringLiteral("Due Amount (₹) :"),
                             MoneyText::indian(history->grandTotal - history->paid), "historyDue"));
    m_body->addWidget(box);
}
