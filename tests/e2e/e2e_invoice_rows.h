#pragma once

// The invoice list as a user works it in an e2e walk: the row shown for an invoice number, and a
// payment made from a row's Pay Now.

#include "e2e_session.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"

#include <optional>

namespace E2eInvoices {

// The invoice row the list shows for that number.
inline std::optional<InvoiceRowView> row(RecordListView *view, const QString &number) {
    for (int at = 0; view && at < view->model()->rowCount(); ++at) {
        const std::optional<InvoiceRowView> shown =
            RowListModel<InvoiceRowView>::rowOf(view->model()->index(at, 0));
        if (shown && shown->number == number)
            return shown;
    }
    return std::nullopt;
}

// A payment by UPI of `amount` (as typed) from the row's Pay Now, saved and confirmed.
inline bool pay(E2eSession &session, RecordListView *view, const QString &id,
                const QString &amount) {
    ShellRootFixtures::AppWindow &window = session.window();
    if (!ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::PayNow))) ||
        !TestWait::until([&] { return window.visible<PayPaymentDialog>() != nullptr; }))
        return false;
    if (!TestInput::choose(window.visible<AppDropdown>(QStringLiteral("payType")),
                           QStringLiteral("UPI")) ||
        !TestInput::retype(window.visible<AppTextField>(QStringLiteral("payAmount")), amount) ||
        !TestInput::click(window.visible(QStringLiteral("payPaymentDialog")),
                          QStringLiteral("saveButton")))
        return false;
    return TestWait::until(
        [&] { return session.snackText() == QLatin1String("Payment processed successfully"); });
}

} // namespace E2eInvoices
