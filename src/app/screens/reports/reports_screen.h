#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppDatePicker;
class AppDropdown;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QVBoxLayout;
class InventoryProvider;
class ReportTable;
class ReportsProvider;
class UserProvider;

// "/reports": the server's reports in four tabs, SERVICES, PRODUCT STOCK, PRODUCT USAGE and
// EMP. SERVICES, each a column of its filters, an action row (PDF, print, excel and the search)
// and its tables, all read from ReportsProvider and redrawn when it notifies. The date fields show
// the range the reports were loaded for; picking a date loads nothing until "Go". The search
// filters the tables of every tab; an export takes the rows shown, or says that the report failed.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget *parent = nullptr);
    ~ReportsScreen() override;

    QTabWidget *tabs() const { return m_tabs; }

private:
    void afterFirstFrame();
    void refresh();
    void buildDropdowns();
    // The product and employee filters offer the holders' lists, which follow records added
    // anywhere; the reports' metadata stands in only while a list is not known.
    void showFollowedChoices();

    QWidget *servicesTab(QWidget *parent);
    QWidget *stockTab(QWidget *parent);
    QWidget *usageTab(QWidget *parent);
    QWidget *employeeTab(QWidget *parent);
    // The tab's column in a vertical scroll, 20 pixels from the edges.
    QVBoxLayout *tabColumn(const QString &name, QWidget **page, QWidget *parent);
    QWidget *dateRow(const QString &prefix);
    QWidget *actionRow(ReportTable *table, const QString &title);
    void exportTable(ReportTable *table, QString title, const QString &mode);
    void search(const QString &text);
    void pickedDate(AppDatePicker *picker);
    void go(void (*fetch)(ReportsProvider &), bool withDates);

    QPointer<ReportsProvider> m_holder;
    QPointer<InventoryProvider> m_inventory;
    QPointer<UserProvider> m_users;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QProgressBar *m_progress = nullptr;
    QTabWidget *m_tabs = nullptr;
    ReportTable *m_services = nullptr;
    ReportTable *m_stock = nullptr;
    ReportTable *m_usage = nullptr;
    ReportTable *m_performance = nullptr;
    ReportTable *m_employeeServices = nullptr;
    QLabel *m_detailsHeading = nullptr;
    QList<AppDatePicker *> m_startFields;
    QList<AppDatePicker *> m_endFields;
    QList<QLineEdit *> m_searchFields;
    QList<QVBoxLayout *> m_columns; // each tab's column, in the tabs' order
    // Where each tab's dropdown row goes once the metadata is held.
    QVBoxLayout *m_stockFilters = nullptr;
    QVBoxLayout *m_usageFilters = nullptr;
    QVBoxLayout *m_employeeFilters = nullptr;
    AppDropdown *m_stockManufacturer = nullptr;
    AppDropdown *m_stockProduct = nullptr;
    AppDropdown *m_usageManufacturer = nullptr;
    AppDropdown *m_usageProduct = nullptr;
    AppDropdown *m_employee = nullptr;
};
