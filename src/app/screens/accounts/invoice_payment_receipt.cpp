/*
 * Shows one payment's receipt in a dialog and prints it as a document. The dialog's widgets and
 * the printed blocks are built separately from the same payment, by the constructor and by
 * `describe`, so a field added to one has to be added to the other. `show` hands the dialog its
 * own copy of the payment. `print` is a coroutine: it prepares what it needs from the widget
 * first, waits for the printing, and closes the dialog only on success.
 */
#include "screens/accounts/invoice_payment_receipt.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "records/documents/document_actions.h"
#include "records/documents/document_pdf.h"
#include "records/lists/status_badge.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

using Doc = DocumentDescription;

// Long values wrap inside the dialog's fixed width, and the text can be selected with the mouse,
// for instance to copy a reference. The parent owns the label; the caller only places it in a
// layout.
QLabel *receiptLine(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

} // namespace

// The payment cards, the dialog and the printed page all take their amount from here, so they
// can't differ in format.
QString InvoicePaymentReceipt::amountText(double amount) {
    return MoneyText::rupees(amount, 2);
}

// Works from the payment alone and touches no widget, so it can be called without a dialog.
DocumentDescription InvoicePaymentReceipt::describe(const PaymentTransactionModel &payment) {
    Doc document;
    document.title = QStringLiteral("Payment Receipt ") + payment.invoiceNumber;
    document.page.singlePage = true;
    // The same colour lookup as the list's pill, so a status looks alike on the card and on paper.
    const StatusBadge::Colors colours = StatusBadge::colorsFor(payment.status);
    // The heading and receipt id stand together in the top block, with the status as its badge;
    // the dialog itself shows no status.
    document.blocks.push_back(
        Doc::top({Doc::line(QStringLiteral("Payment Receipt"), Doc::Style::Heading),
                  Doc::labelled(QStringLiteral("Receipt ID: "), payment.id, true)},
                 Doc::Badge{payment.status, colours.text, colours.background, true}));
    document.blocks.push_back(Doc::rule());
    // The blocks of a box are gathered in a vector first and then moved into it, so `details` must
    // not be used after that.
    std::vector<Doc::Block> details;
    details.push_back(Doc::info(QStringLiteral("Invoice"), payment.invoiceNumber));
    details.push_back(Doc::info(QStringLiteral("Customer"), payment.customerName));
    details.push_back(Doc::info(QStringLiteral("Date"), payment.paymentDate));
    details.push_back(Doc::info(QStringLiteral("Payment Method"), payment.paymentMethod));
    details.push_back(Doc::info(QStringLiteral("Ref No"), payment.referenceNumber));
    // An empty note leaves the line out, where the list's card prints "N/A".
    if (!payment.note.isEmpty())
        details.push_back(Doc::info(QStringLiteral("Note"), payment.note));
    document.blocks.push_back(Doc::box(Doc::BoxStyle::Bordered, std::move(details)));
    // The amount gets a box of its own, tinted and bold, to stand apart from the details.
    std::vector<Doc::Block> amount;
    amount.push_back(Doc::info(QStringLiteral("Amount Received"), amountText(payment.paidAmount),
                               Doc::Weight::Bold));
    document.blocks.push_back(Doc::box(Doc::BoxStyle::Tinted, std::move(amount)));
    document.blocks.push_back(
        Doc::signatures(QStringLiteral("Customer Signature"), QStringLiteral("Received By")));
    return document;
}

// The payment is taken by value and moved into the member. The body must read m_payment, because
// the parameter has been emptied by then.
InvoicePaymentReceipt::InvoicePaymentReceipt(PaymentTransactionModel payment, QWidget *parent)
    : QWidget(parent)
    , m_payment(std::move(payment)) {
    setObjectName(QStringLiteral("paymentReceipt"));
    // With side margins of 24 each, the lines have 440 - 48 = 392 pixels before they wrap.
    setFixedWidth(440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(8);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("receipt"), AppTheme::accent, 24));
    heading->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Payment Receipt"), this);
    title->setObjectName(QStringLiteral("receiptTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    // The stretch gives the title all the width the icon leaves, which keeps both at the left.
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addSpacing(6);

    QLabel *id = receiptLine(QStringLiteral("Receipt ID: ") + m_payment.id,
                             QStringLiteral("receiptId"), this);
    // The label's style sheet sets only a colour, so the size and weight set through the font
    // still apply.
    id->setFont(AppTheme::pixelFont(id->font(), AppTheme::fontBody, QFont::Bold));
    column->addWidget(id);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @divider;")));
    column->addWidget(rule);
    column->addWidget(receiptLine(QStringLiteral("Invoice: ") + m_payment.invoiceNumber,
                                  QStringLiteral("receiptInvoice"), this));
    column->addWidget(receiptLine(QStringLiteral("Customer: ") + m_payment.customerName,
                                  QStringLiteral("receiptCustomer"), this));
    column->addWidget(receiptLine(QStringLiteral("Date: ") + m_payment.paymentDate,
                                  QStringLiteral("receiptDate"), this));
    column->addSpacing(8);
    QLabel *amount = receiptLine(QStringLiteral("Amount: ") + amountText(m_payment.paidAmount),
                                 QStringLiteral("receiptAmount"), this);
    amount->setFont(AppTheme::pixelFont(amount->font(), AppTheme::fontHeading, QFont::Bold));
    amount->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(amount);
    column->addWidget(receiptLine(QStringLiteral("Payment Method: ") + m_payment.paymentMethod,
                                  QStringLiteral("receiptMethod"), this));
    column->addWidget(receiptLine(QStringLiteral("Ref No: ") + m_payment.referenceNumber,
                                  QStringLiteral("receiptReference"), this));
    // As in the printed document, no line is made for an empty note, so "receiptNote" can't be
    // found then.
    if (!m_payment.note.isEmpty())
        column->addWidget(receiptLine(QStringLiteral("Note: ") + m_payment.note,
                                      QStringLiteral("receiptNote"), this));

    column->addSpacing(12);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch before the buttons pushes both to the right edge.
    actions->addStretch(1);
    auto *printButton = new QPushButton(QStringLiteral("Print Receipt"), this);
    printButton->setObjectName(QStringLiteral("receiptPrint"));
    printButton->setIcon(AppIcon::icon(QStringLiteral("printer"), AppTheme::primary, 16));
    printButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(printButton, AppTheme::ButtonStyle::Outlined);
    actions->addWidget(printButton);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("receiptClose"));
    close->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(close, AppTheme::ButtonStyle::Text);
    actions->addWidget(close);
    column->addLayout(actions);

    // The returned task is dropped; the coroutine still runs to its end. With `this` as context,
    // the connection goes away with the widget.
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    // Closing goes through the navigator, as the end of a successful print does, so the dialog's
    // route is removed along with the widget.
    connect(close, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
}

void InvoicePaymentReceipt::show(QWidget *context, const PaymentTransactionModel &payment) {
    // The builder captures a copy of the payment, since it may run when the caller's reference is
    // no longer valid. The dialog supplies the parent, which then owns the receipt.
    std::function<QWidget *(QWidget *)> build = [payment](QWidget *parent) -> QWidget * {
        return new InvoicePaymentReceipt(payment, parent);
    };
    DialogOptions options;
    options.cornerRadius = 12;
    showAppDialog(context, std::move(build), options);
}

QCoro::Task<> InvoicePaymentReceipt::print() {
    // The dialog can be closed while printing is awaited, which would destroy this widget. The
    // guarded pointer turns null in that case, so only `self` may be used after the wait, never a
    // member.
    QPointer<QWidget> self(this);
    DocumentActions::HandoutTexts texts{DocumentActions::printFailedText,
                                        QStringLiteral("Payment Receipt sent to printer"),
                                        QStringLiteral("PaymentReceipt.print error:")};
    // The description is made now and stored in the function, so rendering the PDF later needs
    // nothing from the widget.
    DocumentActions::Build pdf = [document = describe(m_payment)] {
        return DocumentPdf::render(document);
    };
    // Also read before the wait, for the same reason. The invoice number is passed through
    // safeDocumentName because it becomes the document's name.
    const QString name = DocumentActions::safeDocumentName(m_payment.invoiceNumber);
    const bool printed = co_await DocumentActions::handOut(self, DocumentActions::Handout::Print,
                                                           std::move(pdf), name, std::move(texts));
    // When printing did not go through, the dialog stays open and the button can be pressed again.
    // When the user has already closed it, there is nothing left to pop.
    if (printed && self)
        Navigator::popFrom(self);
}
