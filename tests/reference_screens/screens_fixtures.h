#pragma once

#include "core/utils/json.h"
#include "main.h"
#include "providers/profile_provider.h"
#include "providers/setup_wizard_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_window.h"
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

namespace ScreenFixtures {

inline ScriptedResponse late(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

// A top-level window as the shell builds it: the test window (support/test_window.h) whose
// navigator's first page comes from `firstPage`, under the names these tests use.
struct ShellWindow : TestWindow {
    ProviderRoot &root;
    Navigator *navigator;

    explicit ShellWindow(Route::PageBuilder firstPage, const QString &routeName = "/dashboard",
                         QSize size = QSize(1280, 800))
        : TestWindow(std::move(firstPage), size, routeName)
        , root(TestWindow::root())
        , navigator(TestWindow::navigator()) {}

    // The widget of that type and name, shown or not.
    template <class T> T *find(const QString &name = QString()) const {
        return window()->findChild<T *>(name);
    }
};

using TestInput::click;
using TestInput::typeInto;

} // namespace ScreenFixtures
