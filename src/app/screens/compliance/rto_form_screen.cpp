#include "screens/compliance/rto_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "providers/compliance_provider.h"
#include "records/common/load_after_first_frame.h"
#include "records/common/record_ui.h"
#include "records/forms/dropdown_choices.h"
#include "records/forms/labelled_form_row.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/dropdown_item.h"
#include "ui/form_keyboard.h"
#include "ui/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

namespace {

// Below this card width the two columns do not leave their inputs room.
constexpr int narrowWidth = 860;

// A dark label in the 140-pixel column, then the control.
QHBoxLayout *labelledRow(const QString &label, QWidget *control, QWidget *parent) {
    return labelledFormRow(label, control, parent, QStringLiteral("@appBarForeground"), 14);
}

// The vehicle, the branch and the amounts, in the order the form checks them; the body sends the
// vehicle's id, the amounts in this order, then the branch's id (the ids the form keeps, a whole
// number or 0). The left number-plate box is filled, the right one (which mirrors it) sent.
QList<FormRow<ComplianceModel>> rtoRows() {
    using Row = FormRow<ComplianceModel>;
    using Input = FormInput<ComplianceModel>;
    using C = ComplianceModel;
    const auto amount = [](const char *name, const char *hint) {
        return Input::text(QString::fromLatin1(name), QString())
            .withHint(QString::fromLatin1(hint))
            .required("Required")
            .number("Enter a valid amount");
    };
    return {
        Row::placedByForm(Input::dropdown("vehicleChoice", QString())
                              .withHint("-- Select Vehicle --")
                              .required("Required")
                              .sentByForm("v_id")),
        Row::placedByForm(Input::dropdown("branchChoice", QString()).required("Required")),
        Row::placedByForm(amount("plateChargeField", "Enter number plate charge")
                              .amount(&C::numberPlateCharge, RtoFormScreen::amountText)),
        Row::placedByForm(amount("rtoTaxField", "Enter RTO Registration Tax")
                              .amount(&C::registrationTax, RtoFormScreen::amountText)
                              .sentAsAmount("rto_tax")),
        Row::placedByForm(amount("plateChargeFieldRight", "Enter Number Plate Charge")
                              .sentAsAmount("num_plate_tax")),
        Row::placedByForm(amount("municipalTaxField", "Enter Municipal Road Tax")
                              .amount(&C::municipalRoadTax, RtoFormScreen::amountText)
                              .sentAsAmount("mun_tax")),
        Row::placedByForm(Input::kept("branchId").sentByForm("branch")),
    };
}

} // namespace

RtoFormScreen::RtoFormScreen(std::optional<ComplianceModel> compliance, QWidget *parent)
    : QWidget(parent)
    , m_compliance(std::move(compliance))
    , m_rows(rtoRows(), m_compliance.has_value()) {
    setObjectName(QStringLiteral("rtoFormScreen"));
    m_form = new AppForm(this);

    const RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(0, 12, 0, 16, 16);
    QWidget *card = RecordUi::flatCard(page.page);
    card->setObjectName(QStringLiteral("rtoFormCard"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(14);
    auto *columns = new QBoxLayout(QBoxLayout::LeftToRight);
    columns->setSpacing(32);
    cardLayout->addLayout(columns);
    m_columns = columns;
    m_card = card;
    auto *left = new QVBoxLayout;
    left->setSpacing(14);
    auto *right = new QVBoxLayout;
    right->setSpacing(14);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Built in the order of the page; checked in the table's order.
    const auto build = [this, card](const char *name) {
        return m_rows.build(QString::fromLatin1(name), card);
    };
    m_vehicle = qobject_cast<AppDropdown *>(build("vehicleChoice"));
    connect(m_vehicle, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_selectedVehicleId = value.value_or(QString());
    });
    m_plateCharge = qobject_cast<AppTextField *>(build("plateChargeField"));
    m_branch = qobject_cast<AppDropdown *>(build("branchChoice"));
    connect(m_branch, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> value) { m_selectedBranchId = value; });
    m_rtoTax = qobject_cast<AppTextField *>(build("rtoTaxField"));
    m_plateChargeRight = qobject_cast<AppTextField *>(build("plateChargeFieldRight"));
    m_municipalTax = qobject_cast<AppTextField *>(build("municipalTaxField"));
    // One number-plate charge, typed in either of its two boxes.
    connect(m_plateCharge, &AppTextField::textChanged, this,
            [this] { mirrorPlateCharge(m_plateCharge, m_plateChargeRight); });
    connect(m_plateChargeRight, &AppTextField::textChanged, this,
            [this] { mirrorPlateCharge(m_plateChargeRight, m_plateCharge); });

    left->addLayout(labelledRow(QStringLiteral("Vehicle Name*"), m_vehicle, card));
    left->addLayout(labelledRow(QStringLiteral("Number Plate charge*"), m_plateCharge, card));
    left->addLayout(labelledRow(QStringLiteral("Branch*"), m_branch, card));
    m_submit = new BusyButton(QStringLiteral("SUBMIT"), card);
    m_submit->setObjectName(QStringLiteral("saveButton"));
    m_submit->setRingColor(AppTheme::white);
    m_submit->setMinimumHeight(42);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    connect(m_submit, &QPushButton::clicked, this, [this] { save(); });
    FormKeyboard::install(this, m_submit);
    m_submitBlock = new QWidget(card);
    auto *submitColumn = new QVBoxLayout(m_submitBlock);
    submitColumn->setContentsMargins(0, 6, 0, 0);
    submitColumn->setSpacing(14);
    submitColumn->addWidget(m_submit);
    auto *note = new QLabel(QStringLiteral("* RTO = Regional Transport Office"), m_submitBlock);
    note->setObjectName(QStringLiteral("rtoNote"));
    note->setFont(RecordListParts::rowFont(AppTheme::fontCaption, false));
    note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    submitColumn->addWidget(note);
    left->addWidget(m_submitBlock);
    left->addStretch(1);
    m_left = left;
    m_cardLayout = cardLayout;
    card->installEventFilter(this);

    right->addLayout(
        labelledRow(QStringLiteral("RTO / Registration C.R.\nTemp Tax *"), m_rtoTax, card));
    right->addLayout(
        labelledRow(QStringLiteral("Number Plate charge *"), m_plateChargeRight, card));
    right->addLayout(labelledRow(QStringLiteral("Municipal Road Tax *"), m_municipalTax, card));
    right->addStretch(1);

    m_rows.joinAll(m_form);

    page.column->addWidget(card);
    page.column->addStretch(1);

    if (m_compliance) {
        m_selectedVehicleId = m_compliance->vehicleId.value_or(QString());
        if (m_compliance->branchId)
            m_selectedBranchId = QString::number(*m_compliance->branchId);
        m_rows.fill(*m_compliance);
    }

    AppScaffold::Fields frame;
    frame.currentRoute = Routes::compliance;
    frame.title = isEditing() ? QStringLiteral("Edit RTO Taxes") : QStringLiteral("Add RTO Taxes");
    frame.body = page.scroll;
    RecordListParts::frame(this, std::move(frame));

    rebuildChoices();
    // The metadata is asked for on every opening, once the page has been drawn.
    loadAfterFirstFrame(this, [this] {
        ComplianceProvider *records = holder();
        if (!records)
            return false;
        rebuildChoices();
        records->loadMetadata();
        return true;
    });
}

RtoFormScreen::~RtoFormScreen() = default;

QString RtoFormScreen::amountText(double amount) {
    return JsonReader::text(Json(amount));
}

ComplianceProvider *RtoFormScreen::holder() const {
    auto *self = const_cast<RtoFormScreen *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &RtoFormScreen::rebuildChoices);
}

// Narrow windows put the right column under the left one, and the button under both.
bool RtoFormScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_card && event->type() == QEvent::Resize) {
        const bool narrow = m_card->width() < narrowWidth;
        if (narrow != (m_columns->direction() == QBoxLayout::TopToBottom)) {
            m_columns->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
            m_columns->setSpacing(narrow ? 14 : 32);
            if (narrow)
                m_cardLayout->addWidget(m_submitBlock);
            else
                m_left->insertWidget(m_left->count() - 1, m_submitBlock);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RtoFormScreen::mirrorPlateCharge(AppTextField *from, AppTextField *to) {
    if (to->text() != from->text())
        to->setText(from->text());
}

QList<DropdownItem> RtoFormScreen::vehicleChoices() {
    QList<Json> source;
    if (const ComplianceProvider *records = holder(); records && records->rtoMetadata()) {
        const RtoMetadataModel &metadata = *records->rtoMetadata();
        source = isEditing() || metadata.availableVehicles.isEmpty() ? metadata.allVehicles
                                                                     : metadata.availableVehicles;
    }
    QList<DropdownItem> choices = DropdownChoices::fromJson(source, [](const Json &item) {
        return JsonReader::readText(item, {"modelname", "model_name"}, QStringLiteral("Vehicle")) +
               QStringLiteral(" - ") + JsonReader::readText(item, {"number_plate"});
    });
    // An edited record keeps its own vehicle, listed or not.
    if (isEditing() && !m_selectedVehicleId.isEmpty() &&
        !DropdownChoices::contains(choices, m_selectedVehicleId))
        choices.append(DropdownItem{m_selectedVehicleId, m_compliance->vehicleName});
    if (!isEditing() && m_selectedVehicleId.isEmpty() && !choices.isEmpty())
        m_selectedVehicleId = choices.constFirst().value;
    return choices;
}

QList<DropdownItem> RtoFormScreen::branchChoices() {
    QList<Json> source;
    if (const ComplianceProvider *records = holder(); records && records->rtoMetadata())
        source = records->rtoMetadata()->branches;
    QList<DropdownItem> choices = DropdownChoices::fromJson(source, [](const Json &item) {
        return JsonReader::readText(item, {"branch_name", "name"});
    });
    if (isEditing() && m_selectedBranchId &&
        !DropdownChoices::contains(choices, *m_selectedBranchId))
        choices.append(
            DropdownItem{*m_selectedBranchId, QStringLiteral("Branch ") + *m_selectedBranchId});
    if (!isEditing() && !m_selectedBranchId && !choices.isEmpty())
        m_selectedBranchId = choices.constFirst().value;
    return choices;
}

void RtoFormScreen::rebuildChoices() {
    const QList<DropdownItem> vehicles = vehicleChoices();
    if (vehicles.isEmpty()) {
        m_vehicle->setItems({DropdownItem{QString(), QStringLiteral("No vehicles available")}});
        m_vehicle->setValue(std::nullopt);
        m_vehicle->setEnabled(false);
    } else {
        if (m_vehicle->items() != vehicles)
            m_vehicle->setItems(vehicles);
        m_vehicle->setEnabled(!m_submit->isBusy());
        // An edited record without a vehicle shows the first choice; it is not chosen until the
        // user picks one.
        m_vehicle->setValue(DropdownChoices::contains(vehicles, m_selectedVehicleId)
                                ? m_selectedVehicleId
                                : vehicles.constFirst().value);
    }

    const QList<DropdownItem> branches = branchChoices();
    if (m_branch->items() != branches)
        m_branch->setItems(branches);
    m_branch->setValue(m_selectedBranchId);
}

QCoro::Task<> RtoFormScreen::save() {
    if (m_submit->isBusy() || !m_form->validate())
        co_return;
    if (m_selectedVehicleId.isEmpty()) {
        RecordUi::showPlain(this, QStringLiteral("Please select a vehicle"));
        co_return;
    }
    QPointer<ComplianceProvider> records = holder();
    if (!records)
        co_return;

    // The validators have checked every amount.
    const auto wholeOrZero = [](const QString &id) {
        bool whole = false;
        const qint64 number = id.toLongLong(&whole);
        return Json(whole ? number : 0);
    };
    const QHash<QString, Json> given{
        {QStringLiteral("vehicleChoice"), wholeOrZero(m_selectedVehicleId)},
        {QStringLiteral("branchId"), wholeOrZero(m_selectedBranchId.value_or(QString()))},
    };
    Json body = Json::object();
    m_rows.writeInto(body, [&given](const FormInput<ComplianceModel> &input) {
        return given.value(input.name);
    });

    QCoro::Task<WriteOutcome> write =
        isEditing() ? records->updateCompliance(m_compliance->id, std::move(body))
                    : records->addCompliance(std::move(body));
    QCoro::Task<> saving =
        RecordFormSave::run(this, RecordFormSave::busyOf(m_submit), std::move(write),
                            {QStringLiteral("RTO Tax record saved successfully!"),
                             QStringLiteral("Failed to save compliance record")});
    co_await std::move(saving);
}
