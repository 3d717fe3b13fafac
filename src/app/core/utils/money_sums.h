#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The application's door to money to the paisa (money/money.h): the values the models hold as
// numbers and the texts typed into fields, as whole paise and exact decimals, so that the form,
// the create-invoice dialog, the detail and the documents add up as the server does. No figure
// is rounded here; every rounding is the library's (halves away from zero on the exact value).
namespace MoneySums {

// An amount held as a number, in whole paise from the decimal it was written as (84.5 gives
// 8450, 4.225 gives 423, -0.005 gives -1); one that is not finite or beyond ±10^15 rupees
// counts as 0.
qint64 paise(double rupees);
// A typed amount in paise; 0 for a text that is no amount.
qint64 paise(const QString &text);
// The paise as a number to hold or show (2794.73 for 279473).
double rupees(qint64 paise);

// `percent` per cent of an amount in paise, rounded to the paisa on the exact decimal the
// percentage was written as (3.33 is 333/10000); one beyond ±1000 counts as 0.
qint64 percentOf(qint64 paise, double percent);

// The sum of percentages (a product's tax rates) of an amount in paise, rounded once on the exact
// sum of the decimals they were written as: 9 % + 9 % of 84.50 is 15.21, never two roundings.
qint64 percentOf(qint64 paise, const QList<double> &percents);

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

// The sum of amounts held as numbers, added in paise; `from` less `less`, in paise too. Either is
// no figure (NaN, shown as no figure) when an amount is not finite or beyond ±10^15 rupees.
double sum(const QList<double> &amounts);
double difference(double from, double less);

// A line's amount in paise: its quantity (1.5 counts exactly) times its price, to the paisa.
// A part sale's or a purchase's lines and total are these.
qint64 lineAmount(double quantity, double price);

// The paise with two decimals, as "2794.73" and "-0.05".
QString text(qint64 paise);

} // namespace MoneySums
