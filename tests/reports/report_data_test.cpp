// The report data: the six row readers and the metadata, each report call on the wire with its
// success rule, and the holder's loads, loading flag, setters and latest-answer rule.

#include "models/report_metadata_model.h"
#include "models/report_rows.h"
#include "reports_fixtures.h"
#include "services/api/reports_service.h"
#include "support/log_capture.h"
#include "support/started_holder.h"
#include "support/test_registry.h"

#include <QSignalSpy>

using namespace ReportsFixtures;

namespace {

QString num(double value) {
    return QString::number(value);
}

// One row read by its kind, as "field|field|...".
QString described(const QString &kind, const Json &json) {
    // The fields are joined in a fixed order that the expected texts repeat, so an empty field
    // still leaves its separator. Adding a field to a kind means changing the expected text of its
    // rows too.
    if (kind == "service") {
        const auto r = ServiceReportItem::fromJson(json);
        return QStringList{r.jobNo,       r.serviceType, r.date,           r.customerName,
                           r.vehicleName, r.assignedTo,  num(r.paidAmount)}
            .join('|');
    }
    if (kind == "sales") {
        const auto r = SalesReportItem::fromJson(json);
        return QStringList{QString::number(r.id), r.billNo,         r.date,         r.customerName,
                           r.customerEmail,       r.customerMobile, r.salesmanName, r.vehicleName,
                           r.numberPlate,         num(r.total)}
            .join('|');
    }
    if (kind == "employee") {
        const auto r = EmployeeServiceReportItem::fromJson(json);
        return QStringList{r.jobNo,        r.serviceType,  r.serviceDate,
                           r.employeeName, r.customerName, r.customerMobile,
                           r.vehicleModel, r.numberPlate,  num(r.amount)}
            .join('|');
    }
    if (kind == "performance") {
        const auto r = EmployeePerformanceItem::fromJson(json);
        return QStringList{r.employeeName, QString::number(r.jobsHandled), num(r.totalRevenue)}
            .join('|');
    }
    if (kind == "usage") {
        const auto r = ProductUsageReportItem::fromJson(json);
        // The two usage lists are shown only by their length, which is enough to see which entries
        // the reader kept.
        return QStringList{r.productName,
                           r.productNo,
                           num(r.totalQuantityUsed),
                           num(r.totalValueUsed),
                           QString::number(r.serviceUsages.size()),
                           QString::number(r.partSalesUsages.size())}
            .join('|');
    }
    if (kind == "stock") {
        const auto r = ProductStockReportItem::fromJson(json);
        return QStringList{r.productName,          r.productNo,           r.manufacturer,
                           num(r.unitPrice),       num(r.totalPurchased), num(r.usedInServices),
                           num(r.usedInPartSales), num(r.currentStock)}
            .join('|');
    }
    // Any kind not matched above is read as metadata, so a misspelled kind in the table ends up
    // here and fails on its expected text.
    const auto m = ReportMetadataModel::fromJson(json);
    QStringList names;
    for (const Json &employee : m.employees)
        names << QString::fromStdString(employee.value("full_name", std::string("<none>")));
    return names.join(',') + '|' + QString::number(m.products.size()) + '|' +
           QString::number(m.manufacturers.size());
}

} // namespace

// The tests go from the inside out: row readers on plain JSON, then service calls against the
// scripted server, then the holder that makes those calls and keeps their results. Data methods
// supply the rows for the test of the same name. Holder tests script the server before making the
// holder, because its constructor starts loading at once.
class ReportDataTest : public QObject {
    Q_OBJECT
private slots:
    void readersFollowTheirKeysAndDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        // Where two keys could fill a field, the first one wins: date over service_date and
        // assign_to over technician_name. The numeric job_no 7 is read as the text "7".
        QTest::newRow("service: own keys")
            << "service"
            << R"({"job_no": 7, "service_type": "Repair", "date": "2026-12-01",
                   "service_date": "x", "customer_name": "Asha", "vehicle_name": "Swift",
                   "assign_to": "Ravi", "technician_name": "no", "paid_amount": 10})"
            << "7|Repair|2026-12-01|Asha|Swift|Ravi|10";
        // Without the flat keys the reader turns to the nested objects and the later keys. A null
        // paid_amount counts as missing, so the amount comes from the text "1500.50" and is shown
        // as 1500.5.
        QTest::newRow("service: nested and defaults")
            << "service"
            << R"({"service_date": "2026-12-02", "customer": {"name": "Dev"},
                   "vehicle": {"model_name": "Nexon"}, "technician_name": "Sneha",
                   "paid_amount": null, "amount": "1500.50"})"
            << "|Paid Service|2026-12-02|Dev|Nexon|Sneha|1500.5";
        // An empty object still gives a row. Type, customer, vehicle and technician have default
        // texts, while the job number and the date stay empty.
        QTest::newRow("service: none") << "service"
                                       << "{}"
                                       << "|Paid Service||Walk-in Customer|Vehicle|Unassigned|0";
        // A text in place of the customer object is treated as missing and gives the default name,
        // without failing the row. The assigned_employee object is still read.
        QTest::newRow("service: a text where an object belongs")
            << "service"
            << R"({"customer": "Dev", "assigned_employee": {"name": "Ravi"}})"
            << "|Paid Service||Walk-in Customer|Vehicle|Ravi|0";
        // The id arrives as the text "12" and is read as a number. The null total_price gives way
        // to amount, 99.5.
        QTest::newRow("sales") << "sales"
                               << R"({"id": "12", "bill_no": "PS-1", "date": "2026-12-03",
                   "customer": {"name": "Asha", "email": "a@x.in", "mobile": "98"},
                   "salesman_name": "Ravi", "vehicle": {"model_name": "Activa",
                   "number_plate": "KA01AB1"}, "total_price": null, "amount": 99.5})"
                               << "12|PS-1|2026-12-03|Asha|a@x.in|98|Ravi|Activa|KA01AB1|99.5";
        // Types are converted in both directions here: the numeric mobile 98 becomes text and the
        // text amount "200" becomes a number.
        QTest::newRow("employee service")
            << "employee"
            << R"({"job_no": "J1", "service_type": "Paid", "service_date": "2026-12-04",
                   "employee": {"name": "Vikram"}, "customer": {"name": "Asha", "mobile": 98},
                   "vehicle": {"model_name": "City", "number_plate": "MH12AB1234"},
                   "amount": "200"})"
            << "J1|Paid|2026-12-04|Vikram|Asha|98|City|MH12AB1234|200";
        // Wrong types for employee and vehicle count as missing. Unlike the service report, only
        // the employee has a default text here; the type, customer and vehicle stay empty and the
        // amount is 0.
        QTest::newRow("employee service: a text employee")
            << "employee"
            << R"({"employee": "Vikram", "vehicle": [1]})"
            << "|||Unassigned|||||0";
        // Zero is a value and null is not: services_count 0 is kept over jobs_handled 7, but the
        // null total_earned is passed over for total_revenue.
        QTest::newRow("performance: the first key wins when present")
            << "performance"
            << R"({"employee_name": "Vikram", "services_count": 0, "jobs_handled": 7,
                   "total_earned": null, "total_revenue": "1200.50"})"
            << "Vikram|0|1200.5";
        // With the earlier keys absent, jobs_handled gives the count and revenue the total; the
        // missing name becomes "Technician".
        QTest::newRow("performance: later keys") << "performance"
                                                 << R"({"jobs_handled": 7, "revenue": 5})"
                                                 << "Technician|7|5";
        // The totals 4 and 800 come from the summary object. Of the two service usages only the
        // object is counted, as 3 is not a row, and a null list counts as empty.
        QTest::newRow("usage: summary figures")
            << "usage"
            << R"({"product_name": "Oil", "product_no": 5, "summary": {"total_quantity_used": 4,
                   "total_value_used": 800}, "service_usages": [{"quantity": 1}, 3],
                   "part_sales_usages": null})"
            << "Oil|5|4|800|1|0";
        // A total of 0 on the item itself is kept, and a summary that is not an object does no
        // harm. The lists are absent, so both counts are 0.
        QTest::newRow("usage: own figures over the summary")
            << "usage"
            << R"({"total_quantity_used": 0, "summary": "odd", "total_value_used": 2})"
            << "||0|2|0|0";
        // These are the keys read when the _qty ones are absent, with used_in_sales standing in
        // for used_in_part_sales_qty. A missing manufacturer becomes "OEM Standard".
        QTest::newRow("stock: second keys and default maker")
            << "stock"
            << R"({"product_name": "Pad", "product_no": "P2", "unit_price": "99.9",
                   "total_purchased": 12, "used_in_services": 2, "used_in_sales": 1,
                   "current_stock": 9, "branch": "x"})"
            << "Pad|P2|OEM Standard|99.9|12|2|1|9";
        // With both spellings present the _qty key wins: 30 over 1 for purchases and 24.5 over 1
        // for stock. Fractions are kept, and a missing unit price is 0.
        QTest::newRow("stock: first keys")
            << "stock"
            << R"({"manufacturer": "Bosch", "total_purchased_qty": 30, "total_purchased": 1,
                   "used_in_services_qty": 4, "used_in_part_sales_qty": 1.5,
                   "current_stock_qty": 24.5, "current_stock": 1})"
            << "||Bosch|0|30|4|1.5|24.5";
        // Full names are joined without stray spaces: "Sneha" has no last name, and a blank last
        // name alone gives "Unknown". The entry "x" is dropped since it is not an object. The last
        // two figures are one product and no manufacturers; customers are not counted as either.
        QTest::newRow("metadata")
            << "metadata"
            << R"({"employees": [{"id": 1, "name": "Vikram", "lastname": "Patil"},
                   {"id": 2, "name": "Sneha"}, {"id": 3, "lastname": " "}, "x"],
                   "products": [{"id": 1}], "customers": [{"id": 9}]})"
            << "Vikram Patil,Sneha,Unknown|1|0";
    }
    void readersFollowTheirKeysAndDefaults() {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(described(kind, Json::parse(json.toStdString())), expected);
    }

    // Each call: its whole address, its query entries in order, only those with a value.
    void callsSendTheirQueriesInOrder_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("service") << "service"
                                 << "/report/servicereport"
                                 << "start_date=2026-12-01&end_date=2026-12-31";
        // The call passes a null QString as the start, so the whole start_date entry is left out
        // instead of being sent empty.
        QTest::newRow("sales, no start") << "sales"
                                         << "/report/sales"
                                         << "end_date=2026-12-31";
        // The value "a+b c" must be escaped: its plus goes out as %2B and its space as a plus.
        // Sent as it is, the plus would be read back as a space.
        QTest::newRow("stock, both ids") << "stock"
                                         << "/report/productreport"
                                         << "manufacturer_id=3&product_id=a%2Bb+c";
        // One id is a null QString and the other std::nullopt; both mean no value, so no entry is
        // sent for either.
        QTest::newRow("stock, nothing") << "stock-none"
                                        << "/report/productreport"
                                        << "";
        // The entries follow the service's own order, not that of the arguments: the dates are
        // passed first, yet product_id leads the query. The empty third argument adds no entry.
        QTest::newRow("usage") << "usage"
                               << "/report/productuses"
                               << "product_id=7&start_date=2026-12-01&end_date=2026-12-31";
        QTest::newRow("employee") << "employee"
                                  << "/report/servicebyemployee"
                                  << "employee_id=4&start_date=2026-12-01&end_date=2026-12-31";
        QTest::newRow("employee, none") << "employee-none"
                                        << "/report/servicebyemployee"
                                        << "";
        QTest::newRow("metadata") << "metadata"
                                  << "/report/metadata"
                                  << "";
    }
    void callsSendTheirQueriesInOrder() {
        QFETCH(QString, call);
        QFETCH(QString, path);
        QFETCH(QString, query);
        TestApp app;
        app.signIn();
        // An empty list is enough as the answer, because only the request that was sent is
        // checked.
        app.server().onJson("GET", path, listAnswer(Json::array()));
        ReportsService &service = ReportsService::instance();
        const QString start = "2026-12-01";
        const QString end = "2026-12-31";
        if (call == "service")
            runTask(service.getServiceReport(start, end));
        else if (call == "sales")
            runTask(service.getSalesReport(QString(), end));
        else if (call == "stock")
            runTask(service.getProductReport(QString("3"), QString("a+b c")));
        else if (call == "stock-none")
            runTask(service.getProductReport(QString(), std::nullopt));
        else if (call == "usage")
            runTask(service.getProductUsesReport(start, end, QString(), QString("7")));
        else if (call == "employee")
            runTask(service.getServiceByEmployeeReport(QString("4"), start, end));
        else if (call == "employee-none")
            runTask(service.getServiceByEmployeeReport(std::nullopt, QString(), QString()));
        else
            runTask(service.getMetadata());
        // runTask has finished the call by now, so the last request recorded is the one made
        // above.
        const RecordedRequest sent = app.server().lastRequest();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.rawQuery, query);
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer test-token"));
    }

    // Only `status` exactly true counts; a failure is told apart from an empty report.
    void answersCountOnlyWhenStatusIsTrue_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("rows"); // -1: failed
        QTest::addColumn<bool>("logged");
        const QString row = R"({"product_name": "Oil"})";
        QTest::newRow("true") << 200 << R"({"status": true, "data": [)" + row + "]}" << 1 << false;
        // A text "true", the number 1 and a missing status all give an empty report: no rows, but
        // no failure and no log line either.
        QTest::newRow("text true")
            << 200 << R"({"status": "true", "data": [)" + row + "]}" << 0 << false;
        QTest::newRow("one") << 200 << R"({"status": 1, "data": [)" + row + "]}" << 0 << false;
        QTest::newRow("no status") << 200 << R"({"data": [)" + row + "]}" << 0 << false;
        // Here data of the wrong type gives an empty report, whereas the employee report further
        // down fails on the same answer.
        QTest::newRow("data an object")
            << 200 << R"({"status": true, "data": {"a": 1}})" << 0 << false;
        // A list without the surrounding object has no status to check and is taken as the rows
        // themselves, two in this case.
        QTest::newRow("a bare list") << 200 << "[" + row + "," + row + "]" << 2 << false;
        // An explicit false is a failure and is logged, unlike a status that is missing or of
        // another type.
        QTest::newRow("false") << 200 << R"({"status": false, "message": "No"})" << -1 << true;
        // One bad row fails the whole report; the good row beside it is not returned alone.
        QTest::newRow("a row not an object")
            << 200 << R"({"status": true, "data": [)" + row + ", 5]}" << -1 << true;
        QTest::newRow("server error") << 500 << R"({"message": "Down"})" << -1 << true;
    }
    void answersCountOnlyWhenStatusIsTrue() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, rows);
        QFETCH(bool, logged);
        TestApp app;
        app.signIn();
        // The body is sent as raw bytes with its own status, so a row can pair any text with any
        // code.
        ScriptedResponse answer;
        answer.status = status;
        answer.body = body.toUtf8();
        app.server().on("GET", "/report/productreport", answer);
        // The capture must exist before the call, or the error line would be written unseen.
        LogCapture log;
        const auto report =
            runTask(ReportsService::instance().getProductReport(std::nullopt, std::nullopt));
        // No value is mapped to -1, which keeps a failed call apart from a report with 0 rows.
        QCOMPARE(report ? int(report->size()) : -1, rows);
        QCOMPARE(log.hasStartingWith("ReportsService.getProductReport error: "), logged);
    }

    void theEmployeeReportReadsItsSummary_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected"); // services|performance|total services|revenue
        // The totals come from the summary and not from the rows: total_services is 9 although
        // data has two. The text "10.5" is read as a number.
        QTest::newRow("full") << R"({"status": true, "data": [{}, {}], "summary":
            {"total_services": 9, "total_revenue": "10.5",
             "employee_performance": [{"employee_name": "A"}]}})"
                              << "2|1|9|10.5";
        // Without a summary the number of rows, 1, serves as the total of services, and the
        // revenue is 0.
        QTest::newRow("no summary") << R"({"status": true, "data": [{}]})"
                                    << "1|0|1|0";
        QTest::newRow("no data") << R"({"status": true, "data": null})"
                                 << "0|0|0|0";
        QTest::newRow("a text employee keeps the row")
            << R"({"status": true, "data": [{"employee": "x"}]})"
            << "1|0|1|0";
        // A summary or data of the wrong type fails the report. This differs from null data or an
        // absent summary, which count as empty.
        QTest::newRow("summary not an object") << R"({"status": true, "summary": [1]})"
                                               << "failed";
        QTest::newRow("data not a list") << R"({"status": true, "data": {"a": 1}})"
                                         << "failed";
        // Without a true status the two lists are empty and the totals are not set at all, shown
        // as "-", instead of being 0 as they are for a report with no data.
        QTest::newRow("no success") << R"({"status": "true", "data": [{}]})"
                                    << "0|0|-|-";
    }
    void theEmployeeReportReadsItsSummary() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/report/servicebyemployee", Json::parse(body.toStdString()));
        const auto report =
            runTask(ReportsService::instance().getServiceByEmployeeReport(std::nullopt, "a", "b"));
        // The two totals are optional, so an unset one is written as "-" to keep it distinct from
        // a real 0.
        const QString text =
            !report ? QString("failed")
                    : QStringList{QString::number(report->services.size()),
                                  QString::number(report->performance.size()),
                                  report->totalServices ? QString::number(*report->totalServices)
                                                        : QString("-"),
                                  report->totalRevenue ? num(*report->totalRevenue) : QString("-")}
                          .join('|');
        QCOMPARE(text, expected);
    }

    void aNewHolderAsksForTheCurrentMonthAtOnce() {
        TestApp app;
        app.signIn();
        scriptReports(app.server());
        ReportsProvider holder;
        // No event has run since the constructor, so the flag must have been set by the
        // constructor itself, not by the first answer.
        QVERIFY(holder.isLoading());
        // The metadata is awaited separately because the loading flag covers only the five
        // reports.
        QVERIFY(TestWait::until([&] { return !holder.isLoading() && holder.metadata(); }));
        const auto [first, last] = ReportsProvider::monthOf(QDate::currentDate());
        QCOMPARE(holder.startDate(), first);
        QCOMPARE(holder.endDate(), last);
        const QString dates = "start_date=" + first + "&end_date=" + last;
        QCOMPARE(app.server().requestsTo("GET", "/report/servicereport").at(0).rawQuery, dates);
        QCOMPARE(app.server().requestsTo("GET", "/report/sales").at(0).rawQuery, dates);
        // The stock report is the one report asked without dates, so its query is empty.
        QCOMPARE(app.server().requestsTo("GET", "/report/productreport").at(0).rawQuery, "");
        QCOMPARE(app.server().requestsTo("GET", "/report/productuses").at(0).rawQuery, dates);
        QCOMPARE(app.server().requestsTo("GET", "/report/servicebyemployee").at(0).rawQuery, dates);
        // The constructor already asks for the metadata, and exactly once.
        QCOMPARE(app.server().requestsTo("GET", "/report/metadata").size(), 1);
        QCOMPARE(holder.serviceReport().size(), 2);
        QCOMPARE(holder.productStockReport().size(), 2);
        QCOMPARE(holder.productUsageReport().size(), 1);
        QCOMPARE(holder.employeeServices().size(), 2);
        QCOMPARE(holder.employeePerformance().size(), 1);
        QCOMPARE(holder.metadata()->employees.size(), 2);
    }

    void monthOfGivesTheFirstAndLastDay_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("December") << QDate(2026, 12, 16) << "2026-12-01"
                                  << "2026-12-31";
        // The last day must come from the calendar: February 2028 has 29 days. This row starts
        // from the last day of its month and the September row from the first, so both edges are
        // covered.
        QTest::newRow("leap February") << QDate(2028, 2, 29) << "2028-02-01"
                                       << "2028-02-29";
        QTest::newRow("September") << QDate(2026, 9, 1) << "2026-09-01"
                                   << "2026-09-30";
    }
    void monthOfGivesTheFirstAndLastDay() {
        QFETCH(QDate, today);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QCOMPARE(ReportsProvider::monthOf(today), std::make_pair(first, last));
    }

    // The flag stays on until the slowest of the five loads has ended.
    void theLoadingFlagStaysOnWhileAnyLoadRuns() {
        TestApp app;
        app.signIn();
        scriptReports(app.server(), {"/report/productuses"});
        // The usage answer is held back 600 ms, which leaves time to look at the holder while the
        // other reports are already in.
        ScriptedResponse slow = ScriptedResponse::json(usage());
        slow.delayMs = 600;
        app.server().on("GET", "/report/productuses", slow);
        ReportsProvider holder;
        QVERIFY(TestWait::until([&] { return holder.serviceReport().size() == 2; }));
        // The service report has arrived, yet the flag is still on and the usage report still
        // empty. A flag cleared by the first finished load would fail here.
        QVERIFY(holder.isLoading());
        QVERIFY(holder.productUsageReport().isEmpty());
        QVERIFY(TestWait::until([&] { return !holder.isLoading(); }));
        QCOMPARE(holder.productUsageReport().size(), 1);
    }

    // Of two overlapping loads of one report, the answer to the later request is kept even when
    // the earlier one arrives last.
    void onlyTheLatestRequestsAnswerIsKept() {
        TestApp app;
        app.signIn();
        scriptReports(app.server());
        // A new holder makes six requests, five reports and the metadata. They must be over before
        // the answers below are scripted, or one of them could take an answer meant for the
        // filters.
        auto holder = startedHolder<ReportsProvider>(app, 6);
        QVERIFY(TestWait::until([&] { return !holder->isLoading(); }));
        ScriptedResponse late = ScriptedResponse::json(stock());
        late.delayMs = 500;
        // Answers for one address are used in the order they were scripted: the first filter
        // request gets this one after 500 ms, the second gets the quick one below.
        app.server().on("GET", "/report/productreport", late);
        app.server().on("GET", "/report/productreport",
                        ScriptedResponse::json(
                            listAnswer(Json::parse(R"([{"product_name": "Chosen maker part"}])"))));
        ReportsProvider::ProductFilters maker;
        maker.manufacturerId = QString("1");
        // The count is taken before the setter runs, so the wait below looks for exactly one more
        // request.
        const qsizetype asked = app.server().requestsTo("GET", "/report/productreport").size();
        holder->updateProductStockFilters(maker);
        // The first filter's (late) request is on the server before the second is sent.
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/productreport").size(), asked + 1);
        // Only productId is set. The manufacturer from the first call stays in force, which is why
        // the second query at the end carries both ids.
        ReportsProvider::ProductFilters product;
        product.productId = QString("2");
        holder->updateProductStockFilters(product);
        QVERIFY(TestWait::until([&] { return !holder->isLoading(); }));
        // The late answer comes and is dropped.
        QVERIFY(app.allAnswered());
        // The holder must show the one-row answer to the second request. Had the late answer been
        // kept, it would have replaced that row.
        QCOMPARE(holder->productStockReport().size(), 1);
        QCOMPARE(holder->productStockReport().at(0).productName, "Chosen maker part");
        const auto sent = app.server().requestsTo("GET", "/report/productreport");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).rawQuery, "manufacturer_id=1");
        QCOMPARE(sent.at(1).rawQuery, "manufacturer_id=1&product_id=2");
    }

    void settersChangeTheirFiltersAndReloadTheirReport_data() {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("employee") << "employee"
                                  << "/report/servicebyemployee"
                                  << "employee_id=2&start_date=a&end_date=b";
        QTest::newRow("employee then All") << "employee-all"
                                           << "/report/servicebyemployee"
                                           << "start_date=a&end_date=b";
        // The maker is set to 1 and then cleared, while product 2 was set along with it and must
        // survive the clearing.
        QTest::newRow("usage maker then All, product kept")
            << "usage-all"
            << "/report/productuses"
            << "product_id=2&start_date=a&end_date=b";
    }
    void settersChangeTheirFiltersAndReloadTheirReport() {
        QFETCH(QString, setter);
        QFETCH(QString, path);
        QFETCH(QString, query);
        TestApp app;
        app.signIn();
        scriptReports(app.server());
        auto holder = startedHolder<ReportsProvider>(app, 6);
        QVERIFY(TestWait::until([&] { return !holder->isLoading(); }));
        // Scripted again so that the reloads caused by the date filter and the setters find
        // answers.
        scriptReports(app.server());
        holder->applyDateFilter("a", "b");
        QVERIFY(TestWait::until([&] { return !holder->isLoading(); }));
        // Cleared only when the date reload has ended, so the requests recorded from here on come
        // from the setters under test.
        app.server().clearRequests();
        if (setter.startsWith("employee")) {
            // For "employee-all" the second call follows at once, without waiting for the first.
            // Passing std::nullopt drops the employee from the query, and the last request must
            // show that.
            holder->updateEmployeeFilters(QString("2"));
            if (setter == "employee-all")
                holder->updateEmployeeFilters(std::nullopt);
        } else {
            ReportsProvider::ProductFilters both;
            both.manufacturerId = QString("1");
            both.productId = QString("2");
            holder->updateProductUsageFilters(both);
            ReportsProvider::ProductFilters all;
            // An empty std::optional<QString> assigned here means the filter is set to All.
            // Leaving a field untouched, as with productId, means keep the current value, so the
            // two must not be confused.
            all.manufacturerId = std::optional<QString>();
            holder->updateProductUsageFilters(all);
        }
        QVERIFY(TestWait::until([&] { return !holder->isLoading(); }));
        QCOMPARE(app.server().lastRequest().path, path);
        QCOMPARE(app.server().lastRequest().rawQuery, query);
    }

    // A failed report is empty and says so until a load succeeds; a failed metadata load is
    // asked again when the page wants it.
    void failuresAreRememberedUntilTheNextLoad() {
        TestApp app;
        app.signIn();
        scriptReports(app.server(), {"/report/productreport", "/report/metadata"});
        app.server().onJson("GET", "/report/productreport", Json{{"message", "Down"}}, 500);
        app.server().onJson("GET", "/report/metadata", Json{{"message", "Down"}}, 500);
        LogCapture log;
        ReportsProvider holder;
        QVERIFY(TestWait::until([&] { return !holder.isLoading(); }));
        // Failure is kept per report: the stock report has failed while the service report, loaded
        // at the same time, has not.
        QVERIFY(holder.failed(ReportsProvider::Report::ProductStock));
        QVERIFY(!holder.failed(ReportsProvider::Report::Service));
        QVERIFY(holder.productStockReport().isEmpty());
        // The metadata failure can come after the loading flag has gone off, so its log line is
        // awaited here.
        QTRY_VERIFY(log.hasStartingWith("ReportsService.getMetadata error: "));
        QVERIFY(!holder.metadata());
        // The 500 answers are removed first, so that the new load cannot be given one of them
        // again.
        app.server().clearScript();
        scriptReports(app.server());
        runTask(holder.fetchProductReport());
        QVERIFY(!holder.failed(ReportsProvider::Report::ProductStock));
        QCOMPARE(holder.productStockReport().size(), 2);
        // The first metadata request failed and left nothing behind, so this call has to send a
        // new one. It is not run as a task here, so the result is awaited through the holder.
        holder.ensureMetadata();
        QVERIFY(TestWait::until([&] { return bool(holder.metadata()); }));
    }
};

// The include that follows brings in the meta-object code for the class above, which Qt Test uses
// to find the private slots and their _data partners by name.
KESTROVE_TEST(ReportDataTest)
#include "report_data_test.moc"
