/*
 * Puts up the settings page in two steps. The constructor shows an AppScaffold whose body holds a
 * progress indicator, and a zero-delay timer then calls afterFirstFrame, which reads the three
 * providers from the scope, starts a load if none is running and exchanges the indicator for the
 * tab widget. The tabs share one GeneralSettingProvider, so a single load serves them together.
 * The user and branch providers go to the OTHER and BRANCH tabs alone.
 */
#include "screens/settings/general_setting_screen.h"

#include "core/route_names.h"
#include "providers/branch_provider.h"
#include "providers/general_setting_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/detail/record_detail_panel.h"
#include "records/lists/app_scaffold.h"
#include "screens/settings/access_rights_tab.h"
#include "screens/settings/branch_tab.h"
#include "screens/settings/business_hours_tab.h"
#include "screens/settings/customer_onboarding_tab.h"
#include "screens/settings/gateway_tabs.h"
#include "screens/settings/general_tab.h"
#include "screens/settings/other_tab.h"
#include "ui/providers.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

GeneralSettingScreen::GeneralSettingScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("generalSettingScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("generalSettingBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->addWidget(RecordUi::centredProgress(m_body));
    AppScaffold::Fields fields;
    fields.currentRoute = Routes::settings;
    fields.title = QStringLiteral("General Settings");
    fields.body = m_body;
    layout->addWidget(new AppScaffold(std::move(fields), this));
    // The holders are reached once the navigator has put the page under the provider scope.
    QTimer::singleShot(0, this, &GeneralSettingScreen::afterFirstFrame);
}

void GeneralSettingScreen::afterFirstFrame() {
    ProviderRoot *root = Providers::of(this);
    // Without a provider root nothing is built and the indicator stays. A tab widget that already
    // stands is kept, so a second call would neither load again nor lose typed input.
    if (!root || m_tabs)
        return;
    GeneralSettingProvider &store = root->read<GeneralSettingProvider>();
    UserProvider &users = root->read<UserProvider>();
    BranchProvider &branches = root->read<BranchProvider>();
    // A holder made just now is loading already; any other loads again for this visit.
    if (!store.isLoading())
        store.fetchSettings();

    const QList<DetailTab> table{
        {QStringLiteral("GENERAL"), [&] { return new GeneralTab(store); }},
        {QStringLiteral("OTHER"), [&] { return new OtherTab(store, users); }},
        {QStringLiteral("ACCESS RIGHTS"), [&] { return new AccessRightsTab(store); }},
        {QStringLiteral("CUSTOMER ONBOARDING"), [&] { return new CustomerOnboardingTab(store); }},
        {QStringLiteral("BUSINESS HOURS"), [&] { return new BusinessHoursTab(store); }},
        {QStringLiteral("STRIPE"), [&] { return new StripeTab(store); }},
        {QStringLiteral("BRANCH"), [&] { return new BranchTab(store, branches); }},
        {QStringLiteral("EMAIL"), [&] { return new EmailTab(store); }},
    };
    // takeAt hands over the layout item but leaves its widget alive under m_body, so both are
    // deleted. The loop ends when takeAt returns null on the empty layout.
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_tabs = RecordDetailPanel::tabs(table, QStringLiteral("generalSettingTabs"), m_body);
    m_bodyLayout->addWidget(m_tabs);
}
