#pragma once

#include "ui/record_table_model.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a report table gives its view, its search and its export, whatever its row type: the
// headings, each cell's text as shown and each row's texts as exported.
class ReportTexts {
public:
    virtual ~ReportTexts() = default;
    virtual QStringList headings() const = 0;
    virtual int reportRows() const = 0;
    // As the cell shows it; column 0 is the row's place in the report, from 1.
    virtual QString cellText(int row, int column) const = 0;
    virtual QStringList exportRow(int row) const = 0;
    // A column's width fixed by the report (pixels), 0 when measured from its texts.
    virtual int fixedWidth(int column) const = 0;
};

// One report's rows in columns: "#" first (the row's place in the report, kept under a search),
// then the report's own cells. A cell may give another text to the export (a line break shown,
// " - " exported) and a colour of its own.
template <class Row> class ReportTableModel : public RecordTableModel<Row>, public ReportTexts {
    using Base = RecordTableModel<Row>;

public:
    struct Cell {
        QString title;
        std::function<QString(const Row &)> text;
        std::function<QString(const Row &)> exported = {};
        std::function<std::optional<QColor>(const Row &)> colour = {};
        int width = 0;
    };

    explicit ReportTableModel(QList<Cell> cells, QObject *parent = nullptr)
        : Base(columnsOf(cells), parent)
        , m_cells(std::move(cells)) {}

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= reportRows())
            return {};
        const int column = index.column();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return cellText(index.row(), column);
        if (role == Qt::ForegroundRole && column > 0 && column <= m_cells.size()) {
            const Cell &cell = m_cells.at(column - 1);
            if (cell.colour)
                if (const std::optional<QColor> colour =
                        cell.colour(Base::records().at(index.row())))
                    return *colour;
        }
        return Base::data(index, role);
    }

    QStringList headings() const override {
        QStringList titles{QStringLiteral("#")};
        for (const Cell &cell : m_cells)
            titles << cell.title;
        return titles;
    }
    int reportRows() const override { return int(Base::records().size()); }
    QString cellText(int row, int column) const override {
        if (column == 0)
            return QString::number(row + 1);
        return m_cells.at(column - 1).text(Base::records().at(row));
    }
    QStringList exportRow(int row) const override {
        const Row &record = Base::records().at(row);
        QStringList texts{QString::number(row + 1)};
        for (const Cell &cell : m_cells)
            texts << (cell.exported ? cell.exported(record) : cell.text(record));
        return texts;
    }
    int fixedWidth(int column) const override {
        return column > 0 && column <= m_cells.size() ? m_cells.at(column - 1).width : 0;
    }

private:
    static QList<typename Base::Column> columnsOf(const QList<Cell> &cells) {
        QList<typename Base::Column> columns{
            {QStringLiteral("#"), [](const Row &) { return QVariant(); }}};
        for (const Cell &cell : cells)
            columns.append(
                {cell.title, [text = cell.text](const Row &row) { return QVariant(text(row)); }});
        return columns;
    }

    QList<Cell> m_cells;
};
