#pragma once

#include "core/utils/json.h"
#include "main.h"
#include "providers/profile_provider.h"
#include "providers/setup_wizard_provider.h"
#include "support/test_app.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/snack_bar_host.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaType>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ScriptedResponse)

namespace ScreenFixtures {

inline Json json(const char *text) {
    return Json::parse(text);
}

inline QString dumped(const Json &value) {
    return QString::fromStdString(value.dump());
}

inline ScriptedResponse late(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

// A top-level window as the shell builds it: a provider scope over a navigator whose first page
// comes from `firstPage`. Only the holders these pages read are declared.
struct ShellWindow {
    ProviderRoot root;
    std::unique_ptr<ProviderScope> window;
    Navigator *navigator = nullptr;

    explicit ShellWindow(Route::PageBuilder firstPage, const QString &routeName = "/dashboard",
                         QSize size = QSize(1280, 800)) {
        OverlayHost::setAnimationsEnabled(false);
        registerStateHolders(root);
        window = std::make_unique<ProviderScope>(&root);
        window->setObjectName(QStringLiteral("testWindow"));
        navigator = new Navigator(
            [firstPage](const RouteSettings &settings) { return Route(settings, firstPage); },
            routeName);
        window->setChild(navigator);
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("test window not exposed");
    }
    ~ShellWindow() {
        OverlayHost::of(window.get())->closeAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *page() const { return navigator->currentPage(); }
    template <class T> T *find(const QString &name = QString()) const {
        return window->findChild<T *>(name);
    }
    int openOverlays() const { return int(OverlayHost::of(window.get())->routes().size()); }
    // The text of the snack bar showing now; empty when none is.
    QString snackBarText() const {
        SnackBar *bar = SnackBarHost::of(window.get())->current();
        return bar ? bar->text() : QString();
    }
    QColor snackBarColour() const {
        SnackBar *bar = SnackBarHost::of(window.get())->current();
        return bar ? bar->options().background : QColor();
    }
};

// Clicks a widget in the middle, as a user would.
inline void click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types into whatever has the keyboard focus inside `widget` (its line edit or text edit).
inline void typeInto(QWidget *input, const QString &text) {
    input->setFocus();
    QTest::keyClicks(input, text);
}

} // namespace ScreenFixtures
