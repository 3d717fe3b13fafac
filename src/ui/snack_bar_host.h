#pragma once

#include "ui/snack_bar.h"

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// Shows the snack bars of one top-level window, one at a time: a new one replaces the one showing.
// The bar belongs to the window, so it outlives the page or panel that showed it; it floats at the
// bottom centre, above the overlays, until its time is up. A bar that stays until it is closed
// keeps clear of the buttons below it: it rises above any it would cover (a form's own buttons
// stay visible and clickable), following them while it shows.
class SnackBarHost : public QObject {
    Q_OBJECT
public:
    // Room the bar keeps from the window's sides and bottom.
    static constexpr int sideMargin = 15;
    static constexpr int bottomMargin = 10;
    // How often a bar that stays looks again for the buttons it must keep clear of (a page that
    // scrolls or lays out anew moves them).
    static constexpr int followMs = 250;

    // The host of the window that holds `context`, made on first use; null for no context.
    static SnackBarHost *of(QWidget *context);

    SnackBar *show(SnackBarOptions options);
    void hideCurrent();
    SnackBar *current() const { return m_current; }
    void raiseBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBarHost(QWidget *window);
    void place();
    QRect clearOfButtons(QRect area) const;

    QWidget *m_window;
    QPointer<SnackBar> m_current;
    QTimer *m_timer;
    QTimer *m_follow;
};

// The plain snack bar most screens show: `text` in white on `background`.
void showSnackBar(QWidget *context, const QString &text, const QColor &background,
                  int durationMs = 4000);
