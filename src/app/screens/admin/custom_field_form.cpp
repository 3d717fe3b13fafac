/*
 * Builds the form that adds or edits a custom-field definition, and a page that wraps it in the
 * application's frame. The two dropdowns write their choice into members as it changes, while the
 * label and the Yes/No choice are read from their widgets when definition() is called. Saving
 * validates, finds the provider through the widget tree, turns the current input into a model and
 * leaves messages and closing to RecordFormSave. Whether a definition was passed in decides
 * between adding and updating throughout.
 */
#include "screens/admin/custom_field_form.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/custom_field_provider.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The choices, with a kept value the list lacks as an extra entry at its end.
QList<DropdownItem> customFieldChoices(const QStringList &names, const QString &kept) {
    // With the types list and a kept "Number" the result is the five types followed by "Number"; a
    // kept "Date" adds nothing because it is already listed. Without the extra entry the dropdown
    // would have no item for the stored value.
    QList<DropdownItem> items;
    for (const QString &name : names)
        items.append({name, name});
    if (!kept.isEmpty() && !names.contains(kept))
        items.append({kept, kept});
    return items;
}

// Takes over two radio buttons that were created without a parent and puts them under one caption.
QWidget *customFieldRequiredChoice(QRadioButton *yes, QRadioButton *no, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(QStringLiteral("Always Visible (Required) *"), box);
    label->setFont(RecordListParts::rowFont(AppTheme::fontBody, false));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label;")));
    column->addWidget(label);
    auto *line = new QHBoxLayout;
    line->setSpacing(32);
    // The group makes Yes and No exclude each other, and as a child of the box it is deleted
    // together with it.
    auto *group = new QButtonGroup(box);
    for (QRadioButton *button : {yes, no}) {
        // From here on the box owns the button.
        button->setParent(box);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        line->addWidget(button);
    }
    line->addStretch(1);
    column->addLayout(line);
    return box;
}

} // namespace

// The first entry is also the preselected form of a new definition, so reordering the list changes
// that default.
const QStringList &CustomFieldForm::formNames() {
    static const QStringList names{
        "Customer", "Employee", "Support Staff",     "Accountant",      "Branch Admin",
        "Product",  "Purchase", "Vehicle",           "Vehicle Type",    "Vehicle Brand",
        "Color",    "Jobcard",  "Gatepass",          "Tax Rates",       "Payment Method",
        "Income",   "Expense",  "Observation Point", "Observation Type"};
    return names;
}

// As with the form names, the first entry, "Textbox", is the default for a new definition.
const QStringList &CustomFieldForm::types() {
    static const QStringList names{"Textbox", "Date", "Textarea", "Checkbox", "Radio"};
    return names;
}

// Settles the starting values first, since the dropdown items depend on them, then creates the
// inputs and finally places them according to the frame. Fields are connected after their first
// value is set, so the handlers see only later changes.
CustomFieldForm::CustomFieldForm(Frame frame, std::optional<CustomFieldModel> field,
                                 QWidget *parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_field(std::move(field)) {
    setObjectName(QStringLiteral("customFieldForm"));
    const bool editing = m_field.has_value();
    m_formName = editing ? m_field->formName : formNames().constFirst();
    m_type = editing ? m_field->type : types().constFirst();

    const bool panel = m_frame == Frame::Panel;
    const QString title =
        editing ? QStringLiteral("Edit Custom Field") : QStringLiteral("Add Custom Field");
    // Only editing in the panel reads "UPDATE"; adding in the panel and both uses of the page read
    // "SUBMIT".
    const QString submit = panel && editing ? QStringLiteral("UPDATE") : QStringLiteral("SUBMIT");
    m_form = new AppForm(this);
    m_card = new RecordFormFrame(title, submit, true, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    if (panel) {
        // The card fills the panel, each input across it.
        m_card->setCardMaximumWidth(QWIDGETSIZE_MAX);
        m_card->addSection(QStringLiteral("Configure form field details"), QString());
    } else {
        m_card->setTopBarVisible(false);
        m_card->setCardMaximumWidth(900);
        m_card->addSection(editing ? QStringLiteral("Edit Custom Field Details")
                                   : QStringLiteral("Add New Custom Field"),
                           QString());
    }

    QWidget *card = m_card->card();
    m_formNameField = new AppDropdown(QStringLiteral("Form Name *"), card);
    m_formNameField->setObjectName(QStringLiteral("formNameField"));
    m_formNameField->setItems(customFieldChoices(formNames(), m_formName));
    m_formNameField->setValue(m_formName);
    // A change to no value is ignored, so m_formName keeps the last real choice and a save does
    // not send a cleared one.
    connect(m_formNameField, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> value) {
                if (value)
                    m_formName = *value;
            });

    m_label = new AppTextField(QStringLiteral("Label *"), card);
    m_label->setObjectName(QStringLiteral("labelField"));
    m_label->setHint(QStringLiteral("Enter Label Name"));
    if (editing)
        m_label->setText(m_field->label);
    // Checks the trimmed text because definition() sends it trimmed: a label of three spaces would
    // otherwise pass and arrive empty.
    m_label->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Label is required");
        return std::nullopt;
    });
    // The label is the only input added to the form, so m_form->validate() in save() covers it
    // alone.
    m_form->addField(m_label);

    m_typeField = new AppDropdown(QStringLiteral("Type *"), card);
    m_typeField->setObjectName(QStringLiteral("typeField"));
    m_typeField->setItems(customFieldChoices(types(), m_type));
    m_typeField->setValue(m_type);
    connect(m_typeField, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            m_type = *value;
    });

    // Both radio buttons start without a parent; customFieldRequiredChoice() below gives them one.
    // No is checked unless an edited definition is required.
    m_yes = new QRadioButton(QStringLiteral("Yes"));
    m_yes->setObjectName(QStringLiteral("requiredYes"));
    m_no = new QRadioButton(QStringLiteral("No"));
    m_no->setObjectName(QStringLiteral("requiredNo"));
    (editing && m_field->isRequired ? m_yes : m_no)->setChecked(true);
    QWidget *required = customFieldRequiredChoice(m_yes, m_no, card);

    // The narrow panel puts each input on its own row; the page pairs them, form name with label
    // and type with the required choice.
    if (panel) {
        m_card->addWide(m_formNameField);
        m_card->addWide(m_label);
        m_card->addWide(m_typeField);
        m_card->addWide(required);
    } else {
        m_card->addInputs(m_formNameField, m_label);
        m_card->addInputs(m_typeField, required);
    }
    m_card->addButtons();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    connect(m_card, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_card, &RecordFormFrame::closeRequested, this, [this] { close(); });
}

CustomFieldForm::~CustomFieldForm() = default;

// Looks the provider up on first use instead of in the constructor, when the form may not yet sit
// under its provider root. The result is cached; if the provider is destroyed the QPointer becomes
// null and the next call looks again. Returns null when no root is found.
CustomFieldProvider *CustomFieldForm::holder() {
    if (!m_holder)
        if (ProviderRoot *root = Providers::of(this))
            m_holder = &root->read<CustomFieldProvider>();
    return m_holder;
}

// Puts together what a save sends. A new definition has an empty id and no options; an edited one
// keeps its own id, which tells the provider what to update.
CustomFieldModel CustomFieldForm::definition() const {
    // The options of an edited definition go back as they came.
    return CustomFieldModel(m_field ? m_field->id : QString(), m_formName,
                            m_label->text().trimmed(), m_type, m_yes->isChecked(),
                            m_field ? m_field->options : QStringList());
}

void CustomFieldForm::close() {
    Navigator::popFrom(this);
}

// Returns silently while a save is running, when validation fails or when there is no provider;
// the form stays as it is in each case.
QCoro::Task<> CustomFieldForm::save() {
    if (m_card->isBusy() || !m_form->validate())
        co_return;
    QPointer<CustomFieldProvider> fields = holder();
    if (!fields)
        co_return;
    const bool adding = !m_field;
    // definition() is evaluated here, so the write carries the input as it stands at this moment,
    // not what is typed while it runs.
    QCoro::Task<WriteOutcome> write =
        adding ? fields->addCustomField(definition()) : fields->updateCustomField(definition());
    QString done;
    if (m_frame == Frame::Panel)
        done = adding ? QStringLiteral("Field added successfully")
                      : QStringLiteral("Field updated successfully");
    else
        done = adding ? QStringLiteral("Field added") : QStringLiteral("Field updated");
    // Everything entered stays for another try.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_card), std::move(write),
                                 {done, QStringLiteral("Failed to save field"), true}, true);
}

CustomFieldFormScreen::CustomFieldFormScreen(std::optional<CustomFieldModel> field, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("customFieldFormScreen"));
    // Must be read before the definition is moved into the form below, because a moved-from
    // optional gives no reliable account of what was passed in.
    m_editing = field.has_value();
    const bool editing = m_editing;
    AppScaffold::Fields frame;
    frame.currentRoute = Routes::customFields;
    frame.title =
        editing ? QStringLiteral("Edit Custom Field") : QStringLiteral("Add Custom Field");
    // The form is created without a parent and handed over as the body of the scaffold that
    // RecordListParts::frame() sets up on this screen.
    frame.body = new CustomFieldForm(CustomFieldForm::Frame::Page, std::move(field));
    RecordListParts::frame(this, std::move(frame));
}
