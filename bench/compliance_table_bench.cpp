// The tax-table benchmark (not a test): the compliance overview holding 5,000 tax records against
// a bare QTableView over a QStandardItemModel of the same 5,000 rows and 7 columns, in the same
// run, headless. It times the first show (with the page's own load), one search keystroke, one
// holder notification and a scroll to the end, each until the window has painted, and prints
// every figure with its ratio.
//
// Usage: bench_compliance_table [--records N] [--runs N]

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "core/utils/money_text.h"
#include "main.h"
#include "platform/credential_store.h"
#include "platform/plugin_registry.h"
#include "providers/compliance_provider.h"
#include "screens/compliance/compliance_screen.h"
#include "services/api/api_client.h"
#include "ui/app_text_field.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

class NoCredentials : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// Answers every request with the same body.
class RecordServer : public QTcpServer {
public:
    explicit RecordServer(QByteArray body)
        : m_body(std::move(body)) {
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
            if (buffer->indexOf("\r\n\r\n") < 0)
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                          m_body);
            socket->disconnectFromHost();
            buffer->clear();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray m_body;
};

Json taxRecords(int count) {
    static const char *const models[] = {"Honda City", "Tata Nexon", "Maruti Swift",
                                         "Royal Enfield Classic", "Hyundai Creta"};
    static const char *const owners[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    static const char *const statuses[] = {"Valid", "Expiring Soon", "Expired"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(
            Json{{"id", i + 1},
                 {"vehicle_id", i + 1},
                 {"vehicle",
                  {{"model_name", models[i % 5]}, {"number_plate", "MH12AB" + std::to_string(i)}}},
                 {"customer", {{"name", owners[i % 4]}}},
                 {"registration_tax", 1000 + i % 900},
                 {"number_plate_charge", 500.5},
                 {"muncipal_road_tax", 249.6},
                 {"status", statuses[i % 3]}});
    }
    return list;
}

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

// The yardstick: a line edit filtering a plain table of the same cells.
Figures bareRun(const QList<ComplianceModel> &records, int runs) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        auto window = topWindow();
        QStandardItemModel *model = nullptr;
        QLineEdit *search = nullptr;
        QTableView *view = nullptr;
        figures.show << timed([&] {
            search = new QLineEdit(window.get());
            model = new QStandardItemModel(int(records.size()), 7, window.get());
            for (int row = 0; row < records.size(); ++row) {
                const ComplianceModel &r = records.at(row);
                const QStringList cells{r.vehicleName,
                                        r.customerName,
                                        MoneyText::rupees(r.registrationTax),
                                        MoneyText::rupees(r.numberPlateCharge),
                                        MoneyText::rupees(r.municipalRoadTax),
                                        MoneyText::rupees(r.totalTax),
                                        QString()};
                for (int column = 0; column < 7; ++column)
                    model->setItem(row, column, new QStandardItem(cells.at(column)));
            }
            auto *proxy = new QSortFilterProxyModel(window.get());
            proxy->setSourceModel(model);
            proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
            view = new QTableView(window.get());
            view->verticalHeader()->setDefaultSectionSize(56);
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
            emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 6));
            settle(window.get());
        });
        figures.scroll << timed([&] {
            view->scrollToBottom();
            settle(window.get());
        });
    }
    return figures;
}

Figures pageRun(ProviderRoot &root, int count, int runs) {
    Figures figures;
    ComplianceProvider &holder = root.read<ComplianceProvider>();
    for (int run = 0; run < runs; ++run) {
        auto window = topWindow();
        ComplianceScreen *page = nullptr;
        figures.show << timed([&] {
            auto *scope = new ProviderScope(&root, window.get());
            page = new ComplianceScreen(scope);
            scope->setChild(page);
            window->layout()->addWidget(scope);
            window->show();
            settle(window.get());
            // The page loads after its first frame: until that load has come back and its table
            // shows every record.
            QCoreApplication::processEvents();
            while (holder.isLoading() || !page->tableView() ||
                   page->tableView()->model()->rowCount() != count)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            settle(window.get());
        });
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
        if (args.at(i) == QLatin1String("--records"))
            count = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = qMax(1, args.at(i + 1).toInt());
    }

    PluginRegistry::instance().registerCredentialStore(std::make_unique<NoCredentials>());
    RecordServer server(
        QByteArray::fromStdString(Json{{"status", true}, {"data", taxRecords(count)}}.dump()));
    ApiClient::instance().setApiBase(
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));

    ProviderRoot root;
    registerStateHolders(root);
    ComplianceProvider &holder = root.read<ComplianceProvider>();
    QCoro::waitFor(holder.loadCompliances());
    if (holder.totalRecords() != count) {
        std::fprintf(stderr, "the holder holds %d records, not %d\n", holder.totalRecords(), count);
        return 1;
    }
    const QList<ComplianceModel> records = holder.compliances();

    Figures bare;
    Figures page;
    for (int run = 0; run < runs; ++run) {
        const Figures b = bareRun(records, 1);
        const Figures p = pageRun(root, count, 1);
        bare.show << b.show;
        bare.keystroke << b.keystroke;
        bare.notification << b.notification;
        bare.scroll << b.scroll;
        page.show << p.show;
        page.keystroke << p.keystroke;
        page.notification << p.notification;
        page.scroll << p.scroll;
    }

    std::printf("%d tax records held, median of %d runs, offscreen\n", count, runs);
    print("first show and load", page.show, bare.show);
    print("one search keystroke", page.keystroke, bare.keystroke);
    print("one holder notification", page.notification, bare.notification);
    print("scroll to the end", page.scroll, bare.scroll);
    return 0;
}
