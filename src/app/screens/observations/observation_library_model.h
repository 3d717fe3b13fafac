#pragma once

#include "providers/observation_provider.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// The library's rows, drawn from the grouped checkpoints: per vehicle model group a heading, per
// category a heading (with its delete button) and the column titles, then one row per checkpoint,
// and a closing row under each group's card. A folded heading hides what it holds.
class ObservationLibraryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { Group, Category, Columns, Point, GroupEnd };
    struct Row {
        Kind kind = Kind::Point;
        QString text;    // a heading's name (a checkpoint row's is its point's: `name`)
        QString foldKey; // of a heading
        bool folded = false;
        int number = 0; // a checkpoint's place in its category, from 1
        // A checkpoint row's point, where the groups point (the screen keeps the list they came
        // from): a copy per row would cost the first show of a large library its time.
        const ObservationPointModel *point = nullptr;
        QList<qint64> categoryPointIds; // of a category heading, in table order
        // The group's, category's or checkpoint's name.
        const QString &name() const { return point ? point->checkpointName : text; }
    };
    // Every row is as tall (the view lays 5,000 rows out without asking each one).
    static constexpr int rowHeight = 44;

    explicit ObservationLibraryModel(QObject *parent = nullptr);

    void setGroups(QList<ObservationProvider::Group> groups);
    // Opens or closes a heading's section.
    void toggle(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const Row *rowAt(int row) const;

private:
    void rebuild();

    QList<ObservationProvider::Group> m_groups;
    QSet<QString> m_folded;
    QList<Row> m_rows;
};
