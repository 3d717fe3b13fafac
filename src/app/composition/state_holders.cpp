/*
 * Wires the state holders to the widgets that use them. It first gives the page header its maker
 * and its refresh function, then registers the holders by type; registering only records how to
 * make a holder, so the work of making one waits for its first lookup. It has to run before pages
 * ask for their header or look up a holder.
 */
#include "composition/state_holders.h"
#include "composition/global_refresh_helper.h"

#include "providers/account_provider.h"
#include "providers/auth_provider.h"
#include "providers/branch_provider.h"
#include "providers/compliance_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/dashboard_provider.h"
#include "providers/email_template_provider.h"
#include "providers/general_setting_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/observation_provider.h"
#include "providers/profile_provider.h"
#include "providers/quotation_provider.h"
#include "providers/reports_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/settings_provider.h"
#include "providers/setup_wizard_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/common/page_header.h"
#include "ui/provider_root.h"
#include "widgets/app_header.h"

void registerStateHolders(ProviderRoot &root) {
    // Every page's bar is the shell's header, which follows the signed-in user kept here: the
    // frame's pages are handed its maker rather than including the shell, and its refresh button
    // the refresh table.
    PageHeader::setMaker([](PageHeaderFields fields, QWidget *parent) -> PageHeader * {
        // The fields arrive by value and aren't needed here again, so they are moved on.
        return new AppHeader(std::move(fields), parent);
    });
    // The header needs no guard of its own: refreshData logs failures instead of throwing and
    // ignores a second call while the same route is loading.
    AppHeader::setRefresh(&GlobalRefreshHelper::refreshData);
    // This holder needs a step after its construction, hence a maker of its own. The session is
    // therefore restored at the first lookup, not at registration.
    root.registerHolder<AuthProvider>([] {
        auto *auth = new AuthProvider();
        // Restores the stored session and refreshes it from "/auth/me" without waiting.
        auth->initializeAuth();
        return auth;
    });
    // The refresh table finds holders by these types, so a type used there needs its line here.
    root.registerHolder<ProfileProvider>();
    root.registerHolder<DashboardProvider>();
    root.registerHolder<InventoryProvider>();
    root.registerHolder<UserProvider>();
    root.registerHolder<VehicleProvider>();
    root.registerHolder<ServiceProvider>();
    root.registerHolder<QuotationProvider>();
    root.registerHolder<InvoiceProvider>();
    root.registerHolder<JobCardProvider>();
    root.registerHolder<AccountProvider>();
    root.registerHolder<SalesProvider>();
    root.registerHolder<ComplianceProvider>();
    root.registerHolder<ReportsProvider>();
    root.registerHolder<BranchProvider>();
    root.registerHolder<ObservationProvider>();
    root.registerHolder<NoteProvider>();
    root.registerHolder<SettingsProvider>();
    root.registerHolder<CustomFieldProvider>();
    root.registerHolder<EmailTemplateProvider>();
    root.registerHolder<GeneralSettingProvider>();
    root.registerHolder<SetupWizardProvider>();
}
