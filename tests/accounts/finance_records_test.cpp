// The finance records as read from the server's objects and written back.

#include "models/accounts_metadata_model.h"
#include "models/accounts_summary_model.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "models/payment_method_model.h"
#include "models/payment_transaction_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>

// Each reading test pairs with a _data slot that Qt Test runs first, then repeats the test once
// per row. Most rows give an input object and the exact object expected back, which pins down the
// accepted key names, the defaults and which optional keys are left out.
class FinanceRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void incomeReads_data() {
        QTest::addColumn<Json>("object");
        QTest::addColumn<Json>("written");
        // Shows the defaults: the numeric id turns into text, the label becomes "Income" and the
        // payment type "Cash", while branch, customer and status are not written at all.
        QTest::newRow("only an id and an amount")
            << json(R"j({"id": 12, "amount": 250})j")
            << json(R"j({"id": "12", "invoice_no": "", "main_label": "Income",
                         "payment_type": "Cash", "date": "", "amount": 250.0})j");
        // Covers the alternative input keys; whichever one was read, the value is written back
        // under the one standard key, such as bill_no under invoice_no.
        QTest::newRow("paid amount when no amount")
            << json(R"j({"id": 1, "paid_amount": 300, "bill_no": "B-1", "income_label": "Rent",
                         "payment_method": "UPI", "income_date": "2026-11-02"})j")
            << json(R"j({"id": "1", "invoice_no": "B-1", "main_label": "Rent",
                         "payment_type": "UPI", "date": "2026-11-02", "amount": 300.0})j");
        // Names come out of the nested objects as flat keys, and the status number 2 is written as
        // the text "2".
        QTest::newRow("nested branch and customer")
            << json(R"j({"id": 4, "amount": 1, "branch": {"name": "Main"},
                         "customer": {"name": "Arjun Patil"}, "status": 2})j")
            << json(R"j({"id": "4", "invoice_no": "", "main_label": "Income",
                         "payment_type": "Cash", "date": "", "amount": 1.0,
                         "branch_name": "Main", "customer_name": "Arjun Patil",
                         "status": "2"})j");
        // Both names are present in the branch object, and "North" from branch_name must win over
        // "Main" from name.
        QTest::newRow("the branch's own branch name first")
            << json(
                   R"j({"id": 5, "amount": 1, "branch": {"branch_name": "North", "name": "Main"}})j")
            << json(R"j({"id": "5", "invoice_no": "", "main_label": "Income",
                         "payment_type": "Cash", "date": "", "amount": 1.0,
                         "branch_name": "North"})j");
        // The branch here is a plain string, which must do no harm once branch_name is given at
        // the top level. The numeric ids 2 and 9 come back as text.
        QTest::newRow("own branch name: the object is not read")
            << json(R"j({"id": 6, "amount": 1, "branch_id": 2, "branch_name": "Pune Main",
                         "branch": "odd", "customer_id": 9})j")
            << json(R"j({"id": "6", "invoice_no": "", "main_label": "Income",
                         "payment_type": "Cash", "date": "", "amount": 1.0, "branch_id": "2",
                         "branch_name": "Pune Main", "customer_id": "9"})j");
    }
    void incomeReads() {
        QFETCH(Json, object);
        QFETCH(Json, written);
        COMPARE_JSON(IncomeModel::fromJson(object).toJson(), written);
        // QStringList equality depends on order, so this also checks the sequence in which toJson
        // writes its keys.
        QCOMPARE(keysOf(IncomeModel::fromJson(object).toJson()), keysOf(written));
    }

    void expenseReads_data() {
        QTest::addColumn<Json>("object");
        QTest::addColumn<Json>("written");
        // Unlike an income, an expense ignores paid_amount, so the amount stays 0.0 rather than
        // 300; expense_label is not read either, and the label falls back to "Expense".
        QTest::newRow("no paid amount alias")
            << json(R"j({"id": 1, "paid_amount": 300, "expense_label": "x"})j")
            << json(R"j({"id": "1", "main_label": "Expense", "expense_entry": "",
                         "payment_type": "Cash", "date": "", "amount": 0.0})j");
        // status_text "Paid" wins over status 2. The row also covers expense_no for the entry and
        // total_amount for the amount.
        QTest::newRow("status text first")
            << json(R"j({"id": 2, "status_text": "Paid", "status": 2, "expense_no": "E-9",
                         "total_amount": 99.5, "branch": {"branch_name": "Bengaluru East"}})j")
            << json(R"j({"id": "2", "main_label": "Expense", "expense_entry": "E-9",
                         "payment_type": "Cash", "date": "", "amount": 99.5,
                         "branch_name": "Bengaluru East", "status": "Paid"})j");
        // Without a status_text the number is used, written as "2"; label and entry serve as
        // further input names.
        QTest::newRow("a status number as text")
            << json(R"j({"id": 3, "status": 2, "label": "Rent", "entry": "R-1"})j")
            << json(R"j({"id": "3", "main_label": "Rent", "expense_entry": "R-1",
                         "payment_type": "Cash", "date": "", "amount": 0.0, "status": "2"})j");
    }
    void expenseReads() {
        QFETCH(Json, object);
        QFETCH(Json, written);
        const Json out = ExpenseModel::fromJson(object).toJson();
        COMPARE_JSON(out, written);
        QCOMPARE(keysOf(out), keysOf(written));
    }

    void paymentRecordsRead() {
        QCOMPARE(PaymentMethodModel::fromJson(json(R"j({"id": 1, "payment_type": "UPI"})j")).name,
                 QStringLiteral("UPI"));
        // A method with no name under any key is called "Cash", the same default that incomes and
        // expenses use for their payment type.
        QCOMPARE(PaymentMethodModel::fromJson(json(R"j({"id": 1})j")).name, QStringLiteral("Cash"));
        // One sparse receipt checks three rules: the customer's first name serves as the name, a
        // missing status reads as "Success", and amount stands in for the paid amount.
        const PaymentTransactionModel first = PaymentTransactionModel::fromJson(
            json(R"j({"id": 3, "customer": {"first_name": "Sneha"}, "amount": 500})j"));
        QCOMPARE(first.customerName, QStringLiteral("Sneha"));
        QCOMPARE(first.status, QStringLiteral("Success"));
        QCOMPARE(first.paidAmount, 500.0);
        QCOMPARE(PaymentTransactionModel::fromJson(json(R"j({"id": 4})j")).customerName,
                 QStringLiteral("Customer"));
        // The written keys are compared in order, and all nine must be there although the input
        // had only an id, a customer and an amount.
        QCOMPARE(
            keysOf(first.toJson()),
            (QStringList{"id", "invoice_number", "customer_name", "payment_date", "paid_amount",
                         "payment_method", "reference_number", "note", "status"}));
    }

    void summaryReads_data() {
        QTest::addColumn<Json>("object");
        QTest::addColumn<double>("net");
        // QFETCH needs exactly the type declared here, which is why the rows write qint64(3) and
        // not a plain 3.
        QTest::addColumn<qint64>("incomes");
        QTest::addColumn<int>("months");
        // No net profit is given, so it is worked out as 1000 - 400 = 600. The count 3.9 is cut to
        // 3, not rounded to 4.
        QTest::newRow("net profit from the totals")
            << json(R"j({"total_income": 1000, "total_expense": 400, "income_count": 3.9})j")
            << 600.0 << qint64(3) << 0;
        // A given 0 counts as a value: the result must stay 0, not become the 600 the totals would
        // yield.
        QTest::newRow("a net profit of 0 given")
            << json(R"j({"income": 1000, "expense": 400, "net_profit": 0})j") << 0.0 << qint64(0)
            << 0;
        // A map in place of the list must yield no months rather than fail; profit is read as
        // another name for the net profit, and a loss stays negative.
        QTest::newRow("a breakdown that is no list")
            << json(R"j({"profit": -150, "monthly_breakdown": {"a": 1}})j") << -150.0 << qint64(0)
            << 0;
        // Each object in the list counts as one month; with no totals at all the net profit is 0.
        QTest::newRow("breakdown objects")
            << json(R"j({"monthly_breakdown": [{"month": "2026-11"}, {"month": "2026-12"}]})j")
            << 0.0 << qint64(0) << 2;
    }
    void summaryReads() {
        QFETCH(Json, object);
        QFETCH(double, net);
        QFETCH(qint64, incomes);
        QFETCH(int, months);
        const AccountsSummaryModel summary = AccountsSummaryModel::fromJson(object);
        QCOMPARE(summary.netProfit, net);
        QCOMPARE(summary.incomeCount, incomes);
        QCOMPARE(summary.monthlyBreakdown.size(), months);
    }

    void metadataReads() {
        // payment_types is null here, so the two payment_methods entries are used in its place.
        const AccountsMetadataModel first = AccountsMetadataModel::fromJson(json(
            R"j({"payment_types": null, "payment_methods": [{"id": 1}, {"id": 2}],
                 "branches": [{"id": 1, "branch_name": "Pune Main"}]})j"));
        QCOMPARE(first.paymentTypes.size(), 2);
        QCOMPARE(first.branches.size(), 1);
        // The branch id arrives as the number 1 but is looked up as the text "1".
        QCOMPARE(first.branchName("1"), std::optional<QString>("Pune Main"));
        const AccountsMetadataModel second = AccountsMetadataModel::fromJson(
            json(R"j({"payment_types": {"id": 1}, "payment_methods": [{"id": 1}]})j"));
        // payment_types is present but is an object, not a list: that gives an empty list, and
        // payment_methods is not consulted as it is for null.
        QCOMPARE(second.paymentTypes.size(), 0);
    }
};

KESTROVE_TEST(FinanceRecordsTest)
#include "finance_records_test.moc"
