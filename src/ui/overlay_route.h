#pragma once

#include "ui/completer.h"
#include "ui/overlay_options.h"

#include <QCoroTask>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <any>
#include <functional>

class OverlayBarrier;
class OverlayHost;
class OverlayFrame;
class QPropertyAnimation;

// One open overlay (dialog, side panel, drawer or menu): a layer over the whole window with the
// dimmed barrier and the box that holds the content. Made by OverlayHost::open; it deletes itself
// once it has closed and left the screen.
class OverlayRoute : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    ~OverlayRoute() override;

    OverlayKind kind() const { return m_options.kind; }
    const OverlayOptions &options() const { return m_options; }
    QWidget *content() const { return m_content; }
    // The box around the content ("dialogCard", "sidePanel", "drawerPanel", "popupMenu").
    OverlayFrame *frame() const { return m_frame; }
    OverlayBarrier *barrier() const { return m_barrier; }
    // The widget the overlay was opened from (null once that widget is gone).
    QWidget *context() const { return m_context; }

    // Asked before a dismissal (Escape, a tap on the barrier) closes the overlay; it closes only
    // when the answer is true (a form asking before its changes are lost).
    using DismissGuard = std::function<QCoro::Task<bool>()>;
    void setDismissGuard(DismissGuard guard) { m_dismissGuard = std::move(guard); }
    bool hasDismissGuard() const { return bool(m_dismissGuard); }
    const DismissGuard &dismissGuard() const { return m_dismissGuard; }
    // Closes with no result as Escape and the barrier do: only when the overlay may be dismissed,
    // and once its guard allows.
    void dismiss();

    // True until close() is called.
    bool isOpen() const { return !m_closing; }
    // Closes with `result` (the first call wins) and slides or fades out.
    void close(std::any result = {});
    // Completes with the result the overlay closed with.
    QCoro::Task<std::any> result() const;

    // How far the overlay has come in, 0 to 1 (animated).
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    // Gives the keyboard to the first of the overlay's widgets that Tab reaches (forward) or to
    // its last (backward); the overlay itself when it has none.
    void focusEdge(bool first);

    // The overlay that holds `widget`, or null.
    static OverlayRoute *of(QWidget *widget);
    // The parent that lookups (navigator, state holders) follow: for an overlay the widget it was
    // opened from, for anything else its parent widget.
    static QWidget *logicalParent(QWidget *widget);

signals:
    // close() was called; the result is set.
    void closing();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab go round the overlay's own widgets: the page under the barrier is out of
    // reach of the keyboard as it is of the pointer.
    bool focusNextPrevChild(bool next) override;

private:
    friend class OverlayHost;

    OverlayRoute(OverlayHost *host, QWidget *context, QWidget *content, OverlayOptions options);
    void setContent(QWidget *content);
    void animateTo(qreal target);
    void layoutFrame();
    QRect anchoredGeometry(const QSize &size) const;
    void finish();
    QCoro::Task<> askThenClose();
    void showWhole(QWidget *widget);

    OverlayHost *m_host;
    QPointer<QWidget> m_context;
    QPointer<QWidget> m_anchor;
    QRect m_anchorRect;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    OverlayOptions m_options;
    OverlayBarrier *m_barrier;
    OverlayFrame *m_frame;
    QPropertyAnimation *m_animation = nullptr;
    Completer<std::any> m_result;
    qreal m_progress = 0;
    bool m_closing = false;
    bool m_finished = false;
    DismissGuard m_dismissGuard;
    bool m_asking = false;
};
