/*
 * Flattens groups of categories and points into one list of rows for a view, leaving out what is
 * folded. The groups and the set of folded keys are the source, and m_rows is derived from them:
 * setGroups() and toggle() change a source and then call rebuild(), which resets the model.
 */
#include "screens/observations/observation_library_model.h"

#include <QSize>

ObservationLibraryModel::ObservationLibraryModel(QObject *parent)
    : QAbstractListModel(parent) {}

// Fold keys are kept, so a group with the same name stays folded after a refresh. Rows hold bare
// pointers to the points, which must stay alive until the next call.
void ObservationLibraryModel::setGroups(QList<ObservationProvider::Group> groups) {
    m_groups = std::move(groups);
    rebuild();
}

// Rows without a fold key, such as points and column headings, are ignored. The shown pointer
// refers into m_rows and must not be used after rebuild().
void ObservationLibraryModel::toggle(int row) {
    const Row *shown = rowAt(row);
    if (!shown || shown->foldKey.isEmpty())
        return;
    if (m_folded.contains(shown->foldKey))
        m_folded.remove(shown->foldKey);
    else
        m_folded.insert(shown->foldKey);
    rebuild();
}

void ObservationLibraryModel::rebuild() {
    beginResetModel();
    m_rows.clear();
    qsizetype count = 0;
    for (const ObservationProvider::Group &group : std::as_const(m_groups)) {
        // Two for the group's heading and end, then two per category for title and columns.
        // Categories of 3 and 1 points give 2 + 5 + 3 = 10 rows, an upper limit since folding
        // drops some.
        count += 2;
        for (const ObservationProvider::Category &category : group.categories)
            count += 2 + category.points.size();
    }
    m_rows.reserve(count);
    for (const ObservationProvider::Group &group : std::as_const(m_groups)) {
        Row heading;
        heading.kind = Kind::Group;
        heading.text = group.modelName;
        heading.foldKey = group.modelName;
        heading.folded = m_folded.contains(heading.foldKey);
        const bool groupFolded = heading.folded;
        m_rows.append(std::move(heading));
        if (!groupFolded) {
            for (const ObservationProvider::Category &category : group.categories) {
                Row title;
                title.kind = Kind::Category;
                title.text = category.name;
                // Joining both names lets the same category fold separately under each model.
                title.foldKey = group.modelName + QLatin1Char('\n') + category.name;
                title.folded = m_folded.contains(title.foldKey);
                // Gathered before the folded check, so a folded category still carries the ids of
                // its hidden points.
                title.categoryPointIds.reserve(category.points.size());
                for (const ObservationPointModel *point : category.points)
                    title.categoryPointIds.append(point->id);
                const bool categoryFolded = title.folded;
                m_rows.append(std::move(title));
                if (categoryFolded)
                    continue;
                Row columns;
                columns.kind = Kind::Columns;
                m_rows.append(std::move(columns));
                int number = 0;
                for (const ObservationPointModel *point : category.points) {
                    Row line;
                    line.kind = Kind::Point;
                    line.number = ++number;
                    line.point = point;
                    m_rows.append(std::move(line));
                }
            }
        }
        // Added for a folded group too, which therefore takes two rows.
        Row end;
        end.kind = Kind::GroupEnd;
        m_rows.append(std::move(end));
    }
    endResetModel();
}

int ObservationLibraryModel::rowCount(const QModelIndex &parent) const {
    // A flat list has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

const ObservationLibraryModel::Row *ObservationLibraryModel::rowAt(int row) const {
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

QVariant ObservationLibraryModel::data(const QModelIndex &index, int role) const {
    const Row *row = rowAt(index.row());
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The number and name are joined by a tab, as in "3\tBrakes".
        return row->kind == Kind::Point
                   ? QString::number(row->number) + QLatin1Char('\t') + row->name()
                   : row->name();
    case Qt::SizeHintRole:
        return QSize(0, rowHeight);
    default:
        return {};
    }
}
