#pragma once

#include "core/utils/json.h"
#include "records/store/write_outcome.h"
#include "ui/dropdown_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class ChoiceLoadFailure;
class GeneralSettingProvider;
class LoadFailureBar;
class QCheckBox;
class RecordFormFrame;
class UserProvider;

// The OTHER tab of the settings page: time zone, language, date format, currency, the two service
// switches, the employee jobs go to by default, the default service charge and the default
// password of new users. Saved in two steps: the time-zone section, then the general record.
//
// Values arrive from the store whenever it reads them, except in inputs the user changed, and
// UPDATE waits for a running load, so that nothing is saved over stored values unseen. The
// default password is write-only: the field starts empty and is sent only when typed. A failed
// read of the time-zone section shows its reason with a retry over the tab; an employee list that
// could not be loaded says so under "Assign Job To" ("otherEmployeeRetry"), and the stored
// employee goes back unchanged.
class OtherTab : public QWidget {
    Q_OBJECT
public:
    OtherTab(GeneralSettingProvider &store, UserProvider &users, QWidget *parent = nullptr);

    // The option lists of a dropdown, as the server offers them (exposed for tests of the rules).
    static QList<DropdownItem> dynamicItems(const QList<Json> &list,
                                            const std::optional<QString> &current);

private:
    enum class Choice { Timezone, Language, DateFormat, Currency, Employee };

    AppDropdown *dropdown(Choice choice) const;
    void refresh();
    void fillFromStore();
    void refreshItems();
    QList<Json> optionList(Choice choice) const;
    void requestSave();
    QCoro::Task<> save();
    // The time-zone section, then the general record (when held): done when both were.
    QCoro::Task<WriteOutcome> saveSteps(Json timezone, std::optional<Json> general);

    QPointer<GeneralSettingProvider> m_store;
    QPointer<UserProvider> m_users;
    RecordFormFrame *m_frame = nullptr;
    AppForm *m_form = nullptr;
    QList<AppDropdown *> m_dropdowns; // in the order of Choice
    QList<std::optional<QString>> m_chosen;
    QCheckBox *m_editService = nullptr;
    QCheckBox *m_frontendService = nullptr;
    AppTextField *m_charge = nullptr;
    AppTextField *m_password = nullptr;
    ChoiceLoadFailure *m_employeesFailure = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    QSet<QWidget *> m_touched;
    bool m_filledTimezone = false;
    bool m_filledSettings = false;
    bool m_saving = false;
    bool m_saveWaiting = false; // UPDATE was pressed while the store loaded
};
