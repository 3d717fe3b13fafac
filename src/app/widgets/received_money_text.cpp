/*
 * Words the notice about received money that goes before a delete question, by the number of
 * payments.
 */
#include "widgets/received_money_text.h"

#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"

namespace ReceivedMoneyText {

QString deletedWith(double paidAmount, qsizetype payments) {
    if (MoneySums::paise(paidAmount) <= 0)
        return {};
    const QString received = QStringLiteral("₹") + MoneyText::indian(paidAmount);
    if (payments == 1)
        return received + QStringLiteral(" was received on it; that payment is deleted with it. ");
    // `.arg` applies to the literal alone, before the `+`, so the amount's text is not searched
    // for place markers.
    if (payments > 1)
        return received + QStringLiteral(" was received on it in %1 payments; those payments are "
                                         "deleted with it. ")
                              .arg(payments);
    // Reached for a count of zero or below.
    return received + QStringLiteral(" was received on it; its payments are deleted with it. ");
}

} // namespace ReceivedMoneyText
