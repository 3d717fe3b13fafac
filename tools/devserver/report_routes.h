#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// The reports on the development server, worked out on every GET from the records the other
// areas hold, so that a job card or part sale added there shows at once:
// - "/report/servicereport": the job cards between `start_date` and `end_date`;
// - "/report/sales": the part sales in the range;
// - "/report/servicebyemployee": the job cards in the range (of `employee_id` when given), with
//   a summary per employee;
// - "/report/productreport": every product (of `manufacturer_id`, `product_id`) with what was
//   bought, used in services and sold over the counter, and its stock;
// - "/report/productuses": the products used in the range, with each service and sale use;
// - "/report/metadata": the employees, products and manufacturers the filters offer.
// A missing date leaves that end of the range open. The job cards include a year of past ones
// kept apart ("/report-archive/jobcards"), so that every month has some.
class ReportRoutes {
public:
    explicit ReportRoutes(RecordStore &store);

    struct Answer {
        int status = 200;
        Json body;
    };

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // About three finished job cards a week over the last year, when none are held.
    static void seed(RecordStore &store);

private:
    QList<Json> jobCards(const QUrlQuery &query) const;
    QList<Json> partSales(const QUrlQuery &query) const;
    QList<Json> products(const QUrlQuery &query) const;
    QString personName(const QString &collection, const QString &id) const;

    Json serviceReport(const QUrlQuery &query) const;
    double receivedOn(const Json &jobCard) const;
    Json salesReport(const QUrlQuery &query) const;
    Json employeeReport(const QUrlQuery &query) const;
    Json stockReport(const QUrlQuery &query) const;
    Json usageReport(const QUrlQuery &query) const;
    Json metadata() const;

    RecordStore &m_store;
};
