#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// The root of the application's widget tree. It shows one child, made by its builder, and can
// throw that child away and build it anew: everything below (the provider root with every state
// holder, the pages, the navigators) is made afresh.
class RestartWidget : public QWidget {
    Q_OBJECT
public:
    using ChildBuilder = std::function<QWidget *(QWidget *parent)>;

    explicit RestartWidget(ChildBuilder builder, QWidget *parent = nullptr);
    ~RestartWidget() override;

    // Finds the RestartWidget of `context` and rebuilds its child once control is back in the
    // event loop, so that the caller, which usually sits inside the tree, finishes first. Does
    // nothing when there is none. Several calls before the rebuild give one rebuild.
    static void restartApp(QWidget *context);
    // The RestartWidget that holds `context` (overlay content through the widget it was opened
    // from), else the one in the window of `context`; null when there is none.
    static RestartWidget *of(QWidget *context);

    // Schedules the rebuild (see restartApp).
    void restart();

    // Changes with every rebuild: the identity of the current child tree.
    quint64 key() const { return m_key; }
    QWidget *child() const { return m_child; }

signals:
    // The new child has been built.
    void restarted();

private:
    void rebuild();
    void buildChild();

    ChildBuilder m_builder;
    QPointer<QWidget> m_child;
    quint64 m_key = 0;
    bool m_restartPending = false;
};
