// A booked job taken through the queue against the development backend as a user does it:
// processed in the side panel, invoiced, let out with a gate pass that the gate-pass list then
// shows; and a checkpoint added to the observation library and renamed.

#include "e2e_job_queue.h"
#include "e2e_session.h"
#include "screens/gatepasses/gatepass_list_screen.h"
#include "screens/gatepasses/gatepass_row_delegate.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_process_screen.h"
#include "screens/jobcards/jobcard_table.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "screens/observations/observation_checkpoint_fields.h"
#include "screens/observations/observation_library_model.h"
#include "screens/observations/observation_library_screen.h"
#include "screens/observations/observation_library_view.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "widgets/root_layout.h"

#include <QAbstractButton>
#include <QTest>

using namespace ShellRootFixtures;

namespace {

// Scans the model from the top and returns the first row that is a Point with exactly this name,
// so a row of another kind with the same text is passed over. The result is -1 when there is none,
// which lets callers poll for a row that has yet to arrive and check that one has gone.
int libraryRow(ObservationLibraryScreen *library, const QString &name) {
    for (int row = 0; row < library->rows()->rowCount(); ++row) {
        const auto *line = library->rows()->rowAt(row);
        if (line->kind == ObservationLibraryModel::Kind::Point && line->name() == name)
            return row;
    }
    return -1;
}

} // namespace

// Each slot builds and signs in its own E2eSession, so no window or screen pointer passes from one
// test to the other. Within a slot the steps build on each other and cannot be reordered.
class JobCardE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aBookedJobIsProcessedInvoicedAndLetOut() {
        // QSKIP returns from the slot, so this check has to stand before the session is built and
        // signed in.
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();
        const QString jobNo = QStringLiteral("JC-0002"); // in progress, not invoiced

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        // The page is polled for, since it need not be on top when pushNamed returns. The cast
        // gives null for any other screen, so the pointer taken next is known to be the queue.
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QCOMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("In Progress"));

        // Processed in the side panel.
        QVERIFY(E2eQueue::process(window, queue, jobNo, QStringLiteral("29000")));
        QTRY_COMPARE(session.snackText(),
                     QStringLiteral("Jobcard marked as completed successfully."));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Completed"));

        // Invoiced.
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")));
        CreateInvoiceDialog *invoice = nullptr;
        // The lookup is repeated on each poll until the dialog is there and has finished loading.
        // The inner parentheses make the assignment happen before the &&, which in turn keeps
        // isLoading from being called on a null pointer.
        QTRY_VERIFY((invoice = window.visible<CreateInvoiceDialog>(
                         QStringLiteral("createInvoiceDialog"))) &&
                    !invoice->isLoading());
        invoice->findChild<BusyButton *>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));
        // The two counts are added so that either success status is accepted while the total must
        // still be one. A second submit would make it 2, and a request answered with another
        // status would leave it at 0.
        QCOMPARE(session.backend().logged(
                     QStringLiteral("POST /api/v1/jobcards/2/create-invoice -> 200")) +
                     session.backend().logged(
                         QStringLiteral("POST /api/v1/jobcards/2/create-invoice -> 201")),
                 1);

        // Let out: the menu offers the gate pass once the queue knows the invoice.
        QTRY_VERIFY(E2eQueue::menu(queue, jobNo).contains(QStringLiteral("gate_pass")));
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("gate_pass")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Gate Pass created successfully"));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Gate Pass Issued"));

        // The gate-pass list shows it.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/gatepass-list"));
        QTRY_VERIFY(qobject_cast<GatePassListScreen *>(window.topPage()));
        RecordListView *passes = ListRows::view(window.topPage());
        // The count is exact, so the wait ends only at three rows. A change in the passes the
        // backend starts with has to be followed here.
        QTRY_VERIFY(passes && ListRows::count(passes) == 3);
        // These texts serve only as the failure message. The match below is made on the job number
        // of the typed row, so it does not depend on how a row is worded.
        QStringList jobs = ListRows::texts(passes, Qt::DisplayRole);
        bool listed = false;
        for (int row = 0; row < passes->model()->rowCount(); ++row) {
            const auto shown = RowListModel<GatePassRowView>::rowOf(passes->model()->index(row, 0));
            listed = listed || (shown && shown->jobNo == jobNo);
        }
        QVERIFY2(listed, qPrintable(jobs.join(QLatin1Char(','))));
    }

    void aCheckpointIsAddedAndRenamed() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/observation-library"));
        QTRY_VERIFY(qobject_cast<ObservationLibraryScreen *>(window.topPage()));
        auto *library = qobject_cast<ObservationLibraryScreen *>(window.topPage());
        // A checkpoint known to be in the library shows that its rows have loaded before anything
        // is added.
        QTRY_VERIFY(libraryRow(library, QStringLiteral("Coolant level")) >= 0);

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        ObservationCheckpointFields *fields = nullptr;
        QTRY_VERIFY((fields = window.visible<ObservationCheckpointFields>(
                         QStringLiteral("observationFields"))));
        // The categories come from the backend, slow under the sanitizers on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(fields->findChild<AppDropdown *>(QStringLiteral("categoryField"))
                                      ->items()
                                      .constFirst()
                                      .text,
                                  QStringLiteral("Engine"), 20000);
        QVERIFY(TestInput::choose(fields->findChild<AppDropdown *>(QStringLiteral("vehicleField")),
                                  QStringLiteral("General")));
        QVERIFY(TestInput::choose(fields->findChild<AppDropdown *>(QStringLiteral("categoryField")),
                                  QStringLiteral("Engine")));
        QVERIFY(
            TestInput::type(fields->findChild<AppTextField *>(QStringLiteral("checkpointField")),
                            QStringLiteral("Air filter")));
        window.visible<BusyButton>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Observation added successfully"));
        // The same screen pointer is polled again, so the new row has to appear without the
        // library being opened anew.
        QTRY_VERIFY(libraryRow(library, QStringLiteral("Air filter")) >= 0);

        // Renamed through its row menu.
        const int row = libraryRow(library, QStringLiteral("Air filter"));
        // The view gives the menu's place as a rectangle for a row index, so the click goes to the
        // viewport at its centre. The index must be looked up after the addition, as a new row can
        // shift the others.
        QTest::mouseClick(library->view()->viewport(), Qt::LeftButton, {},
                          library->view()->menuRect(row).center());
        QAbstractButton *edit = nullptr;
        // The menu entry is polled for because the popup may not be up as soon as the click
        // returns.
        QTRY_VERIFY((edit = popupMenuEntry(window.window(), QStringLiteral("edit"))));
        edit->click();
        AppTextField *name = nullptr;
        QTRY_VERIFY((name = window.visible<AppTextField>(QStringLiteral("checkpointNameField"))));
        QVERIFY(TestInput::retype(name, QStringLiteral("Air filter condition")));
        window.visible<QPushButton>(QStringLiteral("dialogConfirm"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Updated successfully"));
        QTRY_VERIFY(libraryRow(library, QStringLiteral("Air filter condition")) >= 0);
        // Checked only after the new name has appeared. libraryRow compares whole names, so "Air
        // filter condition" does not count as "Air filter", and -1 shows that the row was renamed
        // and not copied.
        QCOMPARE(libraryRow(library, QStringLiteral("Air filter")), -1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
KESTROVE_TEST(JobCardE2eTest)
#include "jobcard_e2e_test.moc"
