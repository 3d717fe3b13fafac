#pragma once

#include <QCheckBox>

// A check box that draws its tick itself, from the same icon and at the same place as the
// application style sheet would, so that showing it loads none of Qt's SVG plug-ins: the login
// page's box starts ticked, and its first frame should not wait for a plug-in.
class PaintedTickCheckBox : public QCheckBox {
    Q_OBJECT

public:
    // The side of the indicator's contents in the style sheet (inside its 2-pixel border).
    static constexpr int tickSide = 16;
    static const QString tickIcon;

    explicit PaintedTickCheckBox(const QString &text, QWidget *parent = nullptr);

    // Starts drawing the tick for this pixel ratio on a worker thread, for a page about to show
    // a ticked box.
    static void prepareTick(qreal pixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;
};
