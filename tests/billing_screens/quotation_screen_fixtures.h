#pragma once

// The quotation screens' records and window: what the fake server answers for the quotation list,
// its metadata, the people, vehicles and branches, and the shell's inner routes opened at a page.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "models/quotation_model.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"

#include <QTest>
#include <memory>

namespace QuotationFixtures {

// Five quotations: approved with a job number, "Sent" without a code, rejected, "approved" in
// small letters without a code, and an approved one with taxes and garage details.
inline Json quotations() {
    return json(R"j({"status": true, "data": [
        {"id": 31, "quotation_no": "QUO-2026-0031", "customer_id": 12,
         "customer_name": "Rohan Deshpande", "vehicle_id": 4, "vehicle_name": "Maruti Swift",
         "job_no": "QJOB-7781", "date": "2026-11-02", "grand_total": 12500.5, "charge": 12500.5,
         "status": "Approved", "status_code": 1, "service_category": "Brake Overhaul",
         "service_type": "paid", "detail": "Front pads and discs",
         "items": [{"description": "Brake pads", "qty": 1, "rate": 12500.5, "amount": 12500.5}]},
        {"id": 32, "quotation_no": "QUO-2026-0032", "customer_id": 13,
         "customer_name": "Priya Kulkarni", "vehicle_name": "Honda Activa", "date": "2026-11-05",
         "grand_total": 900, "status": "Sent", "detail": "Oil change"},
        {"id": 33, "quotation_no": "QUO-2026-0033", "customer_id": 14,
         "customer_name": "Sandeep Gowda", "vehicle_name": "Royal Enfield Classic",
         "date": "2026-11-07", "grand_total": 4300, "status": "Rejected", "status_code": 2},
        {"id": 34, "quotation_no": "QUO-2026-0034", "customer_id": 12,
         "customer_name": "Rohan Deshpande", "vehicle_name": "Hyundai Creta",
         "date": "2026-11-09", "grand_total": 1500, "status": "approved"},
        {"id": 35, "quotation_no": "QUO-2026-0035", "customer_id": 15,
         "customer_name": "Anita Shetty", "vehicle_id": 6, "vehicle_name": "Tata Nexon",
         "job_no": "QJOB-7790", "date": "2026-11-11", "grand_total": 1770, "charge": 1500,
         "subtotal": 0, "status": "Approved", "status_code": 1}]})j");
}

inline Json metadata() {
    return json(R"j({"status": true, "data": {"next_quotation_no": "QUO-2026-0036",
        "customers": [{"id": 12, "name": "Rohan Deshpande"}, {"id": 15, "name": "Anita Shetty"}],
        "vehicles": [{"id": 4, "customer_id": 12, "name": "Maruti Swift"},
                     {"id": 5, "customer_id": 12, "name": "Hyundai Creta"},
                     {"id": 6, "customer_id": 15, "name": "Tata Nexon"}],
        "repair_categories": [{"id": 1, "name": "Brake Overhaul"},
                              {"id": 2, "repair_category_name": "Engine Diagnostics"},
                              {"id": 3, "name": "Brake Overhaul"}],
        "taxes": [{"id": 1, "taxname": "GST", "tax": "18"},
                  {"id": 2, "tax_name": "CGST 9%", "tax": "9"}]}})j");
}

inline Json branches() {
    return json(R"j({"status": true, "data": [{"id": 1, "branch_name": "Pune Main"},
        {"id": 2, "branch_name": "Bengaluru Indiranagar"}]})j");
}

// What every quotation page's opening loads are answered with.
inline void scriptQuotationOpening(TestApp &app, const Json &list = quotations(),
                                   const Json &meta = metadata()) {
    app.signIn();
    app.server().onJson("GET", "/quotations", list);
    app.server().onJson("GET", "/quotations/metadata", meta);
    app.server().onJson("GET", "/branch/list", branches());
    app.server().onJson("GET", "/users/customers", json(R"j({"status": true, "data": []})j"));
}

// A scripted answer from a `_data` table's status and body columns.
inline ScriptedResponse answerOf(int status, const QString &body) {
    return ScriptedResponse::json(json(body.toStdString().c_str()), status);
}

inline QuotationModel quotation(int index) {
    return QuotationModel::fromJson(quotations()["data"].at(index));
}

// The shell's inner routes at `route` with `argument`, once `ready` holds.
template <class Ready>
std::unique_ptr<TestWindow> openAt(const QString &route, Ready ready, QSize size = {1280, 800}) {
    auto window = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, size);
    if (!TestWait::until([&] { return ready(*window); }))
        return nullptr;
    QTest::qWait(30);
    return window;
}

// A window on an empty first page with the inner routes, and `route` pushed over it with
// `argument`; `result` takes what the page closes with.
inline std::unique_ptr<TestWindow> pushedAt(const QString &route, std::any argument,
                                            std::shared_ptr<std::any> result = {}) {
    auto window = std::make_unique<TestWindow>(
        [](const RouteSettings &settings) {
            if (settings.name == QLatin1String("/start"))
                return Route(settings, [](QWidget *parent) { return new QWidget(parent); });
            return AppRoutes::onGenerateInnerRoute(settings);
        },
        QStringLiteral("/start"), QSize(1280, 800));
    [](Navigator *navigator, QString name, std::any given,
       std::shared_ptr<std::any> kept) -> QCoro::Task<> {
        std::any closed = co_await navigator->pushNamed(std::move(name), std::move(given));
        if (kept)
            *kept = std::move(closed);
    }(window->navigator(), route, std::move(argument), std::move(result));
    QTest::qWait(30);
    return window;
}

} // namespace QuotationFixtures
