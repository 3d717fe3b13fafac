/*
 * Builds the drawer's menu as one flat list, in the order it is shown. Three small local makers
 * fill the same Entry fields for the three kinds of row, leaving empty what a kind doesn't use,
 * and the list below is written with them. Routes are taken from the shared route names, so an
 * entry and the route table can't drift apart by a mistyped string.
 */
#include "composition/app_shell.h"
#include "core/route_names.h"

const QList<DrawerMenu::Entry> &AppShell::drawerEntries() {
    using Entry = DrawerMenu::Entry;
    using Kind = Entry::Kind;
    using SubItem = DrawerMenu::SubItem;
    // A section holds only its text. It doesn't contain the entries after it: they belong to it by
    // position alone, so moving a line can move it to another section.
    auto section = [](const char *text) {
        return Entry{Kind::Section, QString::fromUtf8(text), {}, {}, {}, {}};
    };
    auto item = [](const char *text, const char *icon, const char *route) {
        return Entry{Kind::Item,
                     QString::fromUtf8(text),
                     QString::fromUtf8(icon),
                     QString::fromUtf8(route),
                     {},
                     {}};
    };
    // A group counts its sub-items' routes as its own, unless it names them.
    auto group = [](const char *text, const char *icon, QStringList routes,
                    QList<SubItem> subItems) {
        // An empty list is filled from the sub-items: Inventory ends up with the supplier,
        // product, purchase and stock routes. Vehicles names its own because it also counts
        // vehicleModelList, which has no sub-item; Accounts does so for Routes::accounts.
        if (routes.isEmpty())
            for (const SubItem &sub : std::as_const(subItems))
                routes << sub.route;
        // The single route stays empty, since a group carries a list of routes instead.
        return Entry{Kind::Group, QString::fromUtf8(text), QString::fromUtf8(icon), {}, routes,
                     subItems};
    };
    // Made on the first call and kept; later calls hand out the same list, so the reference
    // returned stays valid.
    static const QList<Entry> list = {
        section("OVERVIEW"),
        item("Dashboard", "layout-grid", Routes::dashboard),
        section("OPERATIONS"),
        group("Job Card", "clipboard-list", {Routes::jobcardList, Routes::gatepassList},
              {{"Job Cards", Routes::jobcardList}, {"Gate Pass", Routes::gatepassList}}),
        group("Vehicles", "car",
              {Routes::vehicleList, Routes::vehicleTypeList, Routes::vehicleBrandList,
               Routes::vehicleModelList, Routes::vehicleColorList},
              {{"List Vehicle", Routes::vehicleList},
               {"List Vehicle Type", Routes::vehicleTypeList},
               {"List Vehicle Brand", Routes::vehicleBrandList},
               {"Colors", Routes::vehicleColorList}}),
        item("Services", "wrench", Routes::serviceList),
        item("Quotation", "receipt", Routes::quotationList),
        item("Invoices", "receipt-text", Routes::invoiceList),
        item("Part Sells", "tag", Routes::salesPart),
        section("INVENTORY & USERS"),
        group("Inventory", "package", {},
              {{"Supplier", Routes::supplierList},
               {"Product", Routes::productList},
               {"Purchase", Routes::purchaseList},
               {"Stock", Routes::stockList}}),
        group("Users", "users", {},
              {{"Customers", Routes::customerList},
               {"Employees", Routes::employeeList},
               {"Support Staff", Routes::staffList},
               {"Accountants", Routes::accountantList},
               {"Branch Admins", Routes::branchAdminList}}),
        section("FINANCE & REPORTING"),
        group("Accounts", "coins",
              {Routes::accounts, Routes::taxList, Routes::paymentMethodList, Routes::incomeList,
               Routes::expenseList},
              {{"List Tax Rates", Routes::taxList},
               {"List Payment Method", Routes::paymentMethodList},
               {"Income", Routes::incomeList},
               {"Expenses", Routes::expenseList}}),
        item("Compliance (RTO & MOT)", "list-checks", Routes::compliance),
        item("Reports", "bar-chart-3", Routes::reports),
        section("SETTINGS & SYSTEM"),
        item("Branch", "building-2", Routes::branchList),
        item("Observation Library", "book-open", Routes::observationLibrary),
        item("Custom Fields", "eye", Routes::customFields),
        item("Invoice Templates", "receipt-indian-rupee", Routes::invoiceTemplates),
    };
    return list;
}
