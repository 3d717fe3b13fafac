#pragma once

// What the list benchmarks share: a loopback server answering the lists, the window both sides are
// shown in, the settling and timing of one step, the medians and the resident memory.

#include "core/app_theme.h"
#include "platform/credential_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace ListBench {

// No session is kept: the requests go without a token.
class NoCredentials : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// Answers a GET of `listPath` with `firstPage` on page 1 and an empty page after it, any other GET
// with an empty list, and anything else (a delete) with a confirmation.
class ListServer : public QTcpServer {
public:
    ListServer(QString listPath, QByteArray firstPage)
        : m_listPath(std::move(listPath))
        , m_firstPage(std::move(firstPage)) {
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
            const QList<QByteArray> request = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QUrl target(QString::fromLatin1(request.value(1)));
            const bool list = target.path().endsWith(m_listPath);
            const bool first = QUrlQuery(target.query()).queryItemValue("page").toInt() <= 1;
            QByteArray body = QByteArrayLiteral(R"({"status":true,"data":[]})");
            if (request.value(0) != "GET")
                body = QByteArrayLiteral(R"({"status":true,"success":true,"message":"Deleted"})");
            else if (list && first)
                body = m_firstPage;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            buffer->clear();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QString m_listPath;
    QByteArray m_firstPage;
};

inline double residentMegabytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs until nothing is pending, then paints the window as the screen would.
inline void settle(QWidget *window) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->repaint();
}

// The UI thread's processor time, in milliseconds: what the step costs the thread that runs it,
// however busy the rest of the machine is.
inline double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline double timed(const std::function<void()> &step) {
    const double start = threadMilliseconds();
    step();
    return threadMilliseconds() - start;
}

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

inline double lowest(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

inline double highest(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline void typeKey(QWidget *target, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

inline std::unique_ptr<QWidget> topWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    AppTheme::lightTheme().applyTo(window.get());
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    return window;
}

// One line: the page's median and spread, the bare one's median, and the ratio of the medians
// with the spread of the ratios run by run (each run times both sides one after the other).
inline void print(const char *what, const QList<double> &page, const QList<double> &bare) {
    const double p = median(page);
    const double b = median(bare);
    QList<double> ratios;
    for (qsizetype run = 0; run < qMin(page.size(), bare.size()); ++run)
        if (bare.at(run) > 0)
            ratios << page.at(run) / bare.at(run);
    std::printf("%-24s page %8.2f ms (%.2f-%.2f)  bare %7.2f ms  ratio %5.2f (%.2f-%.2f)\n", what,
                p, lowest(page), highest(page), b, b > 0 ? p / b : 0.0, lowest(ratios),
                highest(ratios));
}

} // namespace ListBench
