// The painted rows' buttons by keys, on the invoice and quotation lists: Tab and the arrows ring
// the buttons one by one and Tab past the last leaves the list, Enter and Space press the ringed
// one, the menu key and Shift+F10 list them by their tooltips, and a payment and a quotation's
// conversion are done from the list by keys alone. Also the kinds' own names for View, Edit and
// Delete.

#include "invoice_screen_fixtures.h"
#include "quotation_screen_fixtures.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/quotation/quotation_list_screen.h"
#include "support/key_presses.h"
#include "support/popup_menu_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"

#include <QAbstractButton>
#include <QToolTip>

using Part = RecordRowDelegate::Part;

namespace {

QString currentId(RecordListView *rows) {
    return rows->currentIndex().data(RecordListModelBase::IdRole).toString();
}

// What the keyboard is on: the current row's id and the ringed button's name ("" for the row).
QString ringOf(RecordListView *rows) {
    return currentId(rows) + QLatin1Char('/') + rows->accessibleName();
}

// The focus on the list from the search field, by Tab, on the row `id` by Down.
bool keysToRow(TestWindow &window, const QString &id) {
    RecordListView *rows = window.listView();
    auto *search = window.find<AppTextField>(QStringLiteral("searchField"));
    if (!rows || !search)
        return false;
    search->setFocus(Qt::TabFocusReason);
    if (!KeyPresses::tabTo(rows))
        return false;
    for (int down = 0; currentId(rows) != id && down < ListRows::count(rows); ++down)
        KeyPresses::press(Qt::Key_Down);
    return currentId(rows) == id;
}

std::unique_ptr<TestWindow> openQuotationList() {
    return InvoiceFixtures::openAt(QStringLiteral("/quotation-list"), [](TestWindow &window) {
        return window.listView() && ListRows::count(window.listView()) == 5;
    });
}

} // namespace

class RowActionKeysTest : public QObject {
    Q_OBJECT
private slots:
    // Tab and Right go along the row's buttons, each named by its tooltip; Tab past the last
    // leaves the list, Shift+Tab comes back to the row; Up and Down keep the ring on the same
    // button where the next row shows it.
    void keysRingTheButtonsOneByOne() {
        TestApp app;
        InvoiceFixtures::scriptInvoiceOpening(app);
        auto window = InvoiceFixtures::openInvoices();
        QVERIFY(window);
        RecordListView *rows = window->listView();
        QVERIFY(keysToRow(*window, QStringLiteral("7")));
        QCOMPARE(ringOf(rows), "7/");
        const QList<std::pair<Qt::Key, QString>> steps{
            {Qt::Key_Tab, "7/Pay Now"},          {Qt::Key_Right, "7/Share Invoice"},
            {Qt::Key_Right, "7/Print Invoice"},  {Qt::Key_Left, "7/Share Invoice"},
            {Qt::Key_Tab, "7/Print Invoice"},    {Qt::Key_Tab, "7/Payment History"},
            {Qt::Key_Tab, "7/View Invoice"},     {Qt::Key_Right, "7/Delete Invoice"},
            {Qt::Key_Right, "7/Delete Invoice"}, {Qt::Key_Left, "7/View Invoice"},
            {Qt::Key_Down, "8/View Invoice"},    {Qt::Key_Up, "7/View Invoice"},
        };
        for (const auto &[key, ring] : steps) {
            KeyPresses::press(key);
            QCOMPARE(ringOf(rows), ring);
            QVERIFY(rows->hasFocus());
        }
        QCOMPARE(rows->focusedPart(), Part::View);
        // Invoice 8 is paid: no Pay Now, so Down from 7's Pay Now rings 8's row.
        for (int left = 0; left < 4; ++left)
            KeyPresses::press(Qt::Key_Left);
        QCOMPARE(ringOf(rows), "7/Pay Now");
        KeyPresses::press(Qt::Key_Down);
        QCOMPARE(ringOf(rows), "8/");
        // Past the last button Tab leaves the list; Shift+Tab brings the focus back to the row.
        for (int tab = 0; tab < 5; ++tab)
            KeyPresses::press(Qt::Key_Tab);
        QCOMPARE(ringOf(rows), "8/Delete Invoice");
        KeyPresses::press(Qt::Key_Tab);
        QVERIFY(!rows->hasFocus());
        KeyPresses::press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(rows->hasFocus());
        QCOMPARE(ringOf(rows), "8/");
        KeyPresses::press(Qt::Key_Left);
        QCOMPARE(ringOf(rows), "8/");
    }

    // Enter or Space presses the ringed button; the menu key and Shift+F10 list the row's
    // buttons by their tooltips, and an entry chosen there does what its button does.
    void theRingedButtonAndTheMenuPressWhatTheyName_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Enter on Pay Now")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "payPaymentDialog";
        QTest::newRow("Space on Pay Now")
            << QList<int>{Qt::Key_Tab, Qt::Key_Space} << "payPaymentDialog";
        QTest::newRow("Enter on History")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}
            << "historyCloseButton";
        QTest::newRow("Enter on the row views it")
            << QList<int>{Qt::Key_Return} << "detailDialogBox";
    }
    void theRingedButtonAndTheMenuPressWhatTheyName() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, opened);
        TestApp app;
        InvoiceFixtures::scriptInvoiceOpening(app);
        auto window = InvoiceFixtures::openInvoices();
        QVERIFY(window);
        QVERIFY(keysToRow(*window, QStringLiteral("7")));
        for (int key : keys)
            KeyPresses::press(Qt::Key(key));
        QTRY_VERIFY(window->find(opened));
    }

    void theMenuKeysListTheRowsButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theMenuKeysListTheRowsButtons() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestApp app;
        InvoiceFixtures::scriptInvoiceOpening(app);
        auto window = InvoiceFixtures::openInvoices();
        QVERIFY(window);
        QVERIFY(keysToRow(*window, QStringLiteral("8")));
        KeyPresses::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(window->find(QStringLiteral("popupMenu")));
        QStringList texts;
        for (auto *item : window->window()->findChildren<QAbstractButton *>("popupMenuItem"))
            if (item->isVisible())
                texts << item->text();
        QCOMPARE(texts, (QStringList{"Share Invoice", "Print Invoice", "Payment History",
                                     "View Invoice", "Delete Invoice"}));
        QAbstractButton *remove =
            popupMenuEntry(window->window(), QString::number(int(Part::Delete)));
        QVERIFY(remove);
        remove->click();
        // The delete asks first, about invoice 8.
        QTRY_VERIFY(window->find(QStringLiteral("dialogConfirm")));
        QVERIFY(window->textOf(QStringLiteral("dialogText")).contains("INV-2026-008"));
    }

    // A payment from the list by keys alone: the row, its Pay Now, the amount typed, a type
    // chosen, Submit; the request carries them.
    void aPaymentByKeysAlone() {
        TestApp app;
        InvoiceFixtures::scriptInvoiceOpening(app);
        app.server().onJson("POST", "/invoices/7/pay", json(R"({"status": true})"));
        auto window = InvoiceFixtures::openInvoices();
        QVERIFY(window);
        QVERIFY(keysToRow(*window, QStringLiteral("7")));
        KeyPresses::press(Qt::Key_Tab);
        QCOMPARE(window->listView()->accessibleName(), "Pay Now");
        KeyPresses::press(Qt::Key_Return);
        QTRY_VERIFY(window->find(QStringLiteral("payPaymentDialog")));
        QVERIFY(KeyPresses::tabTo(window->find(QStringLiteral("payAmount"))));
        KeyPresses::type(QStringLiteral("680.5"));
        auto *type = window->find<AppDropdown>(QStringLiteral("payType"));
        QVERIFY(KeyPresses::tabTo(type));
        KeyPresses::press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        KeyPresses::press(Qt::Key_Down);
        KeyPresses::press(Qt::Key_Return);
        QTRY_VERIFY(type->value().has_value());
        const QString chosen = *type->value();
        QVERIFY(KeyPresses::tabTo(window->find(QStringLiteral("saveButton"))));
        KeyPresses::press(Qt::Key_Space);
        QTRY_COMPARE(window->snackText(), "Payment processed successfully");
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/invoices/7/pay");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(InvoiceFixtures::sentText(sent.first().json(), "amount"), "680.5");
        QCOMPARE(InvoiceFixtures::sentText(sent.first().json(), "Payment_type"), chosen);
    }

    // A quotation turned into a job card from the list by keys alone.
    void aConversionByKeysAlone() {
        TestApp app;
        QuotationFixtures::scriptQuotationOpening(app);
        app.server().onJson("POST", "/services/add-jobcard",
                            json(R"j({"success": true, "message": "Job card created"})j"));
        auto window = openQuotationList();
        QVERIFY(window);
        QVERIFY(keysToRow(*window, QStringLiteral("31")));
        KeyPresses::press(Qt::Key_Tab);
        QCOMPARE(window->listView()->accessibleName(), "Create Job Card");
        KeyPresses::press(Qt::Key_Return);
        QTRY_COMPARE(window->snackText(), "Job Card created successfully!");
        QCOMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), 1);
    }

    // The list reloads after a conversion: the keyboard stays on the converted row (the next Down
    // goes to the row under it), and the ring and the tooltip leave the button that went.
    void aConversionKeepsTheListsPlace() {
        TestApp app;
        QuotationFixtures::scriptQuotationOpening(app);
        app.server().onJson("POST", "/services/add-jobcard",
                            json(R"j({"success": true, "message": "Job card created"})j"));
        auto window = openQuotationList();
        QVERIFY(window);
        RecordListView *rows = window->listView();
        QVERIFY(keysToRow(*window, QStringLiteral("31")));
        const int row = rows->currentIndex().row();
        QVERIFY(row + 1 < ListRows::count(rows));
        const QString next =
            rows->model()->index(row + 1, 0).data(RecordListModelBase::IdRole).toString();
        KeyPresses::press(Qt::Key_Tab);
        QCOMPARE(window->listView()->accessibleName(), "Create Job Card");
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), "Create Job Card");
        const qsizetype loads = app.server().requestsTo("GET", "/quotations").size();
        KeyPresses::press(Qt::Key_Return);
        QTRY_COMPARE(window->snackText(), "Job Card created successfully!");
        QTRY_VERIFY(app.server().requestsTo("GET", "/quotations").size() > loads);
        QTRY_COMPARE(ringOf(rows), QStringLiteral("31/"));
        QTRY_VERIFY(!QToolTip::isVisible());
        KeyPresses::press(Qt::Key_Down);
        QCOMPARE(currentId(rows), next);
    }

    // Where a kind names its View, Edit and Delete, the tooltip and the ring say its names.
    void aKindNamesItsOwnButtons_data() {
        QTest::addColumn<bool>("invoices");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("text");
        QTest::newRow("View Invoice") << true << int(Part::View) << "View Invoice";
        QTest::newRow("Delete Invoice") << true << int(Part::Delete) << "Delete Invoice";
        QTest::newRow("View Quotation") << false << int(Part::View) << "View Quotation";
        QTest::newRow("Edit Quotation") << false << int(Part::Edit) << "Edit Quotation";
        QTest::newRow("Delete Quotation") << false << int(Part::Delete) << "Delete Quotation";
    }
    void aKindNamesItsOwnButtons() {
        QFETCH(bool, invoices);
        QFETCH(int, part);
        QFETCH(QString, text);
        TestApp app;
        if (invoices)
            InvoiceFixtures::scriptInvoiceOpening(app);
        else
            QuotationFixtures::scriptQuotationOpening(app);
        auto window = invoices ? InvoiceFixtures::openInvoices() : openQuotationList();
        QVERIFY(window);
        RecordListView *rows = window->listView();
        QCOMPARE(rows->rowDelegate()->tooltipOf(Part(part)), text);
        QVERIFY(keysToRow(*window, ListRows::texts(rows, RecordListModelBase::IdRole).value(0)));
        for (int tab = 0; tab < 8 && rows->focusedPart() != Part(part); ++tab)
            KeyPresses::press(Qt::Key_Tab);
        QCOMPARE(rows->accessibleName(), text);
    }
};

KESTROVE_TEST(RowActionKeysTest)

#include "row_action_keys_test.moc"
