#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAbstractItemModel;
class QLabel;
class RecordFilterProxy;
class RecordTableView;
class ReportTexts;
class SearchIndex;

// One report's table on the page: bold headings, 60-pixel rows painted by ReportCellDelegate,
// its own scroll bars both ways, and the search of the page through a proxy (any cell but "#",
// regardless of case). The column widths are measured once per report load, from the headings and
// the first rows. With no rows it keeps to its header row; a failed report says so under it.
class ReportTable : public QWidget {
    Q_OBJECT
public:
    static const QString failedText; // "Failed to load report"
    // The rows measured for the column widths, at most.
    static constexpr int sampledRows = 200;
    // Of those, the lines measured in each column: the longest by their count of letters.
    static constexpr int measuredLines = 4;
    static constexpr int rowHeight = 60;

    // `model` is also its ReportTexts; the table takes it over. `objectName` names the view.
    ReportTable(QAbstractItemModel *model, ReportTexts *texts, const QString &objectName,
                QWidget *parent = nullptr);
    ~ReportTable() override;

    RecordTableView *view() const { return m_view; }
    QAbstractItemModel *shownRows() const;

    // A new report arrived (the model holds it): widths and height fitted to it again.
    void reportLoaded();
    void setFailed(bool failed);
    bool isFailed() const { return m_failed; }
    void setQuery(const QString &text);
    // A table that keeps to at most `rows` rows' height (the summary over the services).
    void setMaxVisibleRows(int rows);

    QStringList headings() const;
    // The export texts of the rows shown, in their order.
    QList<QStringList> exportRows() const;

private:
    void fitColumns();
    void fitHeight();

    ReportTexts *m_texts;
    RecordTableView *m_view;
    RecordFilterProxy *m_proxy;
    QLabel *m_failedLabel;
    std::shared_ptr<SearchIndex> m_index;
    bool m_indexMade = false;
    bool m_failed = false;
    int m_maxVisibleRows = 0;
};
