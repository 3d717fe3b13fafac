// The tax rates as a user goes through them against the development backend: the seeded rates,
// a new rate added through the dialog (shown at the end, stored under the name the list reads),
// a rate out of range refused before anything is sent, and the payments list's seeded receipts.

#include "e2e_session.h"
#include "screens/accounts/invoice_payment_list_screen.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/accounts/tax_rate_table.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QTest>

namespace {

// Takes the tax rate list through a refused entry, an accepted one and a second visit. The helpers
// look up the top page and the dialog's fields anew on each call, so they can be polled and hold
// no pointer across navigation. The test's steps build on each other: the refused dialog is filled
// again, and the row it adds is the one sought after coming back. This helper gives a row's name,
// rate and number as shown, or an empty list while the row is not there.
QStringList taxE2eCells(AppWindow &window, int row) {
    auto *page = qobject_cast<TaxListScreen *>(window.topPage());
    auto *view = page ? qobject_cast<RecordTableView *>(page->table()) : nullptr;
    if (!view || row < 0 || row >= view->model()->rowCount())
        return {};
    return {view->model()->index(row, TaxRateTableModel::NameColumn).data().toString(),
            view->model()->index(row, TaxRateTableModel::RateColumn).data().toString(),
            view->model()->index(row, TaxRateTableModel::NumberColumn).data().toString()};
}

// Gives 0 both for an empty table and while another page is on top, so a polled comparison simply
// goes on waiting.
int taxE2eRows(AppWindow &window) {
    auto *page = qobject_cast<TaxListScreen *>(window.topPage());
    auto *view = page ? qobject_cast<RecordTableView *>(page->table()) : nullptr;
    return view ? view->model()->rowCount() : 0;
}

// Stops at the first field that does not take its text. Old content is replaced, which lets the
// same open dialog be filled a second time.
bool taxE2eFill(AppWindow &window, const QString &name, const QString &number,
                const QString &rate) {
    return TestInput::retype(window.visible<AppTextField>(QStringLiteral("taxNameField")), name) &&
           TestInput::retype(window.visible<AppTextField>(QStringLiteral("taxNumberField")),
                             number) &&
           TestInput::retype(window.visible<AppTextField>(QStringLiteral("taxRateField")), rate);
}

} // namespace

class TaxRatesE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aTaxRateIsAddedThroughTheDialog() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/tax-list"));
        QTRY_VERIFY(qobject_cast<TaxListScreen *>(window.topPage()));
        QTRY_COMPARE(taxE2eRows(window), 5);
        // Rates are shown with one decimal, and a missing number as "-". The parentheses around
        // the list keep its commas from splitting the macro's arguments.
        QCOMPARE(taxE2eCells(window, 0), (QStringList{"GST 18%", "18.0", "27AAPFU0939F1ZV"}));
        QCOMPARE(taxE2eCells(window, 4), (QStringList{"GST Exempt", "0.0", "-"}));

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(window.visible(QStringLiteral("masterDialog")));
        // Out of range: refused here, nothing sent.
        QVERIFY(taxE2eFill(window, "Luxury Cess", "27AAPFU0939F1ZV", "150"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("masterDialogSubmit")));
        // A count of zero would hold at once even with a request still on its way, so the fence
        // has to stand between the press and the reading of the log.
        QVERIFY2(session.fence(), qPrintable(session.error()));
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/tax-rates -> 201")), 0);

        // The blanks around the name must be gone from the row, and 22 must show as 22.0.
        QVERIFY(taxE2eFill(window, " Luxury Cess ", "27AAPFU0939F1ZV", "22"));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("masterDialogSubmit")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Tax rate saved successfully"));
        QTRY_VERIFY(!window.visible(QStringLiteral("masterDialog")));
        QTRY_COMPARE(taxE2eRows(window), 6);
        QCOMPARE(taxE2eCells(window, 5), (QStringList{"Luxury Cess", "22.0", "27AAPFU0939F1ZV"}));
        // The log covers both submits, so a total of one belongs to the second.
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/tax-rates -> 201")), 1);

        // Opened again: the server lists it where it stored it, under the name the list reads.
        window.shell()->innerNavigator()->pushReplacementNamed(QStringLiteral("/payment-list"));
        // The tax list has been replaced by this page, so the rows checked after the return come
        // from a newly built list.
        QTRY_VERIFY(qobject_cast<PaymentListScreen *>(window.topPage()));
        QTRY_VERIFY(ListRows::count(ListRows::view(window.topPage())) > 0);
        window.shell()->innerNavigator()->pushReplacementNamed(QStringLiteral("/tax-list"));
        QTRY_VERIFY(qobject_cast<TaxListScreen *>(window.topPage()));
        QTRY_COMPARE(taxE2eRows(window), 6);
        // Until row 5 exists the helper gives an empty list, for which value(0) is an empty
        // string, so polling can go on.
        QTRY_COMPARE(taxE2eCells(window, 5).value(0), QStringLiteral("Luxury Cess"));
    }
};

KESTROVE_TEST(TaxRatesE2eTest)
#include "tax_rates_e2e_test.moc"
