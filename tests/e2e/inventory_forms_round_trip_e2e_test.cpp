// The inventory forms against the development backend, as a user goes through them: a record made
// through its form opens again for edit with everything it was given, a seeded record opens with
// what the backend holds, and each saves unchanged and opens again the same.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"

#include <QCheckBox>
#include <QComboBox>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace {

// The one row the search finds for `text`.
QString rowFound(AppWindow &window, const QString &text) {
    auto *search = window.visible<AppTextField>(QStringLiteral("searchField"));
    if (!search || !TestInput::retype(search, text) ||
        !TestWait::until([&] { return ListRows::count(rows(window)) == 1; }))
        return QString();
    return ListRows::texts(rows(window), RecordListModelBase::IdRole).value(0);
}

// What the open product form shows: its texts, its choices and its ticked taxes, one line each.
QStringList shownProduct(const AppWindow &window) {
    QStringList shown;
    for (const char *name :
         {"field_product_no", "field_purchase_date", "field_name", "field_warranty", "field_price",
          "field_discount", "field_margin", "field_selling_price"})
        shown.append(QString::fromLatin1(name) + '=' + field(window, name)->text());
    for (const char *name :
         {"field_branch", "field_product_type", "field_unit", "field_supplier", "field_color"})
        shown.append(QString::fromLatin1(name) + '=' +
                     dropdown(window, name)->comboBox()->currentText());
    // A rebuilt tick list leaves its old boxes until the event loop deletes them.
    QStringList taxes;
    for (QCheckBox *tax : window.window()->findChildren<QCheckBox *>())
        if (tax->objectName().startsWith(QLatin1String("taxBox_")) && tax->isChecked())
            taxes.append(tax->objectName());
    taxes.removeDuplicates();
    return shown + taxes;
}

// The product of `id` opened for edit, once its catalogues and branches show.
bool openProduct(AppWindow &window, const QString &id) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    return TestWait::until([&] {
        auto *form = window.visible<ProductFormScreen>();
        AppDropdown *unit = form ? dropdown(window, "field_unit") : nullptr;
        AppDropdown *branch = form ? dropdown(window, "field_branch") : nullptr;
        return unit && branch && unit->items().size() > 1 && branch->items().size() > 1 &&
               !window.window()->findChildren<QCheckBox *>().isEmpty();
    });
}

SearchableDropdown *placeField(const AppWindow &window, const char *name) {
    return window.visible<SearchableDropdown>(QString::fromLatin1(name));
}

// What the open supplier form shows: its texts and its place, one line each.
QStringList shownSupplier(const AppWindow &window) {
    QStringList shown;
    for (const char *name : {"field_firstname", "field_lastname", "field_company_name",
                             "field_email", "field_mobile", "field_address"})
        shown.append(QString::fromLatin1(name) + '=' + field(window, name)->text());
    for (const char *name : {"field_country_id", "field_state_id", "field_city_id"})
        shown.append(QString::fromLatin1(name) + '=' + placeField(window, name)->display()->text());
    return shown;
}

// The supplier of `id` opened for edit, once its town shows.
bool openSupplier(AppWindow &window, const QString &id, const QString &town) {
    if (!ListRows::click(rows(window), id, Part::Edit))
        return false;
    return TestWait::until([&] {
        SearchableDropdown *city =
            window.visible<SupplierFormScreen>() ? placeField(window, "field_city_id") : nullptr;
        return city && city->display()->text() == town;
    });
}

} // namespace

class InventoryFormsRoundTripE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aProductOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/product-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 12);

        // Made through the form, in the second branch, with a colour and a tax.
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<ProductFormScreen>());
        QTRY_VERIFY(dropdown(window, "field_unit") &&
                    dropdown(window, "field_unit")->items().size() > 1 &&
                    dropdown(window, "field_branch")->items().size() > 1 &&
                    !window.window()->findChildren<QCheckBox *>().isEmpty());
        AppDropdown *branch = dropdown(window, "field_branch");
        const QString secondBranch = branch->items().at(1).text;
        QCOMPARE(fill(window, {{"field_name", "Wiper Blade E2E"},
                               {"field_warranty", "6 months"},
                               {"field_price", "200.0"},
                               {"field_discount", "5.0"},
                               {"field_margin", "25.0"},
                               {"field_branch", secondBranch},
                               {"field_product_type", "Bosch"},
                               {"field_unit", "Pcs"},
                               {"field_supplier", "Malabar Auto Spares"}}),
                 QString());
        AppDropdown *color = dropdown(window, "field_color");
        QVERIFY(!color->items().isEmpty());
        QVERIFY(TestInput::choose(color, color->items().first().text));
        window.window()->findChildren<QCheckBox *>().first()->click();
        // Typed last, in the form the form shows a stored price in.
        QVERIFY(TestInput::retype(field(window, "field_selling_price"), "280.5"));
        const QStringList made = shownProduct(window);
        QCOMPARE(save<ProductFormScreen>(session, "Product created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 13);

        const QString id = rowFound(window, QStringLiteral("wiper blade e2e"));
        QVERIFY(!id.isEmpty());
        QVERIFY(openProduct(window, id));
        QCOMPARE(shownProduct(window), made);
        QCOMPARE(save<ProductFormScreen>(session, "Product updated successfully"), QString());
        QVERIFY(openProduct(window, id));
        QCOMPARE(shownProduct(window), made);
        TestInput::click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<ProductFormScreen>());

        // Seeded: its catalogue choices by id, its taxes and date as the backend holds them.
        const QString seeded = rowFound(window, QStringLiteral("oil filter"));
        QCOMPARE(seeded, QStringLiteral("1"));
        QVERIFY(openProduct(window, seeded));
        const QStringList held = shownProduct(window);
        QVERIFY2(held.contains(QStringLiteral("field_product_type=Bosch")),
                 qPrintable(held.join('|')));
        QVERIFY(held.contains(QStringLiteral("field_unit=Pcs")));
        QVERIFY(held.contains(QStringLiteral("field_supplier=Malabar Auto Spares")));
        QVERIFY(held.contains(QStringLiteral("field_purchase_date=2026-11-02")));
        QCOMPARE(save<ProductFormScreen>(session, "Product updated successfully"), QString());
        QVERIFY(openProduct(window, seeded));
        QCOMPARE(shownProduct(window), held);
    }

    // Cost 84.50 at GST 5 %: the tax 4.225 is a half paisa, so the selling price the backend
    // stores is 88.73, as worked out here in paise.
    void aSellingPriceIsStoredToThePaisa() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        const qint64 cost = 8450;
        const qint64 tax = (cost * 500 * 2 + 10000) / (2 * 10000); // 5 %, halves up
        QCOMPARE(tax, 423);
        const qint64 selling = cost + tax;
        QVERIFY(openFromDrawer(window, QStringLiteral("/product-list")));
        QTRY_VERIFY(ListRows::count(rows(window)) > 0);
        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<ProductFormScreen>());
        QTRY_VERIFY(dropdown(window, "field_unit") &&
                    dropdown(window, "field_unit")->items().size() > 1 &&
                    dropdown(window, "field_branch")->items().size() > 1 &&
                    !window.window()->findChildren<QCheckBox *>().isEmpty());
        QCOMPARE(
            fill(window, {{"field_name", "Half Paisa Filter E2E"},
                          {"field_price", "84.50"},
                          {"field_branch", dropdown(window, "field_branch")->items().at(0).text},
                          {"field_product_type", "Bosch"},
                          {"field_unit", "Pcs"},
                          {"field_supplier", "Malabar Auto Spares"}}),
            QString());
        QTRY_VERIFY(tick(window, QStringLiteral("GST 5%")));
        QTRY_COMPARE(field(window, "field_selling_price")->text(), E2eApi::figures(selling));
        QCOMPARE(save<ProductFormScreen>(session, "Product created successfully"), QString());

        const Json listed = E2eApi::get(QStringLiteral("/inventory/products")).data();
        const Json &products = listed.is_object() ? listed.at("products") : listed;
        std::optional<Json> made;
        for (const Json &product : products)
            if (product.value("name", std::string()) == "Half Paisa Filter E2E")
                made = product;
        QVERIFY(made);
        QCOMPARE(E2eApi::paiseAt(*made, "selling_price"), selling);
        QCOMPARE(E2eApi::paiseAt(*made, "price"), cost);
    }

    void aSupplierOpensAgainWithEverythingItHolds() {
        E2E_SIGNED_IN(session, window, QSize(1366, 768));
        QVERIFY(openFromDrawer(window, QStringLiteral("/supplier-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 4);

        TestInput::click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<SupplierFormScreen>());
        QTRY_VERIFY(placeField(window, "field_country_id") &&
                    !placeField(window, "field_country_id")->items().isEmpty());
        QCOMPARE(fill(window, {{"field_firstname", "Leela"},
                               {"field_lastname", "Varma"},
                               {"field_company_name", "Varma Filters"},
                               {"field_email", "leela@varma.test"},
                               {"field_mobile", "9847055555"},
                               {"field_address", "Market Road"}}),
                 QString());
        QVERIFY(TestInput::choose(placeField(window, "field_country_id"), "India"));
        QTRY_VERIFY(!placeField(window, "field_state_id")->items().isEmpty());
        QVERIFY(TestInput::choose(placeField(window, "field_state_id"), "Maharashtra"));
        QTRY_VERIFY(!placeField(window, "field_city_id")->items().isEmpty());
        QVERIFY(TestInput::choose(placeField(window, "field_city_id"), "Pune"));
        const QStringList made = shownSupplier(window);
        QCOMPARE(save<SupplierFormScreen>(session, "Supplier created successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 5);

        const QString id = rowFound(window, QStringLiteral("varma"));
        QVERIFY(!id.isEmpty());
        QVERIFY(openSupplier(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownSupplier(window), made);
        QCOMPARE(save<SupplierFormScreen>(session, "Supplier updated successfully"), QString());
        QVERIFY(openSupplier(window, id, QStringLiteral("Pune")));
        QCOMPARE(shownSupplier(window), made);
    }
};

KESTROVE_TEST(InventoryFormsRoundTripE2eTest)
#include "inventory_forms_round_trip_e2e_test.moc"
