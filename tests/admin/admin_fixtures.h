#pragma once

// The administration pages' tests: pages opened through the application's routes against the
// fake server, and reading their tables and painted rows.

#include "composition/app_routes.h"
#include "core/app_theme.h"
#include "core/utils/json.h"
#include "records/common/elided_label.h"
#include "support/fake_rest_server.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_model.h"

#include <QAbstractItemView>
#include <QTest>
#include <memory>

namespace AdminFixtures {

inline QString headerTitle(TestWindow &screen) {
    auto *title = screen.find<ElidedLabel>(QStringLiteral("headerTitle"));
    return title ? title->text() : QStringLiteral("<none>");
}

// The page of `route` through the application's routes, once `ready` holds.
template <class Ready>
std::unique_ptr<TestWindow> openRoute(const QString &route, Ready ready,
                                      QSize size = QSize(1280, 800)) {
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, size);
    if (!TestWait::until([&] { return ready(*screen); }))
        return nullptr;
    QTest::qWait(20);
    return screen;
}

// The visible table's cells, row by row, each row's texts joined by "|".
inline QStringList tableRows(TestWindow &screen, const QString &name) {
    QStringList rows;
    auto *table = screen.find<QAbstractItemView>(name);
    if (!table)
        return rows;
    QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline int requestCount(TestApp &app, const char *method, const QString &path) {
    return int(app.server().requestsTo(method, path).size());
}

} // namespace AdminFixtures
