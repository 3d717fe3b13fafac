// The vehicle-sales benchmark (not a test): the sales list holding 5,000 sales, painted as cards,
// against a bare QListView over a QStringListModel of the same 5,000 bill numbers, in the same
// run, headless. It times the first show, one search keystroke, one holder notification and a
// scroll to the end, each until the window has painted, and prints every figure with its ratio
// and the resident memory.
//
// Usage: bench_sales_list [--sales N] [--runs N]

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "main.h"
#include "platform/credential_store.h"
#include "platform/plugin_registry.h"
#include "providers/sales_provider.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "services/api/api_client.h"
#include "ui/app_text_field.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// No session is kept: the requests go without a token.
class NoCredentials : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// Answers every request with the sales.
class SalesServer : public QTcpServer {
public:
    explicit SalesServer(QByteArray answer)
        : m_answer(std::move(answer)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
        listen(QHostAddress::LocalHost, 0);
    }

private:
    void serve(QTcpSocket *socket) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray &body = m_answer;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            buffer->clear();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray m_answer;
};

Json sales(int count) {
    static const char *const vehicles[] = {"Tata Nexon XZ+", "Honda Activa 6G", "Maruti Swift VXi",
                                           "Royal Enfield Classic 350", "Hyundai Creta SX"};
    static const char *const buyers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const double price = 80000 + (i % 97) * 12500.5;
        list.push_back(Json{{"id", i + 1},
                            {"bill_number", "VSL-2026-" + std::to_string(1000 + i)},
                            {"customer_id", std::to_string(i % 400 + 1)},
                            {"customer_name", buyers[i % 4]},
                            {"customer_mobile", "98" + std::to_string(10000000 + i)},
                            {"vehicle_name", vehicles[i % 5]},
                            {"vehicle_type", "SUV"},
                            {"vehicle_reg_no", "MH12AB" + std::to_string(1000 + i)},
                            {"salesperson", "Vikram Patil"},
                            {"sale_date", "2026-11-02"},
                            {"price", price},
                            {"discount", 1000.0},
                            {"down_payment", price / 4},
                            {"free_coupons", 3},
                            {"payment_type", "UPI"},
                            {"status", i % 3 ? "Completed" : "Pending"}});
    }
    return list;
}

double residentMegabytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs until nothing is pending, then paints the window as the screen would.
void settle(QWidget *window) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->repaint();
}

double timed(const std::function<void()> &step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void typeKey(QWidget *target, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

std::unique_ptr<QWidget> topWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    AppTheme::lightTheme().applyTo(window.get());
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    return window;
}

struct Figures {
    QList<double> show, keystroke, notification, scroll;
};

// The bare yardstick: a line edit filtering a QListView over a QStringListModel.
Figures bareRun(const QStringList &names, int runs) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        auto window = topWindow();
        QStringListModel *model = nullptr;
        QSortFilterProxyModel *proxy = nullptr;
        QLineEdit *search = nullptr;
        QListView *view = nullptr;
        figures.show << timed([&] {
            search = new QLineEdit(window.get());
            model = new QStringListModel(names, window.get());
            proxy = new QSortFilterProxyModel(window.get());
            proxy->setSourceModel(model);
            proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
            view = new QListView(window.get());
            view->setUniformItemSizes(true);
            view->setModel(proxy);
            window->layout()->addWidget(search);
            window->layout()->addWidget(view);
            QObject::connect(search, &QLineEdit::textChanged, proxy,
                             &QSortFilterProxyModel::setFilterFixedString);
            window->show();
            settle(window.get());
        });
        search->setFocus();
        figures.keystroke << timed([&] {
            typeKey(search, QStringLiteral("k"));
            settle(window.get());
        });
        search->clear();
        settle(window.get());
        figures.notification << timed([&] {
            emit model->dataChanged(model->index(0), model->index(model->rowCount() - 1));
            settle(window.get());
        });
        figures.scroll << timed([&] {
            view->scrollToBottom();
            settle(window.get());
        });
    }
    return figures;
}

Figures pageRun(ProviderRoot &root, int runs) {
    Figures figures;
    SalesProvider &holder = root.read<SalesProvider>();
    for (int run = 0; run < runs; ++run) {
        auto window = topWindow();
        VehicleSalesListScreen *page = nullptr;
        figures.show << timed([&] {
            auto *scope = new ProviderScope(&root, window.get());
            page = new VehicleSalesListScreen(scope);
            scope->setChild(page);
            window->layout()->addWidget(scope);
            window->show();
            settle(window.get());
        });
        // The page's own first load has come back (the same 5,000) before the steps below.
        QCoro::waitFor(holder.fetchVehicleSales());
        settle(window.get());
        QLineEdit *search =
            page->findChild<AppTextField *>(QStringLiteral("searchField"))->lineEdit();
        search->setFocus();
        figures.keystroke << timed([&] {
            typeKey(search, QStringLiteral("k"));
            settle(window.get());
        });
        search->clear();
        settle(window.get());
        figures.notification << timed([&] {
            holder.notifyListeners();
            settle(window.get());
        });
        figures.scroll << timed([&] {
            QScrollBar *bar = page->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
            settle(window.get());
        });
    }
    return figures;
}

void print(const char *what, const QList<double> &page, const QList<double> &bare) {
    const double p = median(page);
    const double b = median(bare);
    std::printf("%-26s page %9.2f ms   bare %9.2f ms   ratio %6.2f\n", what, p, b,
                b > 0 ? p / b : 0.0);
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int count = 5000;
    int runs = 5;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sales"))
            count = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = qMax(1, args.at(i + 1).toInt());
    }

    PluginRegistry::instance().registerCredentialStore(std::make_unique<NoCredentials>());
    const Json held = sales(count);
    SalesServer server(QByteArray::fromStdString(Json{{"status", true}, {"data", held}}.dump()));
    ApiClient::instance().setApiBase(
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));

    ProviderRoot root;
    registerStateHolders(root);
    SalesProvider &holder = root.read<SalesProvider>();
    QCoro::waitFor(holder.fetchVehicleSales());
    if (holder.vehicleSales().size() != count) {
        std::fprintf(stderr, "the holder holds %d sales, not %d\n",
                     int(holder.vehicleSales().size()), count);
        return 1;
    }
    QStringList names;
    for (const VehicleSaleModel &sale : holder.vehicleSales())
        names << sale.billNumber;

    const double before = residentMegabytes("VmRSS:");
    // One of each in turn: a change in the machine's load weighs on both sides alike.
    Figures bare;
    Figures page;
    for (int run = 0; run < runs; ++run) {
        const Figures b = bareRun(names, 1);
        const Figures p = pageRun(root, 1);
        bare.show << b.show;
        bare.keystroke << b.keystroke;
        bare.notification << b.notification;
        bare.scroll << b.scroll;
        page.show << p.show;
        page.keystroke << p.keystroke;
        page.notification << p.notification;
        page.scroll << p.scroll;
    }

    std::printf("%d vehicle sales held, median of %d runs, offscreen\n", count, runs);
    print("first show", page.show, bare.show);
    print("one search keystroke", page.keystroke, bare.keystroke);
    print("one holder notification", page.notification, bare.notification);
    print("scroll to the end", page.scroll, bare.scroll);
    std::printf("resident memory: %.1f MB with the sales held, %.1f MB now, peak %.1f MB\n", before,
                residentMegabytes("VmRSS:"), residentMegabytes("VmHWM:"));
    return 0;
}
