#pragma once

#include <QPixmap>
#include <QWidget>

// The picture across the top of the dashboard, scaled to cover its width: decoded once per run and
// scaled once per size shown (kept in the pixmap cache for the banners made later).
class DashboardBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int bannerHeight = 140;

    explicit DashboardBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_scaled;
};
