// The development backend's money answers read back through its API, as the program's screens
// read them: a job card's invoice keeps what the create-invoice dialog sent and carries the job
// card's lines; each applied tax answers its own amount, so the detail's rows add up; money stays
// to the paisa; a quotation becomes a job card of its own figures; a number already taken is
// refused; the dashboard's counts and lists agree with the job cards; the garage on an invoice is
// the garage of the settings. Figures are worked out here, in paise.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "support/test_registry.h"

#include <QDate>
#include <QTest>

using E2eApi::paiseAt;
using E2eApi::paiseOf;

namespace {

// A seeded job card's lines as the invoice must carry them: description and amount in paise.
using BillingBackendLines = QList<QPair<QString, qint64>>;

// The seeded document numbers contain the current year, so numbers that have to match them are
// built from it and cannot be written out as constants.
QString billingBackendYear() {
    return QString::number(QDate::currentDate().year());
}

// The body the create-invoice dialog sends for a job card.
Json billingBackendDialogBody(const Json &jobCard, const QString &number, double total,
                              double grand, int status, double discount, const Json &taxes) {
    // The customer and job number are read with at(), which throws when the job card lacks them,
    // while a missing branch becomes 1. Status 2 sends the whole grand total as paid; another
    // status sends 0.
    return Json{{"invoice_number", number.toStdString()},
                {"customer_id", jobCard.at("customer_id")},
                {"job_no", jobCard.at("job_no")},
                {"date", "2026-12-01"},
                {"total_amount", total},
                {"grand_total", grand},
                {"status", status},
                {"paid_amount", status == 2 ? grand : 0.0},
                {"branch_id", jobCard.value("branch_id", Json(1))},
                {"discount", discount},
                {"details", "Checked by the e2e walk"},
                {"tax", taxes}};
}

// What a job card of the backend answers now, by its id.
Json billingBackendJobCard(const QString &id) {
    // Asks the backend on each call, so a test can read the card before a change and again after
    // it, as the invoice test does for has_invoice.
    return E2eApi::get(QStringLiteral("/jobcards/") + id).data();
}

} // namespace

// These tests talk to the API without driving a window. Amounts are compared as whole paise, which
// keeps binary fractions out of the comparisons. Other JSON values are mostly compared by their
// dumps, so the string "3" and the number 3 count as different.
class BillingBackendTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, and again for each data row. A skip here also
    // skips the test itself, so the tests need no check of their own.
    void init() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
    }

    // The three tax lists run in parallel: the entries at one index describe one tax. Line amounts
    // are in paise, the discount is a percentage, and status 2 means paid.
    void aJobCardsInvoiceKeepsWhatTheDialogSent_data() {
        QTest::addColumn<QString>("jobCard");
        QTest::addColumn<BillingBackendLines>("lines");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("taxIds");
        QTest::addColumn<QList<int>>("taxRates");
        QTest::addColumn<QStringList>("taxNames");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("statusText");
        // JC-0005: a part and a labour line (2,600 + 3,000).
        QTest::newRow("discount and GST 18 %")
            << "5" << BillingBackendLines{{"AC gas R134a", 260000}, {"AC service", 300000}} << 10.0
            << QStringList{"1"} << QList<int>{18} << QStringList{"GST 18%"} << 0 << "Unpaid";
        // JC-0008: two labour lines; two taxes on the discounted total.
        QTest::newRow("two taxes")
            << "8" << BillingBackendLines{{"Dent removal", 680000}, {"Paint and polish", 800000}}
            << 5.0 << QStringList{"1", "3"} << QList<int>{18, 5} << QStringList{"GST 18%", "GST 5%"}
            << 0 << "Unpaid";
        // JC-0009: no lines, its charge under its title; paid at once.
        QTest::newRow("charge only, paid")
            << "9" << BillingBackendLines{{"Periodic maintenance", 620000}} << 0.0 << QStringList{}
            << QList<int>{} << QStringList{} << 2 << "Paid";
        // JC-0004: lines kept as one list of parts and labour.
        QTest::newRow("mixed lines, GST 12 %")
            << "4" << BillingBackendLines{{"Rear brake shoes", 140000}, {"Brake overhaul", 180000}}
            << 12.5 << QStringList{"4"} << QList<int>{12} << QStringList{"GST 12%"} << 0
            << "Unpaid";
    }

    void aJobCardsInvoiceKeepsWhatTheDialogSent() {
        QFETCH(QString, jobCard);
        QFETCH(BillingBackendLines, lines);
        QFETCH(double, discount);
        QFETCH(QStringList, taxIds);
        QFETCH(QList<int>, taxRates);
        QFETCH(QStringList, taxNames);
        QFETCH(int, status);
        QFETCH(QString, statusText);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        // The arithmetic of the dialog, in paise.
        qint64 total = 0;
        // The first row gives 260000 + 300000 = 560000 paise.
        for (const auto &line : lines)
            total += line.second;
        // The discount is rounded to a whole paisa before it is taken off. At 10 % of 560000 it is
        // 56000, leaving 504000; at 12.5 % of 320000 it is 40000, leaving 280000.
        const qint64 net = total - std::llround(double(total) * discount / 100.0);
        QList<qint64> taxAmounts;
        qint64 grand = net;
        // Each tax is worked out on the net amount, never on a sum that already holds another tax.
        // With two taxes, 1480000 less 5 % is 1406000; 18 % of that is 253080 and 5 % is 70300, so
        // the grand total is 1729380.
        for (int rate : taxRates) {
            taxAmounts << std::llround(double(net) * rate / 100.0);
            grand += taxAmounts.constLast();
        }

        // Read before the invoice is made; its number, branch, customer and vehicle are what the
        // invoice is compared with later.
        const Json card = billingBackendJobCard(jobCard);
        // A GET on the path that is later posted to answers the figures the dialog starts from.
        // The total has to be the sum of the lines before discount and tax, or the bare charge for
        // a job card without lines.
        const E2eApi::Reply prefill =
            E2eApi::get(QStringLiteral("/jobcards/%1/create-invoice").arg(jobCard));
        QCOMPARE(paiseAt(prefill.data(), "total_amount"), total);
        // Starts as an explicit array, because a default Json is null and a job card without taxes
        // has to send an empty list. The ids are sent as strings.
        Json taxes = Json::array();
        for (const QString &id : taxIds)
            taxes.push_back(id.toStdString());
        // Each row uses a different job card, so the numbers stay distinct and none is refused as
        // taken.
        const QString number = QStringLiteral("INV-E2E-JC") + jobCard;
        // The API takes rupees, so the paise are divided by 100.0 on the way out: 594720 is sent
        // as 5947.2.
        const E2eApi::Reply made =
            E2eApi::post(QStringLiteral("/jobcards/%1/create-invoice").arg(jobCard),
                         billingBackendDialogBody(card, number, total / 100.0, grand / 100.0,
                                                  status, discount, taxes));
        QVERIFY2(made.status == 200, qPrintable(made.message));

        // The list, the detail and the history answer the dialog's figures.
        const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        // The invoice is found by its number, which also proves that the list shows it. The
        // optional has to hold a record before it is dereferenced below.
        QVERIFY(listed);
        const QString id = QString::fromStdString(listed->at("id").get<std::string>());
        const Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        // The list and the detail are separate answers, so both are held to the same figures.
        // Pointers let the loop go over them without copying the records.
        for (const Json *record : {&*listed, &invoice}) {
            QCOMPARE(paiseAt(*record, "total_amount"), total);
            QCOMPARE(paiseAt(*record, "grand_total"), grand);
            // The discount stays a percentage and is not turned into an amount. paiseAt scales it
            // by 100 like money, so 12.5 is compared as 1250.
            QCOMPARE(paiseAt(*record, "discount"), std::llround(discount * 100));
            QCOMPARE(QString::fromStdString(record->value("payment_status", "")), statusText);
        }
        QCOMPARE(paiseAt(invoice, "paid_amount"), status == 2 ? grand : 0);
        // The job card's number, branch, customer and vehicle.
        for (const auto &[kept, from] :
             {std::pair{"invoice_for", "job_no"}, std::pair{"branch_id", "branch_id"},
              std::pair{"customer_id", "customer_id"}, std::pair{"vehicle_id", "vehicle_id"}})
            QCOMPARE(E2eApi::dump(invoice.value(kept, Json())), E2eApi::dump(card.at(from)));
        QCOMPARE(QString::fromStdString(invoice.value("date", "")), QStringLiteral("2026-12-01"));
        QCOMPARE(QString::fromStdString(invoice.value("details", "")),
                 QStringLiteral("Checked by the e2e walk"));
        // Tax, with a capital, holds the ids as they were sent. The worked-out taxes, with names
        // and amounts, are under taxes and are checked further down.
        QCOMPARE(E2eApi::dump(invoice.value("Tax", Json())), E2eApi::dump(taxes));

        // The job card's own lines.
        const Json &items = invoice.at("items");
        // The sizes are compared first, since at() throws for an item that is not there and would
        // hide the real difference.
        QCOMPARE(qsizetype(items.size()), lines.size());
        qint64 itemsTotal = 0;
        // Items are matched by position, so the invoice has to keep the order of the job card's
        // lines as well as their texts and amounts.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(QString::fromStdString(items.at(i).value("description", "")),
                     lines.at(i).first);
            QCOMPARE(paiseAt(items.at(i), "amount"), lines.at(i).second);
            itemsTotal += paiseAt(items.at(i), "amount");
        }
        // The items add up to the total before the discount, which shows that the discount is not
        // spread over the lines.
        QCOMPARE(itemsTotal, total);

        // Each tax with its own amount: the rows after the discount add up to the grand total.
        const Json &shownTaxes = invoice.at("taxes");
        QCOMPARE(qsizetype(shownTaxes.size()), taxAmounts.size());
        // Starts from the discounted total, as the detail's rows do after the discount line.
        qint64 rows = net;
        for (qsizetype i = 0; i < taxAmounts.size(); ++i) {
            QCOMPARE(QString::fromStdString(shownTaxes.at(i).value("tax_name", "")),
                     taxNames.at(i));
            // The rate goes through the same scaling by 100 as money, so 18 % is compared as 1800.
            QCOMPARE(paiseOf(shownTaxes.at(i).value("tax_percent", Json())),
                     qint64(taxRates.at(i)) * 100);
            QCOMPARE(paiseAt(shownTaxes.at(i), "tax_amount"), taxAmounts.at(i));
            rows += taxAmounts.at(i);
        }
        // Each amount added was first matched with the answer, so this is the sum of the rows as
        // shown. In the first row it is 504000 + 90720 = 594720.
        QCOMPARE(rows, grand);

        const E2eApi::Reply history =
            E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id));
        // The history carries its figures at the top of the reply, so body is read here where the
        // invoice itself was read through data().
        QCOMPARE(paiseAt(history.body, "grand_total"), grand);
        QCOMPARE(paiseAt(history.body, "paid_amount"), status == 2 ? grand : 0);
        // The comparison counts as 1 or 0: an invoice paid at once has one payment record, an
        // unpaid one has none.
        QCOMPARE(qsizetype(history.body.at("payment_records").size()), qsizetype(status == 2));

        // The job card is invoiced once.
        QCOMPARE(billingBackendJobCard(jobCard).value("has_invoice", false), true);
    }

    // This body has the field names of the invoice form and sends the amounts as strings, where
    // the job card dialog sends numbers. Both ways in have to keep the paise.
    void moneyStaysToThePaisa() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // 12,500 less 5 % is 11,875; GST 18 % of it 2,137.50: 14,012.50.
        const E2eApi::Reply made =
            E2eApi::post(QStringLiteral("/invoices"), Json{{"Invoice_Number", "INV-E2E-PAISE"},
                                                           {"paymentno", "PAY-E2E-PAISE-0"},
                                                           {"Customer", "1"},
                                                           {"Job_card", ""},
                                                           {"jobcard_no", nullptr},
                                                           {"Date", "2026-12-02"},
                                                           {"branch", "1"},
                                                           {"Total_Amount", "12500"},
                                                           {"Discount", "5"},
                                                           {"grandtotal", "14012.50"},
                                                           {"paidamount", "0"},
                                                           {"Status", "0"},
                                                           {"Payment_type", "Cash"},
                                                           {"Invoice_type", "1"},
                                                           {"Details", "Alloy wheels"},
                                                           {"Tax", Json::array({"1"})}});
        QVERIFY2(made.status == 200, qPrintable(made.message));
        const std::optional<Json> listed = E2eApi::invoiceNumbered(QStringLiteral("INV-E2E-PAISE"));
        QVERIFY(listed);
        const QString id = QString::fromStdString(listed->at("id").get<std::string>());
        const Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        QCOMPARE(paiseAt(invoice, "grand_total"), 1401250);
        // The tax of 2,137.50 ends in half a rupee, so rounding to whole rupees anywhere on the
        // way would show here or in the grand total.
        QCOMPARE(paiseAt(invoice.at("taxes").at(0), "tax_amount"), 213750);

        // Two payments in paise, the second settling it.
        for (const auto &[amount, number] :
             {std::pair{"10000.25", "PAY-E2E-PAISE-1"}, std::pair{"4012.25", "PAY-E2E-PAISE-2"}}) {
            // The amounts add up exactly: 10,000.25 + 4,012.25 = 14,012.50. Each payment has a
            // number of its own, because a number already taken is refused.
            const E2eApi::Reply paid = E2eApi::post(QStringLiteral("/invoices/%1/pay").arg(id),
                                                    Json{{"amount", amount},
                                                         {"Payment_type", "UPI"},
                                                         {"Date", "2026-12-03"},
                                                         {"note", ""},
                                                         {"paymentno", number}});
            QVERIFY2(paid.status == 200, qPrintable(paid.message));
        }
        const E2eApi::Reply history =
            E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id));
        QCOMPARE(paiseAt(history.body, "paid_amount"), 1401250);
        // The records are expected in the order in which the payments were made.
        QCOMPARE(paiseAt(history.body.at("payment_records").at(0), "amount"), 1000025);
        QCOMPARE(paiseAt(history.body.at("payment_records").at(1), "amount"), 401225);
        // The invoice is fetched again, as the copy above dates from before the payments. It was
        // created with status 0, so Paid can only follow from the two payments.
        const Json settled = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        QCOMPARE(QString::fromStdString(settled.value("payment_status", "")), "Paid");
    }

    // Each row posts a body with a number that is in use already. listPath is the list that would
    // have grown if the request had been stored, and message is the exact refusal expected.
    void aTakenNumberIsRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<QString>("message");
        const QString year = billingBackendYear();
        QTest::newRow("invoice form's number")
            << "/invoices"
            << QStringLiteral(R"({"Invoice_Number": "INV-%1-0001", "Customer": "1", "branch": "1",
                "Total_Amount": "100", "Discount": "0", "grandtotal": "100", "paidamount": "0",
                "Status": "0", "Invoice_type": "1"})")
                   .arg(year)
            << "/invoices"
            << QStringLiteral("The invoice number INV-%1-0001 has already been taken.").arg(year);
        // The number differs from the seeded one only in its small letters, so the comparison has
        // to ignore case. The message repeats the number as it was sent.
        QTest::newRow("job card's invoice number")
            << "/jobcards/7/create-invoice"
            << QStringLiteral(R"({"invoice_number": "inv-%1-0002", "total_amount": 2450,
                "grand_total": 2450, "status": 0, "paid_amount": 0, "discount": 0, "tax": []})")
                   .arg(year)
            << "/invoices"
            << QStringLiteral("The invoice number inv-%1-0002 has already been taken.").arg(year);
        // The invoice number itself is new, so only the payment number can be the cause. The
        // unchanged invoice list shows that no invoice is left behind when its payment is refused.
        QTest::newRow("invoice form's payment number")
            << "/invoices"
            << QStringLiteral(R"({"Invoice_Number": "INV-E2E-NEW", "paymentno": "PAY-2",
                "Customer": "1", "branch": "1", "Total_Amount": "100", "Discount": "0",
                "grandtotal": "100", "paidamount": "100", "Status": "2", "Invoice_type": "1"})")
            << "/invoices"
            << "The payment number PAY-2 has already been taken.";
        // A payment does not add an invoice, so what must stay unchanged here is the payment
        // history of the invoice that was to be paid.
        QTest::newRow("payment number")
            << "/invoices/4/pay"
            << R"({"amount": "10", "Payment_type": "Cash", "Date": "2026-12-01", "note": "",
                "paymentno": "PAY-2"})"
            << "/invoices/4/payment-history"
            << "The payment number PAY-2 has already been taken.";
        // The number is already used by a job card, so turning another service into one under it
        // has to fail.
        QTest::newRow("job card's number")
            << "/services/add-jobcard"
            << R"({"service_id": "2", "job_no": "JC-0002", "cust_id": "3", "vehi_id": "2"})"
            << "/jobcards"
            << "The job number JC-0002 has already been taken.";
        // A booking has no job card yet, but its number is checked as well, since job cards and
        // services are matched by it.
        QTest::newRow("booking's job number")
            << "/services"
            << R"({"job_no": "JC-0001", "customer_id": "1", "vehicle_id": "1",
                "service_date": "2026-12-20"})"
            << "/services"
            << "The job number JC-0001 has already been taken.";
    }

    void aTakenNumberIsRefused() {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, listPath);
        QFETCH(QString, message);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // A page size of 1000 keeps the list on one page, so an added record cannot go unnoticed
        // on a second one. The copy has to be taken before the post.
        const Json before = E2eApi::get(listPath, Json{{"per_page", 1000}}).body;
        const E2eApi::Reply refused = E2eApi::post(path, Json::parse(body.toStdString()));
        // The request is well formed, so the answer expected is 422, a validation failure, and not
        // a server error.
        QCOMPARE(refused.status, 422);
        QCOMPARE(refused.message, message);
        // Nothing was stored.
        QCOMPARE(E2eApi::dump(E2eApi::get(listPath, Json{{"per_page", 1000}}).body),
                 E2eApi::dump(before));
    }

    // The request carries ids and the job number only. The charge, branch, category, type and
    // title are not sent, so the values checked on the job card have to come from the quotation.
    void aQuotationBecomesItsOwnJobCard() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // The seeded "Brake discs and pads": customer 3, vehicle 2, branch 2, 9,800.
        const QString jobNo = QStringLiteral("QJOB-%1-0002").arg(billingBackendYear());
        // The quotation is looked up by its job number, which spares the test from relying on its
        // id.
        const std::optional<Json> quotation = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/quotations"), Json{{"per_page", 1000}}), "job_no", jobNo);
        QVERIFY(quotation);
        // The ids are passed on as the JSON values the backend gave, so their type is unchanged.
        // The number stays the quotation's own, and the new job card is found by it afterwards.
        const Json body{{"service_id", quotation->at("id")},
                        {"job_no", jobNo.toStdString()},
                        {"cust_id", quotation->at("customer_id")},
                        {"vehi_id", quotation->at("vehicle_id")}};
        const E2eApi::Reply made = E2eApi::post(QStringLiteral("/services/add-jobcard"), body);
        QVERIFY2(made.status == 200, qPrintable(made.message));

        const std::optional<Json> jobCard = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/jobcards"), Json{{"per_page", 1000}}), "job_no", jobNo);
        QVERIFY(jobCard);
        // The dumps include the quotes, so the ids have to be strings here. A field that is
        // missing would dump as null and fail the comparison.
        QCOMPARE(E2eApi::dump(jobCard->value("customer_id", Json())), E2eApi::dump(Json("3")));
        QCOMPARE(E2eApi::dump(jobCard->value("vehicle_id", Json())), E2eApi::dump(Json("2")));
        QCOMPARE(E2eApi::dump(jobCard->value("branch_id", Json())), E2eApi::dump(Json("2")));
        QCOMPARE(paiseAt(*jobCard, "charge"), 980000);
        QCOMPARE(E2eApi::dump(jobCard->value("service_category", Json())),
                 E2eApi::dump(Json("Brake Overhaul")));
        QCOMPARE(E2eApi::dump(jobCard->value("service_type", Json())), E2eApi::dump(Json("paid")));
        QCOMPARE(E2eApi::dump(jobCard->value("title", Json())),
                 E2eApi::dump(Json("Brake discs and pads")));
        QCOMPARE(E2eApi::dump(jobCard->value("customer_name", Json())),
                 E2eApi::dump(Json("Rohan Mehta")));
        // Its invoice would be of the quotation's figure.
        const QString id = QString::fromStdString(jobCard->at("id").get<std::string>());
        // Read from the figures that the invoice dialog starts from; no invoice is made here.
        QCOMPARE(paiseAt(E2eApi::get(QStringLiteral("/jobcards/%1/create-invoice").arg(id)).data(),
                         "total_amount"),
                 980000);

        // Converting it again makes no second job card.
        const E2eApi::Reply again = E2eApi::post(QStringLiteral("/services/add-jobcard"), body);
        // The body is the same as before, and its job number now belongs to the job card just
        // made, so the request is refused.
        QCOMPARE(again.status, 422);
    }

    void theDashboardAgreesWithTheJobCards() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // Taken once, so the date checks below use one day even if midnight passes during the
        // test.
        const QDate today = QDate::currentDate();
        // Fetches on each call, since the dashboard is read once before a job card is processed
        // and once after.
        const auto dashboard = [] {
            return E2eApi::get(QStringLiteral("/dashboard/admin")).data();
        };
        // Maps each job number to whether its job card is done, which is a done_status_code of 1.
        // A card without the code counts as not done.
        const auto doneJobs = [] {
            QHash<QString, bool> done;
            const E2eApi::Reply cards =
                E2eApi::get(QStringLiteral("/jobcards"), Json{{"per_page", 1000}});
            for (const Json &card : cards.data().at("data"))
                done.insert(QString::fromStdString(card.value("job_no", "")),
                            card.value("done_status_code", Json(0)) == Json(1));
            return done;
        };
        Json data = dashboard();
        // This is a reference into data, which is assigned again further down. It must not be used
        // after that point.
        const Json &chart = data.at("services_chart");
        // The chart's total has to be the sum of its two parts, and the summary card has to show
        // that same number.
        QCOMPARE(chart.at("total_services").get<int>(),
                 chart.at("free_services").get<int>() + chart.at("paid_services").get<int>());
        QCOMPARE(E2eApi::dump(chart.at("total_services")),
                 E2eApi::dump(data.at("summary_cards").at("services")));

        QHash<QString, bool> done = doneJobs();
        // Without this check an empty list would pass the loop below with nothing compared.
        QVERIFY(!data.at("paid_services").empty());
        // value() answers false for a number that the hash does not hold, so a paid service whose
        // job card cannot be found fails as well.
        for (const Json &service : data.at("paid_services"))
            QVERIFY2(done.value(QString::fromStdString(service.value("job_no", ""))),
                     service.dump().c_str());
        // Here an unknown number passes, so a booking without a job card may be listed. Only one
        // whose job card is done is wrong.
        for (const Json &service : data.at("upcoming_services")) {
            QVERIFY2(!done.value(QString::fromStdString(service.value("job_no", ""))),
                     service.dump().c_str());
            // Only the first ten characters are parsed, which is the date part when a time follows
            // it. Today itself still counts as upcoming.
            QVERIFY(QDate::fromString(
                        QString::fromStdString(service.value("service_date", "")).left(10),
                        Qt::ISODate) >= today);
        }
        QVERIFY(!data.at("holidays").empty());
        for (const Json &holiday : data.at("holidays"))
            QVERIFY2(QDate::fromString(QString::fromStdString(holiday.value("date", "")),
                                       Qt::ISODate) >= today,
                     holiday.dump().c_str());

        // Processing a job card completes its service: the calendar and the paid list follow.
        QVERIFY(!done.value(QStringLiteral("JC-0004")));
        // The job card has to be open before this request, which the check above makes sure of;
        // otherwise the changes looked for below could have been there already.
        QCOMPARE(E2eApi::post(QStringLiteral("/jobcards/4/process"), Json{{"kms", "15400"}}).status,
                 200);
        // The service is found by the job number it shares with the job card. Only the job card
        // was posted to, so a status of Completed shows that the change was carried over.
        const std::optional<Json> service =
            E2eApi::findIn(E2eApi::get(QStringLiteral("/services"), Json{{"per_page", 1000}}),
                           "job_no", QStringLiteral("JC-0004"));
        QVERIFY(service);
        QCOMPARE(E2eApi::dump(service->value("status", Json())), E2eApi::dump(Json("Completed")));
        // The first answer still shows the state before processing, so the dashboard is read again
        // into the same variable.
        data = dashboard();
        // Holds data by reference and so searches the answer just read. The job number comes back
        // as a std::string, so the comparison is by content and not by pointer.
        const auto listed = [&data](const char *list, const char *jobNo) {
            for (const Json &row : data.at(list))
                if (row.value("job_no", "") == jobNo)
                    return true;
            return false;
        };
        // The job has to move from one list to the other: appearing as paid while still listed as
        // upcoming would be as wrong as not appearing.
        QVERIFY(listed("paid_services", "JC-0004"));
        QVERIFY(!listed("upcoming_services", "JC-0004"));
    }

    void anInvoicesGarageIsTheSettingsGarage() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // The expected values are read from the settings and not written out, so the test holds
        // for whatever garage the backend is set up with.
        const Json settings =
            E2eApi::get(QStringLiteral("/setting/general_setting/list")).data().at("settings");
        const Json garage = E2eApi::get(QStringLiteral("/invoices/1")).data().at("garage_details");
        // A key missing from the invoice's garage gives null and shows as a difference. A key
        // missing from the settings throws, because nothing could then be compared.
        for (const char *key : {"system_name", "address", "email", "phone_number"})
            QCOMPARE(E2eApi::dump(garage.value(key, Json())), E2eApi::dump(settings.at(key)));
        QVERIFY(!garage.contains("firstname"));
    }
};

KESTROVE_TEST(BillingBackendTest)
#include "billing_backend_test.moc"
