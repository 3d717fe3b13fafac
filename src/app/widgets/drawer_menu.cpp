#include "widgets/drawer_menu.h"

const QList<DrawerMenu::Entry> &DrawerMenu::entries() {
    using Kind = Entry::Kind;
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
    auto group = [](const char *text, const char *icon, QStringList routes,
                    QList<SubItem> subItems) {
        if (routes.isEmpty())
            for (const SubItem &sub : std::as_const(subItems))
                routes << sub.route;
        return Entry{Kind::Group, QString::fromUtf8(text), QString::fromUtf8(icon), {}, routes,
                     subItems};
    };
    static const QList<Entry> list = {
        section("OVERVIEW"),
        item("Dashboard", "layout-grid", "/dashboard"),
        section("OPERATIONS"),
        group("Job Card", "clipboard-list", {"/jobcard-list", "/gatepass-list"},
              {{"Job Cards", "/jobcard-list"}, {"Gate Pass", "/gatepass-list"}}),
        group("Vehicles", "car",
              {"/vehicle-list", "/vehicle-type-list", "/vehicle-brand-list", "/vehicle-model-list",
               "/vehicle-color-list"},
              {{"List Vehicle", "/vehicle-list"},
               {"List Vehicle Type", "/vehicle-type-list"},
               {"List Vehicle Brand", "/vehicle-brand-list"},
               {"Colors", "/vehicle-color-list"}}),
        item("Services", "wrench", "/service-list"),
        item("Quotation", "receipt", "/quotation-list"),
        item("Invoices", "receipt-text", "/invoice-list"),
        item("Part Sells", "tag", "/sales-part"),
        section("INVENTORY & USERS"),
        group("Inventory", "package", {},
              {{"Supplier", "/supplier-list"},
               {"Product", "/product-list"},
               {"Purchase", "/purchase-list"},
               {"Stock", "/stock-list"}}),
        group("Users", "users", {},
              {{"Customers", "/customer-list"},
               {"Employees", "/employee-list"},
               {"Support Staff", "/staff-list"},
               {"Accountants", "/accountant-list"},
               {"Branch Admins", "/branch-admin-list"}}),
        section("FINANCE & REPORTING"),
        group("Accounts", "coins",
              {"/accounts", "/tax-list", "/payment-method-list", "/income-list", "/expense-list"},
              {{"List Tax Rates", "/tax-list"},
               {"List Payment Method", "/payment-method-list"},
               {"Income", "/income-list"},
               {"Expenses", "/expense-list"}}),
        item("Compliance (RTO & MOT)", "list-checks", "/compliance"),
        item("Reports", "bar-chart-3", "/reports"),
        section("SETTINGS & SYSTEM"),
        item("Branch", "building-2", "/branch-list"),
        item("Observation Library", "book-open", "/observation-library"),
        item("Custom Fields", "eye", "/custom-fields"),
        item("Invoice Templates", "receipt-indian-rupee", "/invoice-templates"),
    };
    return list;
}

QStringList DrawerMenu::entryRoutes() {
    QStringList routes;
    for (const Entry &entry : entries()) {
        if (entry.kind == Entry::Kind::Item)
            routes << entry.route;
        for (const SubItem &sub : entry.subItems)
            routes << sub.route;
    }
    return routes;
}
