#pragma once

#include <QListView>
#include <QRect>

// The library's painted rows (ObservationLibraryModel): cards per vehicle model group, category
// sections with their delete button, the checkpoints' table with a menu button per row. As tall
// as its rows: the page scrolls (and pulls to refresh), the wheel passes on to it.
class ObservationLibraryView : public QListView {
    Q_OBJECT
public:
    explicit ObservationLibraryView(QWidget *parent = nullptr);

    // Where a row's controls stand in the viewport (empty when the row has none).
    QRect foldRect(int row) const;
    QRect deleteRect(int row) const;
    QRect menuRect(int row) const;

    void fitHeight();

signals:
    void foldRequested(int row);
    void deleteCategoryRequested(int row);
    void menuRequested(int row, const QRect &button);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
