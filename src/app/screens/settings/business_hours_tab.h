#pragma once

#include "models/hours_entry.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class AppTextField;
class GeneralSettingProvider;
class LoadFailureBar;
class QModelIndex;
class RecordTableView;
template <class Record> class RecordFormRows;
template <class Record> class RecordTableModel;

// The BUSINESS HOURS tab: the opening hours by day and the holidays, each a table with a one-line
// form to add an entry and a delete button per row. The tables show what the store holds.
class BusinessHoursTab : public QWidget {
    Q_OBJECT
public:
    BusinessHoursTab(GeneralSettingProvider &store, QWidget *parent = nullptr);
    ~BusinessHoursTab() override;

    RecordTableView *hoursView() const { return m_hoursView; }
    RecordTableView *holidaysView() const { return m_holidaysView; }

private:
    void refresh();
    QCoro::Task<> add(bool holiday);
    QCoro::Task<> remove(bool holiday, qint64 id);
    void onClicked(bool holiday, const QModelIndex &index);

    QPointer<GeneralSettingProvider> m_store;
    LoadFailureBar *m_failureBar = nullptr;
    std::unique_ptr<RecordFormRows<HoursEntry>> m_hourRows; // the fields of each add line
    std::unique_ptr<RecordFormRows<HoursEntry>> m_holidayRows;
    QList<AppTextField *> m_hourFields;
    QList<AppTextField *> m_holidayFields;
    RecordTableModel<HoursEntry> *m_hours = nullptr;
    RecordTableModel<HoursEntry> *m_holidays = nullptr;
    RecordTableView *m_hoursView = nullptr;
    RecordTableView *m_holidaysView = nullptr;
    quint64 m_shownRevision = 0;
};
