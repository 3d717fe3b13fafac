/*
 * Turns two stored flags into two pairs of radio buttons and writes them back. Each change of the
 * store runs refresh(), which sets a pair from the stored flag unless the user has clicked in it.
 * Clicks are recorded in m_touched, where the first button of a pair stands for the whole pair.
 * save() reads the buttons, sends both flags together and clears m_touched only when the write
 * succeeded.
 */
#include "screens/settings/customer_onboarding_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using Section = GeneralSettingProvider::Section;

// Puts two buttons side by side in a widget of their own, which becomes their parent and so
// deletes them with itself.
QWidget *choicePair(QRadioButton *first, QRadioButton *second, QWidget *parent) {
    auto *pair = new QWidget(parent);
    auto *line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(32);
    // The group makes the pair exclusive: checking one button unchecks the other. refresh() relies
    // on this, as it only ever checks a button and never unchecks one.
    auto *group = new QButtonGroup(pair);
    for (QRadioButton *button : {first, second}) {
        button->setParent(pair);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        line->addWidget(button);
    }
    line->addStretch(1);
    return pair;
}

// What UPDATE sends: the two choices.
struct OnboardingChoices {
    bool customerLogin = false;
    bool emailLogin = false;
};

const QList<FormRow<OnboardingChoices>> &onboardingRows() {
    using C = OnboardingChoices;
    using SettingsRows::switchAs;
    // With customerLogin true and emailLogin false the body carries enable_customer_login "yes"
    // and customer_email_login "no".
    static const QList<FormRow<C>> rows{
        FormRow<C>::setting("enable_customer_login", switchAs(&C::customerLogin, "yes", "no")),
        FormRow<C>::setting("customer_email_login", switchAs(&C::emailLogin, "yes", "no")),
    };
    return rows;
}

// The button is created without a parent; it must be passed on to choicePair(), which gives it
// one.
QRadioButton *radio(const char *text, const char *name) {
    auto *button = new QRadioButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

CustomerOnboardingTab::CustomerOnboardingTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("customerOnboardingTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = SettingsRows::tabFrame(QStringLiteral("UPDATE"), this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();
    SettingsRows::addHeading(m_frame, QStringLiteral("CUSTOMER ONBOARDING SETTING"));

    m_loginYes = radio("Yes", "onboardingLoginYes");
    m_loginNo = radio("No", "onboardingLoginNo");
    m_byEmail = radio("Email Login", "onboardingEmailLogin");
    m_byMobile = radio("Mobile Login", "onboardingMobileLogin");
    // The starting choices equal what refresh() selects for absent keys: "No" and "Mobile Login".
    m_loginNo->setChecked(true);
    m_byMobile->setChecked(true);
    SettingsRows::addRow(m_frame, QStringLiteral("Enable Customer Login"), true,
                         choicePair(m_loginYes, m_loginNo, card));
    SettingsRows::addRow(m_frame, QStringLiteral("Please Select Login Type"), true,
                         choicePair(m_byEmail, m_byMobile, card));
    // clicked is emitted for a user's action but not for setChecked(), so the values that
    // refresh() sets do not count as touched. Both buttons record the same key, m_loginYes,
    // because the pair is protected as one choice.
    for (QRadioButton *button : {m_loginYes, m_loginNo})
        connect(button, &QRadioButton::clicked, this, [this] { m_touched.insert(m_loginYes); });
    for (QRadioButton *button : {m_byEmail, m_byMobile})
        connect(button, &QRadioButton::clicked, this, [this] { m_touched.insert(m_byEmail); });

    auto *note = new QHBoxLayout;
    note->setSpacing(8);
    auto *icon = new QLabel(card);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("info"), AppTheme::settingsNote, 18));
    note->addWidget(icon, 0, Qt::AlignTop);
    auto *noteText = new QLabel(
        QStringLiteral("Note :Before enabling mobile login, Please update your general setting "
                       "first."),
        card);
    noteText->setObjectName(QStringLiteral("onboardingNote"));
    noteText->setWordWrap(true);
    noteText->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @settingsNote;")));
    note->addWidget(noteText, 1);
    m_frame->addLayout(note);

    m_frame->addButtons();
    m_frame->submitButton()->setMinimumHeight(48);
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(&store, &ChangeNotifier::changed, this, &CustomerOnboardingTab::refresh);
    // Shows a section the store may already hold, before a new read is requested.
    refresh();
    store.fetchCustomerOnboarding();
}

void CustomerOnboardingTab::refresh() {
    if (!m_store)
        return;
    // Comes before the return below, so that a failed first read is reported although there is no
    // section to show.
    SettingsRows::followSectionFailure(m_failureBar, this, *m_store, Section::CustomerOnboarding);
    const std::optional<Json> &onboarding = m_store->section(Section::CustomerOnboarding);
    if (!onboarding)
        return;
    // A missing key counts as off, like a stored flag that is off.
    const auto on = [&onboarding](const char *key) {
        const Json *value = JsonReader::find(*onboarding, {key});
        return value && JsonReader::toFlag(*value);
    };
    // Each pair is judged separately. If the user clicked "Email Login" and the store then reports
    // login on and e-mail off, "Yes" is checked and "Email Login" stays.
    if (!m_touched.contains(m_loginYes))
        (on("enable_customer_login") ? m_loginYes : m_loginNo)->setChecked(true);
    if (!m_touched.contains(m_byEmail))
        (on("customer_email_login") ? m_byEmail : m_byMobile)->setChecked(true);
}

QCoro::Task<> CustomerOnboardingTab::save() {
    if (m_saving || !m_store)
        co_return;
    // Unlike the silent return above, this one tells the user why nothing was sent. It stands
    // before m_saving is raised, so a later press can still save.
    if (!m_store->section(Section::CustomerOnboarding)) {
        RecordUi::showFailure(this, QStringLiteral("The onboarding settings are not loaded yet."));
        co_return;
    }
    QPointer<CustomerOnboardingTab> self(this);
    m_saving = true;
    OnboardingChoices choices;
    // One button per pair is enough, since the pairs are exclusive: "Email Login" unchecked means
    // mobile login.
    choices.customerLogin = m_loginYes->isChecked();
    choices.emailLogin = m_byEmail->isChecked();
    Json body = RecordFormRows<OnboardingChoices>(onboardingRows(), true).bodyFrom(choices);
    QCoro::Task<WriteOutcome> write = m_store->saveCustomerOnboarding(std::move(body));
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        QPointer<QWidget>(this), RecordFormSave::busyOf(m_frame), std::move(write),
        {QStringLiteral("Onboarding settings updated successfully"),
         QStringLiteral("Failed to update onboarding settings"), true});
    const bool saved = co_await std::move(saving);
    // The tab may have been destroyed during the wait; its members, m_saving included, must not be
    // touched then.
    if (!self)
        co_return;
    m_saving = false;
    // After a failure the marks remain, so the next refresh() does not undo choices that were not
    // stored.
    if (saved)
        m_touched.clear();
}
