#pragma once

#include "models/report_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QRect>
#include <QWidget>

class AppTextField;
class ComplianceProvider;
class ComplianceTableModel;
class DataTableCard;
class QAction;
class QLabel;
class RecordTableView;
class RefreshableScrollArea;

// The registration-tax overview ("/compliance"): four summary cards over every held record, the
// search box (it opens with the holder's query, which outlives the page), and the tax table of
// the records that match, each row with an Edit and Delete menu; a row whose create is still
// running offers none. The records load once the first frame is shown, and again on a pull.
// The table is built when there is first a row to show.
//
// Object names for tests: "searchField", "totalRecordsValue", "validCountValue",
// "expiringSoonValue", "statutoryTaxValue", "complianceCard", "complianceTable", "emptyIcon",
// "centredText".
class ComplianceScreen : public QWidget {
    Q_OBJECT
public:
    explicit ComplianceScreen(QWidget *parent = nullptr);
    ~ComplianceScreen() override;

    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    // Null until a row is first shown.
    RecordTableView *tableView() const { return m_table; }
    // Where the row's menu button stands in the table's viewport (empty when it shows none).
    QRect menuButtonRect(int row) const;

    // The holder's records again (pull-to-refresh).
    QCoro::Task<> reload();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComplianceProvider *holder() const;
    void afterFirstFrame();
    void refresh();
    void buildTable();
    void fitTable();
    void onSearchEdited(const QString &text);
    void onMenuButton(const QModelIndex &index);
    QCoro::Task<> openMenu(ComplianceModel record, QRect cell);
    QCoro::Task<> edit(ComplianceModel record);
    QCoro::Task<> confirmDelete(ComplianceModel record);

    QPointer<ComplianceProvider> m_holder;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QAction *m_clearAction = nullptr;
    QLabel *m_totalValue = nullptr;
    QLabel *m_validValue = nullptr;
    QLabel *m_expiringValue = nullptr;
    QLabel *m_taxValue = nullptr;
    DataTableCard *m_card = nullptr;
    QWidget *m_cardBody = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyText = nullptr;
    RecordTableView *m_table = nullptr;
    ComplianceTableModel *m_model = nullptr;
    bool m_loadStarted = false;
    bool m_queryShown = false;
    bool m_showingQuery = false;
};
