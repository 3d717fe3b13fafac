/*
 * Describes the page that lists invoice payments and opens their receipts. Each payment from
 * AccountProvider's payment store is turned into a card row by `of` and into a search key by
 * `search`; listKind ties these to the painted card and to the receipt dialog. Deleting is
 * switched off in two places, on the row and on the source.
 */
#include "screens/accounts/invoice_payment_list_screen.h"

#include "core/route_names.h"
#include "providers/account_provider.h"
#include "records/lists/status_badge.h"
#include "screens/accounts/invoice_payment_receipt.h"
#include "ui/search_index.h"

namespace {

// The text colour comes first in the pair and the background second, the reverse of nothing in the
// types would warn about, since both are QColor.
std::pair<QColor, QColor> statusPill(const QString &status) {
    const StatusBadge::Colors colours = StatusBadge::colorsFor(status);
    return {colours.text, colours.background};
}

} // namespace

// Built on the first call and shared from then on, so the reference stays valid. The labels pair
// by position with the values set in `of`.
const QStringList &InvoicePaymentRowView::lineLabels() {
    static const QStringList labels{QStringLiteral("Amount Paid"), QStringLiteral("Payment Mode"),
                                    QStringLiteral("Reference / Txn ID"), QStringLiteral("Notes")};
    return labels;
}

InvoicePaymentRowView InvoicePaymentRowView::of(const PaymentTransactionModel &payment) {
    InvoicePaymentRowView row;
    row.id = payment.id;
    row.title = payment.invoiceNumber;
    row.subtitle = payment.customerName + QStringLiteral(" • ") + payment.paymentDate;
    row.badge = payment.status;
    // Four values in the order of lineLabels: amount, mode, reference, note. Adding or moving one
    // means doing the same to the labels.
    row.values = {InvoicePaymentReceipt::amountText(payment.paidAmount), payment.paymentMethod,
                  payment.referenceNumber,
                  payment.note.isEmpty() ? QStringLiteral("N/A") : payment.note};
    row.canDelete = false;
    return row;
}

// The date, the amount, the status and the note are shown on the card but are not searched.
void InvoicePaymentRowView::search(const PaymentTransactionModel &payment, SearchKey &key) {
    key.addAnyCase(payment.invoiceNumber);
    key.addAnyCase(payment.customerName);
    key.addAnyCase(payment.paymentMethod);
    key.addAnyCase(payment.referenceNumber);
}

// Static, because the constructor needs the result for its base class before the object itself
// exists.
RecordListKind PaymentListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::paymentList;
    k.title = QStringLiteral("Payment Transactions");
    k.subtitle = QStringLiteral("Customer invoice collections & payment receipts");
    k.pageName = QStringLiteral("paymentListScreen");
    k.columnName = QStringLiteral("paymentListColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::None;
    k.searchHint = QStringLiteral("Search payment by invoice #, customer, method...");
    k.emptyText = QStringLiteral("No payment transactions recorded");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    // The view is passed as the delegate's parent, so it owns the delegate.
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new LabelledCardDelegate(InvoicePaymentRowView::lineLabels(),
                                        &LabelledCardDelegate::rowsOf<InvoicePaymentRowView>,
                                        &statusPill, view);
    };
    // Returning `auto &` hands out the provider's own store, const or not as the holder is, and
    // not a copy.
    auto source = RecordListSource<AccountProvider, PaymentTransactionModel>::ofStore(
        [](auto &holder) -> auto & { return holder.paymentStore(); });
    // Payments are recorded on their invoices; the server keeps them.
    source.remove = {};
    // The source is moved in here, so changes such as clearing `remove` have to come before.
    k.bindRows<AccountProvider, PaymentTransactionModel>(
        std::move(source), &InvoicePaymentRowView::of, &InvoicePaymentRowView::search);
    k.rowTapViews = true;
    k.openDetail = [](QWidget *page, const std::any &record) {
        // The pointer form of any_cast gives null for a record of another type instead of
        // throwing, and then nothing opens.
        if (const auto *payment = std::any_cast<PaymentTransactionModel>(&record))
            InvoicePaymentReceipt::show(page, *payment);
    };
    return k;
}

PaymentListScreen::PaymentListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
