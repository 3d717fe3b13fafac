#pragma once

#include <QCoroTask>
#include <QPoint>
#include <QScrollArea>
#include <functional>

class BusyRing;
class QFrame;
class QTimer;

// A scroll area without visible scroll bars that the user scrolls by dragging with the mouse or
// with the wheel. Pulling past the top (dragging down, or wheeling up while already at the top)
// runs the refresh callback with a small spinning indicator; a pull while a refresh runs is
// ignored.
class RefreshableScrollArea : public QScrollArea {
    Q_OBJECT

public:
    using RefreshCallback = std::function<QCoro::Task<>()>;

    explicit RefreshableScrollArea(QWidget *parent = nullptr);
    ~RefreshableScrollArea() override;

    void setOnRefresh(RefreshCallback callback) { m_onRefresh = std::move(callback); }

    // Runs the refresh as a pull would; returns at once when one is already running. The
    // callback is expected to handle its own failures; any that escape are dropped here.
    QCoro::Task<> triggerRefresh();
    bool isRefreshing() const { return m_refreshing; }

    // How far (in pixels of dragging) the user must pull past the top.
    int pullThreshold() const { return m_pullThreshold; }
    void setPullThreshold(int pixels) { m_pullThreshold = qMax(1, pixels); }
    // How much wheel rotation (in eighths of a degree, 120 a notch) past the top refreshes.
    int wheelThreshold() const { return m_wheelThreshold; }
    void setWheelThreshold(int delta) { m_wheelThreshold = qMax(1, delta); }

    // The spinner shown while pulling and refreshing (made when first needed).
    QFrame *indicator();

signals:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPull(qreal progress, int offset);
    void hidePull();
    void placeIndicator(int offset);
    void startRefresh();

    RefreshCallback m_onRefresh;
    QFrame *m_indicator = nullptr;
    BusyRing *m_ring = nullptr;
    QTimer *m_wheelReset = nullptr;
    QPoint m_pressPosition;
    int m_pressValue = 0;
    int m_pull = 0;
    int m_wheelPull = 0;
    int m_pullThreshold = 70;
    int m_wheelThreshold = 240;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_refreshing = false;
};
