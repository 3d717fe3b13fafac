#pragma once

#include "ui/overlay_options.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>

class OverlayRoute;

// Draws the overlays of one top-level window above everything else in it: a child of the window
// that covers it whole while at least one overlay is open (hidden otherwise). Overlays stack in
// the order they were opened; Escape closes the top one when it may be dismissed; a resize of the
// window places them again. The keyboard stays inside the top overlay (Tab goes round its widgets)
// and goes back to where it was when that overlay closes.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    // The host of the window that holds `context` (overlay content included), made on first use.
    static OverlayHost *of(QWidget *context);
    ~OverlayHost() override;

    // Builds an overlay's content under the given parent (inside the overlay), so that the content
    // can look up its navigator and state holders while it is being made.
    using ContentBuilder = std::function<QWidget *(QWidget *parent)>;

    // Opens `content` (taken over) as an overlay; `context` is the widget it is opened from, which
    // lookups from inside the content follow.
    OverlayRoute *open(QWidget *context, QWidget *content, OverlayOptions options);
    OverlayRoute *open(QWidget *context, const ContentBuilder &builder, OverlayOptions options);

    // Closes the overlay that holds `insideContent`; false when it sits in none.
    static bool close(QWidget *insideContent, std::any result = {});
    // Closes every overlay at once, with empty results (for example before the root is rebuilt).
    void closeAll();

    // The open overlays, bottom first (those already closing left out).
    QList<OverlayRoute *> routes() const;
    OverlayRoute *topRoute() const;

    // Tests turn the slide and fade animations off (or on again); everything then happens at once.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class OverlayRoute;

    explicit OverlayHost(QWidget *window);
    void present(OverlayRoute *route);
    void routeClosing(OverlayRoute *route);
    void routeFinished(OverlayRoute *route);
    void raiseAboveContent();
    bool dismissTop();
    void keepFocusInTop(QWidget *previous, QWidget *now);

    QWidget *m_window;
    // Every overlay still on screen, closing ones included.
    QList<QPointer<OverlayRoute>> m_routes;
    bool m_raisePending = false;
};
