// kestrove-devserver: a local REST backend for trying the program and for end-to-end runs.
// Usage and the seed file format are described in README.md next to this file.

#include "accounts_routes.h"
#include "billing_routes.h"
#include "body_limit_server.h"
#include "compliance_routes.h"
#include "dashboard_routes.h"
#include "dev_account.h"
#include "dev_server.h"
#include "documents.h"
#include "inventory_routes.h"
#include "invoice_records.h"
#include "observation_routes.h"
#include "part_sale_routes.h"
#include "people_details.h"
#include "record_store.h"
#include "report_routes.h"
#include "scale_seeds.h"
#include "seed_data.h"
#include "seed_pictures.h"
#include "vehicle_sales_routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QThread>

#include <cstdio>

namespace {
constexpr quint16 kDefaultPort = 8765;

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "kestrove-devserver: %s\n", message.toUtf8().constData());
    std::exit(1);
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrove-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local development REST backend for Kestrove (listens on 127.0.0.1)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port to listen on (default %1; 0 picks a free one).").arg(kDefaultPort),
        QStringLiteral("N"), QString::number(kDefaultPort));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("JSON file of extra seed records and documents."),
        QStringLiteral("FILE"));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QStringLiteral("File that each request's line is appended to (default: standard output)."),
        QStringLiteral("FILE"));
    const QCommandLineOption seedCountOption(
        QStringLiteral("seed-count"),
        QStringLiteral("Also seed N records in each list, as KESTROVE_DEV_SEED_COUNT does (made "
                       "while the server already answers)."),
        QStringLiteral("N"));
    parser.addOption(portOption);
    parser.addOption(seedOption);
    parser.addOption(logOption);
    parser.addOption(seedCountOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        fail(QStringLiteral("--port needs a number from 0 to 65535"));

    QString error;
    const std::optional<int> seedCount = ScaleSeeds::countAsked(
        parser.isSet(seedCountOption) ? std::optional<QString>(parser.value(seedCountOption))
                                      : std::nullopt,
        &error);
    if (!seedCount)
        fail(error);

    const DevAccount::Credentials credentials = DevAccount::credentialsFromEnvironment();
    DevAccount account(credentials);

    RecordStore store;
    DocumentStore documents;
    if (!applySeeds(store, documents, builtInSeeds(credentials.login), &error))
        fail(QStringLiteral("built-in seeds: %1").arg(error));
    seedPeopleRelatedRecords(store);
    ComplianceRoutes::seed(store);
    VehicleSalesRoutes::seed(store);
    InventoryRoutes::seed(store);
    ObservationRoutes::seed(store);
    BillingRoutes::seed(store);
    PartSaleRoutes::seed(store);
    AccountsRoutes::seed(store);
    ReportRoutes::seed(store);
    DashboardRoutes::spreadSeedDates(store);
    if (parser.isSet(seedOption)) {
        const std::optional<Json> extra = readSeedFile(parser.value(seedOption), &error);
        if (!extra || !applySeeds(store, documents, *extra, &error))
            fail(QStringLiteral("seed file: %1").arg(error));
    }
    // A seeded invoice keeps the taxes it was issued with, as every other one does.
    InvoiceRecords::issueSeededTaxes(store);
    // A seeded invoice is dated when its job card's work ended, or later; its paid amount is made
    // of payments, as every other one's is.
    InvoiceRecords::dateAfterJobCards(store);
    InvoiceRecords::recordSeededPayments(store);

    DevServer server(account, store, documents);
    std::FILE *requestLog = nullptr;
    if (parser.isSet(logOption)) {
        const QByteArray logName = QFile::encodeName(parser.value(logOption));
        requestLog = std::fopen(logName.constData(), "a");
        if (!requestLog)
            fail(QStringLiteral("cannot write the request log %1").arg(parser.value(logOption)));
        server.setRequestLog(requestLog);
    }
    // Loopback only: the server has one well-known account and keeps everything in memory.
    BodyLimitServer listener;
    if (requestLog)
        listener.setRequestLog(requestLog);
    if (!listener.listen(QHostAddress::LocalHost, static_cast<quint16>(port)))
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    server.bind(&listener);
    const quint16 boundPort = listener.serverPort();
    server.setPublicPort(boundPort);
    // The seeded products show pictures, as a garage's own would.
    SeedPictures::attach(store, QStringLiteral("/inventory/products"),
                         [&server](const QString &name, const QByteArray &png) {
                             return server.keepSeedFile(name, "image/png", png);
                         });
    // The car on which the program marks a job card's damage, at the address it asks for.
    server.keepPublicFile(QStringLiteral("/public/img/Carcondition/carimage2.png"), "image/png",
                          SeedPictures::carOutline(640, 360));
    // So do the invoice templates' previews: pages in miniature, as large as a gallery card shows
    // them on a screen of pixel ratio 2 (about 270 by 310 pixels there) and as the preview dialog
    // shows them at ratio 1, so that neither scales them up.
    SeedPictures::attach(
        store, QStringLiteral("/invoice-templates"),
        [&server](const QString &name, const QByteArray &png) {
            return server.keepSeedFile(name, "image/png", png);
        },
        [](int index, quint32 colour) {
            return SeedPictures::invoicePage(640, 905, colour, index);
        });

    // A workshop's volume is made on a worker, so that the server answers at once; the records
    // join the store in one turn of the event loop when they are ready.
    if (*seedCount > 0) {
        const int count = *seedCount;
        QThread *maker =
            QThread::create([&store, &app, count, templates = ScaleSeeds::templatesOf(store)] {
                QList<ScaleSeeds::Batch> batches = ScaleSeeds::make(templates, count);
                QMetaObject::invokeMethod(
                    &app, [&store, count, batches = std::move(batches)]() mutable {
                        ScaleSeeds::add(store, std::move(batches));
                        std::printf("Seeded %d records in each list\n", count);
                        std::fflush(stdout);
                    });
            });
        QObject::connect(maker, &QThread::finished, maker, &QObject::deleteLater);
        maker->start();
    }

    // A password taken from the environment is never echoed.
    const QString shownPassword = credentials.passwordGenerated
                                      ? credentials.password
                                      : QStringLiteral("(from KESTROVE_DEV_PASSWORD)");
    std::printf("Kestrove dev server on http://127.0.0.1:%u/api/v1\n", boundPort);
    std::printf("Dev login: %s password: %s\n", credentials.login.toUtf8().constData(),
                shownPassword.toUtf8().constData());
    if (requestLog)
        std::printf("Requests are logged to %s\n", parser.value(logOption).toUtf8().constData());
    std::fflush(stdout);

    return app.exec();
}
