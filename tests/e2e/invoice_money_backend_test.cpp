// Money the development backend must never lose or misname, read back through its API: an
// invoice deleted after a payment takes that payment out of every place that showed it; a
// partially paid invoice needs what was paid; an invoice with nothing due is paid from the start;
// a part sale's payment state is its invoice's; the seeds date no invoice before its job card and
// serve every picture address they hand out. Figures are worked out here, in paise.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "support/test_registry.h"
#include "widgets/damage_diagram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>

using E2eApi::paiseAt;

namespace {

QString moneyText(const Json &record, const char *key) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return QString();
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

// The rows of a list answer, whole or paged, or under one of its own keys.
Json moneyRows(const E2eApi::Reply &reply, const char *key = nullptr) {
    const Json &data = reply.data();
    if (data.is_array())
        return data;
    if (key && data.is_object() && data.contains(key) && data.at(key).is_array())
        return data.at(key);
    return data.is_object() ? data.value("data", Json::array()) : Json::array();
}

// The receipts (`GET /invoices/payment`) of one invoice number, in paise.
QList<qint64> moneyReceipts(const QString &number) {
    QList<qint64> paid;
    for (const Json &row : moneyRows(E2eApi::get(QStringLiteral("/invoices/payment")), "payments"))
        if (moneyText(row, "invoice_number") == number)
            paid << paiseAt(row, "paid_amount");
    return paid;
}

// The payments a customer's detail lists for one invoice number, in paise.
QList<qint64> moneyCustomerPayments(const QString &customer, const QString &number) {
    QList<qint64> paid;
    const Json detail = E2eApi::get(QStringLiteral("/users/customers/") + customer).data();
    for (const Json &row : detail.value("payments", Json::array()))
        if (moneyText(row, "invoice_number") == number)
            paid << paiseAt(row, "amount");
    return paid;
}

// The services report's received amount of a job number, in paise; -1 without a row.
qint64 moneyReported(const QString &jobNo) {
    for (const Json &row : moneyRows(E2eApi::get(QStringLiteral("/report/servicereport"))))
        if (moneyText(row, "job_no") == jobNo)
            return paiseAt(row, "paid_amount");
    return -1;
}

QString moneyId(const Json &record) {
    return moneyText(record, "id");
}

// A part sale of the list by its bill number.
Json moneyPartSale(const QString &bill) {
    for (const Json &sale : moneyRows(E2eApi::get(QStringLiteral("/sales-part"))))
        if (moneyText(sale, "bill_no") == bill)
            return sale;
    return Json();
}

// The body of the invoice form for customer 1 at branch 1.
Json moneyFormBody(const QString &number, const QString &total, const QString &discount,
                   const QString &status, const QString &paid) {
    return Json{{"Invoice_Number", number.toStdString()},
                {"Customer", "1"},
                {"Job_card", ""},
                {"jobcard_no", nullptr},
                {"Date", "2026-12-02"},
                {"branch", "1"},
                {"Total_Amount", total.toStdString()},
                {"Discount", discount.toStdString()},
                {"paidamount", paid.toStdString()},
                {"Status", status.toStdString()},
                {"Payment_type", "Cash"},
                {"Invoice_type", "1"},
                {"Details", "Counter sale"}};
}

// Every address of this backend's files found in a value, at any depth.
void moneyAddresses(const Json &value, const QString &host, QSet<QString> &found) {
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (text.startsWith(host))
            found.insert(text);
    } else if (value.is_array() || value.is_object()) {
        for (const Json &inner : value)
            moneyAddresses(inner, host, found);
    }
}

int moneyStatusOf(const QString &address) {
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(address))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 20000))
        return 0;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class InvoiceMoneyBackendTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
    }

    // JC-0007's invoice (2,450, no tax) paid 1,000 then deleted: the receipts, the services
    // report and the customer's detail show the payment while the invoice lives, and none of
    // them after.
    void aDeletedInvoiceTakesItsPaymentsEverywhere() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString number = QStringLiteral("INV-JC-0007");
        const E2eApi::Reply made = E2eApi::post(QStringLiteral("/jobcards/7/create-invoice"),
                                                Json{{"invoice_number", number.toStdString()},
                                                     {"customer_id", "1"},
                                                     {"job_no", "JC-0007"},
                                                     {"date", "2026-12-10"},
                                                     {"total_amount", 2450},
                                                     {"grand_total", 2450},
                                                     {"status", 0},
                                                     {"paid_amount", 0},
                                                     {"branch_id", 1},
                                                     {"discount", 0},
                                                     {"details", ""},
                                                     {"tax", Json::array()}});
        QVERIFY2(made.status == 200, qPrintable(made.message));
        const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        QVERIFY(listed);
        const QString id = moneyId(*listed);
        const E2eApi::Reply paid = E2eApi::post(QStringLiteral("/invoices/%1/pay").arg(id),
                                                Json{{"amount", "1000"},
                                                     {"Payment_type", "UPI"},
                                                     {"Date", "2026-12-11"},
                                                     {"note", ""},
                                                     {"paymentno", "PAY-E2E-JC7"}});
        QVERIFY2(paid.status == 200, qPrintable(paid.message));
        QCOMPARE(moneyReceipts(number), QList<qint64>{100000});
        QCOMPARE(moneyReported(QStringLiteral("JC-0007")), 100000);
        QCOMPARE(moneyCustomerPayments(QStringLiteral("1"), number), QList<qint64>{100000});

        QCOMPARE(E2eApi::remove(QStringLiteral("/invoices/") + id).status, 200);
        QCOMPARE(moneyReceipts(number), QList<qint64>{});
        QCOMPARE(moneyReported(QStringLiteral("JC-0007")), 0);
        QCOMPARE(moneyCustomerPayments(QStringLiteral("1"), number), QList<qint64>{});
        QCOMPARE(E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id)).status, 404);
    }

    // Partially Paid names money received: with none it is refused, by the invoice form's create
    // and update and by a job card's create-invoice, and nothing is stored.
    void partiallyPaidNeedsWhatWasPaid_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing paid") << "0" << 422;
        QTest::newRow("no amount") << "" << 422;
        QTest::newRow("an advance") << "100" << 200;
    }
    void partiallyPaidNeedsWhatWasPaid() {
        QFETCH(QString, paid);
        QFETCH(int, status);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString number = QStringLiteral("INV-E2E-PART");
        const E2eApi::Reply made =
            E2eApi::post(QStringLiteral("/invoices"), moneyFormBody(number, "500", "0", "1", paid));
        QCOMPARE(made.status, status);
        const E2eApi::Reply fromJobCard = E2eApi::post(QStringLiteral("/jobcards/7/create-invoice"),
                                                       Json{{"invoice_number", "INV-E2E-PART-JC"},
                                                            {"customer_id", "1"},
                                                            {"job_no", "JC-0007"},
                                                            {"total_amount", 2450},
                                                            {"status", 1},
                                                            {"paid_amount", paid.toDouble()},
                                                            {"branch_id", 1},
                                                            {"discount", 0},
                                                            {"tax", Json::array()}});
        QCOMPARE(fromJobCard.status, status);
        if (status != 200) {
            QVERIFY(!E2eApi::invoiceNumbered(number));
            QVERIFY(!E2eApi::invoiceNumbered(QStringLiteral("INV-E2E-PART-JC")));
            QCOMPARE(made.message,
                     QStringLiteral("A partially paid invoice needs the amount paid."));
            // An unpaid invoice is not made partly paid by its status alone either.
            const E2eApi::Reply unpaid = E2eApi::post(QStringLiteral("/invoices"),
                                                      moneyFormBody(number, "500", "0", "0", "0"));
            QCOMPARE(unpaid.status, 200);
            const QString id = moneyId(*E2eApi::invoiceNumbered(number));
            const E2eApi::Reply update =
                E2eApi::put(QStringLiteral("/invoices/") + id,
                            Json{{"Status", "1"}, {"paidamount", paid.toStdString()}});
            QCOMPARE(update.status, 422);
            QCOMPARE(moneyText(*E2eApi::invoiceNumbered(number), "payment_status"),
                     QStringLiteral("Unpaid"));
            return;
        }
        const std::optional<Json> stored = E2eApi::invoiceNumbered(number);
        QVERIFY(stored);
        QCOMPARE(paiseAt(*stored, "paid_amount"), 10000);
        QCOMPARE(moneyText(*stored, "payment_status"), QStringLiteral("Partially Paid"));
    }

    // An invoice with nothing due is paid from the start, however it was made: by the form with
    // the whole total discounted, from a free job card, or stored unpaid by a seed.
    void anInvoiceWithNothingDueIsPaid() {
        const QString seeds = QDir(qEnvironmentVariable("KESTROVE_TEST_TMP", QDir::tempPath()))
                                  .filePath(QStringLiteral("nothing-due-seed.json"));
        QDir().mkpath(QFileInfo(seeds).absolutePath());
        QFile file(seeds);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"/invoices": [{"id": "900", "invoice_number": "INV-E2E-SEED0",
            "customer_id": "2", "date": "2026-12-01", "total_amount": 0, "grand_total": 0,
            "paid_amount": 0, "payment_status_code": 0, "payment_status": "Unpaid"}]})");
        file.close();
        E2eSession session({QStringLiteral("--seed"), seeds});
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        QCOMPARE(E2eApi::post(QStringLiteral("/invoices"),
                              moneyFormBody("INV-E2E-FREE", "800", "100", "0", "0"))
                     .status,
                 200);
        // JC-0006 is free: its invoice's total is 0.
        QCOMPARE(E2eApi::post(QStringLiteral("/jobcards/6/create-invoice"),
                              Json{{"invoice_number", "INV-JC-0006"},
                                   {"customer_id", "2"},
                                   {"job_no", "JC-0006"},
                                   {"total_amount", 0},
                                   {"status", 0},
                                   {"paid_amount", 0},
                                   {"branch_id", 1},
                                   {"discount", 0},
                                   {"tax", Json::array()}})
                     .status,
                 200);
        for (const char *number : {"INV-E2E-FREE", "INV-JC-0006", "INV-E2E-SEED0"}) {
            const std::optional<Json> listed = E2eApi::invoiceNumbered(QString::fromLatin1(number));
            QVERIFY2(listed, number);
            QCOMPARE(paiseAt(*listed, "grand_total"), 0);
            const Json detail = E2eApi::get(QStringLiteral("/invoices/") + moneyId(*listed)).data();
            for (const Json *record : {&*listed, &detail}) {
                QCOMPARE(moneyText(*record, "payment_status"), QStringLiteral("Paid"));
                QCOMPARE(moneyText(*record, "payment_status_code"), QStringLiteral("2"));
            }
        }
    }

    // SP000005 (1,800 on credit) paid through its invoice: the sale's payment state and method
    // follow each payment; its invoice deleted, the sale names it no more and nothing received
    // is left.
    void aPartSaleIsPaidAsItsInvoice() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString bill = QStringLiteral("SP000005");
        QCOMPARE(moneyText(moneyPartSale(bill), "payment_status"), QStringLiteral("0"));
        const std::optional<Json> invoice = E2eApi::invoiceNumbered(QStringLiteral("INV-") + bill);
        QVERIFY(invoice);
        const QString id = moneyId(*invoice);
        const qint64 grand = paiseAt(*invoice, "grand_total");
        QCOMPARE(grand, 180000);
        const auto pay = [&id](const char *amount, const char *number) {
            return E2eApi::post(QStringLiteral("/invoices/%1/pay").arg(id),
                                Json{{"amount", amount},
                                     {"Payment_type", "UPI"},
                                     {"Date", "2026-12-12"},
                                     {"note", ""},
                                     {"paymentno", number}})
                .status;
        };
        QCOMPARE(pay("800", "PAY-E2E-SP5-1"), 200);
        Json sale = moneyPartSale(bill);
        QCOMPARE(moneyText(sale, "payment_status"), QStringLiteral("1"));
        QCOMPARE(moneyText(sale, "payment"), QStringLiteral("UPI"));
        QCOMPARE(moneyText(E2eApi::get(QStringLiteral("/sales-part/") + moneyId(sale)).data(),
                           "payment_status"),
                 QStringLiteral("1"));
        QCOMPARE(pay("1000", "PAY-E2E-SP5-2"), 200);
        QCOMPARE(moneyText(moneyPartSale(bill), "payment_status"), QStringLiteral("2"));

        QCOMPARE(E2eApi::remove(QStringLiteral("/invoices/") + id).status, 200);
        sale = moneyPartSale(bill);
        QCOMPARE(moneyText(sale, "payment_status"), QStringLiteral("0"));
        QCOMPARE(moneyText(sale, "invoice_number"), QString());
    }

    // No seeded record of a job card is dated before the job card's work ended (else the day it
    // came in): an invoice billing it, nor its payments; a gate pass letting its vehicle out, nor
    // the pass's issue.
    void noSeededRecordComesBeforeItsJobCard_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("jobKey");    // the job card's number in the record
        QTest::addColumn<QStringList>("dated"); // the record's dates
        QTest::addColumn<int>("least");         // records of a job card seeded at least
        QTest::newRow("invoice") << "/invoices"
                                 << "invoice_for" << QStringList{"date"} << 2;
        QTest::newRow("gate pass") << "/gatepass/list"
                                   << "job_no" << QStringList{"out_date", "created_at"} << 2;
    }
    void noSeededRecordComesBeforeItsJobCard() {
        QFETCH(QString, path);
        QFETCH(QString, jobKey);
        QFETCH(QStringList, dated);
        QFETCH(int, least);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // When each job card's work ended, to the minute where it says.
        QHash<QString, QDateTime> ended;
        const auto when = [](const QString &text) {
            const QDateTime at =
                QDateTime::fromString(text.left(16).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                      QStringLiteral("yyyy-MM-dd HH:mm"));
            return at.isValid() ? at : QDate::fromString(text.left(10), Qt::ISODate).startOfDay();
        };
        for (const Json &card :
             moneyRows(E2eApi::get(QStringLiteral("/jobcards"), Json{{"per_page", 1000}}))) {
            QString day;
            if (card.contains("jobcard_details") && card.at("jobcard_details").is_object())
                day = moneyText(card.at("jobcard_details"), "out_date");
            if (day.isEmpty())
                day = moneyText(card, "service_date");
            ended.insert(moneyText(card, "job_no"), when(day));
        }
        int checked = 0;
        for (const Json &record : moneyRows(E2eApi::get(path, Json{{"per_page", 1000}}))) {
            const QDateTime card = ended.value(moneyText(record, jobKey.toUtf8().constData()));
            if (!card.isValid())
                continue;
            ++checked;
            const QString named = QString::fromStdString(record.dump()).left(80);
            for (const QString &key : dated) {
                const QString text = moneyText(record, key.toUtf8().constData());
                // A day alone is the whole day: dated on the day the work ended will do.
                const QDateTime at = when(text);
                const bool dayOnly = text.size() <= 10;
                QVERIFY2(at.isValid(), qPrintable(key + " " + named));
                QVERIFY2(dayOnly ? at.date() >= card.date() : at >= card,
                         qPrintable(key + " " + text + " " + named));
            }
            for (const Json &payment : record.value("payment_records", Json::array()))
                QVERIFY2(QDate::fromString(moneyText(payment, "payment_date"), Qt::ISODate) >=
                             card.date(),
                         qPrintable(named));
        }
        QVERIFY(checked >= least);
    }

    // Every picture or file address the seeds hand out answers 200, and so does the car the
    // damage diagram asks for by its fixed address.
    void everySeededAddressIsServed() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QUrl base(session.backend().apiBase());
        const QString host = base.adjusted(QUrl::RemovePath).toString();
        QSet<QString> addresses;
        for (const char *path :
             {"/inventory/products", "/invoices/templates", "/vehicles", "/services", "/jobcards",
              "/notes", "/setting/general_setting/list", "/setting/profile", "/users/customers",
              "/users/employees", "/vehicle-sales", "/sales-part", "/invoices", "/quotations"})
            moneyAddresses(E2eApi::get(QString::fromLatin1(path), Json{{"per_page", 1000}}).body,
                           host, addresses);
        QVERIFY(addresses.size() >= 10);
        addresses.insert(DamageDiagram::defaultOutlineAddress());
        for (const QString &address : std::as_const(addresses))
            QVERIFY2(moneyStatusOf(address) == 200, qPrintable(address));
    }
};

KESTROVE_TEST(InvoiceMoneyBackendTest)
#include "invoice_money_backend_test.moc"
