#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What one painted card shows: a bold title over a grey subtitle, an optional pill at the right,
// then one value per line beside its label.
struct LabelledCardRow {
    QString id;
    QString title;
    QString subtitle;
    QString badge; // empty: no pill
    QStringList values;
    bool canDelete = true;

    QString displayText() const { return title; }
};

// Paints a LabelledCardRow as a card with rounded corners: the heading, a divider and the labelled
// lines when there are labels, and the row's buttons at the bottom right. The pill's colours come
// from its text (`pillColours`).
class LabelledCardDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    using RowOf = std::optional<LabelledCardRow> (*)(const QModelIndex &index);
    using PillColours = std::pair<QColor, QColor> (*)(const QString &badge); // text, fill

    LabelledCardDelegate(QStringList labels, RowOf rowOf, PillColours pillColours,
                         QObject *parent = nullptr);

    // The card of a RowListModel<Row> whose Row has LabelledCardRow's texts.
    template <class Row> static std::optional<LabelledCardRow> rowsOf(const QModelIndex &index) {
        std::optional<Row> row = RowListModel<Row>::rowOf(index);
        if (!row)
            return std::nullopt;
        return LabelledCardRow{row->id,    row->title,  row->subtitle,
                               row->badge, row->values, row->canDelete};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    int headerHeight() const;
    int lineHeight() const;

    QStringList m_labels;
    RowOf m_rowOf;
    PillColours m_pillColours;
    QFont m_title;
    QFont m_text;
    QFont m_value;
    QFont m_badge;
};
