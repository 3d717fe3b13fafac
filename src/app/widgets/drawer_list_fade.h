#pragma once

#include <QWidget>

class QScrollArea;

// The drawer's own colour fading in over one edge of its list while entries lie beyond that edge,
// so an entry or section label cut by the edge fades out instead of seeming to slide under the
// brand block or the footer. Object names "drawerListFadeTop", "drawerListFadeBottom".
class DrawerListFade : public QWidget {
public:
    static constexpr int depth = 28;

    // Made over `list`, painted in the gradient of `drawer` at the list's `edge`.
    DrawerListFade(QScrollArea *list, QWidget *drawer, Qt::Edge edge);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QScrollArea *m_list;
    QWidget *m_drawer;
    Qt::Edge m_edge;
};
