#pragma once

#include "models/dashboard_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class DashboardCalendarWidget;
class DashboardProvider;
class DashboardTileGrid;
class QGridLayout;
class QProgressBar;
class RefreshableScrollArea;
class SetupWizardWidget;

// The start page ("/dashboard", "Dashboard : Admin"): in one scroll, a thin progress bar during the
// first load only, the banner, the set-up card, the seven count tiles, the services donut, the
// latest customers, the hours and holidays, the upcoming and the paid services, and the calendar.
// Everything comes from DashboardProvider, asked once after the first frame without forcing; a pull
// reloads the figures and the set-up status, both forced, and ends when both have. A failed load
// shows what was held (zeros and empty states at first). From a window 950 pixels wide the cards
// pair up in two columns; below that each takes the full width. Tab walks the page from top to
// bottom, whenever its parts were made (the set-up card, the tiles and the cards come later).
//
// Object names: "dashboardScreen", "dashboardProgress", "dashboardBanner", "dashboardTiles",
// "dashboardCards", the cards of DashboardCards, "dashboardCalendar".
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideWindow = 950;
    static constexpr int cardGap = 20;

    explicit DashboardScreen(QWidget *parent = nullptr);
    ~DashboardScreen() override;

    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    DashboardCalendarWidget *calendar() const { return m_calendar; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DashboardProvider *holder();
    void rebuild();
    void rebuildCards();
    void arrange();
    // Puts the page's Tab stops in its order again, once, on the next turn of the event loop.
    void orderTabStopsSoon();
    static QCoro::Task<> reload(QPointer<DashboardScreen> screen);

    QPointer<DashboardProvider> m_holder;
    RefreshableScrollArea *m_scroll = nullptr;
    QProgressBar *m_progress = nullptr;
    SetupWizardWidget *m_setup = nullptr;
    DashboardTileGrid *m_tiles = nullptr;
    QWidget *m_cardsArea = nullptr;
    QGridLayout *m_cards = nullptr;
    QList<QWidget *> m_cardWidgets;
    DashboardCalendarWidget *m_calendar = nullptr;
    // What the cards show: none before the first build, then the holder's data (none: no data).
    std::optional<std::optional<DashboardData>> m_shown;
    bool m_wide = true;
    bool m_orderPending = false;
};
