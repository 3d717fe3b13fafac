/*
 * Describes the invoice list as one RecordListKind value and hands it to the RecordListPage base,
 * which runs the page from it. Rows reach the actions as std::any, so each action first gets the
 * InvoiceModel back and does nothing if the record holds something else. Search, the two chip
 * filters and the Pay Now condition work on InvoiceRowView instead, the view built from each
 * invoice. Loading and deleting go through InvoiceProvider, so the screen keeps no invoices of its
 * own.
 */
#include "screens/billing/invoice_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/invoice_model.h"
#include "providers/invoice_provider.h"
#include "records/documents/document_actions.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/billing/payment_history_dialog.h"
#include "ui/app_dialog.h"
#include "widgets/documents/pdf_generator.h"

#include <QPointer>

namespace {

// The pointer form of any_cast gives null for an empty record or one of another type, where the
// reference form would throw. The result points into the record, so it must not be kept longer
// than the record lives.
const InvoiceModel *invoiceOf(const std::any &record) {
    return std::any_cast<InvoiceModel>(&record);
}

// The texts are read as Latin-1, one character per byte, so they must stay plain ASCII: a rupee
// sign in a UTF-8 literal would come out garbled. The button's text is left unset; Pay Now, which
// has one, is built separately.
RecordRowDelegate::RowButton iconButton(const char *icon, const char *tooltip,
                                        const QColor &colour) {
    RecordRowDelegate::RowButton button;
    button.icon = QString::fromLatin1(icon);
    button.tooltip = QString::fromLatin1(tooltip);
    button.colour = colour;
    return button;
}

// The delete question: money received on the invoice goes with it, and the user is told so.
QString deleteQuestion(const InvoiceModel &invoice) {
    QString question = QStringLiteral("Are you sure you want to delete invoice \"") +
                       invoice.invoiceNumber + QStringLiteral("\"? ");
    // The test is made on the amount in paise, not on the raw double. With nothing received, the
    // question goes straight to its closing sentence.
    if (MoneySums::paise(invoice.paidAmount) > 0) {
        const QString received = QStringLiteral("₹") + MoneyText::indian(invoice.paidAmount);
        // The history may be absent even when an amount is recorded as paid. The count is then 0
        // and the wording names no number; one entry gives "that payment", and three give "in 3
        // payments".
        const qsizetype payments = invoice.paymentHistory ? invoice.paymentHistory->size() : 0;
        if (payments == 1)
            question += received + QStringLiteral(" was received on it; that payment is deleted "
                                                  "with it. ");
        else if (payments > 1)
            question += received + QStringLiteral(" was received on it in %1 payments; those "
                                                  "payments are deleted with it. ")
                                       .arg(payments);
        else
            question += received +
                        QStringLiteral(" was received on it; its payments are deleted with it. ");
    }
    return question + QStringLiteral("This action cannot be undone.");
}

// Reads the flag already worked out in the row view, so the rule for what can be paid stays in
// InvoiceRowView.
bool isPayable(const InvoiceRowView &row) {
    return row.payable;
}

// The invoice document to the print dialog under its number, or to the user as a file.
void handOutInvoice(RecordListPage *page, const std::any &record, DocumentActions::Handout way) {
    const InvoiceModel *invoice = invoiceOf(record);
    if (!invoice)
        return;
    const bool printing = way == DocumentActions::Handout::Print;
    DocumentActions::HandoutTexts texts{
        printing ? DocumentActions::printFailedText : DocumentActions::downloadFailedText,
        QString(),
        printing ? QStringLiteral("InvoiceListScreen.print error:")
                 : QStringLiteral("InvoiceListScreen.share error:")};
    // A print job takes the invoice number as it stands. A shared file needs a name the file
    // system accepts, and a number may hold characters such as "/", so it goes through
    // safeFileName with the extension and a fallback word.
    const QString name =
        printing ? invoice->invoiceNumber
                 : DocumentActions::safeFileName(invoice->invoiceNumber, QStringLiteral(".pdf"),
                                                 QStringLiteral("invoice"));
    // The lambda holds its own copy of the invoice. The pointer looks into the list's record,
    // which may be replaced by a reload before the document is made.
    DocumentActions::handOut(
        page, way, [shown = *invoice] { return PdfGenerator::generateInvoicePdf(shown); }, name,
        std::move(texts));
}

} // namespace

// Runs in the constructor's initialiser list, before the base class is built, so it must not use
// any state of the screen. The lambdas set here capture nothing for the same reason: they get the
// page, holder or record as arguments.
RecordListKind InvoiceListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::invoiceList;
    k.title = QStringLiteral("Invoices");
    k.pageName = QStringLiteral("invoiceListScreen");
    k.columnName = QStringLiteral("invoiceListColumn");
    k.spacing = 12;
    k.searchHint = QStringLiteral("Search by Invoice No, Job No, or customer...");
    k.clearIcon =
        RecordListKind::ClearIcon{QStringLiteral("invoiceSearchClear"), QStringLiteral("Clear")};
    k.addText = QStringLiteral("Add Invoice");
    k.addIcon = QStringLiteral("plus");
    k.cardTitle = QStringLiteral("Garage Invoices & Receipts");
    k.cardName = QStringLiteral("invoiceCard");
    // Only the number of shown rows is used, so the subtitle follows the filters: 12 rows left
    // give "Showing 12 billing records".
    k.cardSubtitle = [](int shown, int) {
        return QStringLiteral("Showing %1 billing records").arg(shown);
    };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No invoices found\nCreate an invoice to get started");
    k.emptySearchText = QStringLiteral("No invoices found\nTry changing your search query");
    k.emptyIconName = QStringLiteral("receipt");
    k.emptyIcon = true;
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new InvoiceRowDelegate(view); };
    k.rowTapViews = true;
    k.editRows = false;
    // The empty middle tooltip goes with editRows being false: rows offer viewing and deleting
    // here, but no editing.
    k.actionTooltips = {QStringLiteral("View Invoice"), {}, QStringLiteral("Delete Invoice")};
    // The holder loads when it is made; the page shows what it holds.
    k.opening = RecordListKind::Opening::Follow;
    // The "auto &" return type matters: with plain auto the lambda would return a copy of the
    // store, and the list would not follow the holder's own.
    auto source = RecordListSource<InvoiceProvider, InvoiceModel>::ofStore(
        [](auto &holder) -> auto & { return holder.invoiceStore(); });
    source.load = [](InvoiceProvider &invoices) { return invoices.fetchInvoices(false); };
    // The holder's delete: the payments that go with the invoice are told to their holders.
    source.remove = [](InvoiceProvider &invoices, QString id) {
        return invoices.deleteInvoice(std::move(id));
    };
    // The source is moved away here, so its load and remove must be set before this line.
    k.bindRows(std::move(source), &InvoiceRowView::of, &InvoiceRowView::search);
    k.chipsOnRows<InvoiceRowView>({QStringLiteral("All"), QStringLiteral("Service"),
                                   QStringLiteral("Sales"), QStringLiteral("Part Sale")},
                                  QStringLiteral("invoiceTypeChip"), &InvoiceRowView::typePasses);
    k.chipsOnRows<InvoiceRowView>(
        {QStringLiteral("All"), QStringLiteral("Paid"), QStringLiteral("Partially Paid"),
         QStringLiteral("Unpaid"), QStringLiteral("Canceled")},
        QStringLiteral("invoiceStatusChip"), &InvoiceRowView::statusPasses);

    // The one row action with a condition: isPayable decides for each row whether it applies.
    RecordRowDelegate::RowButton pay;
    pay.text = QStringLiteral("Pay Now");
    pay.tooltip = QStringLiteral("Pay Now");
    pay.colour = AppTheme::success;
    pay.textColour = AppTheme::white;
    k.rowActionOnRows<InvoiceRowView>(pay, &isPayable,
                                      [](RecordListPage *page, const std::any &record) {
                                          if (const InvoiceModel *invoice = invoiceOf(record))
                                              PayPaymentDialog::show(page, *invoice);
                                      });
    // This action and the two after it are added without a condition, so they do not depend on
    // whether the invoice can still be paid.
    k.rowActions.append({iconButton("share-2", "Share Invoice", AppTheme::primary),
                         [](RecordListPage *page, const std::any &record) {
                             handOutInvoice(page, record, DocumentActions::Handout::Share);
                         }});
    k.rowActions.append({iconButton("printer", "Print Invoice", AppTheme::primary),
                         [](RecordListPage *page, const std::any &record) {
                             handOutInvoice(page, record, DocumentActions::Handout::Print);
                         }});
    k.rowActions.append({iconButton("clock", "Payment History", AppTheme::primary),
                         [](RecordListPage *page, const std::any &record) {
                             if (const InvoiceModel *invoice = invoiceOf(record))
                                 PaymentHistoryDialog::show(page, *invoice);
                         }});

    k.routes(Routes::invoiceForm, Routes::invoiceDetail);
    k.openDetail = [](QWidget *page, const std::any &record) {
        if (const InvoiceModel *invoice = invoiceOf(record))
            InvoiceListScreen::showDetail(page, *invoice);
    };
    k.remove.title = QStringLiteral("Delete Invoice");
    // deleteQuestion takes an InvoiceModel while the list deals in std::any records; about()
    // bridges the two.
    k.remove.question = RecordListKind::about<InvoiceModel>(&deleteQuestion);
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) { return QStringLiteral("Invoice deleted successfully"); };
    k.remove.failed = QStringLiteral("Failed to delete invoice");
    k.remove.failure = RecordListKind::Failure::Fixed;
    return k;
}

// The invoice is captured by value, so the dialog's content does not depend on the caller's
// reference, which may point into a list record. The detail screen is made with the given parent,
// which owns and deletes it.
void InvoiceListScreen::showDetail(QWidget *context, const InvoiceModel &invoice) {
    RecordListKind::showDetailDialog(context, [invoice](QWidget *parent) -> QWidget * {
        auto *detail = new InvoiceDetailScreen(invoice, parent);
        detail->setMinimumHeight(560);
        return detail;
    });
}

InvoiceListScreen::InvoiceListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
