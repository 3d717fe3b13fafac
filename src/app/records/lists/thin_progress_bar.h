#pragma once

#include <QWidget>

class QVariantAnimation;

// A thin bar across the page while something loads: a navy stretch runs along a light track. Its
// animation runs only while the bar shows.
//
// Object name: "loadingBar".
class ThinProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 3;

    explicit ThinProgressBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_run;
    qreal m_at = 0;
};
