#pragma once

// The job-card queue as a user works it in an e2e walk: a job number's row, its status and the
// steps its menu offers, and a step chosen from that menu.

#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_process_screen.h"
#include "screens/jobcards/jobcard_table.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "shell/shell_root_fixtures.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"

#include <QAbstractButton>
#include <QTest>

namespace E2eQueue {

// The queue's row of that job number, -1 when none shows.
inline int row(JobCardListScreen *queue, const QString &jobNo) {
    JobCardTable *table = queue ? queue->jobCardTable() : nullptr;
    if (!table)
        return -1;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, 0).data().toString() == jobNo)
            return row;
    return -1;
}

// The text of the row's column (0 the job number, 2 the customer, 6 the status).
inline QString cell(JobCardListScreen *queue, const QString &jobNo, int column) {
    const int at = row(queue, jobNo);
    return at < 0 ? QString() : queue->jobCardTable()->model()->index(at, column).data().toString();
}

inline QString status(JobCardListScreen *queue, const QString &jobNo) {
    return cell(queue, jobNo, 6);
}

// The job card the row shows.
inline const JobCardModel *record(JobCardListScreen *queue, const QString &jobNo) {
    const int at = row(queue, jobNo);
    return at < 0 ? nullptr
                  : JobCardTableModel::recordOf(queue->jobCardTable()->model()->index(at, 0));
}

// The steps the row's menu offers now.
inline QStringList menu(JobCardListScreen *queue, const QString &jobNo) {
    const JobCardModel *shown = record(queue, jobNo);
    return shown ? JobCardTableModel::menuFor(*shown) : QStringList();
}

inline bool choose(ShellRootFixtures::AppWindow &window, JobCardListScreen *queue,
                   const QString &jobNo, const QString &step) {
    const int at = row(queue, jobNo);
    if (at < 0)
        return false;
    QTest::mouseClick(queue->jobCardTable()->viewport(), Qt::LeftButton, {},
                      queue->menuButtonRect(at).center());
    QAbstractButton *entry = nullptr;
    if (!TestWait::until([&] { return (entry = popupMenuEntry(window.window(), step)); }))
        return false;
    entry->click();
    return true;
}

// The row's "process" step done in the side panel with the kilometres typed; false when the panel
// did not show ready or has no field or button to use.
inline bool process(ShellRootFixtures::AppWindow &window, JobCardListScreen *queue,
                    const QString &jobNo, const QString &kms) {
    if (!choose(window, queue, jobNo, QStringLiteral("process")))
        return false;
    JobCardProcessScreen *panel = nullptr;
    if (!TestWait::until([&] {
            panel = window.visible<JobCardProcessScreen>(QStringLiteral("jobCardProcessScreen"));
            return panel && !panel->isLoading();
        }))
        return false;
    auto *field = panel->findChild<AppTextField *>(QStringLiteral("kmsField"));
    auto *submit = panel->findChild<BusyButton *>(QStringLiteral("submitButton"));
    if (!field || !submit || !TestInput::retype(field, kms))
        return false;
    submit->click();
    return true;
}

} // namespace E2eQueue
