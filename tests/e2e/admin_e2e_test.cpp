// The administration pages as a user goes through them against the development backend: a custom
// field added and then edited in its side panel, a note added and deleted, and a branch edited
// from its card.

#include "e2e_session.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/admin/custom_fields_screen.h"
#include "screens/admin/notes_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QTest>

using namespace ShellRootFixtures;

namespace {

// A loaded machine answers slowly; the snack bars show for four seconds from then.
constexpr int kAdminE2eWait = 15000;

// Pushes the route and polls until the page on top is a Page. The result of the wait is dropped on
// purpose: each poll assigns the cast again, so after a time-out the returned pointer is null,
// which the callers verify.
template <class Page> Page *openAdminPage(AppWindow &window, const char *route) {
    window.shell()->innerNavigator()->pushNamed(QString::fromLatin1(route));
    Page *page = nullptr;
    static_cast<void>(
        TestWait::until([&] { return (page = qobject_cast<Page *>(window.topPage())); }));
    return page;
}

// visualRect answers in viewport coordinates, and item views take their mouse events there, so the
// click is sent to the viewport and not to the table. The cell has to be in view, as nothing is
// scrolled here.
void clickTableCell(QAbstractItemView *table, int row, int column) {
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Each test signs in through its own session and then checks a change in two places: what the
// window shows and what the backend logged. The counts and names expected are those of the
// backend's starting data.
class AdminE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aCustomFieldIsAddedAndEdited() {
        // QSKIP leaves the slot at once, so no session is created in a build that has no backend.
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(), qPrintable(session.error()));
        AppWindow &window = session.window();
        auto *page = openAdminPage<CustomFieldsScreen>(window, "/custom-fields");
        QVERIFY(page);
        // The null check comes first because the table may not exist yet on the early tries. Three
        // fields have to be there before one is added, or the later count of 4 would mean nothing.
        QTRY_VERIFY(page->tableView() && page->tableView()->model()->rowCount() == 3);

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        AppTextField *label = nullptr;
        // The side panel opens after the click returns, so the field is searched for again on each
        // try. The assignment inside the condition keeps the pointer that ended the wait.
        QTRY_VERIFY((label = window.visible<AppTextField>(QStringLiteral("labelField"))));
        QVERIFY(TestInput::type(label, QStringLiteral("Insurance Policy No")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(), QStringLiteral("Field added successfully"),
                                  kAdminE2eWait);
        QTRY_COMPARE(page->tableView()->model()->rowCount(), 4);

        // Row 1 is the second field, the one with id 2 in the logged request below.
        clickTableCell(page->tableView(), 1, 0);
        // The field is looked up afresh, as the one from the add panel need not exist any more.
        QTRY_VERIFY((label = window.visible<AppTextField>(QStringLiteral("labelField"))));
        QCOMPARE(label->text(), QStringLiteral("Tyre Size"));
        QVERIFY(TestInput::retype(label, QStringLiteral("Tyre Size (front)")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(), QStringLiteral("Field updated successfully"),
                                  kAdminE2eWait);
        // The count has to be exactly one, so a save that was sent twice fails too.
        QCOMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/custom-fields/2 -> 200")), 1);
        QTRY_COMPARE(page->tableView()->model()->index(1, 1).data().toString(),
                     QStringLiteral("Tyre Size (front)"));
    }

    void aNoteIsAddedAndDeleted() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(openAdminPage<NotesScreen>(window, "/notes"));
        // The list is found through the window, so the page pointer is only verified above and not
        // kept.
        QTRY_COMPARE(ListRows::count(ListRows::view(window.window())), 4);

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        AppTextField *text = nullptr;
        QTRY_VERIFY((text = window.visible<AppTextField>(QStringLiteral("noteTextField"))));
        QVERIFY(TestInput::type(text, QStringLiteral("Wash before delivery")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveNoteButton")));
        QTRY_COMPARE_WITH_TIMEOUT(
            session.snackText(), QStringLiteral("Note \"Wash before delivery\" saved successfully"),
            kAdminE2eWait);
        RecordListView *rows = ListRows::view(window.window());
        QTRY_COMPARE(ListRows::count(rows), 5);
        // The server's note replaced the one shown at once.
        QString id;
        // The new note is the first row. Until the server answers, its id starts with NT-; the
        // delete needs the final id, both to find the row and to match the logged request. The
        // count of 5 above ensures that first() has a row to read.
        QTRY_VERIFY(!(id = ListRows::texts(rows, RecordListModelBase::IdRole).first())
                         .startsWith(QLatin1String("NT-")));

        // This click only asks for the deletion. The request is sent after the dialog is
        // confirmed, so the button has to be waited for.
        QVERIFY(ListRows::click(rows, id, ListRows::Part::Delete));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(), QStringLiteral("Note deleted"),
                                  kAdminE2eWait);
        // No waiting here: once the snack bar reports the deletion, the row must already be gone.
        QCOMPARE(ListRows::count(rows), 4);
        QCOMPARE(session.backend().logged(QStringLiteral("DELETE /api/v1/notes/") + id +
                                          QStringLiteral(" -> 200")),
                 1);
    }

    void aBranchIsEditedFromItsCard() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(), qPrintable(session.error()));
        AppWindow &window = session.window();
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/branch-list"));
        RecordListView *cards = nullptr;
        // Finding the list and counting its rows form one retried condition, as another page's
        // list may be found, or this one may still be empty, while the route opens.
        QTRY_VERIFY((cards = ListRows::view(window.window())) && ListRows::count(cards) == 4);
        // The card is addressed by its id, not by its place in the list, and the same id is
        // expected in the logged request.
        QVERIFY(ListRows::click(cards, QStringLiteral("2"), ListRows::Part::Edit));
        AppTextField *name = nullptr;
        QTRY_VERIFY((name = window.visible<AppTextField>(QStringLiteral("branchName"))));
        // The name already in the form shows that it was opened for the chosen branch and has been
        // filled.
        QCOMPARE(name->text(), QStringLiteral("Bengaluru East"));
        QVERIFY(TestInput::retype(name, QStringLiteral("Bengaluru Whitefield")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("saveButton")));
        QTRY_COMPARE_WITH_TIMEOUT(session.snackText(),
                                  QStringLiteral("Branch updated successfully"), kAdminE2eWait);
        QCOMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/branch/2 -> 200")), 1);
        // Saving leads back from the form to the list, so the view is looked up again instead of
        // using the pointer from before the edit.
        QTRY_VERIFY((cards = ListRows::view(window.window())));
        // Retried, because the list may show the old title until it has been loaded again.
        QTRY_COMPARE(ListRows::text(cards, QStringLiteral("2"), &VehicleSaleRowView::title),
                     QStringLiteral("Bengaluru Whitefield"));
    }
};

KESTROVE_TEST(AdminE2eTest)
#include "admin_e2e_test.moc"
