#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// The one ring that shows where the keyboard is: drawn around the focused control of its window,
// a gap away from it, with a light halo outside. It takes the colour of its two that stands out
// more from the surface around the control (the window's own pixels there), so that it reads on
// light, coloured and dark surfaces alike. It shows while the focus came from the keyboard (Tab, a
// key that opened or moved something) and hides on a click, as a desktop user expects; it follows
// the control when it moves, scrolls or resizes, and is cut where a scroll area cuts the control.
//
// A widget that marks its own focus (a list's painted row) sets the property "ownFocusMark";
// "focusRingRadius" gives a control's corner radius when it differs from the ring's default.
// Object name: "focusRing".
class FocusRing : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor ring;       // on light and coloured surfaces
        QColor ringOnDark; // on dark ones; none: `ring` everywhere
        QColor halo;
        int width = 2;  // of the ring
        int gap = 2;    // between the control and the ring
        int radius = 8; // the corners of an ordinary control
    };

    // Gives `window` its ring (once; a later call only changes the look).
    static FocusRing *install(QWidget *window, const Look &look);
    static FocusRing *of(const QWidget *window);

    // The control the ring is drawn around now; null while it is hidden.
    QWidget *target() const;
    // How far the ring reaches outside a control.
    int reach() const { return m_look.gap + m_look.width + 1; }
    // The colour the ring is drawn in now.
    QColor colour() const { return m_colour; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FocusRing(QWidget *window, const Look &look);
    void follow(QWidget *focused);
    void place();
    bool wanted(const QWidget *focused) const;
    qreal radiusOf(const QWidget *target) const;
    // Of the look's two ring colours, the one that stands out more from the window's pixels in
    // the band where the ring goes (`ring`, outside `control`; the ring itself hidden).
    QColor colourOver(const QRect &ring, const QRect &control);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_target;
    Look m_look;
    QRect m_ringRect; // in the window's coordinates
    QColor m_colour;
    QPointer<QWidget> m_colourFor; // the control m_colour was chosen around
    bool m_choosing = false;
    bool m_keyboard = false;
};
