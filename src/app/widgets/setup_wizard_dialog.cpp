/*
 * Builds a modal form for one set-up step, fills it from the held general settings and submits the
 * typed text. The constructor lays out the fields that fieldsFor lists for the step's key, then
 * looks up two holders through the provider root, either of which may be absent. Changes of the
 * step holder drive the Save button's busy state, while changes of the settings holder trigger a
 * one-time prefill. submit validates, gathers the non-empty fields into a JSON object and awaits
 * the holder, after which the dialog may be gone. The map m_controllers ties building, prefill and
 * submission together by field key.
 */
#include "widgets/setup_wizard_dialog.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "providers/setup_wizard_provider.h"
#include "records/common/record_ui.h"
#include "ui/app_dialog.h"
#include "ui/app_form.h"
#include "ui/busy_button.h"
#include "ui/form_keyboard.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/snack_bar_host.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const QString SetupWizardDialog::requiredMessage = QStringLiteral("This field is required");
const QString SetupWizardDialog::unknownStepText = QStringLiteral("Unknown step type");
const QColor SetupWizardDialog::successColour = AppTheme::materialGreen;
const QColor SetupWizardDialog::failureColour = AppTheme::materialRed;

namespace {

constexpr int kPadding = 24;
constexpr int kRadius = 16;

// Outlined, filled fields with rounded corners, a light grey border and a navy one while focused.
const QString kDialogStyle = QStringLiteral(
    "QWidget#setupDialog, QScrollArea#setupDialogFields, QWidget#setupDialogFieldList {"
    " background: transparent; }"
    " QLabel#setupDialogTitle { color: @titleInk; }"
    " QLabel#setupDialogText { color: @label; }"
    " QLineEdit, QPlainTextEdit { background: @fieldFillCool; border: 1px solid @border;"
    " border-radius: 8px; padding: 10px 12px; }"
    " QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid @primary; }");

// The fields' column, as tall as its fields: a plain scroll area asks for no more than 24 lines of
// text and so cut the last field short although the window had room. Where the window is too low
// for the dialog, the column scrolls and shows its scroll bar.
class FieldScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        // The frame counts once for each side. Before setWidget there is no content and QSize() is
        // invalid, so with no frame the hint is invalid as well.
        const int frame = 2 * frameWidth();
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return QSize(content.width() + frame, content.height() + frame);
    }
    // The dialog's wrapped texts make it lay out height for width: the column then reports its
    // full height there too.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return sizeHint().height(); }

protected:
    // A field that grows once polished (a multi-line box takes its height then) tells only the
    // scroll area; the dialog around it must hear of it too.
    bool event(QEvent *event) override {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class must still see the layout request, since it refits the content and the
        // scroll bars on it.
        return QScrollArea::event(event);
    }
};

// Blanks count as content: only empty text fails.
std::optional<QString> wizardRequiredCheck(const QString &text) {
    if (text.isEmpty())
        return SetupWizardDialog::requiredMessage;
    return std::nullopt;
}

} // namespace

SetupWizardDialog::SetupWizardDialog(SetupWizardStep step, QWidget *parent)
    : QWidget(parent)
    , m_step(std::move(step))
    , m_form(new AppForm(this)) {
    // The style sheet selects by object name, so this name and those of the title, text, scroll
    // area and field list must match the selectors in kDialogStyle.
    setObjectName(QStringLiteral("setupDialog"));
    setFixedWidth(dialogWidth);
    setStyleSheet(AppTheme::sheet(kDialogStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto *title = new QLabel(QStringLiteral("Setup: ") + m_step.title, this);
    title->setObjectName(QStringLiteral("setupDialogTitle"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(8);

    auto *text = new QLabel(
        QStringLiteral("Please provide the basic details below to complete this step."), this);
    text->setObjectName(QStringLiteral("setupDialogText"));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(16);

    auto *scroll = new FieldScrollArea(this);
    scroll->setObjectName(QStringLiteral("setupDialogFields"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("setupDialogFieldList"));
    // Filled before setWidget, because Qt wants the content's layout in place by then. setWidget
    // also takes ownership of this widget, which is made without a parent.
    buildFormFields(fields);
    scroll->setWidget(fields);
    column->addWidget(scroll, 1);
    column->addSpacing(24);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("setupDialogCancel"));
    AppTheme::setButtonStyle(m_cancelButton, AppTheme::ButtonStyle::Text);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    // The doubled ampersand shows as a single one; a lone one would be taken as a keyboard
    // mnemonic.
    m_saveButton = new BusyButton(QStringLiteral("Save && Continue"), this);
    m_saveButton->setObjectName(QStringLiteral("setupDialogSave"));
    AppTheme::setButtonStyle(m_saveButton, AppTheme::ButtonStyle::Primary);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setRingColor(AppTheme::white);
    actions->addWidget(m_cancelButton);
    actions->addWidget(m_saveButton);
    column->addLayout(actions);

    connect(m_cancelButton, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle,
    // which is why submit has to guard itself against the dialog's end.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { submit(); });
    FormKeyboard::install(this, m_saveButton);

    // Registration is asked before read, so a missing holder just leaves m_provider null: the
    // dialog still opens, but submit then returns without sending anything.
    if (ProviderRoot *root = Providers::of(this); root && root->isRegistered<SetupWizardProvider>())
        m_provider = &root->read<SetupWizardProvider>();
    if (m_provider)
        connect(m_provider, &ChangeNotifier::changed, this, &SetupWizardDialog::updateBusy);
    updateBusy();

    // A step without fields has nothing to prefill, so no settings are looked up or loaded for it.
    if (m_controllers.isEmpty())
        return;
    if (ProviderRoot *root = Providers::of(this);
        root && root->isRegistered<GeneralSettingProvider>()) {
        m_settings = &root->read<GeneralSettingProvider>();
        // Connected before the state is looked at, so that a load already under way, or the one
        // started below, still reaches the fields when it ends.
        connect(m_settings, &ChangeNotifier::changed, this, &SetupWizardDialog::fillFromSettings);
        // A holder made just now is loading already; one whose load failed loads again.
        if (m_settings->settings())
            fillFromSettings();
        else if (!m_settings->isLoading())
            m_settings->fetchSettings();
    }
}

// Once, into the fields still empty: what the user typed meanwhile stays.
void SetupWizardDialog::fillFromSettings() {
    // This runs on every change of the settings holder. It returns until settings have arrived and
    // again after the first fill, so a later change cannot refill a field that the user has
    // emptied since.
    if (m_filled || !m_settings || !m_settings->settings())
        return;
    m_filled = true;
    const GeneralSettingModel &held = *m_settings->settings();
    const QList<std::pair<QString, std::optional<QString>>> values{
        {QStringLiteral("system_name"), held.systemName},
        {QStringLiteral("phone_number"), held.phoneNumber},
        {QStringLiteral("email"), held.email},
        {QStringLiteral("address"), held.address},
    };
    // The keys are those of fieldsFor; one without a field gives null from the map and is skipped.
    // If the user has typed an email before the settings arrive, that text stays while an empty
    // address is still filled.
    for (const auto &[key, value] : values)
        if (AppTextField *field = m_controllers.value(key);
            field && field->text().isEmpty() && value && !value->isEmpty())
            field->setText(*value);
}

SetupWizardDialog::~SetupWizardDialog() = default;

QCoro::Task<std::any> SetupWizardDialog::open(QWidget *context, const SetupWizardStep &step) {
    DialogOptions options;
    options.barrierDismissible = false;
    options.cornerRadius = kRadius;
    // The task of the dialog is handed on as it is, without waiting here. The builder captures the
    // step by value, so it does not depend on how long the caller's reference lives.
    return showAppDialog(
        context,
        [step](QWidget *parent) -> QWidget * { return new SetupWizardDialog(step, parent); },
        options);
}

QList<SetupWizardDialog::StepField> SetupWizardDialog::fieldsFor(const QString &stepKey) {
    using Kind = AppTextField::InputKind;
    // Each row reads label, key, required, input kind, lines. Only the phone number is required,
    // and the address, with two lines, becomes a multi-line box.
    if (stepKey == QLatin1String("settings")) {
        return {
            {QStringLiteral("System Name"), QStringLiteral("system_name"), false, Kind::Text, 1},
            {QStringLiteral("Phone Number"), QStringLiteral("phone_number"), true, Kind::Phone, 1},
            {QStringLiteral("Email"), QStringLiteral("email"), false, Kind::Email, 1},
            {QStringLiteral("Address"), QStringLiteral("address"), false, Kind::Text, 2},
        };
    }
    return {};
}

void SetupWizardDialog::buildFormFields(QWidget *container) {
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QList<StepField> stepFields = fieldsFor(m_step.stepKey);
    // An unknown step shows a text instead of fields and leaves m_controllers empty, which the
    // constructor takes as nothing to prefill.
    if (stepFields.isEmpty()) {
        auto *unknown = new QLabel(unknownStepText, container);
        unknown->setObjectName(QStringLiteral("unknownStepText"));
        unknown->setAlignment(Qt::AlignCenter);
        unknown->setMinimumHeight(60);
        column->addWidget(unknown);
        return;
    }
    for (const StepField &stepField : stepFields) {
        const QString label =
            stepField.required ? stepField.label + QStringLiteral(" *") : stepField.label;
        auto *field = new AppTextField(label, container);
        field->setObjectName(stepField.key);
        field->setInputKind(stepField.kind);
        if (stepField.lines > 1)
            field->setMultiLine(stepField.lines);
        if (stepField.required)
            field->setValidator(wizardRequiredCheck);
        // Each field is entered twice: in the form, which validates it, and in the map, through
        // which prefill and submission find it by key.
        m_form->addField(field);
        m_controllers.insert(stepField.key, field);
        column->addWidget(field);
    }
    column->addStretch(1);
}

void SetupWizardDialog::updateBusy() {
    // Called once at construction as well as on each change, so a dialog opened while the holder
    // is loading starts out busy. Without a holder the button is not busy.
    m_saveButton->setBusy(m_provider && m_provider->isLoading);
}

QCoro::Task<> SetupWizardDialog::submit() {
    if (!m_form->validate())
        co_return;
    QPointer<SetupWizardProvider> provider = m_provider;
    // One submission at a time (the button is disabled meanwhile; Enter must not slip through).
    if (!provider || provider->isLoading)
        co_return;

    Json fields = Json::object();
    for (const StepField &stepField : fieldsFor(m_step.stepKey)) {
        // The list is the same one the fields were built from, so each key has its field in the
        // map.
        const QString text = m_controllers.value(stepField.key)->text();
        // Empty fields are left out instead of being sent as empty strings: with just a phone
        // number typed, the object holds phone_number alone.
        if (!text.isEmpty())
            fields[JsonReader::toUtf8(stepField.key)] = JsonReader::toUtf8(text);
    }

    QPointer<SetupWizardDialog> self(this);
    // Copied before the wait, so that the message below can use the title after the dialog has
    // been closed.
    const SetupWizardStep step = m_step;
    const WriteOutcome outcome = co_await provider->submitStep(step.stepKey, std::move(fields));
    // Cancelled meanwhile: the checklist still reloads, but nothing is shown.
    if (!self)
        co_return;
    if (outcome.ok) {
        // The window is fetched before the close, because the snack bar has to appear on it once
        // the dialog is on its way out.
        QWidget *window = this->window();
        OverlayHost::close(this);
        showSnackBar(window, step.title + QStringLiteral(" completed successfully!"),
                     successColour);
        co_return;
    }
    RecordUi::showMessage(this, outcome.message, failureColour);
}
