#include "screens/reports/report_table.h"

#include "core/app_theme.h"
#include "screens/reports/report_cell_delegate.h"
#include "screens/reports/report_table_model.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_table_view.h"
#include "ui/scroll_bar_in_sight.h"
#include "ui/search_index.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

const QString ReportTable::failedText = QStringLiteral("Failed to load report");

namespace {

constexpr int minReportColumnWidth = 48;
constexpr int maxReportColumnWidth = 320;

} // namespace

ReportTable::ReportTable(QAbstractItemModel *model, ReportTexts *texts, const QString &objectName,
                         QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_index(std::make_shared<SearchIndex>()) {
    // The table's and the failure text's looks are set here, before they exist: a sheet set on a
    // table already made polishes it and its header again (milliseconds per table).
    setStyleSheet(AppTheme::sheet(
        QStringLiteral(
            "QTableView#%1 { background: @white; border-top: 1px solid @cardBorder;"
            " border-bottom: 1px solid @cardBorder; }"
            " QTableView#%1 QHeaderView::section { background: @white; color: @appBarForeground;"
            " border: none; border-bottom: 1px solid @cardBorder; padding: 0 10px; height: 48px; }"
            " QLabel#reportFailedText { color: @error; }")
            .arg(objectName)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    model->setParent(this);
    m_proxy = new RecordFilterProxy(this);
    // The texts are made at the first search after a load: a report that is only looked at
    // costs no search texts.
    m_proxy->setMatcher([this](int row, const QString &query) {
        if (!m_indexMade) {
            m_index->clear();
            m_index->reserve(m_texts->reportRows());
            const int columns = int(m_texts->headings().size());
            for (int record = 0; record < m_texts->reportRows(); ++record)
                m_index->add([this, record, columns](SearchKey &key) {
                    for (int cell = 1; cell < columns; ++cell)
                        key.addAnyCase(m_texts->cellText(record, cell));
                });
            m_indexMade = true;
        }
        m_index->search(query);
        return m_index->holds(row);
    });
    // The search texts are stale from the moment the rows change: connected before the proxy,
    // so that the proxy's filtering of the changed rows already asks the new texts.
    const auto stale = [this] { m_indexMade = false; };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
    m_proxy->setSourceModel(model);

    m_view = new RecordTableView(this);
    m_view->setObjectName(objectName);
    m_view->setModel(m_proxy);
    m_view->setRowHeight(rowHeight);
    m_view->setItemDelegate(new ReportCellDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    QFont bold = m_view->horizontalHeader()->font();
    bold.setBold(true);
    m_view->horizontalHeader()->setFont(bold);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    column->addWidget(m_view, 1);
    // Wider than its tab, the table shows its sideways bar (its last columns are not left to an
    // undiscoverable drag); taller than its tab, that bar below its rows follows the tab.
    m_view->setProperty("keepsScrollBars", true);
    ScrollBarInSight::install(m_view, m_view->horizontalScrollBar());

    m_failedLabel = new QLabel(failedText, this);
    m_failedLabel->setObjectName(QStringLiteral("reportFailedText"));
    m_failedLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_failedLabel->hide();
    column->addWidget(m_failedLabel);
    // A table that keeps to its rows leaves the room below it to the tab.
    column->addStretch(0);

    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &ReportTable::fitHeight);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &ReportTable::fitHeight);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &ReportTable::fitHeight);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &ReportTable::fitHeight);
    fitColumns();
    fitHeight();
}

ReportTable::~ReportTable() = default;

QAbstractItemModel *ReportTable::shownRows() const {
    return m_proxy;
}

void ReportTable::reportLoaded() {
    // A query held over a load was already asked of the new rows as the model changed them.
    fitColumns();
    fitHeight();
}

void ReportTable::setFailed(bool failed) {
    m_failed = failed;
    m_failedLabel->setVisible(failed);
}

void ReportTable::setQuery(const QString &text) {
    m_proxy->setQuery(SearchIndex::fold(text.trimmed()));
}

void ReportTable::setMaxVisibleRows(int rows) {
    m_maxVisibleRows = rows;
    fitHeight();
}

QStringList ReportTable::headings() const {
    return m_texts->headings();
}

QList<QStringList> ReportTable::exportRows() const {
    QList<QStringList> rows;
    const int shown = m_proxy->rowCount();
    rows.reserve(shown);
    for (int row = 0; row < shown; ++row)
        rows.append(m_texts->exportRow(m_proxy->mapToSource(m_proxy->index(row, 0)).row()));
    return rows;
}

void ReportTable::fitColumns() {
    const QStringList titles = m_texts->headings();
    const QFontMetrics headingMetrics(m_view->horizontalHeader()->font());
    const QFontMetrics cellMetrics(m_view->font());
    const int sample = std::min(m_texts->reportRows(), sampledRows);
    const int space = 2 * ReportCellDelegate::padding + 4;
    for (int column = 0; column < titles.size(); ++column) {
        int width = m_texts->fixedWidth(column);
        if (width <= 0) {
            // Shaping a text costs far more than counting its letters: only the sample's longest
            // lines are measured.
            QStringList longest;
            for (int row = 0; row < sample; ++row)
                for (const QString &line : m_texts->cellText(row, column).split(QLatin1Char('\n')))
                    if (longest.size() < measuredLines ||
                        line.size() > longest.constLast().size()) {
                        const auto at = std::upper_bound(
                            longest.begin(), longest.end(), line,
                            [](const QString &a, const QString &b) { return a.size() > b.size(); });
                        longest.insert(at, line);
                        if (longest.size() > measuredLines)
                            longest.removeLast();
                    }
            width = headingMetrics.horizontalAdvance(titles.at(column));
            for (const QString &line : std::as_const(longest))
                width = std::max(width, cellMetrics.horizontalAdvance(line));
            width = std::clamp(width + space, minReportColumnWidth, maxReportColumnWidth);
        }
        m_view->horizontalHeader()->resizeSection(column, width);
    }
}

void ReportTable::fitHeight() {
    const int rows = m_proxy->rowCount();
    const int header = m_view->horizontalHeader()->sizeHint().height();
    const int scrollBar = m_view->horizontalScrollBar()->sizeHint().height();
    if (rows == 0) {
        m_view->setFixedHeight(header + 2);
        return;
    }
    if (m_maxVisibleRows > 0) {
        m_view->setFixedHeight(header + std::min(rows, m_maxVisibleRows) * rowHeight + scrollBar +
                               2);
        return;
    }
    m_view->setMinimumHeight(header + 2 * rowHeight);
    m_view->setMaximumHeight(QWIDGETSIZE_MAX);
}
