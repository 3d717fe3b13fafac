#pragma once

#include <QWidget>

// The picture across the top of the dashboard, scaled to cover its width, with its rounded corners
// and its two lines: decoded once per run and drawn once per size shown, whichever dashboard shows
// it (the page is made again each time it opens).
class DashboardBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int bannerHeight = 140;

    explicit DashboardBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
