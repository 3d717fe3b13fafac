// The products and suppliers against the development backend, as a user goes through them: the
// set-up card opens both forms; a product is added with a unit made through its catalogue dialog,
// and a supplier with its country; both are found in their lists and shown in their details.

#include "e2e_form_input.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/product_row_delegate.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/inventory/supplier_row_delegate.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"
#include "widgets/setup_wizard_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

class InventoryScreensE2eTest : public QObject {
    Q_OBJECT
private slots:
    void theSetUpCardOpensBothForms() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QCOMPARE(setupStepOpens<SupplierFormScreen>(window, "supplier", "Add Supplier"), QString());
        QCOMPARE(setupStepOpens<ProductFormScreen>(window, "product", "Add Product"), QString());
    }

    void aProductIsAddedWithANewUnitAndShown() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/product-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 12);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<ProductFormScreen>());
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("field_unit")) &&
                    !window.visible<AppDropdown>(QStringLiteral("field_unit"))->items().isEmpty());
        // A new unit through its dialog.
        window.visible<QPushButton>(QStringLiteral("addUnitButton"))->click();
        QTRY_VERIFY(window.visible(QStringLiteral("productCatalogueDialog")));
        QVERIFY(TestInput::type(field(window, "catalogueEntryField"), " Box of 10 "));
        window.visible<QPushButton>(QStringLiteral("catalogueAddButton"))->click();
        QTRY_COMPARE(field(window, "catalogueEntryField")->text(), QString());
        window.visible<QAbstractButton>(QStringLiteral("dialogClose"))->click();
        QTRY_VERIFY(!window.visible(QStringLiteral("productCatalogueDialog")));

        QCOMPARE(fill(window, {{"field_name", "Spark Plug E2E"},
                               {"field_price", "75"},
                               {"field_margin", "20"},
                               {"field_product_type", "Bosch"},
                               {"field_unit", "Box of 10"},
                               {"field_supplier", "Malabar Auto Spares"}}),
                 QString());
        QCOMPARE(field(window, "field_selling_price")->text(), "90.00");
        QCOMPARE(save<ProductFormScreen>(session, "Product created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 13);

        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")),
                                "spark plug e2e"));
        QTRY_COMPARE(ListRows::count(rows(window)), 1);
        const QString id = ListRows::texts(rows(window), RecordListModelBase::IdRole).first();
        QCOMPARE(ListRows::text(rows(window), id, &ProductRowView::unit), "Unit: Box of 10");
        QCOMPARE(ListRows::text(rows(window), id, &ProductRowView::price), "₹90");
        QVERIFY(ListRows::click(rows(window), id, Part::View));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("productInfo_3")));
        QCOMPARE(window.visible<QLabel>(QStringLiteral("productInfo_3"))->text(), "90.00");
        QCOMPARE(window.visible<QLabel>(QStringLiteral("productDetailName"))->text(),
                 "Spark Plug E2E");
    }

    void aSupplierIsAddedAndShown() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/supplier-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 4);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<SupplierFormScreen>());
        auto *country = window.visible<SearchableDropdown>(QStringLiteral("field_country_id"));
        QTRY_VERIFY(country && !country->items().isEmpty());
        QCOMPARE(fill(window, {{"field_firstname", "Leela"},
                               {"field_lastname", "Varma"},
                               {"field_company_name", "Varma Filters"},
                               {"field_email", "leela@varma.test"},
                               {"field_mobile", "9847055555"},
                               {"field_address", "Market Road"},
                               {"field_notes", "Ships on Fridays"}}),
                 QString());
        QVERIFY(TestInput::choose(country, "India"));
        QCOMPARE(save<SupplierFormScreen>(session, "Supplier created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 5);

        QVERIFY(
            TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")), "varma"));
        QTRY_COMPARE(ListRows::count(rows(window)), 1);
        const QString id = ListRows::texts(rows(window), RecordListModelBase::IdRole).first();
        QCOMPARE(ListRows::text(rows(window), id, &SupplierRowView::contact),
                 "Contact: Leela Varma | 9847055555");
        QVERIFY(ListRows::click(rows(window), id, Part::View));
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
