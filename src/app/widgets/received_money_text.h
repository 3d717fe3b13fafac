#pragma once

#include <QString>

// What a delete takes away with an invoice that money was received on, said in the question
// before the user confirms: deleting an invoice, or a part sale whose invoice goes with it.
namespace ReceivedMoneyText {

// "₹1,000.00 was received on it; that payment is deleted with it. " for one payment, "... in 2
// payments; those payments are deleted with it. " for more, "...; its payments are deleted with
// it. " when their number is not known (0); empty when nothing was received.
QString deletedWith(double paidAmount, qsizetype payments);

} // namespace ReceivedMoneyText
