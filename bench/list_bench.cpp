// The list benchmark (not a test): the customer list holding 5,000 customers against a bare
// QListView over a QStringListModel of the same 5,000 names, in the same run, headless. It times
// the first show, one search keystroke, one holder notification and a scroll to the end, each
// until the window has painted, and prints every figure with its ratio and the resident memory.
//
// Usage: bench_lists [--customers N] [--runs N] [--keystrokes-again N]
// (--keystrokes-again repeats the keystroke untimed on each page, for a profiler)

#include "core/utils/json.h"
#include "list_bench_support.h"
#include "main.h"
#include "platform/plugin_registry.h"
#include "providers/user_provider.h"
#include "screens/users/customer_screens.h"
#include "services/api/api_client.h"
#include "ui/app_text_field.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QCoroTask>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>

using namespace ListBench;

namespace {

QString nameOf(int i) {
    static const char *const first[] = {"Asha", "Bala", "Chitra", "Dev", "Esha", "Farhan", "Gita"};
    static const char *const last[] = {"Rao", "Iyer", "Nair", "Shah", "Das", "Khan", "Menon"};
    return QString::fromLatin1(first[i % 7]) + QLatin1Char(' ') +
           QString::fromLatin1(last[i / 7 % 7]) + QLatin1Char(' ') + QString::number(i);
}

Json customers(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const QStringList name = nameOf(i).split(QLatin1Char(' '));
        list.push_back(
            Json{{"id", std::to_string(i + 1)},
                 {"firstname", name.at(0).toStdString()},
                 {"lastname", (name.at(1) + QLatin1Char(' ') + name.at(2)).toStdString()},
                 {"email", "customer" + std::to_string(i) + "@example.in"},
                 {"mobile", "98" + std::to_string(10000000 + i)},
                 {"address", std::to_string(i) + " MG Road, Kochi"},
                 {"vehicles_count", i % 4}});
    }
    return list;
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

Figures pageRun(ProviderRoot &root, int runs, int keystrokesAgain) {
    Figures figures;
    UserProvider &users = root.read<UserProvider>();
    for (int run = 0; run < runs; ++run) {
        auto window = topWindow();
        CustomerListScreen *page = nullptr;
        figures.show << timed([&] {
            auto *scope = new ProviderScope(&root, window.get());
            page = new CustomerListScreen(scope);
            scope->setChild(page);
            window->layout()->addWidget(scope);
            window->show();
            settle(window.get());
        });
        // The page's own first load has come back (the same 5,000) before the steps below.
        QCoro::waitFor(users.fetchCustomers());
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
        // For a profiler: the same keystroke again and again on this page.
        for (int again = 0; again < keystrokesAgain; ++again) {
            typeKey(search, QStringLiteral("k"));
            settle(window.get());
            search->clear();
            settle(window.get());
        }
        figures.notification << timed([&] {
            users.notifyListeners();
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

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int count = 5000;
    int runs = 5;
    int keystrokesAgain = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--customers"))
            count = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--keystrokes-again"))
            keystrokesAgain = qMax(0, args.at(i + 1).toInt());
    }

    PluginRegistry::instance().registerCredentialStore(std::make_unique<NoCredentials>());
    const Json held = customers(count);
    ListServer server(QStringLiteral("/customers"),
                      QByteArray::fromStdString(Json{{"status", true}, {"data", held}}.dump()));
    ApiClient::instance().setApiBase(
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));

    ProviderRoot root;
    registerStateHolders(root);
    UserProvider &users = root.read<UserProvider>();
    QCoro::waitFor(users.fetchCustomers());
    if (users.customers().size() != count) {
        std::fprintf(stderr, "the holder holds %d customers, not %d\n",
                     int(users.customers().size()), count);
        return 1;
    }
    QStringList names;
    for (const CustomerModel &customer : users.customers())
        names << customer.fullName();

    const double before = residentMegabytes("VmRSS:");
    // One of each in turn: a change in the machine's load weighs on both sides alike.
    Figures bare;
    Figures page;
    for (int run = 0; run < runs; ++run) {
        const Figures b = bareRun(names, 1);
        const Figures p = pageRun(root, 1, keystrokesAgain);
        bare.show << b.show;
        bare.keystroke << b.keystroke;
        bare.notification << b.notification;
        bare.scroll << b.scroll;
        page.show << p.show;
        page.keystroke << p.keystroke;
        page.notification << p.notification;
        page.scroll << p.scroll;
    }

    std::printf("%d customers held, median of %d runs (spread), Release build, offscreen\n", count,
                runs);
    print("first show", page.show, bare.show);
    print("one search keystroke", page.keystroke, bare.keystroke);
    print("one holder notification", page.notification, bare.notification);
    print("scroll to the end", page.scroll, bare.scroll);
    std::printf("resident memory: %.1f MB with the customers held, %.1f MB now, peak %.1f MB\n",
                before, residentMegabytes("VmRSS:"), residentMegabytes("VmHWM:"));
    return 0;
}
