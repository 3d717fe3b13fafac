#pragma once

#include "models/observation_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class LoadFailureBar;
class ObservationLibraryModel;
class ObservationLibraryView;
class ObservationProvider;
class QVBoxLayout;
class RefreshableScrollArea;

// The observation library ("/observation-library"): every checkpoint grouped by vehicle model and
// category in folding sections, each checkpoint with a menu to rename or delete it, each category
// with a button that deletes all its checkpoints one after another; the header's add button opens
// the add-observation dialog. The points and the metadata load once the first frame is shown, and
// again on a pull (the metadata after the points).
//
// A failed load of the points shows its reason and a retry over the checkpoints held (none: no
// empty line) in a LoadFailureBar.
//
// Object names: "observationLibraryScreen", "observationLibraryView", "emptyLibrary",
// "loadFailureBar".
class ObservationLibraryScreen : public QWidget {
    Q_OBJECT
public:
    explicit ObservationLibraryScreen(QWidget *parent = nullptr);

    ObservationLibraryView *view() const { return m_view; }
    ObservationLibraryModel *rows() const { return m_model; }
    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    // The pull: the points, then the metadata.
    static QCoro::Task<> reloadLibrary(QPointer<ObservationLibraryScreen> screen);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ObservationProvider *holder();
    void rebuild();
    QCoro::Task<> openMenu(int row, QRect button);
    QCoro::Task<> rename(qint64 pointId, QString name, qint64 categoryId);
    QCoro::Task<> deletePoint(qint64 pointId);
    QCoro::Task<> deleteCategory(QList<qint64> pointIds);

    QPointer<ObservationProvider> m_holder;
    ObservationLibraryModel *m_model = nullptr;
    ObservationLibraryView *m_view = nullptr;
    QWidget *m_empty = nullptr;
    QVBoxLayout *m_column = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    bool m_started = false;
    // What the rows were drawn from (their groups point into these points).
    QList<ObservationPointModel> m_shownPoints;
    std::optional<Json> m_shownMetadata;
    std::optional<QString> m_shownFailure;
    bool m_built = false;
};
