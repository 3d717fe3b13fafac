#include "app_entry.h"

#include "platform/plugin_registry.h"
#include "services/storage/storage_service.h"

#include <QCoroTask>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Until the shell lands, the window shows a plain first page.
QWidget *makeFirstPage(QWidget *host) {
    auto *page = new QWidget(host);
    page->setObjectName(QStringLiteral("firstPage"));
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("Kestrove - Car & Bike Workshop ERP"), page);
    title->setObjectName(QStringLiteral("firstPageTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(18);
    title->setFont(font);
    layout->addStretch();
    layout->addWidget(title);
    layout->addStretch();
    return page;
}

QCoro::Task<> runApp(QPointer<QWidget> host) {
    try {
        co_await StorageService::instance().init();
    } catch (const std::exception &error) {
        qDebug() << "Session store failed to load:" << error.what();
    }
    if (!host)
        co_return;
    PluginRegistry::instance().windowManager().ensureInitialized();
    auto *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeFirstPage(host));
}

} // namespace

void kestroveAppMain(QWidget *host) {
    runApp(QPointer<QWidget>(host));
}
