#include "core/app_routes.h"
#include "core/utils/log_categories.h"

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/extra_system_models.h"
#include "models/user_model.h"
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
#include "services/storage/storage_service.h"
#include "widgets/app_scaffold.h"
#include "widgets/root_layout.h"

#include <QDebug>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <any>
#include <optional>

const QString AppRoutes::loginRoute = QStringLiteral("/login");
const QString AppRoutes::forgotPasswordRoute = QStringLiteral("/forgot-password");
const QString AppRoutes::dashboardRoute = QStringLiteral("/dashboard");
const QString AppRoutes::taxAddRoute = QStringLiteral("/tax-add");
const QString AppRoutes::notAvailableText = QStringLiteral("Not available yet");

namespace {

using Kind = AppRoutes::ArgumentKind;
// Whether an argument is of the page's type. Empty while the type is not part of the application
// yet: such an argument is handed on unchecked (to a placeholder page, which ignores it).
using Accepts = std::function<bool(const std::any &argument)>;
// Builds the page with the argument the table held for it (empty for none).
using PageFactory = std::function<QWidget *(QWidget *parent, const std::any &argument)>;

struct Entry {
    AppRoutes::InnerRoute route;
    Accepts accepts;
    PageFactory build; // empty: the placeholder page
};

template <class T> Accepts isA() {
    return [](const std::any &argument) { return std::any_cast<T>(&argument) != nullptr; };
}

// "A map from text keys to values" travels as a Json object.
Accepts isMap() {
    return [](const std::any &argument) {
        const Json *map = std::any_cast<Json>(&argument);
        return map && map->is_object();
    };
}

QWidget *loginPage(QWidget *parent);

// A screen built without an argument.
template <class Screen> PageFactory plain() {
    return [](QWidget *parent, const std::any &) -> QWidget * { return new Screen(parent); };
}

// A screen built with its record, or without one for adding.
template <class Screen, class Record> PageFactory withOptional() {
    return [](QWidget *parent, const std::any &argument) -> QWidget * {
        std::optional<Record> record;
        if (const Record *given = std::any_cast<Record>(&argument))
            record = *given;
        return new Screen(std::move(record), parent);
    };
}

// A screen that cannot open without its record (the table has checked the argument's type).
template <class Screen, class Record> PageFactory withRequired() {
    return [](QWidget *parent, const std::any &argument) -> QWidget * {
        if (const Record *given = std::any_cast<Record>(&argument))
            return new Screen(*given, parent);
        return loginPage(parent);
    };
}

Entry built(Entry entry, PageFactory build) {
    entry.build = std::move(build);
    return entry;
}

Entry page(const char *name, const char *screen) {
    return Entry{{QString::fromLatin1(name), QString::fromLatin1(screen), Kind::None, {}}, {}, {}};
}

Entry page(const char *name, const char *screen, Kind kind, const char *type,
           Accepts accepts = {}) {
    return Entry{
        {QString::fromLatin1(name), QString::fromLatin1(screen), kind, QString::fromLatin1(type)},
        std::move(accepts),
        {}};
}

const QList<Entry> &table() {
    static const QList<Entry> entries{
        built(page("/dashboard", "DashboardScreen"), plain<DashboardScreen>()),
        built(page("/customer-list", "CustomerListScreen"), plain<CustomerListScreen>()),
        built(page("/customer-add", "CustomerFormScreen", Kind::Optional, "CustomerModel",
                   isA<CustomerModel>()),
              withOptional<CustomerFormScreen, CustomerModel>()),
        built(page("/customer-detail", "CustomerDetailScreen", Kind::Required, "CustomerModel",
                   isA<CustomerModel>()),
              withRequired<CustomerDetailScreen, CustomerModel>()),
        built(page("/employee-list", "EmployeeListScreen"), plain<EmployeeListScreen>()),
        built(page("/staff-list", "StaffListScreen"), plain<StaffListScreen>()),
        built(page("/accountant-list", "AccountantListScreen"), plain<AccountantListScreen>()),
        built(page("/accountant-add", "AccountantFormScreen", Kind::Optional, "AccountantModel",
                   isA<AccountantModel>()),
              withOptional<AccountantFormScreen, AccountantModel>()),
        built(page("/supplier-list", "SupplierListScreen"), plain<SupplierListScreen>()),
        built(page("/supplier-add", "SupplierFormScreen", Kind::Optional, "SupplierModel",
                   isA<SupplierModel>()),
              withOptional<SupplierFormScreen, SupplierModel>()),
        built(page("/product-list", "ProductListScreen"), plain<ProductListScreen>()),
        built(page("/product-add", "ProductFormScreen", Kind::Optional, "ProductModel",
                   isA<ProductModel>()),
              withOptional<ProductFormScreen, ProductModel>()),
        built(page("/purchase-list", "PurchaseListScreen"), plain<PurchaseListScreen>()),
        built(page("/purchase-add", "PurchaseFormScreen", Kind::Optional, "PurchaseModel",
                   isA<PurchaseModel>()),
              withOptional<PurchaseFormScreen, PurchaseModel>()),
        built(page("/stock-list", "StockListScreen"), plain<StockListScreen>()),
        built(page("/manage-stock", "ManageStockScreen"), plain<ManageStockScreen>()),
        built(page("/manage-stock-add", "ManageStockFormScreen", Kind::Optional,
                   "StockAdjustmentModel", isA<StockAdjustmentModel>()),
              withOptional<ManageStockFormScreen, StockAdjustmentModel>()),
        built(page("/product-barcode", "ProductBarcodeScreen", Kind::Required, "ProductModel",
                   isA<ProductModel>()),
              withRequired<ProductBarcodeScreen, ProductModel>()),
        built(page("/vehicle-list", "VehicleListScreen"), plain<VehicleListScreen>()),
        built(page("/vehicle-add", "VehicleFormScreen", Kind::Optional, "VehicleModel",
                   isA<VehicleModel>()),
              withOptional<VehicleFormScreen, VehicleModel>()),
        built(page("/vehicle-detail", "VehicleDetailScreen", Kind::Required, "VehicleModel",
                   isA<VehicleModel>()),
              withRequired<VehicleDetailScreen, VehicleModel>()),
        built(page("/vehicle-type-list", "VehicleTypeListScreen"), plain<VehicleTypeListScreen>()),
        built(page("/vehicle-type-add", "VehicleTypeFormScreen", Kind::Optional, "VehicleTypeModel",
                   isA<VehicleTypeModel>()),
              withOptional<VehicleTypeFormScreen, VehicleTypeModel>()),
        built(page("/vehicle-brand-list", "VehicleBrandListScreen"),
              plain<VehicleBrandListScreen>()),
        built(page("/vehicle-brand-add", "VehicleBrandFormScreen", Kind::Optional, "VehicleBrand",
                   isA<VehicleBrand>()),
              withOptional<VehicleBrandFormScreen, VehicleBrand>()),
        built(page("/vehicle-model-list", "VehicleModelListScreen"),
              plain<VehicleModelListScreen>()),
        built(page("/vehicle-model-add", "VehicleModelFormScreen", Kind::Optional,
                   "VehicleModelItem", isA<VehicleModelItem>()),
              withOptional<VehicleModelFormScreen, VehicleModelItem>()),
        built(page("/vehicle-color-list", "VehicleColorListScreen"),
              plain<VehicleColorListScreen>()),
        built(page("/vehicle-color-add", "VehicleColorFormScreen", Kind::Optional, "VehicleColor",
                   isA<VehicleColor>()),
              withOptional<VehicleColorFormScreen, VehicleColor>()),
        built(page("/service-list", "ServiceListScreen"), plain<ServiceListScreen>()),
        built(page("/service-add", "ServiceFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  return new ServiceFormScreen(std::nullopt, parent);
              }),
        // The booking's edit page, opened with the id (text) of its service or job card.
        built(page("/service-edit", "ServiceEditScreen", Kind::Required, "String", isA<QString>()),
              [](QWidget *parent, const std::any &argument) -> QWidget * {
                  const QString *id = std::any_cast<QString>(&argument);
                  if (!id)
                      return loginPage(parent);
                  ServiceModel service;
                  service.id = *id;
                  return new ServiceFormScreen(std::move(service), parent);
              }),
        built(page("/jobcard-list", "JobCardListScreen"), plain<JobCardListScreen>()),
        built(page("/jobcard-process", "JobCardProcessScreen", Kind::Required, "JobCardModel",
                   isA<JobCardModel>()),
              withRequired<JobCardProcessScreen, JobCardModel>()),
        built(page("/gatepass-list", "GatePassListScreen"), plain<GatePassListScreen>()),
        built(page("/quotation-list", "QuotationListScreen"), plain<QuotationListScreen>()),
        built(page("/invoice-list", "InvoiceListScreen"), plain<InvoiceListScreen>()),
        built(page("/invoice-detail", "InvoiceDetailScreen", Kind::Required, "InvoiceModel",
                   isA<InvoiceModel>()),
              withRequired<InvoiceDetailScreen, InvoiceModel>()),
        built(page("/accounts", "AccountsScreen"), plain<AccountsScreen>()),
        built(page("/income-list", "IncomeListScreen"), plain<IncomeListScreen>()),
        built(page("/income-add", "IncomeFormScreen", Kind::Lenient, "IncomeModel",
                   isA<IncomeModel>()),
              withOptional<IncomeFormScreen, IncomeModel>()),
        built(page("/expense-list", "ExpenseListScreen"), plain<ExpenseListScreen>()),
        built(page("/expense-add", "ExpenseFormScreen", Kind::Lenient, "ExpenseModel",
                   isA<ExpenseModel>()),
              withOptional<ExpenseFormScreen, ExpenseModel>()),
        built(page("/tax-list", "TaxListScreen"), plain<TaxListScreen>()),
        built(
            page("/tax-add", "TaxFormScreen", Kind::Optional, "TaxRateModel", isA<TaxRateModel>()),
            withOptional<TaxFormScreen, TaxRateModel>()),
        built(page("/payment-method-list", "PaymentMethodListScreen"),
              plain<PaymentMethodListScreen>()),
        built(page("/payment-method-add", "PaymentMethodFormScreen"),
              plain<PaymentMethodFormScreen>()),
        built(page("/payment-list", "PaymentListScreen"), plain<PaymentListScreen>()),
        built(page("/sales-list", "VehicleSalesListScreen"), plain<VehicleSalesListScreen>()),
        built(page("/sales-add", "VehicleSalesFormScreen", Kind::Optional, "VehicleSaleModel",
                   isA<VehicleSaleModel>()),
              withOptional<VehicleSalesFormScreen, VehicleSaleModel>()),
        built(page("/sales-detail", "VehicleSalesDetailScreen", Kind::Required, "VehicleSaleModel",
                   isA<VehicleSaleModel>()),
              withRequired<VehicleSalesDetailScreen, VehicleSaleModel>()),
        built(page("/sales-part", "SalesPartScreen"), plain<SalesPartScreen>()),
        built(page("/sales-part-add", "SalesPartFormScreen", Kind::Optional, "PartSaleModel",
                   isA<PartSaleModel>()),
              withOptional<SalesPartFormScreen, PartSaleModel>()),
        built(page("/compliance", "ComplianceScreen"), plain<ComplianceScreen>()),
        // Always adds: the overview pushes the form itself to edit a record.
        built(page("/rto-add", "RtoFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  return new RtoFormScreen(std::nullopt, parent);
              }),
        built(page("/mot-detail", "MotDetailScreen", Kind::Optional, "map", isMap()),
              withOptional<MotDetailScreen, Json>()),
        built(page("/reports", "ReportsScreen"), plain<ReportsScreen>()),
        built(page("/branch-list", "BranchListScreen"), plain<BranchListScreen>()),
        built(page("/branch-add", "BranchFormScreen", Kind::Optional, "BranchModel",
                   isA<BranchModel>()),
              withOptional<BranchFormScreen, BranchModel>()),
        built(page("/branch-admin-list", "BranchAdminListScreen"), plain<BranchAdminListScreen>()),
        built(page("/branch-admin-add", "BranchAdminFormScreen", Kind::Optional, "BranchAdminModel",
                   isA<BranchAdminModel>()),
              withOptional<BranchAdminFormScreen, BranchAdminModel>()),
        built(page("/customer-booking", "CustomerBookingScreen"), plain<CustomerBookingScreen>()),
        built(page("/custom-fields", "CustomFieldsScreen"), plain<CustomFieldsScreen>()),
        built(page("/custom-field-add", "CustomFieldFormScreen"),
              [](QWidget *parent, const std::any &) -> QWidget * {
                  return new CustomFieldFormScreen(std::nullopt, parent);
              }),
        built(page("/custom-field-edit", "CustomFieldFormScreen", Kind::Required,
                   "CustomFieldModel", isA<CustomFieldModel>()),
              withRequired<CustomFieldFormScreen, CustomFieldModel>()),
        built(page("/email-templates", "EmailTemplatesScreen"), plain<EmailTemplatesScreen>()),
        built(page("/access-rights", "AccessRightsScreen"), plain<AccessRightsScreen>()),
        built(page("/profile", "ProfileScreen"), plain<ProfileScreen>()),
        built(page("/how-to-videos", "HowToVideosScreen"), plain<HowToVideosScreen>()),
        built(page("/settings", "GeneralSettingScreen"), plain<GeneralSettingScreen>()),
        built(page("/notes", "NotesScreen"), plain<NotesScreen>()),
        built(page("/observation-library", "ObservationLibraryScreen"),
              plain<ObservationLibraryScreen>()),
        built(page("/observation-add", "ObservationFormScreen"), plain<ObservationFormScreen>()),
        built(page("/addons", "AddonsScreen"), plain<AddonsScreen>()),
        built(page("/data-import-export", "DataImportExportScreen"),
              plain<DataImportExportScreen>()),
        built(page("/quotation-form", "QuotationFormScreen", Kind::Optional, "QuotationModel",
                   isA<QuotationModel>()),
              withOptional<QuotationFormScreen, QuotationModel>()),
        built(page("/quotation-detail", "QuotationDetailScreen", Kind::Required, "QuotationModel",
                   isA<QuotationModel>()),
              withRequired<QuotationDetailScreen, QuotationModel>()),
        built(page("/invoice-form", "InvoiceFormScreen", Kind::Optional, "InvoiceModel",
                   isA<InvoiceModel>()),
              withOptional<InvoiceFormScreen, InvoiceModel>()),
        built(page("/user-detail", "UserDetailScreen", Kind::Required, "map", isMap()),
              withRequired<UserDetailScreen, Json>()),
        built(page("/invoice-templates", "InvoiceTemplatesScreen"),
              plain<InvoiceTemplatesScreen>()),
        built(page("/supplier-detail", "SupplierDetailScreen", Kind::Required, "SupplierModel",
                   isA<SupplierModel>()),
              withRequired<SupplierDetailScreen, SupplierModel>()),
    };
    return entries;
}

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
    if (name.endsWith(QLatin1String("Screen")))
        name.chop(6);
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
    fields.body = AppRoutes::placeholderPage(entry.route.name, title, hasArgument, nullptr);
    return new AppScaffold(std::move(fields), parent);
}

QWidget *buildPage(const Entry &entry, QWidget *parent, const std::any &argument) {
    if (entry.build)
        return entry.build(parent, argument);
    return framedPlaceholder(entry, argument.has_value(), parent);
}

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
    return false;
}

// What the page is built with: nothing for None, the argument when it fits, and for Lenient only
// an argument of the page's type.
std::any heldArgument(const Entry &entry, const std::any &argument) {
    switch (entry.route.kind) {
    case Kind::None:
        return {};
    case Kind::Lenient:
        return entry.accepts && argument.has_value() && entry.accepts(argument) ? argument
                                                                                : std::any();
    case Kind::Optional:
    case Kind::Required:
        return argument;
    }
    return {};
}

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

Route fallbackRoute(const RouteSettings &settings) {
    return Route(settings, [](QWidget *parent) { return loginPage(parent); });
}

} // namespace

Route AppRoutes::onGenerateRoute(const RouteSettings &settings) {
    if (settings.name == loginRoute)
        return Route(settings, [](QWidget *parent) { return loginPage(parent); });
    if (settings.name == forgotPasswordRoute)
        return Route(settings, [](QWidget *parent) { return forgotPasswordPage(parent); });
    const std::optional<QString> token = StorageService::instance().getTokenSync();
    if (token && !token->isEmpty())
        return Route(settings, [](QWidget *parent) { return new RootLayout(parent); });
    return Route(settings, [](QWidget *parent) { return loginPage(parent); });
}

Route AppRoutes::onGenerateInnerRoute(const RouteSettings &settings) {
    const Entry *entry = entryFor(settings.name);
    if (!entry)
        return fallbackRoute(settings);

    if (entry->route.name == taxAddRoute) {
        // The request stays with the page and is checked only when the page is built; the route
        // has no settings, so the shell's current name stays what it was.
        return Route([entry, settings](QWidget *parent) -> QWidget * {
            if (!fits(*entry, settings.arguments)) {
                logMisfit(*entry, settings.arguments);
                return loginPage(parent);
            }
            return buildPage(*entry, parent, heldArgument(*entry, settings.arguments));
        });
    }

    if (!fits(*entry, settings.arguments)) {
        logMisfit(*entry, settings.arguments);
        return fallbackRoute(settings);
    }
    return Route(settings, [entry, argument = heldArgument(*entry, settings.arguments)](
                               QWidget *parent) { return buildPage(*entry, parent, argument); });
}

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
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("placeholderPage"));
    page->setProperty("routeName", routeName);
    page->setProperty("hasArgument", hasArgument);
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    heading->setAlignment(Qt::AlignCenter);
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
