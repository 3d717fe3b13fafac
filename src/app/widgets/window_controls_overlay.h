#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QPushButton;
class QVariantAnimation;

// The application's own window controls, laid over the whole application: an invisible strip
// along the window's top edge (clicks go through it to the page below) and, while the pointer
// touches that edge or rests on the bar itself, a bar that slides down over the page with the
// application's name and buttons to minimise and close the window through the window-manager
// plug-in. The strip is only the top few pixels: the page's header has its controls just below,
// and a pointer resting on them never brings the bar. The bar lies over the page and never moves
// it, so nothing shifts under the pointer.
//
// Object names for tests: "hoverStrip", "windowControlsBar", "windowControlsTitle",
// "minimizeButton", "closeButton".
class WindowControlsOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool barVisible READ isBarVisible NOTIFY barVisibleChanged)

public:
    // The window's top edge: the pointer there brings the bar.
    static constexpr int stripHeight = 3;
    static constexpr int barHeight = 40;
    static constexpr int slideDurationMs = 200;
    static constexpr int buttonWidth = 46;
    static const QString appName;

    // `child` (the application root) is taken over and fills the overlay.
    explicit WindowControlsOverlay(QWidget *child, QWidget *parent = nullptr);
    ~WindowControlsOverlay() override;

    QWidget *child() const { return m_child; }
    // Takes `child` over in place of the current one. A child built with the overlay as its parent
    // is styled once, where it is shown, rather than again when it is moved in.
    void setChild(QWidget *child);
    bool isBarVisible() const { return m_barVisible; }
    // The bar's top edge now: 0 when fully shown, -barHeight when fully hidden.
    int barTop() const { return m_barTop; }

    QWidget *hoverStrip() const { return m_strip; }
    // The bar is built once the window's first frame is out (or when first asked for): the first
    // frame does not wait for it.
    QWidget *bar();
    QPushButton *minimizeButton();
    QPushButton *closeButton();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void barVisibleChanged(bool visible);

protected:
    // Watches the pointer over the whole window: the strip lets every event through, so it cannot
    // see the pointer itself.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    QWidget *ensureBar();
    void pointerAt(const QPoint &globalPosition);
    void setBarVisible(bool visible);
    void setBarTop(int top);
    void layOut();

    QPointer<QWidget> m_child;
    QWidget *m_strip = nullptr;
    QWidget *m_bar = nullptr;
    QPushButton *m_minimize = nullptr;
    QPushButton *m_close = nullptr;
    QVariantAnimation *m_slide = nullptr;
    bool m_barVisible = false;
    int m_barTop = -barHeight;
    // Until the window's first frame is drawn, where the pointer was last seen over it (if at all):
    // the bar answers it only once that frame is out.
    bool m_firstFramePainted = false;
    bool m_firstFrameDrawn = false;
    std::optional<QPoint> m_pointerBeforeFirstFrame;
};
