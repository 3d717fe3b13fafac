// The products and suppliers against the development backend, as a user goes through them: the
// set-up card opens both forms; a product is added with a unit made through its catalogue dialog,
// and a supplier with its country; both are found in their lists and shown in their details.

#include "e2e_session.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/product_row_delegate.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/inventory/supplier_row_delegate.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"
#include "widgets/app_drawer.h"
#include "widgets/setup_wizard_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace ShellRootFixtures;
using Part = RecordRowDelegate::Part;

namespace {

AppTextField *inventoryField(const AppWindow &window, const char *name) {
    return window.visible<AppTextField>(QString::fromLatin1(name));
}

// SUBMIT from the keyboard: a panel may lie beyond the offscreen screen's edge.
bool inventorySubmit(const AppWindow &window) {
    auto *save = window.visible<BusyButton>(QStringLiteral("saveButton"));
    if (!save)
        return false;
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    return true;
}

RecordListView *inventoryRows(const AppWindow &window) {
    return ListRows::view(window.window());
}

} // namespace

class InventoryScreensE2eTest : public QObject {
    Q_OBJECT
private slots:
    void theSetUpCardOpensBothForms() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        auto *card = window.visible<SetupWizardWidget>();
        QVERIFY(card);
        QTRY_VERIFY(card->stepNode(QStringLiteral("supplier")));
        card->stepNode(QStringLiteral("supplier"))->click();
        QTRY_VERIFY(window.visible<SupplierFormScreen>());
        QCOMPARE(window.visible<QLabel>(QStringLiteral("panelTitle"))->text(), "Add Supplier");
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<SupplierFormScreen>());
        card->stepNode(QStringLiteral("product"))->click();
        QTRY_VERIFY(window.visible<ProductFormScreen>());
        QCOMPARE(window.visible<QLabel>(QStringLiteral("panelTitle"))->text(), "Add Product");
    }

    void aProductIsAddedWithANewUnitAndShown() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/product-list")));
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 12);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<ProductFormScreen>());
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("field_unit")) &&
                    !window.visible<AppDropdown>(QStringLiteral("field_unit"))->items().isEmpty());
        // A new unit through its dialog.
        window.visible<QPushButton>(QStringLiteral("addUnitButton"))->click();
        QTRY_VERIFY(window.visible(QStringLiteral("productCatalogueDialog")));
        QVERIFY(TestInput::type(inventoryField(window, "catalogueEntryField"), " Box of 10 "));
        window.visible<QPushButton>(QStringLiteral("catalogueAddButton"))->click();
        QTRY_COMPARE(inventoryField(window, "catalogueEntryField")->text(), QString());
        window.visible<QAbstractButton>(QStringLiteral("dialogClose"))->click();
        QTRY_VERIFY(!window.visible(QStringLiteral("productCatalogueDialog")));

        QVERIFY(TestInput::type(inventoryField(window, "field_name"), "Spark Plug E2E"));
        QVERIFY(TestInput::type(inventoryField(window, "field_price"), "75"));
        QVERIFY(TestInput::type(inventoryField(window, "field_margin"), "20"));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("field_product_type")),
                                  "Bosch"));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("field_unit")),
                                  "Box of 10"));
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("field_supplier")),
                                  "Malabar Auto Spares"));
        QCOMPARE(inventoryField(window, "field_selling_price")->text(), "90.00");
        QVERIFY(inventorySubmit(window));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Product created successfully"));
        QTRY_VERIFY(!window.visible<ProductFormScreen>());
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 13);

        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")),
                                "spark plug e2e"));
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 1);
        const QString id =
            ListRows::texts(inventoryRows(window), RecordListModelBase::IdRole).first();
        QCOMPARE(ListRows::text(inventoryRows(window), id, &ProductRowView::unit),
                 "Unit: Box of 10");
        QCOMPARE(ListRows::text(inventoryRows(window), id, &ProductRowView::price), "₹90");
        QVERIFY(ListRows::click(inventoryRows(window), id, Part::View));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("productInfo_3")));
        QCOMPARE(window.visible<QLabel>(QStringLiteral("productInfo_3"))->text(), "90.00");
        QCOMPARE(window.visible<QLabel>(QStringLiteral("productDetailName"))->text(),
                 "Spark Plug E2E");
    }

    void aSupplierIsAddedAndShown() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/supplier-list")));
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 4);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<SupplierFormScreen>());
        auto *country = window.visible<SearchableDropdown>(QStringLiteral("field_country_id"));
        QTRY_VERIFY(country && !country->items().isEmpty());
        QVERIFY(TestInput::type(inventoryField(window, "field_firstname"), "Leela"));
        QVERIFY(TestInput::type(inventoryField(window, "field_lastname"), "Varma"));
        QVERIFY(TestInput::type(inventoryField(window, "field_company_name"), "Varma Filters"));
        QVERIFY(TestInput::type(inventoryField(window, "field_email"), "leela@varma.test"));
        QVERIFY(TestInput::type(inventoryField(window, "field_mobile"), "9847055555"));
        QVERIFY(TestInput::type(inventoryField(window, "field_address"), "Market Road"));
        QVERIFY(TestInput::type(inventoryField(window, "field_notes"), "Ships on Fridays"));
        QVERIFY(TestInput::choose(country, "India"));
        QVERIFY(inventorySubmit(window));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Supplier created successfully"));
        QTRY_VERIFY(!window.visible<SupplierFormScreen>());
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 5);

        QVERIFY(
            TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")), "varma"));
        QTRY_COMPARE(ListRows::count(inventoryRows(window)), 1);
        const QString id =
            ListRows::texts(inventoryRows(window), RecordListModelBase::IdRole).first();
        QCOMPARE(ListRows::text(inventoryRows(window), id, &SupplierRowView::contact),
                 "Contact: Leela Varma | 9847055555");
        QVERIFY(ListRows::click(inventoryRows(window), id, Part::View));
        QTRY_VERIFY(window.visible<QTabWidget>(QStringLiteral("supplierTabs")));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("supplierDetailName")));
        QCOMPARE(window.visible<QLabel>(QStringLiteral("supplierDetailName"))->text(),
                 "Leela Varma");
        QCOMPARE(window.visible<QLabel>(QStringLiteral("supplierInfo_company"))->text(),
                 "Varma Filters");
    }
};

KESTROVE_TEST(InventoryScreensE2eTest)
#include "inventory_screens_e2e_test.moc"
