/*
 * Puts the page's frame, its empty card and the painted rows into one scrolling column and keeps
 * them in step with the provider's points. The path from data to widgets is rebuild: it takes the
 * provider's grouped points, hands them to the model and refits the view's height. The view only
 * reports clicks by row number; the screen looks the row up in the model, asks the user through a
 * menu or dialog and passes the write to the provider. These steps are coroutines that may outlive
 * the page, so pointers used after a wait are guarded and tested first.
 */
#include "screens/observations/observation_library_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/observation_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/load_failure_bar.h"
#include "records/lists/record_list_parts.h"
#include "records/store/list_release.h"
#include "screens/observations/add_observation_dialog.h"
#include "screens/observations/observation_library_model.h"
#include "screens/observations/observation_library_view.h"
#include "screens/observations/rename_checkpoint_dialog.h"
#include "ui/app_icon.h"
#include "ui/popup_menu.h"
#include "ui/refreshable_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

ObservationLibraryScreen::ObservationLibraryScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("observationLibraryScreen"));
    // The add button's handler, the dialog's callback and the pull handler hold this guarded
    // pointer, so one that runs after the page is gone finds null and does nothing.
    QPointer<ObservationLibraryScreen> self(this);
    AppScaffold::Fields fields;
    fields.currentRoute = Routes::observationLibrary;
    fields.title = QStringLiteral("Observation Library");
    fields.addTooltip = QStringLiteral("Add Observation");
    fields.onAdd = [self] {
        if (self)
            showAddObservationDialog(self, [self] {
                if (self)
                    self->rebuild();
            });
    };
    AppScaffold *scaffold = RecordListParts::frame(this, std::move(fields));
    RecordListParts::ScrollColumn parts =
        RecordListParts::scrollColumn(scaffold->body(), QStringLiteral("observationColumn"), 0,
                                      [self]() { return reloadLibrary(self); });
    m_scroll = parts.scroll;
    m_column = parts.columnLayout;
    parts.columnLayout->setContentsMargins(0, 12, 0, 16);

    m_empty = new QWidget(parts.column);
    m_empty->setObjectName(QStringLiteral("emptyLibrary"));
    m_empty->setAttribute(Qt::WA_StyledBackground);
    m_empty->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#emptyLibrary { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: 12px; }")));
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 40, 24, 40);
    emptyColumn->setSpacing(10);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(AppIcon::pixmap(QStringLiteral("list-checks"), AppTheme::mutedIcon, 40));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setStyleSheet(QStringLiteral("border: none;"));
    emptyColumn->addWidget(emptyIcon);
    QLabel *emptyText = RecordUi::centredText(QStringLiteral("No Data Found"), m_empty);
    emptyText->setStyleSheet(emptyText->styleSheet() + QStringLiteral(" border: none;"));
    emptyColumn->addWidget(emptyText);
    parts.columnLayout->addWidget(m_empty);

    m_model = new ObservationLibraryModel(this);
    m_view = new ObservationLibraryView(parts.column);
    m_view->setModel(m_model);
    parts.columnLayout->addWidget(m_view);
    parts.columnLayout->addStretch(1);

    // Folding changes the number of rows, and the view does not follow that by itself, so its
    // fixed height is set again right after the toggle.
    connect(m_view, &ObservationLibraryView::foldRequested, this, [this](int row) {
        m_model->toggle(row);
        m_view->fitHeight();
    });
    connect(m_view, &ObservationLibraryView::menuRequested, this,
            [this](int row, const QRect &button) { openMenu(row, button); });
    // The ids are copied into the coroutine's own parameter, so they stay whole when a rebuild
    // replaces the row they came from.
    connect(m_view, &ObservationLibraryView::deleteCategoryRequested, this, [this](int row) {
        if (const auto *shown = m_model->rowAt(row))
            deleteCategory(shown->categoryPointIds);
    });

    rebuild();
}

ObservationProvider *ObservationLibraryScreen::holder() {
    return RecordListParts::followHolder(this, m_holder, &ObservationLibraryScreen::rebuild);
}

void ObservationLibraryScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the fetches, so hiding and showing the page again neither rebuilds nor loads a
    // second time from here.
    m_started = true;
    rebuild();
    // After the first frame: the points, and the metadata beside them.
    QTimer::singleShot(0, this, [this] {
        // Neither call is awaited, so the metadata request does not wait for the points as it does
        // in reloadLibrary.
        if (ObservationProvider *points = holder()) {
            points->fetchPoints();
            points->fetchMetadata();
        }
    });
}

// Draws the provider's present state, or returns early when the shown state matches it. Without a
// provider it passes an empty group list on and does not set m_built, so the first provider found
// is drawn in full.
void ObservationLibraryScreen::rebuild() {
    ObservationProvider *points = holder();
    // While a retry runs the rows held show; after it, the failure again or the new rows.
    std::optional<QString> failure;
    if (points && !points->isLoadingPoints())
        failure = points->loadFailure();
    // A notification that changed neither the points, the metadata nor the failure draws nothing
    // again.
    if (points && m_built && m_shownPoints.isSharedWith(points->points()) &&
        m_shownMetadata == points->metadata() && m_shownFailure == failure)
        return;
    // The rows shown until the new groups replace them point into the list shown so far.
    QList<ObservationPointModel> previous;
    if (points) {
        // Holding this copy does two jobs: QList shares its storage, so isSharedWith can tell an
        // unchanged list without comparing points, and the storage stays alive for the row
        // pointers. The old list moves to previous for the same reason, since the model still
        // points into it until setGroups.
        previous = std::exchange(m_shownPoints, points->points());
        m_shownMetadata = points->metadata();
        m_shownFailure = failure;
        m_built = true;
    }
    QList<ObservationProvider::Group> groups;
    if (points)
        groups = points->groupedPoints();
    QPointer<ObservationLibraryScreen> self(this);
    LoadFailureBar::follow(m_failureBar, m_column, 0, failure, groups.isEmpty(),
                           [self] { reloadLibrary(self); });
    // Three cases: groups show the view; no groups and no failure show the empty card; no groups
    // with a failure hide both and leave the failure bar to speak.
    m_empty->setVisible(groups.isEmpty() && !failure);
    m_view->setVisible(!groups.isEmpty());
    m_model->setGroups(std::move(groups));
    m_view->fitHeight();
    ListRelease::drop(std::move(previous));
}

// The screen is needed only to find the provider; from there a guarded pointer to the provider
// carries the work, so the metadata still loads if the page closes while the points are on their
// way.
QCoro::Task<> ObservationLibraryScreen::reloadLibrary(QPointer<ObservationLibraryScreen> screen) {
    if (!screen)
        co_return;
    QPointer<ObservationProvider> points = screen->holder();
    if (!points)
        co_return;
    co_await points->fetchPoints();
    if (points)
        co_await points->fetchMetadata();
}

QCoro::Task<> ObservationLibraryScreen::openMenu(int row, QRect button) {
    QPointer<ObservationLibraryScreen> self(this);
    const auto *shown = m_model->rowAt(row);
    if (!shown || !shown->point)
        co_return;
    // Copied because a rebuild during the waits below may replace the rows and drop the list that
    // shown->point refers to.
    const ObservationPointModel point = *shown->point;
    PopupMenuOptions options;
    // Lines the menu's right edge up with the button's, at the menu's least width: a button ending
    // at x 774 and a least width of 200 would put the menu at x 574.
    options.offset = QPoint(button.right() - options.minWidth, button.bottom());
    QList<PopupMenuItem> items = RecordUi::editDeleteMenu();
    const std::optional<QString> chosen =
        co_await showPopupMenu(m_view->viewport(), std::move(items), options);
    if (!self || !chosen)
        co_return;
    if (*chosen == QLatin1String("edit")) {
        const std::optional<QString> name =
            co_await RenameCheckpointDialog::ask(this, point.checkpointName);
        if (self && name)
            co_await self->rename(point.id, *name, point.categoryId);
    } else if (*chosen == QLatin1String("delete")) {
        RecordUi::ConfirmTexts question{
            QStringLiteral("Are You Sure?"),
            QStringLiteral("You will not be able to recover this data afterwards!"),
            QStringLiteral("Cancel"), QStringLiteral("Yes, delete!")};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (self && confirmed)
            co_await self->deletePoint(point.id);
    }
}

QCoro::Task<> ObservationLibraryScreen::rename(qint64 pointId, QString name, qint64 categoryId) {
    ObservationProvider *points = holder();
    if (!points)
        co_return;
    QCoro::Task<WriteOutcome> write =
        points->updateObservation(pointId, std::move(name), categoryId);
    RecordFormSave::Texts texts(QStringLiteral("Updated successfully"),
                                QStringLiteral("Update failed"), true);
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        QPointer<QWidget>(this), [](bool) {}, std::move(write), std::move(texts));
    co_await std::move(saving);
}

QCoro::Task<> ObservationLibraryScreen::deletePoint(qint64 pointId) {
    ObservationProvider *points = holder();
    if (!points)
        co_return;
    QCoro::Task<WriteOutcome> write = points->deletePoint(pointId);
    RecordFormSave::Texts texts(QStringLiteral("Observation point deleted"),
                                QStringLiteral("Failed to delete observation point"), true);
    QCoro::Task<bool> deleting = RecordFormSave::runInPlace(
        QPointer<QWidget>(this), [](bool) {}, std::move(write), std::move(texts));
    co_await std::move(deleting);
}

QCoro::Task<> ObservationLibraryScreen::deleteCategory(QList<qint64> pointIds) {
    QPointer<ObservationLibraryScreen> self(this);
    RecordUi::ConfirmTexts question{
        QStringLiteral("Are You Sure?"),
        QStringLiteral("You will delete this entire category and its points. You will not be "
                       "able to recover this data afterwards!"),
        QStringLiteral("Cancel"), QStringLiteral("Yes, delete!")};
    const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
    if (!self || !confirmed)
        co_return;
    QPointer<ObservationProvider> points = holder();
    // A failure does not end the loop: if the second of three deletes fails, the third is still
    // sent and the closing message is the failure one. With no ids the loop is skipped and the
    // result counts as done.
    bool allDone = true;
    // One after another; the rest stop when the page closes (the user left the category).
    for (qint64 id : pointIds) {
        if (!self || !points)
            co_return;
        const WriteOutcome outcome = co_await points->deletePoint(id);
        allDone = allDone && outcome.ok;
    }
    if (!self)
        co_return;
    if (allDone)
        RecordUi::showSuccess(this, QStringLiteral("Category deleted"));
    else
        RecordUi::showFailure(this, QStringLiteral("Failed to delete some points in category"));
}
