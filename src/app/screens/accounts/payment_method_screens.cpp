/*
 * Sets up the payment methods list, its add and edit dialog and the separate page for adding one.
 * listKind() describes the list and names openMethodDialog as its form; that function turns the
 * chosen record into starting values and a write, then opens the shared master dialog.
 * masterKind() and writeOf() serve both the dialog and the page, so the texts, the field and the
 * server call are the same in either place.
 */
#include "screens/accounts/payment_method_screens.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/account_provider.h"
#include "screens/accounts/master_record_dialog.h"
#include "ui/search_index.h"

namespace {

// A record means edit, none means add. The pointer form of any_cast gives null for another type
// instead of throwing, so such a record also ends up as an add. The empty result tells the caller
// only that the dialog has closed.
QCoro::Task<std::any> openMethodDialog(QWidget *page, std::optional<std::any> record) {
    std::optional<PaymentMethodModel> method;
    if (record)
        if (const auto *given = std::any_cast<PaymentMethodModel>(&*record))
            method = *given;
    const QStringList values = method ? QStringList{method->name} : QStringList();
    MasterWrite write = PaymentMethodListScreen::writeOf(method);
    co_await MasterRecordDialog::open(page, PaymentMethodListScreen::masterKind(),
                                      method.has_value(), values, std::move(write));
    co_return std::any();
}

// The delegate takes a function for pill colours, so this one returns a fixed pair whatever text
// it is given.
std::pair<QColor, QColor> noPill(const QString &) {
    return {AppTheme::white, AppTheme::accent};
}

} // namespace

PaymentMethodRowView PaymentMethodRowView::of(const PaymentMethodModel &method) {
    PaymentMethodRowView row;
    row.id = method.id;
    row.title = method.name;
    row.subtitle = QStringLiteral("Status: Active");
    return row;
}

// The name is the only text added to the key, so typing "Active" does not find a card by its
// subtitle.
void PaymentMethodRowView::search(const PaymentMethodModel &method, SearchKey &key) {
    key.addAnyCase(method.name);
}

const MasterRecordKind &PaymentMethodListScreen::masterKind() {
    // Built once, on the first call, and shared by reference afterwards. The values are
    // positional: they follow the member order of MasterRecordKind and MasterField, so a member
    // added or moved there must be matched here. The field leaves out its last member, percentage,
    // which stays false, so any text that is not blank passes.
    static const MasterRecordKind kind{
        QStringLiteral("Add Payment Method"),
        QStringLiteral("Edit Payment Method"),
        380,
        QStringLiteral("Add Payment Method"),
        QStringLiteral("Edit Payment Method"),
        Routes::paymentMethodList,
        QStringLiteral("Payment Method saved successfully"),
        QStringLiteral("Failed to save payment method"),
        {
            {QStringLiteral("paymentTypeField"), QStringLiteral("Payment Type *"),
             QStringLiteral("e.g. Cash, UPI, Card"), QStringLiteral("Payment Type*"),
             QStringLiteral("Enter Payment Type"), "payment"},
        },
        {},
    };
    return kind;
}

// The choice between add and update is made here, once, when the form opens. The update keeps its
// own copy of the id, since the method passed in is gone by the time the user submits.
MasterWrite PaymentMethodListScreen::writeOf(std::optional<PaymentMethodModel> method) {
    if (!method)
        return [](AccountProvider &holder, Json body) {
            return holder.addPaymentMethod(std::move(body));
        };
    return [id = method->id](AccountProvider &holder, Json body) {
        return holder.updatePaymentMethod(id, std::move(body));
    };
}

RecordListKind PaymentMethodListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::paymentMethodList;
    k.title = QStringLiteral("Payment Methods");
    k.subtitle = QStringLiteral("Accepted payment methods like Cash, UPI, Credit Card");
    k.pageName = QStringLiteral("paymentMethodListScreen");
    k.columnName = QStringLiteral("paymentMethodColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add New");
    k.searchHint = QStringLiteral("Search payment methods...");
    k.emptyText = QStringLiteral("No payment methods found");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new LabelledCardDelegate({}, &LabelledCardDelegate::rowsOf<PaymentMethodRowView>,
                                        &noPill, view);
    };
    k.bindRows<AccountProvider, PaymentMethodModel>(
        RecordListSource<AccountProvider, PaymentMethodModel>::ofStore(
            [](auto &holder) -> auto & { return holder.paymentMethodStore(); }),
        &PaymentMethodRowView::of, &PaymentMethodRowView::search);
    // The dialog function and the flag below belong together: it returns an empty value whether or
    // not something was saved, so its result cannot tell the list to reload.
    k.openForm = openMethodDialog;
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Payment Method");
    k.remove.question =
        RecordListKind::about<PaymentMethodModel>([](const PaymentMethodModel &method) {
            return QStringLiteral("Are you sure you want to delete ") + method.name +
                   QStringLiteral("?");
        });
    k.remove.cancel = QStringLiteral("CANCEL");
    k.remove.confirm = QStringLiteral("DELETE");
    k.remove.done = [](const std::any &) { return QStringLiteral("Payment Method deleted"); };
    k.remove.failed = QStringLiteral("Failed to delete payment method");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

PaymentMethodListScreen::PaymentMethodListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Only ever adds: no starting values, and a write made from nullopt.
PaymentMethodFormScreen::PaymentMethodFormScreen(QWidget *parent)
    : MasterRecordForm(PaymentMethodListScreen::masterKind(), false, QStringList(),
                       PaymentMethodListScreen::writeOf(std::nullopt), parent) {
    // Set after the base constructor has run, so it replaces the name "masterRecordForm" given
    // there.
    setObjectName(QStringLiteral("paymentMethodFormScreen"));
}
