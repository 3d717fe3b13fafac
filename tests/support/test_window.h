#pragma once

// The window of a screen test: the application's state holders under a fresh provider scope, a
// navigator showing the page under test, the window's overlay and snack-bar hosts, animations
// off, 1280x800 unless the test asks for another size; and the finders every screen test uses.
// TestApp::show makes one (a TestApp must outlive its window).

#include "composition/state_holders.h"
#include "core/utils/json.h"
#include "main.h"
#include "providers/user_provider.h"
#include "records/lists/data_table_card.h"
#include "records/lists/summary_band.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/route.h"
#include "ui/snack_bar.h"
#include "ui/snack_bar_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

class TestWindow {
public:
    using Builder = std::function<QWidget *(QWidget *parent)>;
    using RouteFactory = std::function<Route(const RouteSettings &)>;
    // Declares the holders of the window's provider root (all of the application's by default).
    using Holders = std::function<void(ProviderRoot &)>;

    // One page, the navigator's first, under `routeName`.
    explicit TestWindow(Builder page, QSize size = QSize(1280, 800),
                        const QString &routeName = QStringLiteral("/test-page"))
        : TestWindow(
              [page](const RouteSettings &settings) {
                  return Route(settings, [page](QWidget *parent) { return page(parent); });
              },
              routeName, size) {}

    // A navigator whose pages come from `routes`, starting at `initialRoute`.
    TestWindow(RouteFactory routes, const QString &initialRoute, QSize size,
               const Holders &holders = registerStateHolders) {
        OverlayHost::setAnimationsEnabled(false);
        holders(m_root);
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("testWindow"));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_scope = new ProviderScope(&m_root, m_window.get());
        m_navigator = new Navigator(
            [this, routes](const RouteSettings &settings) {
                m_routesAsked << settings.name;
                return routes(settings);
            },
            initialRoute, m_scope);
        m_navigator->setObjectName(QStringLiteral("navigator"));
        m_scope->setChild(m_navigator);
        layout->addWidget(m_scope);
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("test window not exposed");
    }

    virtual ~TestWindow() {
        if (OverlayHost *host = OverlayHost::of(m_window.get()))
            host->closeAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    QWidget *window() const { return m_window.get(); }
    ProviderRoot &root() { return m_root; }
    UserProvider &users() { return m_root.read<UserProvider>(); }
    Navigator *navigator() const { return m_navigator; }
    QWidget *page() const { return m_navigator->currentPage(); }
    // Every route name the navigator asked for, in order.
    const QStringList &routesAsked() const { return m_routesAsked; }

    // The visible widget of that type and name that was made last; null when none is.
    template <class T = QWidget> T *find(const QString &name) const {
        const QList<T *> all = m_window->findChildren<T *>(name);
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    template <class T = QWidget> QList<T *> findAll(const QString &name) const {
        QList<T *> shown;
        for (T *widget : m_window->findChildren<T *>(name))
            if (widget->isVisible())
                shown.append(widget);
        return shown;
    }

    // The text of the visible label of that name; "<none>" when there is none.
    // The label's text as it reads: the invisible word joiners that keep a number whole on its
    // line are left out.
    QString textOf(const QString &name) const {
        if (QLabel *label = find<QLabel>(name))
            return label->text().remove(QChar(0x2060));
        return QStringLiteral("<none>");
    }

    // The title and the subtitle of the visible card made last; "<none>" when no card is shown.
    QString cardTitle() const {
        const DataTableCard *card = find<DataTableCard>(QString());
        return card ? card->title() : QStringLiteral("<none>");
    }
    QString cardSubtitle() const {
        const DataTableCard *card = find<DataTableCard>(QString());
        return card ? card->subtitle() : QStringLiteral("<none>");
    }

    // The figure and the pill of the visible summary band of that name; "<none>" when none is.
    QString bandFigure(const QString &name) const {
        const SummaryBand *band = find<SummaryBand>(name);
        return band ? band->figure() : QStringLiteral("<none>");
    }
    QString bandPill(const QString &name) const {
        const SummaryBand *band = find<SummaryBand>(name);
        return band ? band->pill() : QStringLiteral("<none>");
    }

    // The text of the snack bar on screen, empty when none is.
    QString snackText() const {
        QLabel *label = find<QLabel>(QStringLiteral("snackBarText"));
        return label ? label->text() : QString();
    }
    QColor snackColour() const {
        for (SnackBar *bar : m_window->findChildren<SnackBar *>())
            if (bar->isVisible())
                return bar->options().background;
        return {};
    }

    // The snack bar its host shows now (null when none), its text and colour.
    SnackBar *snackBar() const {
        SnackBarHost *host = SnackBarHost::of(m_window.get());
        return host ? host->current() : nullptr;
    }
    QString snackBarText() const { return snackBar() ? snackBar()->text() : QString(); }
    QColor snackBarColour() const {
        return snackBar() ? snackBar()->options().background : QColor();
    }

    // How many overlays (dialogs, panels) are open.
    int openOverlays() const {
        OverlayHost *host = OverlayHost::of(m_window.get());
        return host ? int(host->routes().size()) : 0;
    }

    // The open side panels (top last).
    QList<QWidget *> panels() const { return findAll(QStringLiteral("sidePanel")); }
    QWidget *topPanel() const {
        const QList<QWidget *> open = panels();
        return open.isEmpty() ? nullptr : open.last();
    }

    // The visible list of painted rows made last (see support/list_rows.h).
    RecordListView *listView() const { return ListRows::view(m_window.get()); }

private:
    ProviderRoot m_root;
    std::unique_ptr<QWidget> m_window;
    ProviderScope *m_scope = nullptr;
    Navigator *m_navigator = nullptr;
    QStringList m_routesAsked;
};
