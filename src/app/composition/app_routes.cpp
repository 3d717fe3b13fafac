/*
 * Turns a route name and its argument into the page to show, on two levels. The outer level picks
 * the login page, the forgotten-password page or the root layout, the last only while a stored
 * token is present. The inner level looks the name up in one table, tests the argument against the
 * row's kind and type, and returns a Route whose builder makes the widget from the row's factory.
 * Names missing from the table and arguments that do not fit end at the login page. Factories rely
 * on that test having run first, and the builders hold pointers into the table, which is never
 * changed once built.
 */
#include "composition/app_routes.h"
#include "composition/app_shell.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/extra_system_models.h"
#include "models/user_model.h"
#include "records/api/storage_service.h"
#include "records/lists/app_scaffold.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/accounts/invoice_payment_list_screen.h"
#include "screens/accounts/payment_method_screens.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/admin/addons_screen.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/admin/branch_list_screen.h"
#include "screens/admin/custom_field_form.h"
#include "screens/admin/custom_fields_screen.h"
#include "screens/admin/data_import_export_screen.h"
#include "screens/admin/email_templates_screen.h"
#include "screens/admin/notes_screen.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_templates_screen.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/compliance/mot_detail_screen.h"
#include "screens/compliance/rto_form_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/gatepasses/gatepass_list_screen.h"
#include "screens/help/how_to_videos_screen.h"
#include "screens/inventory/manage_stock_form_screen.h"
#include "screens/inventory/manage_stock_screen.h"
#include "screens/inventory/product_barcode_screen.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/product_list_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/purchase_list_screen.h"
#include "screens/inventory/stock_list_screen.h"
#include "screens/inventory/supplier_detail_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/inventory/supplier_list_screen.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_process_screen.h"
#include "screens/observations/observation_form_screen.h"
#include "screens/observations/observation_library_screen.h"
#include "screens/profile/profile_screen.h"
#include "screens/quotation/quotation_detail_screen.h"
#include "screens/quotation/quotation_form_screen.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/sales/sales_part_screen.h"
#include "screens/sales/vehicle_sales_detail_screen.h"
#include "screens/sales/vehicle_sales_form_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/services/customer_booking_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/services/service_list_screen.h"
#include "screens/settings/access_rights_screen.h"
#include "screens/settings/general_setting_screen.h"
#include "screens/users/accountant_screens.h"
#include "screens/users/branch_admin_form_screen.h"
#include "screens/users/branch_admin_screens.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/users/support_staff_screens.h"
#include "screens/users/user_detail_screen.h"
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_catalogue_list_screens.h"
#include "screens/vehicles/vehicle_color_form_screen.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"
#include "widgets/root_layout.h"

#include <QDebug>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <any>
#include <optional>

// These strings are filled during static initialisation, whose order between translation units is
// not defined. Code that runs before main, such as another file's static initialiser, must not
// read them. The page table avoids the same trap by being built on its first use.
const QString AppRoutes::loginRoute = Routes::login;
const QString AppRoutes::forgotPasswordRoute = Routes::forgotPassword;
const QString AppRoutes::dashboardRoute = Routes::dashboard;
const QString AppRoutes::taxAddRoute = Routes::taxAdd;
const QString AppRoutes::notAvailableText = QStringLiteral("Not available yet");

namespace {

using Kind = AppRoutes::ArgumentKind;
// Whether an argument is of the page's type. Empty while the type is not part of the application
// yet: such an argument is handed on unchecked (to a placeholder page, which ignores it).
using Accepts = std::function<bool(const std::any &argument)>;
// Builds the page with the argument the table held for it (empty for none).
using PageFactory = std::function<QWidget *(QWidget *parent, const std::any &argument)>;

// One row of the route table: what the route is, how its argument is tested and how its page is
// made. The two functions may each be empty, so code that calls them has to test them first, as
// fits, heldArgument and buildPage do.
struct Entry {
    AppRoutes::InnerRoute route;
    Accepts accepts;
    PageFactory build; // empty: the placeholder page
};

// The pointer form of any_cast gives null instead of throwing, both for an empty argument and for
// another type. The match is on the exact stored type: isA<QString>() refuses a std::string, and a
// class derived from T is refused as well.
template <class T> Accepts isA() {
    return [](const std::any &argument) { return std::any_cast<T>(&argument) != nullptr; };
}

// "A map from text keys to values" travels as a Json object.
Accepts isMap() {
    // Two conditions must hold: the argument is stored as Json, and its value is an object. A Json
    // array or a Json null passes the first and fails the second, so it is refused.
    return [](const std::any &argument) {
        const Json *map = std::any_cast<Json>(&argument);
        return map && map->is_object();
    };
}

// Declared ahead of its definition because the required-record factory and the table's own lambdas
// below fall back to it.
QWidget *loginPage(QWidget *parent);

// A screen built without an argument.
template <class Screen> PageFactory plain() {
    // The argument is left unnamed and ignored. The rows using this factory are of kind None, for
    // which heldArgument hands on an empty value anyway.
    return [](QWidget *parent, const std::any &) -> QWidget * { return new Screen(parent); };
}

// A screen built with its record, or without one for adding.
template <class Screen, class Record> PageFactory withOptional() {
    // The record is copied out of the argument, which is const and stays with the route, so
    // running the builder again would find it intact. Only the local copy is moved into the
    // screen.
    return [](QWidget *parent, const std::any &argument) -> QWidget * {
        std::optional<Record> record;
        // An empty argument leaves the optional empty and the screen opens for adding. A value of
        // another type would do the same without notice, which is why fits refuses it beforehand
        // for Optional rows and heldArgument drops it for Lenient ones.
        if (const Record *given = std::any_cast<Record>(&argument))
            record = *given;
        return new Screen(std::move(record), parent);
    };
}

// A screen that cannot open without its record (the table has checked the argument's type).
template <class Screen, class Record> PageFactory withRequired() {
    // The Record here has to be the type named in the row's isA, or Json where the row uses isMap.
    // If the two differed, an argument could pass the table's test and still not be found here.
    return [](QWidget *parent, const std::any &argument) -> QWidget * {
        if (const Record *given = std::any_cast<Record>(&argument))
            return new Screen(*given, parent);
        // Keeps the factory from dereferencing null when it is handed nothing or another type.
        // With a row whose test matches Record, fits has already turned such a request away.
        return loginPage(parent);
    };
}

// Adds the factory to a row made by page(). A row left without this call keeps an empty factory,
// and buildPage then shows the framed placeholder for it.
Entry built(Entry entry, PageFactory build) {
    entry.build = std::move(build);
    return entry;
}

// The short form for a route that takes no argument: kind None, an empty type name, no test and no
// factory. Whatever a caller passes to such a route is dropped, not refused.
Entry page(const char *name, const char *screen) {
    return Entry{{QString::fromLatin1(name), QString::fromLatin1(screen), Kind::None, {}}, {}, {}};
}

// The type text is used only for the log line written on a misfit; the test itself is done by
// accepts. The two are not tied together, so changing a row's record type means changing the text,
// the isA and the factory's template argument alike.
Entry page(const char *name, const char *screen, Kind kind, const char *type,
           Accepts accepts = {}) {
    return Entry{
        {QString::fromLatin1(name), QString::fromLatin1(screen), kind, QString::fromLatin1(type)},
        std::move(accepts),
        {}};
}

// Built once, on the first call, and constant from then on. Routes keep pointers to its rows
// inside their builders, so the list must not be made changeable: an append could move the rows
// and leave those pointers dangling. Names have to be unique, since entryFor stops at the first
// match and a second row of the same name would never be reached.
const QList<Entry> &table() {
    static const QList<Entry> entries{
        built(page(Routes::dashboard, "DashboardScreen"), plain<DashboardScreen>()),
        built(page(Routes::customerList, "CustomerListScreen"), plain<CustomerListScreen>()),
        built(page(Routes::customerAdd, "CustomerFormScreen", Kind::Optional, "CustomerModel",
                   isA<CustomerModel>()),
              withOptional<CustomerFormScreen, CustomerModel>()),
        built(page(Routes::customerDetail, "CustomerDetailScreen", Kind::Required, "CustomerModel",
                   isA<CustomerModel>()),
              withRequired<CustomerDetailScreen, CustomerModel>()),
        built(page(Routes::employeeList, "EmployeeListScreen"), plain<EmployeeListScreen>()),
        built(page(Routes::staffList, "StaffListScreen"), plain<StaffListScreen>()),
        built(page(Routes::accountantList, "AccountantListScreen"), plain<AccountantListScreen>()),
        built(page(Routes::accountantAdd, "AccountantFormScreen", Kind::Optional, "AccountantModel",
                   isA<AccountantModel>()),
              withOptional<AccountantFormScreen, AccountantModel>()),
        built(page(Routes::supplierList, "SupplierListScreen"), plain<SupplierListScreen>()),
        built(page(Routes::supplierAdd, "SupplierFormScreen", Kind::Optional, "SupplierModel",
                   isA<SupplierModel>()),
              withOptional<SupplierFormScreen, SupplierModel>()),
        built(page(Routes::productList, "ProductListScreen"), plain<ProductListScreen>()),
        built(page(Routes::productAdd, "ProductFormScreen", Kind::Optional, "ProductModel",
                   isA<ProductModel>()),
              withOptional<ProductFormScreen, ProductModel>()),
        built(page(Routes::purchaseList, "PurchaseListScreen"), plain<PurchaseListScreen>()),
        built(page(Routes::purchaseAdd, "PurchaseFormScreen", Kind::Optional, "PurchaseModel",
                   isA<PurchaseModel>()),
              withOptional<PurchaseFormScreen, PurchaseModel>()),
        built(page(Routes::stockList, "StockListScreen"), plain<StockListScreen>()),
        built(page(Routes::manageStock, "ManageStockScreen"), plain<ManageStockScreen>()),
        built(page(Routes::manageStockAdd, "ManageStockFormScreen", Kind::Optional,
                   "StockAdjustmentModel", isA<StockAdjustmentModel>()),
              withOptional<ManageStockFormScreen, StockAdjustmentModel>()),
        built(page(Routes::productBarcode, "ProductBarcodeScreen", Kind::Required, "ProductModel",
                   isA<ProductModel>()),
              withRequired<ProductBarcodeScreen, ProductModel>()),
        built(page(Routes::vehicleList, "VehicleListScreen"), plain<VehicleListScreen>()),
        built(page(Routes::vehicleAdd, "VehicleFormScreen", Kind::Optional, "VehicleModel",
                   isA<VehicleModel>()),
              withOptional<VehicleFormScreen, VehicleModel>()),
        built(page(Routes::vehicleDetail, "VehicleDetailScreen", Kind::Required, "VehicleModel",
                   isA<VehicleModel>()),
              withRequired<VehicleDetailScreen, VehicleModel>()),
        built(page(Routes::vehicleTypeList, "VehicleTypeListScreen"),
              plain<VehicleTypeListScreen>()),
        built(page(Routes::vehicleTypeAdd, "VehicleTypeFormScreen", Kind::Optional,
                   "VehicleTypeModel", isA<VehicleTypeModel>()),
              withOptional<VehicleTypeFormScreen, VehicleTypeModel>()),
        built(page(Routes::vehicleBrandList, "VehicleBrandListScreen"),
              plain<VehicleBrandListScreen>()),
        built(page(Routes::vehicleBrandAdd, "VehicleBrandFormScreen", Kind::Optional,
                   "VehicleBrand", isA<VehicleBrand>()),
              withOptional<VehicleBrandFormScreen, VehicleBrand>()),
        built(page(Routes::vehicleModelList, "VehicleModelListScreen"),
              plain<VehicleModelListScreen>()),
        built(page(Routes::vehicleModelAdd, "VehicleModelFormScreen", Kind::Optional,
                   "VehicleModelItem", isA<VehicleModelItem>()),
              withOptional<VehicleModelFormScreen, VehicleModelItem>()),
        built(page(Routes::vehicleColorList, "VehicleColorListScreen"),
              plain<VehicleColorListScreen>()),
        built(page(Routes::vehicleColorAdd, "VehicleColorFormScreen", Kind::Optional,
                   "VehicleColor", isA<VehicleColor>()),
              withOptional<VehicleColorFormScreen, VehicleColor>()),
        built(page(Routes::serviceList, "ServiceListScreen"), plain<ServiceListScreen>()),
        built(page(Routes::serviceAdd, "ServiceFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  // The empty record has to be passed explicitly, as this constructor takes the
                  // record before the parent. The row is of kind None, so this route opens an
                  // empty form whatever the caller sends; editing goes through the serviceEdit row
                  // below.
                  return new ServiceFormScreen(std::nullopt, parent);
              }),
        // The booking's edit page, opened with the id (text) of its service or job card.
        built(page(Routes::serviceEdit, "ServiceEditScreen", Kind::Required, "String",
                   isA<QString>()),
              [](QWidget *parent, const std::any &argument) -> QWidget * {
                  // The table's isA<QString>() has already tested the argument, so this cast is
                  // expected to succeed. The null check under it gives the same fallback as
                  // withRequired does.
                  const QString *id = std::any_cast<QString>(&argument);
                  if (!id)
                      return loginPage(parent);
                  // Only the id is set; every other field keeps the default of ServiceModel. The
                  // form therefore learns from this route which booking is meant, and nothing
                  // about its contents.
                  ServiceModel service;
                  service.id = *id;
                  return new ServiceFormScreen(std::move(service), parent);
              }),
        built(page(Routes::jobcardList, "JobCardListScreen"), plain<JobCardListScreen>()),
        built(page(Routes::jobcardProcess, "JobCardProcessScreen", Kind::Required, "JobCardModel",
                   isA<JobCardModel>()),
              withRequired<JobCardProcessScreen, JobCardModel>()),
        built(page(Routes::gatepassList, "GatePassListScreen"), plain<GatePassListScreen>()),
        built(page(Routes::quotationList, "QuotationListScreen"), plain<QuotationListScreen>()),
        built(page(Routes::invoiceList, "InvoiceListScreen"), plain<InvoiceListScreen>()),
        built(page(Routes::invoiceDetail, "InvoiceDetailScreen", Kind::Required, "InvoiceModel",
                   isA<InvoiceModel>()),
              withRequired<InvoiceDetailScreen, InvoiceModel>()),
        built(page(Routes::accounts, "AccountsScreen"), plain<AccountsScreen>()),
        built(page(Routes::incomeList, "IncomeListScreen"), plain<IncomeListScreen>()),
        built(page(Routes::incomeAdd, "IncomeFormScreen", Kind::Lenient, "IncomeModel",
                   isA<IncomeModel>()),
              withOptional<IncomeFormScreen, IncomeModel>()),
        built(page(Routes::expenseList, "ExpenseListScreen"), plain<ExpenseListScreen>()),
        built(page(Routes::expenseAdd, "ExpenseFormScreen", Kind::Lenient, "ExpenseModel",
                   isA<ExpenseModel>()),
              withOptional<ExpenseFormScreen, ExpenseModel>()),
        built(page(Routes::taxList, "TaxListScreen"), plain<TaxListScreen>()),
        built(page(Routes::taxAdd, "TaxFormScreen", Kind::Optional, "TaxRateModel",
                   isA<TaxRateModel>()),
              withOptional<TaxFormScreen, TaxRateModel>()),
        built(page(Routes::paymentMethodList, "PaymentMethodListScreen"),
              plain<PaymentMethodListScreen>()),
        built(page(Routes::paymentMethodAdd, "PaymentMethodFormScreen"),
              plain<PaymentMethodFormScreen>()),
        built(page(Routes::paymentList, "PaymentListScreen"), plain<PaymentListScreen>()),
        built(page(Routes::salesList, "VehicleSalesListScreen"), plain<VehicleSalesListScreen>()),
        built(page(Routes::salesAdd, "VehicleSalesFormScreen", Kind::Optional, "VehicleSaleModel",
                   isA<VehicleSaleModel>()),
              withOptional<VehicleSalesFormScreen, VehicleSaleModel>()),
        built(page(Routes::salesDetail, "VehicleSalesDetailScreen", Kind::Required,
                   "VehicleSaleModel", isA<VehicleSaleModel>()),
              withRequired<VehicleSalesDetailScreen, VehicleSaleModel>()),
        built(page(Routes::salesPart, "SalesPartScreen"), plain<SalesPartScreen>()),
        built(page(Routes::salesPartAdd, "SalesPartFormScreen", Kind::Optional, "PartSaleModel",
                   isA<PartSaleModel>()),
              withOptional<SalesPartFormScreen, PartSaleModel>()),
        built(page(Routes::compliance, "ComplianceScreen"), plain<ComplianceScreen>()),
        // Always adds: the overview pushes the form itself to edit a record.
        built(page(Routes::rtoAdd, "RtoFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  return new RtoFormScreen(std::nullopt, parent);
              }),
        built(page(Routes::motDetail, "MotDetailScreen", Kind::Optional, "map", isMap()),
              withOptional<MotDetailScreen, Json>()),
        built(page(Routes::reports, "ReportsScreen"), plain<ReportsScreen>()),
        built(page(Routes::branchList, "BranchListScreen"), plain<BranchListScreen>()),
        built(page(Routes::branchAdd, "BranchFormScreen", Kind::Optional, "BranchModel",
                   isA<BranchModel>()),
              withOptional<BranchFormScreen, BranchModel>()),
        built(page(Routes::branchAdminList, "BranchAdminListScreen"),
              plain<BranchAdminListScreen>()),
        built(page(Routes::branchAdminAdd, "BranchAdminFormScreen", Kind::Optional,
                   "BranchAdminModel", isA<BranchAdminModel>()),
              withOptional<BranchAdminFormScreen, BranchAdminModel>()),
        built(page(Routes::customerBooking, "CustomerBookingScreen"),
              plain<CustomerBookingScreen>()),
        built(page(Routes::customFields, "CustomFieldsScreen"), plain<CustomFieldsScreen>()),
        built(page(Routes::customFieldAdd, "CustomFieldFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  // The add and edit routes for custom fields share one screen. This one passes no
                  // record, while the customFieldEdit row requires one, so an edit request without
                  // its record reaches the login page instead of an empty form.
                  return new CustomFieldFormScreen(std::nullopt, parent);
              }),
        built(page(Routes::customFieldEdit, "CustomFieldFormScreen", Kind::Required,
                   "CustomFieldModel", isA<CustomFieldModel>()),
              withRequired<CustomFieldFormScreen, CustomFieldModel>()),
        built(page(Routes::emailTemplates, "EmailTemplatesScreen"), plain<EmailTemplatesScreen>()),
        built(page(Routes::accessRights, "AccessRightsScreen"), plain<AccessRightsScreen>()),
        built(page(Routes::profile, "ProfileScreen"), plain<ProfileScreen>()),
        built(page(Routes::howToVideos, "HowToVideosScreen"), plain<HowToVideosScreen>()),
        built(page(Routes::settings, "GeneralSettingScreen"), plain<GeneralSettingScreen>()),
        built(page(Routes::notes, "NotesScreen"), plain<NotesScreen>()),
        built(page(Routes::observationLibrary, "ObservationLibraryScreen"),
              plain<ObservationLibraryScreen>()),
        built(page(Routes::observationAdd, "ObservationFormScreen"),
              plain<ObservationFormScreen>()),
        built(page(Routes::addons, "AddonsScreen"), plain<AddonsScreen>()),
        built(page(Routes::dataImportExport, "DataImportExportScreen"),
              plain<DataImportExportScreen>()),
        built(page(Routes::quotationForm, "QuotationFormScreen", Kind::Optional, "QuotationModel",
                   isA<QuotationModel>()),
              withOptional<QuotationFormScreen, QuotationModel>()),
        built(page(Routes::quotationDetail, "QuotationDetailScreen", Kind::Required,
                   "QuotationModel", isA<QuotationModel>()),
              withRequired<QuotationDetailScreen, QuotationModel>()),
        built(page(Routes::invoiceForm, "InvoiceFormScreen", Kind::Optional, "InvoiceModel",
                   isA<InvoiceModel>()),
              withOptional<InvoiceFormScreen, InvoiceModel>()),
        built(page(Routes::userDetail, "UserDetailScreen", Kind::Required, "map", isMap()),
              withRequired<UserDetailScreen, Json>()),
        built(page(Routes::invoiceTemplates, "InvoiceTemplatesScreen"),
              plain<InvoiceTemplatesScreen>()),
        built(page(Routes::supplierDetail, "SupplierDetailScreen", Kind::Required, "SupplierModel",
                   isA<SupplierModel>()),
              withRequired<SupplierDetailScreen, SupplierModel>()),
    };
    return entries;
}

// Compares whole names, case included, in table order. The result points into the static table and
// stays valid as long as the program runs, so route builders may capture it. Null means the name
// is unknown.
const Entry *entryFor(const QString &name) {
    for (const Entry &entry : table()) {
        if (entry.route.name == name)
            return &entry;
    }
    return nullptr;
}

// "CustomerFormScreen" -> "Customer Form": the stand-in page's title.
QString titleOf(const QString &screen) {
    QString name = screen;
    // The 6 cut off below is the length of "Screen". A name without that ending keeps all its
    // letters.
    if (name.endsWith(QLatin1String("Screen")))
        name.chop(6);
    // Matches the empty place between a small letter and a capital, so the replacement inserts a
    // space and removes nothing: "GatePassListScreen" is cut to "GatePassList" and becomes "Gate
    // Pass List". A run of capitals stays together, since no small letter stands between them. The
    // expression is static so that it is compiled only once.
    static const QRegularExpression wordStart(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    return name.replace(wordStart, QStringLiteral(" "));
}

QWidget *loginPage(QWidget *parent) {
    return new LoginScreen(parent);
}

QWidget *forgotPasswordPage(QWidget *parent) {
    return new ForgotPasswordScreen(parent);
}

// The page of an inner route whose screen is not part of the application yet, in the usual page
// frame so that the shell stays usable around it (menu or back button, refresh).
QWidget *framedPlaceholder(const Entry &entry, bool hasArgument, QWidget *parent) {
    const QString title = titleOf(entry.route.screen);
    AppScaffold::Fields fields;
    fields.currentRoute = entry.route.name;
    fields.title = title;
    // The body is made without a parent because the scaffold that will frame it does not exist
    // until the next statement.
    fields.body = AppRoutes::placeholderPage(entry.route.name, title, hasArgument, nullptr);
    return new AppScaffold(std::move(fields), parent);
}

QWidget *buildPage(const Entry &entry, QWidget *parent, const std::any &argument) {
    if (entry.build)
        return entry.build(parent, argument);
    return framedPlaceholder(entry, argument.has_value(), parent);
}

// Decides whether a request may open its page. For example, customerAdd opens with no argument or
// with a CustomerModel but refuses a VehicleModel, while customerDetail refuses an empty argument
// too. None and Lenient never refuse, because heldArgument removes what their pages cannot use.
bool fits(const Entry &entry, const std::any &argument) {
    switch (entry.route.kind) {
    case Kind::None:
    case Kind::Lenient:
        return true;
    case Kind::Optional:
        return !argument.has_value() || !entry.accepts || entry.accepts(argument);
    case Kind::Required:
        return argument.has_value() && (!entry.accepts || entry.accepts(argument));
    }
    // Reached only for a value outside the four kinds. The switch has no default case, so a
    // compiler that checks enum switches can point out a kind added later; until it is handled
    // here, its requests are refused.
    return false;
}

// What the page is built with: nothing for None, the argument when it fits, and for Lenient only
// an argument of the page's type.
std::any heldArgument(const Entry &entry, const std::any &argument) {
    // Meant to run after fits, since Optional and Required arguments are passed on here without
    // another test.
    switch (entry.route.kind) {
    case Kind::None:
        return {};
    case Kind::Lenient:
        // A misfit is dropped quietly: incomeAdd given an ExpenseModel opens as if it had been
        // given nothing. A Lenient row without a test would lose every argument, as there would be
        // nothing to prove its type.
        return entry.accepts && argument.has_value() && entry.accepts(argument) ? argument
                                                                                : std::any();
    case Kind::Optional:
    case Kind::Required:
        return argument;
    }
    return {};
}

// Builds a line such as "Route X was given no argument (expected CustomerModel); showing the
// fallback page", where X is the route's name. For an Optional row the expected part reads "none
// or CustomerModel". All four texts go in through one arg call, so a percent sign inside one of
// them is not taken for a placeholder.
void logMisfit(const Entry &entry, const std::any &argument) {
    // The argument's content is not logged: records may carry personal data.
    qCDebug(lcShell).noquote()
        << QStringLiteral("Route %1 %2 (expected %3%4); showing the fallback page")
               .arg(entry.route.name,
                    argument.has_value() ? QStringLiteral("was given an argument of the wrong type")
                                         : QStringLiteral("was given no argument"),
                    entry.route.kind == Kind::Optional ? QStringLiteral("none or ") : QString(),
                    entry.route.argumentType);
}

// Keeps the settings of the request, so the route still carries the name that was asked for
// although its page is the login page.
Route fallbackRoute(const RouteSettings &settings) {
    return Route(settings, [](QWidget *parent) { return loginPage(parent); });
}

} // namespace

// The two signed-out pages are matched before the token is read, so they open with or without one.
// Any other name leads to the root layout or the login page; the name itself is not looked up here
// but stays in the route's settings.
Route AppRoutes::onGenerateRoute(const RouteSettings &settings) {
    if (settings.name == loginRoute)
        return Route(settings, [](QWidget *parent) { return loginPage(parent); });
    if (settings.name == forgotPasswordRoute)
        return Route(settings, [](QWidget *parent) { return forgotPasswordPage(parent); });
    // Read when the route is generated, not when its page is built. A token saved or removed
    // afterwards has no effect on a route that already exists.
    const std::optional<QString> token = StorageService::instance().getTokenSync();
    // An empty token counts as no token, so both cases go to the login page.
    if (token && !token->isEmpty())
        return Route(settings,
                     [](QWidget *parent) { return new RootLayout(AppShell::tables(), parent); });
    return Route(settings, [](QWidget *parent) { return loginPage(parent); });
}

// Finds the row, tests the argument, then wraps the row's factory in a route. Apart from the tax
// form below, the test is done at once, so a misfit is logged when the route is asked for and not
// when its page is built.
Route AppRoutes::onGenerateInnerRoute(const RouteSettings &settings) {
    const Entry *entry = entryFor(settings.name);
    // This test has to come first, as everything below dereferences the row.
    if (!entry)
        return fallbackRoute(settings);

    // Compared by name because the special treatment belongs to this single route, not to its
    // kind: other Optional routes take the normal path further down.
    if (entry->route.name == taxAddRoute) {
        // The request stays with the page and is checked only when the page is built; the route
        // has no settings, so the shell's current name stays what it was.
        return Route([entry, settings](QWidget *parent) -> QWidget * {
            // The same test, log and fallback as on the normal path, but run on every build. The
            // settings are captured by value, since the caller's reference may be gone by then;
            // the row is captured as a pointer because the table outlives every route.
            if (!fits(*entry, settings.arguments)) {
                logMisfit(*entry, settings.arguments);
                return loginPage(parent);
            }
            return buildPage(*entry, parent, heldArgument(*entry, settings.arguments));
        });
    }

    // Must stay ahead of heldArgument, which would pass an argument of the wrong type straight
    // through for Optional and Required rows.
    if (!fits(*entry, settings.arguments)) {
        logMisfit(*entry, settings.arguments);
        return fallbackRoute(settings);
    }
    // The argument is worked out now and stored in the builder, so the page does not depend on the
    // caller keeping its own value. It can differ from the one in the settings: for None, and for
    // a Lenient misfit, the builder holds an empty value while the settings keep what was sent.
    return Route(settings, [entry, argument = heldArgument(*entry, settings.arguments)](
                               QWidget *parent) { return buildPage(*entry, parent, argument); });
}

// Gives callers the descriptions of the routes without their tests and factories. The copy is made
// on the first call, in table order, and the returned reference stays valid afterwards.
const QList<AppRoutes::InnerRoute> &AppRoutes::innerRoutes() {
    static const QList<InnerRoute> routes = [] {
        QList<InnerRoute> list;
        for (const Entry &entry : table())
            list.append(entry.route);
        return list;
    }();
    return routes;
}

QWidget *AppRoutes::placeholderPage(const QString &routeName, const QString &title,
                                    bool hasArgument, QWidget *parent) {
    // With a null parent the caller owns the page until it is put into another widget;
    // framedPlaceholder uses it that way.
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("placeholderPage"));
    // The route name and the argument's presence are kept as dynamic properties, so they can be
    // read from the finished widget through property(). Only a yes or no is stored, never the
    // argument itself.
    page->setProperty("routeName", routeName);
    page->setProperty("hasArgument", hasArgument);
    // A child widget does not paint its own background by default, so without this whatever lies
    // behind the page would show through.
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    // This stretch and the matching one at the end share the spare height equally, which keeps the
    // two labels in the middle of the page.
    layout->addStretch();
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    heading->setAlignment(Qt::AlignCenter);
    // font() returns the label's font as a read-only value, so a copy is changed and set back.
    // Starting from the label's own font keeps its family; only size and weight differ.
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    auto *text = new QLabel(notAvailableText, page);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}
