#pragma once

#include "support/test_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <any>
#include <memory>

namespace UiNavFixtures {

// A shown top-level window of the usual test size, with one page filling it.
struct Window {
    std::unique_ptr<QWidget> window;
    QWidget *page;

    explicit Window(QSize size = QSize(1280, 800))
        : window(std::make_unique<QWidget>()) {
        window->setObjectName(QStringLiteral("testWindow"));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new QLabel(QStringLiteral("Page"), window.get());
        page->setObjectName(QStringLiteral("page"));
        layout->addWidget(page);
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("test window not exposed");
    }
};

// Clicks whatever widget is on top at `position` in the window, as a user's click would land.
inline QWidget *clickAt(QWidget *window, QPoint position) {
    QWidget *target = window->childAt(position);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, position));
    return target;
}

// Lets pending deleteLater calls run, and the calls the deletions queue.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!TestWait::queuedCallsRan())
        qWarning("the calls queued by deletions did not run");
}

template <typename T> T anyAs(const std::any &value, T fallback = T()) {
    if (const T *typed = std::any_cast<T>(&value))
        return *typed;
    return fallback;
}

} // namespace UiNavFixtures
