// Money to the paisa, as the application and the development backend both work it out: whole
// paise, rates as the exact decimals they are written as, every half paisa away from zero on the
// exact value. The expected figures are worked out here in integers alone: amounts in paise,
// rates in hundredths of a per cent.

#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "money/money.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

// n / d to the nearest whole number, halves away from zero, in integers alone (d > 0).
qint64 halfAway(qint64 n, qint64 d) {
    const qint64 twice = 2 * (n < 0 ? -n : n) + d;
    const qint64 whole = twice / (2 * d);
    return n < 0 ? -whole : whole;
}

// A rate in hundredths of a per cent (3.33 % is 333) as the library reads it.
Money::Decimal rateOf(qint64 hundredths) {
    return Money::Decimal{hundredths, 2};
}

struct Expected {
    qint64 discount = 0;
    qint64 net = 0;
    QList<qint64> taxes;
    qint64 grand = 0;
};

// The bill worked out by hand: each percentage of its base, then the sums.
Expected byHand(qint64 total, qint64 discountHundredths, const QList<qint64> &rateHundredths) {
    Expected out;
    out.discount = halfAway(total * discountHundredths, 10000);
    out.net = total - out.discount;
    out.grand = out.net;
    for (const qint64 rate : rateHundredths) {
        out.taxes.append(halfAway(out.net * rate, 10000));
        out.grand += out.taxes.last();
    }
    return out;
}

} // namespace

class MoneyRuleTest : public QObject {
    Q_OBJECT
private slots:
    void halfPaise_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QString>("discountShown");
        QTest::addColumn<QString>("netShown");
        QTest::addColumn<QStringList>("taxesShown");
        QTest::addColumn<QString>("grandShown");
        // 5 % of 84.50 is 4.225 exactly: up to 4.23, where a binary double rounds it down.
        QTest::newRow("84.50 at 5 %") << "84.50" << 0.0 << QList<double>{5} << "0.00"
                                      << "84.50" << QStringList{"4.23"} << "88.73";
        // 3.33 % of 2,450 is 81.585: the discount 81.59; 9 % of 2,368.41 is 213.1569.
        QTest::newRow("2,450 less 3.33 %, 9 % + 9 %")
            << "2450" << 3.33 << QList<double>{9, 9} << "81.59"
            << "2368.41" << QStringList{"213.16", "213.16"} << "2794.73";
        QTest::newRow("18,500 less 3.33 %, 9 % + 9 %")
            << "18500.00" << 3.33 << QList<double>{9, 9} << "616.05"
            << "17883.95" << QStringList{"1609.56", "1609.56"} << "21103.07";
        // A credit note's halves go away from zero too.
        QTest::newRow("-84.50 at 5 %") << "-84.50" << 0.0 << QList<double>{5} << "0.00"
                                       << "-84.50" << QStringList{"-4.23"} << "-88.73";
        QTest::newRow("-2,450 less 3.33 %") << "-2450" << 3.33 << QList<double>{} << "-81.59"
                                            << "-2368.41" << QStringList{} << "-2368.41";
        // 0.10 at 5 % is half a paisa; 2.5 % + 2.5 % of 0.20 half a paisa each.
        QTest::newRow("0.10 at 5 %") << "0.10" << 0.0 << QList<double>{5} << "0.00"
                                     << "0.10" << QStringList{"0.01"} << "0.11";
        QTest::newRow("0.20 at 2.5 % + 2.5 %") << "0.20" << 0.0 << QList<double>{2.5, 2.5} << "0.00"
                                               << "0.20" << QStringList{"0.01", "0.01"} << "0.22";
        // 12.5 % of 1.00 is 12.5 paise.
        QTest::newRow("1.00 less 12.5 %") << "1.00" << 12.5 << QList<double>{} << "0.13"
                                          << "0.87" << QStringList{} << "0.87";
    }

    void halfPaise() {
        QFETCH(QString, total);
        QFETCH(double, discount);
        QFETCH(QList<double>, rates);
        QFETCH(QString, discountShown);
        QFETCH(QString, netShown);
        QFETCH(QStringList, taxesShown);
        QFETCH(QString, grandShown);
        // As the backend reads it: the total's text, the rates as sent.
        std::vector<Money::Decimal> exactRates;
        for (const double rate : rates)
            exactRates.push_back(*Money::decimal(rate));
        const Money::Bill backend =
            Money::bill(Money::paise(total.toStdString()), *Money::decimal(discount), exactRates);
        // As the program reads it: the total held as a number.
        const MoneySums::Bill program = MoneySums::bill(total.toDouble(), discount, rates);
        QCOMPARE(QString::fromStdString(Money::text(backend.discount)), discountShown);
        QCOMPARE(QString::fromStdString(Money::text(backend.net)), netShown);
        QStringList taxes;
        for (const Money::Paise tax : backend.taxes)
            taxes << QString::fromStdString(Money::text(tax));
        QCOMPARE(taxes, taxesShown);
        QCOMPARE(QString::fromStdString(Money::text(backend.grand)), grandShown);
        QCOMPARE(program.discount, backend.discount);
        QCOMPARE(program.net, backend.net);
        QCOMPARE(program.grand, backend.grand);
        QCOMPARE(MoneySums::text(program.grand), grandShown);
    }

    // Amounts as typed, sent or held become paise from the decimal they were written as.
    void amountsRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("paise");
        QTest::newRow("84.50") << "84.50" << 84.50 << qint64(8450);
        QTest::newRow("4.225 up") << "4.225" << 4.225 << qint64(423);
        QTest::newRow("-4.225 away from zero") << "-4.225" << -4.225 << qint64(-423);
        // 1.005 is 1.00499999999999989... as a double: by its decimal it is a half paisa.
        QTest::newRow("1.005") << "1.005" << 1.005 << qint64(101);
        QTest::newRow("2794.735") << "2794.735" << 2794.735 << qint64(279474);
        QTest::newRow("0.004 down") << "0.004" << 0.004 << qint64(0);
        QTest::newRow("-0.005") << "-0.005" << -0.005 << qint64(-1);
        QTest::newRow("1e3") << "1e3" << 1e3 << qint64(100000);
        QTest::newRow("whole") << "21103" << 21103.0 << qint64(2110300);
    }

    void amountsRead() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(qint64, paise);
        QCOMPARE(Money::paise(text.toStdString()), paise);
        QCOMPARE(Money::paise(number), paise);
        QCOMPARE(MoneySums::paise(number), paise);
        QCOMPARE(MoneySums::paise(text), paise);
        // A figure shown to the paisa rounds by the same rule.
        QCOMPARE(MoneyText::figures(number, 2), QString::fromStdString(Money::text(paise)));
    }

    // What no amount is, and what no typed money field takes.
    void notAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("exactPaise");
        QTest::newRow("12.345") << "12.345" << true << false;
        QTest::newRow("12.340") << "12.340" << true << true;
        QTest::newRow("5000.005") << "5000.005" << true << false;
        QTest::newRow("abc") << "abc" << false << false;
        QTest::newRow("12.3.4") << "12.3.4" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("point alone") << "." << false << false;
        QTest::newRow("20 digits") << "12345678901234567890" << false << false;
    }

    void notAmounts() {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(bool, exactPaise);
        const std::optional<Money::Decimal> read = Money::decimal(text.toStdString());
        QCOMPARE(read.has_value(), decimal);
        QCOMPARE(read && Money::exact(*read).has_value(), exactPaise);
    }

    // The decimals an amount has are its value's, however it is spelt: an exponent moves the
    // point, trailing zeros add none.
    void placesByValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::newRow("12.34") << "12.34" << 2;
        QTest::newRow("12.345") << "12.345" << 3;
        QTest::newRow("12.340") << "12.340" << 2;
        QTest::newRow("5000005e-3") << "5000005e-3" << 3;
        QTest::newRow("5000005E-3") << "5000005E-3" << 3;
        QTest::newRow("1234e-2") << "1234e-2" << 2;
        QTest::newRow("1.2345e2") << "1.2345e2" << 2;
        QTest::newRow("1.23456e2") << "1.23456e2" << 3;
        QTest::newRow("1.5e1") << "1.5e1" << 0;
        QTest::newRow("5e+3") << "5e+3" << 0;
        QTest::newRow("-0.005e0") << "-0.005e0" << 3;
        QTest::newRow("whole") << "21103" << 0;
        QTest::newRow("abc") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void placesByValue() {
        QFETCH(QString, text);
        QFETCH(int, places);
        QCOMPARE(Money::placesWritten(text.toStdString()), places);
    }

    // Every bill of ordinary amounts at the usual rates and discounts, against the integers.
    void sweep() {
        const QList<QList<qint64>> rateSets = {{0},    {500},      {1200},    {1800},
                                               {2800}, {900, 900}, {250, 250}};
        const QList<qint64> discounts = {0, 333, 500, 1000, 1250};
        int bills = 0;
        int halves = 0;
        for (qint64 total = 1; total <= 3000000; total = total * 7 / 5 + 37) {
            for (const qint64 discount : discounts) {
                for (const QList<qint64> &rates : rateSets) {
                    std::vector<Money::Decimal> exactRates;
                    QList<double> heldRates;
                    for (const qint64 rate : rates) {
                        exactRates.push_back(rateOf(rate));
                        heldRates.append(double(rate) / 100.0);
                    }
                    const Expected expected = byHand(total, discount, rates);
                    const Money::Bill bill = Money::bill(total, rateOf(discount), exactRates);
                    const MoneySums::Bill held = MoneySums::bill(
                        MoneySums::rupees(total), double(discount) / 100.0, heldRates);
                    const QByteArray where = QByteArray::number(total) + " paise less " +
                                             QByteArray::number(discount) + "/100 %";
                    QVERIFY2(bill.discount == expected.discount, where);
                    QVERIFY2(bill.net == expected.net, where);
                    QVERIFY2(QList<qint64>(bill.taxes.begin(), bill.taxes.end()) == expected.taxes,
                             where);
                    QVERIFY2(bill.grand == expected.grand, where);
                    QVERIFY2(held.grand == expected.grand && held.net == expected.net, where);
                    for (const qint64 rate : rates)
                        halves += (expected.net * rate) % 10000 == 5000 ? 1 : 0;
                    ++bills;
                }
            }
        }
        // The sweep meets the half paisa it is about.
        QVERIFY(bills > 1000);
        QVERIFY(halves > 0);
    }
};
KESTROVE_TEST(MoneyRuleTest)

#include "money_rule_test.moc"
