#pragma once

#include <QList>
#include <QtGlobal>

// Money to the paisa, in whole paise: the one rule every bill's figures follow, so that the form,
// the create-invoice dialog, the detail and the documents add up alike. The discount is its
// percentage of the total and each tax its rate of the net (the total less the discount), each
// rounded to the paisa, halves away from zero; the grand total is the net plus those taxes.
namespace MoneySums {

// Rupees as whole paise, halves away from zero (0.005 gives 1, -0.005 gives -1); an amount that
// is not finite or beyond ±10^15 rupees counts as 0.
qint64 paise(double rupees);
double rupees(qint64 paise);

// `percent` per cent of an amount in paise, rounded to the paisa, halves away from zero. The
// percentage counts to four decimals (3.33 and 2.125 exactly); one beyond ±1000 counts as 0.
qint64 percentOf(qint64 paise, double percent);

struct Bill {
    qint64 total = 0;
    qint64 discount = 0;
    qint64 net = 0;
    QList<qint64> taxes; // one per rate, in the rates' order
    qint64 taxSum = 0;
    qint64 grand = 0;
};

// Total 18500 with 3.33 % off and two taxes of 9 %: discount 616.05, net 17883.95, taxes
// 1609.56 each, grand total 21103.07.
Bill bill(double total, double discountPercent, const QList<double> &taxRates);

} // namespace MoneySums
