// The answer-read benchmark (not a test): how long the UI thread is held while a large answer is
// asked for and read into its holder, from the request until the holder holds it, against Qt's own
// JSON reading the same answer on the UI thread, in the same run, headless. Built twice:
// - ANSWER_READ=0, bench_settings_answer: the general settings, a 5 MB answer (the garage's
//   settings and the address lists of 40,000 cities);
// - ANSWER_READ=1, bench_list_answer: the service list, a 26 MB answer of 20,000 services whose
//   names and notes hold 5 MB of text.
// The read must stay within one frame (16 ms, in a Release build): it exits with 2 when a median
// misses.
//
// Usage: bench_settings_answer [--cities N] [--runs N]; bench_list_answer [--services N] [--runs N]

#include "list_bench_support.h"
#include "providers/general_setting_provider.h"
#include "providers/service_provider.h"
#include "service_bench_answers.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>

using namespace ListBench;

namespace {

// A text of `length` characters that differs per record.
std::string filler(int index, std::size_t length) {
    std::string text = "Record " + std::to_string(index) + " ";
    while (text.size() < length)
        text += "brake pads, chain lube, coolant top-up; ";
    text.resize(length);
    return text;
}

// The general settings with the address lists of `cities` cities.
Json settingsData(int cities) {
    Json settings{{"system_name", "Kestrove Motors"},
                  {"email", "service@kestrove.in"},
                  {"phone_number", "9846012345"},
                  {"address", "12 MG Road"},
                  {"country_id", 101},
                  {"state_id", 17},
                  {"city_id", 1558},
                  {"smtp_password", "never shown"}};
    Json countries = Json::array();
    Json states = Json::array();
    Json cityList = Json::array();
    for (int i = 0; i < 200; ++i)
        countries.push_back({{"id", i + 1}, {"name", "Country " + std::to_string(i + 1)}});
    for (int i = 0; i < 4000; ++i)
        states.push_back({{"id", i + 1},
                          {"name", "State " + std::to_string(i + 1)},
                          {"country_id", 1 + i % 200}});
    for (int i = 0; i < cities; ++i)
        cityList.push_back(
            {{"id", i + 1}, {"name", filler(i, 85)}, {"state_id", std::to_string(1 + i % 4000)}});
    return Json{{"settings", settings},
                {"countries", countries},
                {"states", states},
                {"cities", cityList},
                {"logo_url", "https://example.invalid/logo.png"}};
}

// The service list with long names and notes: about 1.3 kB a service.
Json longServices(int count) {
    Json services = benchServices(count);
    int index = 0;
    for (Json &service : services) {
        service["customer_name"] = filler(index, 120);
        service["notes"] = filler(index, 780);
        ++index;
    }
    return services;
}

} // namespace

int main(int argc, char *argv[]) {
#if ANSWER_READ == 0
    Bench bench(argc, argv,
                {.countOption = "--cities", .held = "cities", .count = 40000, .runs = 7});
    const Json data = settingsData(bench.count());
    bench.serve(QStringLiteral("/setting/general_setting/list"), data);
    GeneralSettingProvider &holder = bench.root().read<GeneralSettingProvider>();
    const auto settle = [&] { settleWhile([&] { return holder.isLoading(); }); };
    const auto read = [&] {
        QCoro::waitFor(holder.fetchSettings());
        return holder.cities().size();
    };
    const char *const list = "cities";
#else
    Bench bench(argc, argv,
                {.countOption = "--services", .held = "services", .count = 20000, .runs = 7});
    const Json data = longServices(bench.count());
    bench.serve(QStringLiteral("/services"), data);
    ServiceProvider &holder = bench.root().read<ServiceProvider>();
    // The holder's own silent load at its start included: a load still running would be read in
    // the first timed step beside the one it times.
    const auto settle = [&] { settleWhile([&] { return holder.serviceStore().loadRunning(); }); };
    const auto read = [&] {
        QCoro::waitFor(holder.fetchServices());
        return holder.services().size();
    };
    const char *const list = nullptr;
#endif
    const QByteArray answer =
        QByteArray::fromStdString(Json{{"status", true}, {"data", data}}.dump());
    std::printf("answer: %.1f MB\n", double(answer.size()) / 1e6);
    settle();

    bool heldAll = true;
    const auto bare = [&](Steps &steps) {
        steps.time(kAnswerReadStep, [&] {
            const QJsonValue values = QJsonDocument::fromJson(answer).object()["data"];
            const QJsonArray records =
                list ? values[QLatin1String(list)].toArray() : values.toArray();
            QStringList rows;
            rows.reserve(records.size());
            for (const QJsonValue &record : records)
                rows << record[QLatin1String("id")].toVariant().toString();
            heldAll = heldAll && bench.holdsAll(rows.size());
        });
    };
    const auto page = [&](Steps &steps) {
        settle();
        // The run's fresh window is styled before the step, not while the answer arrives.
        steps.settle();
        steps.time(kAnswerReadStep, [&] { heldAll = heldAll && bench.holdsAll(read()); });
        settle();
    };
    bench.measure(bare, page);
    if (!heldAll)
        return 1;
    return bench.report();
}
