#include "screens/vehicles/vehicle_catalogue_form.h"

#include "providers/vehicle_provider.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kCardMaximumWidth = 800;

// One field across the card.
QHBoxLayout *fullWidth(QWidget *field) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    return row;
}

const QString &required() {
    static const QString text = QStringLiteral("Required");
    return text;
}

} // namespace

VehicleCatalogueForm::VehicleCatalogueForm(VehicleCatalogueFormKind kind, bool editing,
                                           const QString &name, std::optional<QString> choice,
                                           QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_editing(editing)
    , m_choice(std::move(choice)) {
    setObjectName(QStringLiteral("vehicleCatalogueForm"));
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new RecordFormFrame(m_editing ? m_kind.editTitle : m_kind.addTitle,
                                  QStringLiteral("SUBMIT"), false, this);
    m_frame->setCardMaximumWidth(kCardMaximumWidth);
    m_frame->setCardShadow(true);
    layout->addWidget(m_frame);
    m_frame->addSection(m_kind.heading, QString());

    QWidget *card = m_frame->card();
    if (!m_kind.choiceLabel.isEmpty()) {
        m_choiceField = new AppDropdown(m_kind.choiceLabel, card);
        m_choiceField->setObjectName(QStringLiteral("catalogueChoice"));
        // The selection, not the item shown, is checked: a kept value no item carries passes.
        m_choiceField->setValidator([this](const QString &) -> std::optional<QString> {
            if (!m_choice || m_choice->isEmpty())
                return required();
            return std::nullopt;
        });
        connect(m_choiceField, &AppDropdown::valueChanged, this,
                [this](std::optional<QString> value) {
                    if (value) {
                        m_choice = value;
                        m_choiceIsOwn = false;
                    }
                });
        m_form->addField(m_choiceField);
        m_frame->addLayout(fullWidth(m_choiceField));
    }

    m_name = new AppTextField(m_kind.nameLabel, card);
    m_name->setObjectName(QStringLiteral("catalogueName"));
    m_name->setHint(m_kind.nameHint);
    m_name->setText(name);
    m_name->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return required();
        return std::nullopt;
    });
    m_form->addField(m_name);
    m_frame->addLayout(fullWidth(m_name));

    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, &VehicleCatalogueForm::requestClose);
}

VehicleCatalogueForm::~VehicleCatalogueForm() = default;

BusyButton *VehicleCatalogueForm::saveButton() const {
    return m_frame->submitButton();
}

void VehicleCatalogueForm::finish() {
    m_frame->addButtons();
    // The kind's items are known now; the holder may already be reachable.
    refreshChoices();
}

VehicleProvider *VehicleCatalogueForm::holder() const {
    if (m_holder)
        return m_holder;
    ProviderRoot *root = Providers::of(const_cast<VehicleCatalogueForm *>(this));
    if (!root)
        return nullptr;
    m_holder = &root->read<VehicleProvider>();
    connect(m_holder, &ChangeNotifier::changed, this, &VehicleCatalogueForm::refreshChoices,
            Qt::UniqueConnection);
    return m_holder;
}

// A form made before it joined the window finds its holder now.
void VehicleCatalogueForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refreshChoices();
}

void VehicleCatalogueForm::refreshChoices() {
    // Found as soon as the form can reach it: an edit needs the holder's list before saving.
    const VehicleProvider *vehicles = holder();
    // Without the holder the items are not known yet: nothing is chosen for the user.
    if (!m_choiceField || !vehicles)
        return;
    const QList<DropdownItem> items = choices(*vehicles);
    // Replaced only when they changed, so that an open menu is not disturbed.
    if (m_choiceField->items() != items)
        m_choiceField->setItems(items);
    // A selection the form made itself (not the record's, not the user's) follows the items: the
    // fallback item taken before the holder's catalogue arrived gives way to its first entry.
    const bool carried =
        m_choice && std::any_of(items.cbegin(), items.cend(), [this](const DropdownItem &item) {
            return item.value == *m_choice;
        });
    const bool unset = !m_choice || m_choice->isEmpty();
    if ((unset || (m_choiceIsOwn && !carried)) && !items.isEmpty()) {
        m_choice = items.constFirst().value;
        m_choiceIsOwn = true;
    }
    m_choiceField->setValue(m_choice);
}

void VehicleCatalogueForm::requestClose() {
    Navigator::popFrom(this);
}

bool VehicleCatalogueForm::isSaving() const {
    return m_frame->isBusy();
}

QCoro::Task<> VehicleCatalogueForm::save() {
    if (isSaving() || !m_form->validate())
        co_return;
    QPointer<VehicleProvider> vehicles = holder();
    if (!vehicles)
        co_return;
    QCoro::Task<WriteOutcome> write = this->write(*vehicles, m_name->text().trimmed());
    const auto holderError = [vehicles] {
        return vehicles && vehicles->error() ? *vehicles->error() : QString();
    };
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 {m_kind.successText, QStringLiteral("Failed to save")},
                                 RecordFormSave::Saved{}, holderError);
}
