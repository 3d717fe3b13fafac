/*
 * Lists e-mail templates and lets the user edit one at a time in a side panel. A tap hands the
 * template's model to openTemplatePanel, which asks the page for that template's draft and builds
 * the panel on it. Page and panel share the draft: the editors write each change into it, so text
 * outlives a closed panel, and save sends a copy of it through EmailTemplateProvider. When the
 * provider reports a change, the page drops the drafts of templates that are gone from the list.
 */
#include "screens/admin/email_templates_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/email_template_provider.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/side_panel.h"
#include "widgets/vehicle_catalogue_row_delegate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The subtitle joins subject and state, as in "Welcome • Enabled"; without a subject the state
// stands alone, with no stray bullet.
VehicleCatalogueRowView templateRow(const EmailTemplateModel &model) {
    VehicleCatalogueRowView row;
    row.id = model.id;
    row.title = model.title;
    const QString sending = model.isSend ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
    row.subtitle =
        model.subject.isEmpty() ? sending : model.subject + QStringLiteral(" • ") + sending;
    row.canDelete = false;
    return row;
}

void openTemplatePanel(QWidget *page, const std::any &record) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // record or a page of another class opens nothing.
    const auto *model = std::any_cast<EmailTemplateModel>(&record);
    auto *screen = qobject_cast<EmailTemplatesScreen *>(page);
    if (!model || !screen)
        return;
    std::shared_ptr<TemplateDraft> draft = screen->draftFor(*model);
    // The builder holds its own copy of the model and a share of the draft, so it depends neither
    // on the record passed in nor on the page's hash of drafts.
    RecordListKind::showDetailPanel(page, [shown = *model, draft](QWidget *parent) -> QWidget * {
        return new EmailTemplatePanel(shown, draft, parent);
    });
}

QLabel *templateCaption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(RecordListParts::rowFont(AppTheme::fontBody, true));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

} // namespace

EmailTemplatePanel::EmailTemplatePanel(EmailTemplateModel model,
                                       std::shared_ptr<TemplateDraft> draft, QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_draft(std::move(draft)) {
    setObjectName(QStringLiteral("templatePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The model parameter has been moved from by now: read m_model in the rest of the constructor.
    m_frame = new RecordFormFrame(m_model.title, QStringLiteral("Save"), false, this);
    // What is typed stays in the template's draft when the panel closes.
    m_frame->setKeptWhenClosed(true);
    // The card fills the panel: a card as wide as its content squeezed the template's text.
    m_frame->setCardMaximumWidth(QWIDGETSIZE_MAX);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();

    // Ties an editor to one draft field, chosen by a member pointer. The text is set before the
    // connection is made, so filling the editor does not write back. The draft keeps the text
    // exactly as typed; trimming waits for save.
    const auto bind = [this](AppTextField *field, QString TemplateDraft::*member) {
        field->setText(m_draft.get()->*member);
        connect(field, &AppTextField::textChanged, this,
                [this, member](const QString &text) { m_draft.get()->*member = text; });
    };
    auto *subject = new AppTextField(QStringLiteral("Email Subject *"), card);
    subject->setObjectName(QStringLiteral("templateSubject"));
    subject->setHint(QStringLiteral("Enter email subject"));
    bind(subject, &TemplateDraft::subject);
    m_frame->addWide(subject);
    auto *sender = new AppTextField(QStringLiteral("Sender email *"), card);
    sender->setObjectName(QStringLiteral("templateSender"));
    sender->setHint(QStringLiteral("Enter Sender Email"));
    bind(sender, &TemplateDraft::sender);
    m_frame->addWide(sender);
    auto *body = new AppTextField(m_model.title + QStringLiteral(" Template *"), card);
    body->setObjectName(QStringLiteral("templateBody"));
    body->setMultiLine(6);
    bind(body, &TemplateDraft::body);
    m_frame->addWide(body);

    // Blank names are skipped and the others trimmed. They are escaped because the label shows
    // rich text, where an angle bracket in a name would be read as the start of a tag.
    QStringList names;
    for (const QString &name : m_model.placeholders)
        if (!name.trimmed().isEmpty())
            names << QStringLiteral("<b>") + name.trimmed().toHtmlEscaped() +
                         QStringLiteral("</b>");
    auto *variables =
        new QLabel(QStringLiteral("You can use following variables in the email template:<br>") +
                       names.join(QStringLiteral(" &nbsp; ")),
                   card);
    variables->setObjectName(QStringLiteral("templateVariables"));
    variables->setTextFormat(Qt::RichText);
    variables->setWordWrap(true);
    variables->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    m_frame->addWide(variables);

    auto *sendBox = new QWidget(card);
    auto *sendColumn = new QVBoxLayout(sendBox);
    sendColumn->setContentsMargins(0, 0, 0, 0);
    sendColumn->addWidget(templateCaption(QStringLiteral("Is Send"), sendBox));
    auto *choices = new QHBoxLayout;
    choices->setSpacing(32);
    auto *enable = new QRadioButton(QStringLiteral("Enable"), sendBox);
    enable->setObjectName(QStringLiteral("templateEnable"));
    auto *disable = new QRadioButton(QStringLiteral("Disable"), sendBox);
    disable->setObjectName(QStringLiteral("templateDisable"));
    auto *group = new QButtonGroup(sendBox);
    group->addButton(enable);
    group->addButton(disable);
    (m_draft->isSend ? enable : disable)->setChecked(true);
    // Listening to one button is enough, as the group is exclusive: choosing Disable unchecks
    // Enable, which toggles with false. Connecting after the initial check keeps that check from
    // writing to the draft.
    connect(enable, &QRadioButton::toggled, this, [this](bool on) { m_draft->isSend = on; });
    choices->addWidget(enable);
    choices->addWidget(disable);
    choices->addStretch(1);
    sendColumn->addLayout(choices);
    m_frame->addWide(sendBox);

    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });
}

QCoro::Task<> EmailTemplatePanel::save() {
    ProviderRoot *root = Providers::of(this);
    // A second click during a running save ends here, so one panel never has two writes under way.
    if (m_frame->isBusy() || !root)
        co_return;
    // A copy, so that typing during the save cannot change what is sent. The trimming below
    // applies to the request only, not to the text in the editors.
    const TemplateDraft sent = *m_draft;
    QCoro::Task<WriteOutcome> write = root->read<EmailTemplateProvider>().updateTemplate(
        m_model.id, sent.subject.trimmed(), sent.sender.trimmed(), sent.body.trimmed(),
        sent.isSend);
    // Must stay the last step: the panel may be closed by the time this resumes, so nothing after
    // it may touch the panel's members.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 {QStringLiteral("Template saved successfully"),
                                  QStringLiteral("Failed to save template"), true});
}

// Static, because the constructor passes the result to the base class before the page itself
// exists.
RecordListKind EmailTemplatesScreen::listKind() {
    RecordListKind k;
    k.route = Routes::emailTemplates;
    k.title = QStringLiteral("Email Templates");
    k.pageName = QStringLiteral("emailTemplatesScreen");
    k.columnName = QStringLiteral("emailTemplatesColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::None;
    k.cardTitle = QStringLiteral("Email Templates Configuration");
    k.cardName = QStringLiteral("emailTemplatesCard");
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No email templates found");
    k.emptyIconName = QStringLiteral("mail");
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new VehicleCatalogueRowDelegate(view);
    };
    // The lambda returns a reference, so the rows read the provider's own store; a plain auto
    // return type would ask for a copy.
    auto source = RecordListSource<EmailTemplateProvider, EmailTemplateModel>::ofStore(
        [](auto &holder) -> auto & { return holder.store(); });
    source.remove = nullptr; // templates are edited, never deleted
    k.bindRows(std::move(source), &templateRow);
    k.openDetail = openTemplatePanel;
    k.rowTapViews = true;
    return k;
}

EmailTemplatesScreen::EmailTemplatesScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Looking up an unknown id inserts a null pointer, which the reference then fills in place. Later
// calls return that same draft even if a reload brought other values: what was typed wins over the
// newly loaded subject, sender and body.
std::shared_ptr<TemplateDraft> EmailTemplatesScreen::draftFor(const EmailTemplateModel &model) {
    std::shared_ptr<TemplateDraft> &draft = m_drafts[model.id];
    if (!draft)
        draft = std::make_shared<TemplateDraft>(
            TemplateDraft{model.subject, model.sendFrom, model.body, model.isSend});
    return draft;
}

void EmailTemplatesScreen::showEvent(QShowEvent *event) {
    RecordListPage::showEvent(event);
    // A page can be shown many times, and this test keeps the connection to one. If no provider
    // root is found, the next show tries again; the pointer also clears itself should the provider
    // be destroyed.
    if (!m_templates)
        if (ProviderRoot *root = Providers::of(this)) {
            m_templates = &root->read<EmailTemplateProvider>();
            connect(m_templates, &ChangeNotifier::changed, this,
                    &EmailTemplatesScreen::dropRemovedDrafts);
        }
}

// A template the server no longer lists loses its editors; a new one gets them when opened.
void EmailTemplatesScreen::dropRemovedDrafts() {
    // A list that is still loading does not prove a template gone, and dropping its draft now
    // would lose typed text.
    if (!m_templates || m_templates->isLoading())
        return;
    QSet<QString> listed;
    for (const EmailTemplateModel &model : m_templates->templates())
        listed.insert(model.id);
    // The loop header has no increment because erase already returns the next entry. With drafts
    // for 1 and 2 and a list of 2 and 3, draft 1 goes, 2 stays and 3 gets none yet. A panel still
    // open on a dropped draft keeps it alive through its own share.
    for (auto it = m_drafts.begin(); it != m_drafts.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_drafts.erase(it);
}
