/*
 * Both calls go through backend(), which creates the real implementation on first need and keeps
 * it for the calls that follow.
 */
#include "plugins/lazy_printing.h"

#include "platform/plugin_module.h"

#include <QDebug>
#include <stdexcept>

LazyPrinting::LazyPrinting(QString module)
    : m_module(std::move(module)) {}

LazyPrinting::~LazyPrinting() = default;

Printing &LazyPrinting::backend() {
    if (!m_backend) {
        QString error;
        // A failed load leaves m_backend null, so the next call tries the module again.
        m_backend = PluginModule::create<Printing>(m_module, "kestroveCreatePrinting", &error);
        if (!m_backend) {
            const QString reason = QStringLiteral("Printing is unavailable: ") + error;
            qDebug().noquote() << reason;
            throw std::runtime_error(reason.toStdString());
        }
    }
    return *m_backend;
}

QCoro::Task<bool> LazyPrinting::printPdf(QByteArray pdf, QString documentName) {
    // backend() throws inside the coroutine, so a failed load reaches the caller when it awaits
    // the task.
    Printing &printing = backend();
    co_return co_await printing.printPdf(std::move(pdf), std::move(documentName));
}

QCoro::Task<bool> LazyPrinting::shareFile(QByteArray bytes, QString fileName) {
    Printing &printing = backend();
    co_return co_await printing.shareFile(std::move(bytes), std::move(fileName));
}
