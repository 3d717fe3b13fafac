/*
 * Adds or edits a vehicle and sends it as one JSON body with an optional picture. vehicleRows()
 * tells how each input is shown, stored and sent; plain inputs are built from it, while the form's
 * own dropdowns are adopted under the same names. Dropdown signals write the choices into members,
 * and refreshChoices() draws the dropdowns from those members and the three holders' lists. The
 * state must be filled before buildInputs(), and the inputs must exist before they are filled or
 * refreshed. save() validates, lets body() turn names into ids, and hands the write to
 * RecordFormSave.
 */
#include "screens/vehicles/vehicle_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "platform/plugin_registry.h"
#include "providers/branch_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/vehicles/fuel_type_dialog.h"
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

const QString kRequired = QStringLiteral("Required");
const QString kOdometerMessage = QStringLiteral("Enter whole kilometres, e.g. 45000 or 45,000");
// Two columns need this much room; narrower, each row's right input goes under its left one.
constexpr int kTwoColumnWidth = 600;
constexpr int kCardWidth = 1200;
constexpr int kPageRoom = 2 * AppTheme::sidePanelMargin + 20;

// Lets a stored empty text count as no choice, so the required check catches it.
std::optional<QString> nonEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The names of a catalogue, each once, in the order they first appear.
template <class Record>
QList<DropdownItem> distinctNames(const QList<Record> &records, QString Record::*name) {
    QList<DropdownItem> items;
    // Names are compared exactly, so "Van" and "van" both stay in the list.
    QSet<QString> seen;
    for (const Record &record : records) {
        const QString &text = record.*name;
        if (seen.contains(text))
            continue;
        seen.insert(text);
        // The name is both the value and the label, so the members hold names; body() has the
        // holder find the ids when saving.
        items.append({text, text});
    }
    return items;
}

// Compares the items' values, not the labels shown.
bool carries(const QList<DropdownItem> &items, const QString &value) {
    for (const DropdownItem &item : items)
        if (item.value == value)
            return true;
    return false;
}

// A name chosen that a non-empty list no longer offers is dropped; while the list is empty the
// choice (an edited vehicle's stored name) is kept.
void dropUnoffered(std::optional<QString> &choice, const QList<DropdownItem> &items) {
    // A stored "Van" survives an empty list, but is cleared once the list holds just "Car" and
    // "Truck". The required check then asks for a new choice.
    if (choice && !items.isEmpty() && !carries(items, *choice))
        choice.reset();
}

QLabel *caption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldCaption"));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label; font-weight: 600;")));
    return label;
}

QString odometerText(const VehicleModel &v) {
    return QString::number(v.odometerReading);
}

// The vehicle's inputs in the order its body is sent; the form places each in its columns. The
// choices are the form's own dropdowns and go as the catalogues' ids (the form gives them);
// "Number Plate" is sent in capitals, the odometer as whole kilometres, the notes as a list of
// one, and the optional texts only when filled. The notes show the description of a vehicle
// stored without notes.
QList<FormRow<VehicleModel>> vehicleRows() {
    using Row = FormRow<VehicleModel>;
    using Input = FormInput<VehicleModel>;
    using V = VehicleModel;
    const auto text = [](const char *name, const char *label, const char *hint) {
        return Input::text(QString::fromLatin1(name), QString::fromLatin1(label))
            .withHint(QString::fromLatin1(hint));
    };
    // The row supplies a name and a JSON key but no value of its own; body() gives the value
    // through the callback it passes to writeInto().
    const auto choice = [](const char *name, const char *key) {
        return Row::placedByForm(
            Input::custom(QString::fromLatin1(name), QString()).sentByForm(key));
    };
    // For optional texts bound straight to a member of the vehicle; unlessEmpty() keeps an empty
    // one out of the body.
    const auto filled = [text](const char *name, const char *label, const char *hint,
                               std::optional<QString> V::*member, const char *key) {
        return Row::placedByForm(
            text(name, label, hint).member(member).sentAsText(key).unlessEmpty());
    };
    // The names are used again in buildInputs() and in the table of body(), so a renamed row must
    // be renamed there too. The JSON keys go out exactly as they are spelled here.
    return {
        choice("field_vehicle_type", "vehical_id"),
        choice("field_brand", "vehicabrand"),
        choice("field_model", "modelname"),
        Row::placedByForm(text("field_number_plate", "Number Plate *", "Enter Number Plate")
                              .required(kRequired)
                              .shownAs([](const V &v) { return v.numberPlate; })
                              .storedAs([](V &v, const QString &plate) {
                                  // The same trimming and capitals as in the sent value below, so
                                  // the vehicle built from the form agrees with the body: " ab 12
                                  // " becomes "AB 12" in both.
                                  v.numberPlate = plate.trimmed().toUpper();
                              })
                              .sentAs("number_plate",
                                      [](const QString &plate) {
                                          return Json(plate.trimmed().toUpper().toStdString());
                                      })),
        choice("field_customer", "customer"),
        choice("field_branch", "branch"),
        Row::placedByForm(text("field_chassisno", "Chassis No.", "Enter Chassis No.")
                              .member(&V::chassisNo)
                              .sentAsText("chasicno")),
        Row::placedByForm(text("field_engineno", "Engine No.", "Enter Engine No.")
                              .member(&V::engineNo)
                              .sentAsText("engineno")),
        choice("field_fuel_type", "fueltype"),
        Row::placedByForm(text("field_modelyear", "Model Year", "")
                              .member(&V::modelYear)
                              .sentAsText("modelyear")),
        // "45,000" is read as 45000; text that is no whole number is refused, never saved as 0.
        Row::placedByForm(
            text("field_odometer", "Odometer Reading", "Enter Odometer Reading")
                .checkedBy([](const QString &text) -> std::optional<QString> {
                    // Uses the same parser as storing and sending, so whatever passes this check
                    // can also be converted.
                    return VehicleFormScreen::odometerOf(text)
                               ? std::nullopt
                               : std::optional<QString>(kOdometerMessage);
                })
                .shownAs(odometerText)
                .storedAs([](V &v, const QString &text) {
                    // The fallback is not reached on saving, because save() validates first. An
                    // empty field is already read as 0 by odometerOf().
                    v.odometerReading = VehicleFormScreen::odometerOf(text).value_or(0);
                })
                .sentAs("odometerreading",
                        [](const QString &text) {
                            return Json(VehicleFormScreen::odometerOf(text).value_or(0));
                        })),
        choice("field_color", "color"),
        // Not shown: the edited vehicle's price goes back as it was.
        Row::placedByForm(Input::kept(QStringLiteral("vehiclePrice")).sentByForm("price")),
        // Shown as stored, and sent back so unless a date is picked.
        Row::placedByForm(Input::datePicker("field_dom", "Date of Manufacturing")
                              .withHint("MM/DD/YYYY")
                              .member(&V::dom)
                              .sentAsText("dom")),
        Row::placedByForm(Input::custom(QStringLiteral("descriptionBox"), QString())
                              .sentByForm("description")
                              .unlessEmpty()),
        Row::placedByForm(Input::multiLine("field_notes", "Notes", 3)
                              .shownAs([](const V &v) {
                                  // Notes that are present but empty count as missing too, and the
                                  // description is shown instead.
                                  return v.notes && !v.notes->isEmpty()
                                             ? *v.notes
                                             : v.description.value_or(QString());
                              })
                              .storedAs([](V &v, const QString &text) { v.notes = text.trimmed(); })
                              .sentAs("notes",
                                      [](const QString &text) {
                                          // The text goes out as an array with one element, while
                                          // the vehicle's member above keeps it as plain text.
                                          return Json::array({Json(text.trimmed().toStdString())});
                                      })
                              .unlessEmpty()),
        filled("field_gearbox", "Gearbox", "Enter Gearbox", &V::gearbox, "gearbox"),
        filled("field_gearboxno", "Gearbox No.", "Enter Gearbox No.", &V::gearboxNo, "gearboxno"),
        filled("field_enginesize", "Engine Size", "Enter Engine Size", &V::engineSize,
               "enginesize"),
        filled("field_keyno", "Key No.", "Enter Key No.", &V::keyNo, "keyno"),
        // The numeric keyboard of a touch screen does not restrict what is typed here.
        filled("field_gearno", "Number of Gear", "Enter Number of Gear", &V::numberOfGears,
               "gearno"),
        filled("field_engine", "Engine", "Enter Engine", &V::engine, "engine"),
    };
}

QString hintFor(const QString &label) {
    // Works on a copy of the label, since remove() changes the string it is called on: "Vehicle
    // Type *" gives "Select Vehicle Type".
    return QStringLiteral("Select ") + QString(label).remove(QLatin1Char('*')).trimmed();
}

} // namespace

// m_rows is initialised from m_vehicle, so m_vehicle must stay declared before it in the class:
// members are initialised in declaration order, whatever the order written here.
VehicleFormScreen::VehicleFormScreen(std::optional<VehicleModel> vehicle, QWidget *parent)
    : QWidget(parent)
    , m_vehicle(std::move(vehicle))
    , m_rows(vehicleRows(), m_vehicle.has_value()) {
    setObjectName(QStringLiteral("vehicleFormScreen"));

    // The state starts from the edited vehicle (all empty when adding).
    if (m_vehicle) {
        const VehicleModel &v = *m_vehicle;
        m_customerId = nonEmpty(v.customerId);
        // Keeps the stored customer's id and name together, so refreshChoices() can still offer
        // that customer while the list is missing.
        m_heldCustomer.value = m_customerId;
        m_heldCustomer.name = v.customerName;
        m_type = nonEmpty(v.vehicleType);
        m_brand = nonEmpty(v.brand);
        m_fuel = nonEmpty(v.fuelType);
        m_model = nonEmpty(v.model);
        if (v.branchId) {
            bool ok = false;
            // The id arrives as text: " 7 " becomes 7. Text that is no number leaves the branch
            // unset, and the user has to choose one.
            const qint64 id = v.branchId->trimmed().toLongLong(&ok);
            if (ok)
                m_branchId = id;
        }
        if (m_branchId)
            m_heldBranch.value = QString::number(*m_branchId);
        m_heldBranch.name = v.branchName.value_or(QString());
        // An id of "0" is taken as no colour, so the required check asks for one.
        if (!v.color.isEmpty() && v.color != QLatin1String("0"))
            m_color = v.color;
        // The list of descriptions takes precedence; the single description is used only when that
        // list is absent or empty.
        if (v.descriptions && !v.descriptions->isEmpty())
            m_descriptions = *v.descriptions;
        else if (v.description && !v.description->isEmpty())
            m_descriptions = {*v.description};
    }
    // Always at least one description row.
    if (m_descriptions.isEmpty())
        m_descriptions = {QString()};

    // Has to exist before buildInputs(), which registers the inputs with it for validation.
    m_form = new AppForm(this);
    m_frame = RecordFormFrame::fill(this, isEditing() ? QStringLiteral("Edit Vehicle")
                                                      : QStringLiteral("Add Vehicle"));
    // Makes one description field per entry of m_descriptions, which is why that list is completed
    // above.
    buildInputs();
    m_frame->addButtons();
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });

    if (m_vehicle)
        m_rows.fill(*m_vehicle);
    updateFileStatus();
    // The holders are not known yet, so the lists are empty here. The stored names are kept all
    // the same, because dropUnoffered() clears nothing against an empty list.
    refreshChoices();
    // The first function finds the holders and stores them in the members, the second redraws the
    // choices, and the third starts the loads. The third uses the holder pointers without a check,
    // so it must not run before the first.
    m_frame->follow({[this](ProviderRoot &root) {
                         m_vehicles = &root.read<VehicleProvider>();
                         m_users = &root.read<UserProvider>();
                         m_branches = &root.read<BranchProvider>();
                         return QList<ChangeNotifier *>{m_vehicles, m_users, m_branches};
                     },
                     [this] { refreshChoices(); }, [this] { startLoads(); }});
}

VehicleFormScreen::~VehicleFormScreen() = default;

// ---- Building -----------------------------------------------------------------------------------

QWidget *VehicleFormScreen::dropdownWithButton(AppDropdown *dropdown, const QString &buttonName,
                                               std::function<void()> onButton, QWidget *parent) {
    // The button sits on the label's line, so the dropdown keeps the column's width and its
    // error text stays right under it.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    // Takes over the dropdown's label, so that label and button can share one line above it.
    auto *label = new QLabel(dropdown->label(), box);
    label->setObjectName(QStringLiteral("fieldLabel"));
    // Must come before the label is cleared on the next line, or the accessible name would be
    // empty too.
    dropdown->setAccessibleName(dropdown->label());
    dropdown->setLabel(QString());
    head->addWidget(label, 1);
    auto *button = new QPushButton(QStringLiteral("Add/Remove"), box);
    button->setObjectName(buttonName);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 14));
    AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Text);
    // Compact: a link on the label's line rather than a full-height button.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px 4px; font-size: %1px; }")
                              .arg(AppTheme::fontSmall));
    connect(button, &QPushButton::clicked, this, [onButton = std::move(onButton)] { onButton(); });
    // No taller than the label (set once the style sheet has sized it: levelCatalogueButtons),
    // so the dropdown stands level with the input beside it.
    button->setProperty("labelLine", true);
    head->addWidget(button);
    column->addLayout(head);
    column->addWidget(dropdown);
    return box;
}

void VehicleFormScreen::requireChoice(AppDropdown *dropdown, std::function<bool()> chosen) {
    // Long names do not widen the column; the open list shows them whole.
    dropdown->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the policy above this bases the width on about eight characters instead of on
    // the longest item.
    dropdown->comboBox()->setMinimumContentsLength(8);
    // The dropdown's own text is ignored and the given function decides. A name kept while its
    // list is empty can thus pass although no item shows it.
    dropdown->setValidator([chosen = std::move(chosen)](const QString &) -> std::optional<QString> {
        return chosen() ? std::nullopt : std::optional<QString>(kRequired);
    });
    m_form->addField(dropdown);
}

void VehicleFormScreen::buildInputs() {
    QWidget *card = m_frame->card();

    // The two columns, top to bottom; they are placed as rows of the frame, each row's inputs
    // sharing its top, so the columns stay level.
    QList<QWidget *> left;
    // Filled in display order; entries at the same position in both lists form one row.
    QList<QWidget *> right;

    // "Vehicle For": one choice, always selected, not sent.
    auto *vehicleFor = new QWidget(card);
    auto *forColumn = new QVBoxLayout(vehicleFor);
    forColumn->setContentsMargins(0, 0, 0, 0);
    forColumn->addWidget(caption(QStringLiteral("Vehicle For"), vehicleFor));
    auto *service = new QRadioButton(QStringLiteral("Service"), vehicleFor);
    service->setObjectName(QStringLiteral("vehicleForService"));
    service->setChecked(true);
    service->setAutoExclusive(false);
    // Clicking the checked button would switch it off, so it is switched on again at once. That
    // second change arrives with on set to true and does nothing, which ends the chain.
    connect(service, &QRadioButton::toggled, service, [service](bool on) {
        if (!on)
            service->setChecked(true);
    });
    forColumn->addWidget(service);
    left.append(vehicleFor);

    // The four catalogue choices, each with its "Add/Remove" button; the choices are names.
    const auto catalogueDropdown = [this, card](const QString &label, const QString &name,
                                                std::optional<QString> *state) {
        auto *dropdown = new AppDropdown(label, card);
        dropdown->setObjectName(name);
        dropdown->setHint(hintFor(label));
        // state points to a member of this form. The form is also the connection's context, so the
        // pointer is not used after the form is gone.
        connect(dropdown, &AppDropdown::valueChanged, this,
                [state](std::optional<QString> value) { *state = std::move(value); });
        // The choice kept while its list is still empty counts: it is sent as it is.
        requireChoice(dropdown, [state] { return state->has_value(); });
        return dropdown;
    };
    m_typeInput = catalogueDropdown(QStringLiteral("Vehicle Type *"),
                                    QStringLiteral("field_vehicle_type"), &m_type);
    m_brandInput = catalogueDropdown(QStringLiteral("Vehicle Brand *"),
                                     QStringLiteral("field_brand"), &m_brand);
    m_fuelInput = catalogueDropdown(QStringLiteral("Fuel Type *"),
                                    QStringLiteral("field_fuel_type"), &m_fuel);
    m_modelInput =
        catalogueDropdown(QStringLiteral("Model Name *"), QStringLiteral("field_model"), &m_model);
    // The choices are rows of the table too: it sends what the form gives for them.
    for (AppDropdown *choice : {m_typeInput, m_brandInput, m_fuelInput, m_modelInput})
        m_rows.adopt(choice->objectName(), choice);
    // The button opens the catalogue's form with std::nullopt, meaning a new entry; the panel
    // supplies the parent.
    left.append(dropdownWithButton(
        m_typeInput, QStringLiteral("addTypeButton"),
        [this] {
            showCatalogueForm([](QWidget *parent) -> QWidget * {
                return new VehicleTypeFormScreen(std::nullopt, parent);
            });
        },
        card));
    left.append(dropdownWithButton(
        m_brandInput, QStringLiteral("addBrandButton"),
        [this] {
            showCatalogueForm([](QWidget *parent) -> QWidget * {
                return new VehicleBrandFormScreen(std::nullopt, parent);
            });
        },
        card));
    // Fuel types use a small dialog for the name instead of a side panel.
    left.append(dropdownWithButton(
        m_fuelInput, QStringLiteral("addFuelButton"), [this] { addFuelType(); }, card));
    left.append(dropdownWithButton(
        m_modelInput, QStringLiteral("addModelButton"),
        [this] {
            showCatalogueForm([](QWidget *parent) -> QWidget * {
                return new VehicleModelFormScreen(std::nullopt, parent);
            });
        },
        card));

    // Customer, branch and colour show a choice only while an item carries it; the check sees
    // what is shown.
    const auto shownDropdown = [this, card](const QString &label, const QString &name,
                                            const QString &hint) {
        auto *dropdown = new AppDropdown(label, card);
        dropdown->setObjectName(name);
        dropdown->setHint(hint);
        requireChoice(dropdown, [dropdown] {
            // Asks the dropdown and not the member: an id in the member that no item carries must
            // not count as chosen.
            const std::optional<QString> value = dropdown->value();
            return value && !value->isEmpty();
        });
        return dropdown;
    };
    m_branchInput = shownDropdown(QStringLiteral("Branch *"), QStringLiteral("field_branch"),
                                  QStringLiteral("Select Branch"));
    // The items carry the id as text, and it is converted back to a number here. ok starts as
    // false, so a cleared dropdown also clears the branch.
    connect(m_branchInput, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        bool ok = false;
        const qint64 id = value ? value->toLongLong(&ok) : 0;
        m_branchId = ok ? std::optional<qint64>(id) : std::nullopt;
        m_heldBranch.touched = true;
    });
    // Registers the dropdown under its object name, which has to match the row's name in
    // vehicleRows().
    m_rows.adopt(m_branchInput->objectName(), m_branchInput);
    left.append(m_branchInput);

    // The plain inputs join the checks as they are built, between the form's own.
    const auto plain = [this, card](const char *name) {
        // Builds the input from its row and adds it to the form's checks, so the order of these
        // calls is the order of checking.
        return m_rows.build(QString::fromLatin1(name), card, m_form);
    };
    for (const char *name : {"field_gearbox", "field_engineno", "field_keyno", "field_chassisno"})
        left.append(plain(name));

    // The picture: one file, counted in the box beside the button.
    auto *image = new QWidget(card);
    auto *imageColumn = new QVBoxLayout(image);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    imageColumn->setSpacing(6);
    imageColumn->addWidget(caption(QStringLiteral("Select Image"), image));
    auto *imageRow = new QHBoxLayout;
    imageRow->setSpacing(0);
    auto *choose = new QPushButton(QStringLiteral("Choose Files"), image);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    choose->setCursor(Qt::PointingHandCursor);
    choose->setMinimumHeight(40);
    choose->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QPushButton#chooseFileButton { background: @fileButton; color: @fileButtonText;"
        " border: 1px solid @fileButtonBorder; border-top-left-radius: 8px;"
        " border-bottom-left-radius: 8px; padding: 6px 14px; }")));
    connect(choose, &QPushButton::clicked, this, [this] { pickImage(); });
    imageRow->addWidget(choose);
    // Gets its text from updateFileStatus(), which the constructor calls once the inputs are
    // built.
    m_fileStatus = new QLabel(image);
    m_fileStatus->setObjectName(QStringLiteral("fileStatus"));
    m_fileStatus->setMinimumHeight(40);
    m_fileStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fileStatus->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QLabel#fileStatus { color: @mutedText; background: @white; border: 1px solid"
        " @fileButtonBorder; border-left: none; border-top-right-radius: 8px;"
        " border-bottom-right-radius: 8px; padding: 0 12px; }")));
    imageRow->addWidget(m_fileStatus, 1);
    imageColumn->addLayout(imageRow);
    left.append(image);

    // Right column.
    right.append(plain("field_number_plate"));

    m_customerInput =
        shownDropdown(QStringLiteral("Select Customer *"), QStringLiteral("field_customer"),
                      QStringLiteral("Select Customer"));
    connect(m_customerInput, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> value) {
                // Held as the id's text, unlike the branch, which is held as a number.
                m_customerId = std::move(value);
                m_heldCustomer.touched = true;
            });
    m_rows.adopt(m_customerInput->objectName(), m_customerInput);
    right.append(m_customerInput);

    for (const char *name : {"field_gearno", "field_modelyear", "field_dom", "field_gearboxno",
                             "field_enginesize", "field_engine", "field_odometer"})
        right.append(plain(name));

    // value() gives a null pointer past the end of a list. With 11 inputs on the left and 9 on the
    // right, the last two rows have no right-hand input.
    for (qsizetype row = 0; row < std::max(left.size(), right.size()); ++row)
        m_frame->addInputs(left.value(row), right.value(row));
    m_frame->setStackBelow(kTwoColumnWidth);

    // Descriptions (one two-line field per row, fixed in number) beside the colour.
    m_frame->addSection(QStringLiteral("Vehicle Description"), QStringLiteral("file-text"));
    QWidget *box = RecordUi::flatCard(card);
    // The whole box stands for the description row; its value comes from m_descriptions in body(),
    // not from a widget.
    m_rows.adopt(QStringLiteral("descriptionBox"), box);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(14, 12, 14, 14);
    boxColumn->setSpacing(8);
    boxColumn->addWidget(caption(QStringLiteral("Description"), box));
    for (int i = 0; i < m_descriptions.size(); ++i) {
        auto *row = new AppTextField(box);
        row->setObjectName(QStringLiteral("descriptionField"));
        row->setMultiLine(2);
        // Set before the signal is connected, so filling the field does not write back into the
        // list.
        row->setText(m_descriptions.at(i));
        // The position is captured by value. m_descriptions must therefore keep its length and
        // order while these fields exist; empty entries are left out only in the copy made by
        // builtVehicle().
        connect(row, &AppTextField::textChanged, this,
                [this, i](const QString &text) { m_descriptions[i] = text; });
        boxColumn->addWidget(row);
    }

    m_colorInput = shownDropdown(QStringLiteral("Vehicle Color *"), QStringLiteral("field_color"),
                                 QStringLiteral("Select Vehicle Color"));
    // No choice is stored as an empty text here, not as an empty optional; refreshChoices()
    // converts it back with nonEmpty().
    connect(m_colorInput, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> value) { m_color = value.value_or(QString()); });
    m_rows.adopt(m_colorInput->objectName(), m_colorInput);
    // A row of the frame like the ones above: the colour stands in the right column.
    m_frame->addInputs(box, m_colorInput);

    m_frame->addSection(QStringLiteral("Add Notes"), QStringLiteral("pencil"));
    auto *notesRow = new QVBoxLayout;
    notesRow->addWidget(plain("field_notes"));
    m_frame->addLayout(notesRow);

    // A list that could not be loaded says so under its field, with a retry; the field keeps
    // what it holds meanwhile.
    m_customerFailure = ChoiceLoadFailure::attach(
        m_customerInput, QStringLiteral("The customers could not be loaded."));
    m_branchFailure = ChoiceLoadFailure::attach(
        m_branchInput, QStringLiteral("The branches could not be loaded."));
    m_catalogueFailure = ChoiceLoadFailure::attach(
        m_typeInput, QStringLiteral("The vehicle catalogues could not be loaded."));
    connect(m_customerFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        // The button may exist before the frame has found the holders, so the pointer is tested.
        if (m_users)
            m_users->fetchCustomers();
    });
    connect(m_branchFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_branches)
            m_branches->fetchBranches();
    });
    connect(m_catalogueFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_vehicles)
            m_vehicles->fetchMasterData(false);
    });
}

// Keeps the card's minimum width in step with the window. If the side margin were 20, the room set
// aside would be 2 * 20 + 20 = 60, so a form 900 wide would give 840, and one 1500 wide would stop
// at 1200.
void VehicleFormScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A resize can arrive before the constructor has created the frame.
    if (!m_frame)
        return;
    // The card uses the room it has, up to its 1200 pixels (page margins and a scroll bar left).
    m_frame->card()->setMinimumWidth(std::clamp(width() - kPageRoom, 0, kCardWidth));
}

// ---- Holders and the choices they offer ---------------------------------------------------------

// The holders, once the frame found them.
VehicleProvider *VehicleFormScreen::vehicles() const {
    return m_vehicles;
}

UserProvider *VehicleFormScreen::users() const {
    return m_users;
}

BranchProvider *VehicleFormScreen::branches() const {
    return m_branches;
}

// Rebuilds the offered lists from the holders, drops names no longer offered, then updates the
// dropdowns. It can run at any time after buildInputs(): a holder not found yet simply leaves its
// lists empty.
void VehicleFormScreen::refreshChoices() {
    QList<DropdownItem> types, brands, fuels, models, branchItems, customers, colors;
    if (const VehicleProvider *holder = vehicles()) {
        types = distinctNames(holder->types(), &VehicleTypeModel::name);
        brands = distinctNames(holder->brands(), &VehicleBrand::name);
        fuels = distinctNames(holder->metadata().fuelTypes, &FuelTypeModel::name);
        models = distinctNames(holder->models(), &VehicleModelItem::modelName);
        for (const VehicleColor &color : holder->colors()) {
            // An entry without an id could not be sent, and one without a real name could not be
            // recognised in the list; "0" counts as no name.
            if (color.name.isEmpty() || color.name == QLatin1String("0") || color.id.isEmpty())
                continue;
            // Colours carry their id as the value, unlike the four catalogue lists above, whose
            // value is the name.
            colors.append({color.id, color.name});
        }
    }
    bool branchesFailed = false;
    bool customersFailed = false;
    bool cataloguesFailed = false;
    if (const VehicleProvider *holder = vehicles())
        cataloguesFailed = holder->catalogueLoadFailure().has_value();
    if (const BranchProvider *holder = branches()) {
        for (const BranchModel &branch : holder->branches()) {
            bool ok = false;
            const qint64 id = branch.id.trimmed().toLongLong(&ok);
            // Written back from the number so that it matches the text made from m_branchId below:
            // an id of "07" is offered as "7". An id that is no number becomes "0".
            branchItems.append({QString::number(ok ? id : 0), branch.branchName});
        }
        branchesFailed = holder->branchStore().loadFailure().has_value();
    }
    if (const UserProvider *holder = users()) {
        // The mobile number in the label tells customers of the same name apart.
        for (const CustomerModel &customer : holder->customers())
            customers.append({customer.id, customer.fullName() + QStringLiteral(" (") +
                                               customer.mobile + QLatin1Char(')')});
        customersFailed = holder->customerStore().loadFailure().has_value();
    }
    // While a list is missing or failed, the edited vehicle's own choice shows by its name.
    branchItems = m_heldBranch.shownItems(branchItems, branchesFailed);
    customers = m_heldCustomer.shownItems(customers, customersFailed);
    m_branchFailure->setFailed(branchesFailed);
    m_customerFailure->setFailed(customersFailed);
    m_catalogueFailure->setFailed(cataloguesFailed);

    // Done before the dropdowns are updated, so a dropped name also disappears from view. Branch,
    // customer and colour are not cleared here; their check looks at what the dropdown shows.
    dropUnoffered(m_type, types);
    dropUnoffered(m_brand, brands);
    dropUnoffered(m_fuel, fuels);
    dropUnoffered(m_model, models);

    // Items are replaced only when they changed, so an open menu is not disturbed.
    const auto show = [](AppDropdown *dropdown, const QList<DropdownItem> &items,
                         const std::optional<QString> &choice) {
        if (dropdown->items() != items)
            dropdown->setItems(items);
        // Set after the items, because a choice can show only when an item carries it, and set
        // even when the items stayed the same, since the choice may have changed.
        dropdown->setValue(choice);
    };
    show(m_typeInput, types, m_type);
    show(m_brandInput, brands, m_brand);
    show(m_fuelInput, fuels, m_fuel);
    show(m_modelInput, models, m_model);
    show(m_branchInput, branchItems,
         m_branchId ? std::optional<QString>(QString::number(*m_branchId)) : std::nullopt);
    show(m_customerInput, customers, m_customerId);
    show(m_colorInput, colors, nonEmpty(m_color));
}

void VehicleFormScreen::levelCatalogueButtons() {
    // Searches the whole form, so other buttons such as "Choose Files" turn up as well; the
    // property test passes over them.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (!button->property("labelLine").toBool())
            continue;
        QWidget *box = button->parentWidget();
        // Looks among direct children alone, so a label deeper inside the dropdown cannot be taken
        // by mistake.
        auto *label =
            box->findChild<QLabel *>(QStringLiteral("fieldLabel"), Qt::FindDirectChildrenOnly);
        if (!label)
            continue;
        // Applies the style sheet first; the size hint would otherwise be measured with the
        // unstyled font.
        label->ensurePolished();
        button->setFixedHeight(label->sizeHint().height());
    }
}

void VehicleFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Runs on each show. Repeating it is harmless, since it derives the height from the label
    // again.
    levelCatalogueButtons();
}

// After the first frame, without waiting: the catalogues, the people metadata, the customers and
// the branches. Each answer redraws the dropdowns through its holder.
void VehicleFormScreen::startLoads() {
    // Uses the holder pointers unchecked: the frame's lookup in the constructor has to have set
    // them.
    m_vehicles->fetchMasterData(false);
    m_users->fetchMetadata();
    m_users->fetchCustomers();
    m_branches->fetchBranches();
}

// ---- Picture ------------------------------------------------------------------------------------

void VehicleFormScreen::updateFileStatus() {
    // Counts the files picked in this form; a picture the edited vehicle already has is not
    // included.
    m_fileStatus->setText(m_pickedImages.isEmpty()
                              ? QStringLiteral("No file chosen")
                              : QStringLiteral("%1 files chosen").arg(m_pickedImages.size()));
}

QCoro::Task<> VehicleFormScreen::pickImage() {
    try {
        // The form may be closed while the picker is open, so it is tested before any member is
        // touched.
        QPointer<VehicleFormScreen> self(this);
        FilePicker::Options options;
        options.kind = FilePicker::Kind::Image;
        options.allowMultiple = false;
        const QStringList paths =
            co_await PluginRegistry::instance().filePicker().pickFiles(options);
        // A cancelled pick comes back without a path and leaves the earlier picture in place.
        if (!self || paths.isEmpty() || paths.first().isEmpty())
            co_return;
        // One picture: a new pick replaces the earlier one.
        m_pickedImages = {paths.first()};
        // The label does not watch the list, so it is updated by hand.
        updateFileStatus();
    } catch (const std::exception &) {
        // No picker, or it failed: nothing changes.
    }
}

// ---- Catalogue panels and the fuel dialog -------------------------------------------------------

QCoro::Task<> VehicleFormScreen::showCatalogueForm(std::function<QWidget *(QWidget *)> builder) {
    // Nothing of the form is used after the wait, so no guard pointer is needed here. The builder
    // is taken by value, because the click handler that made it returns while the panel is still
    // open.
    try {
        SidePanelOptions options;
        options.width = [](int windowWidth) { return sidePanelWidth(windowWidth, 500); };
        options.durationMs = 300;
        options.curve = QEasingCurve::OutCubic;
        options.barrierColor = AppTheme::black;
        options.barrierOpacity = 0.5;
        options.barrierLabel = QStringLiteral("Close");
        // The result is not read: a saved entry reaches the dropdown through the holder.
        co_await showSidePanel(this, std::move(builder), options);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> VehicleFormScreen::addFuelType() {
    try {
        // Guards the wait for the dialog, during which the form can be destroyed.
        QPointer<VehicleFormScreen> self(this);
        const std::optional<QString> name = co_await FuelTypeDialog::ask(this);
        // No name or an empty one ends here without a request.
        if (!self || !name || name->isEmpty())
            co_return;
        QPointer<VehicleProvider> holder = vehicles();
        if (!holder)
            co_return;
        // A refusal is told, not swallowed: the new name is not in the list. The form stays.
        const std::function<void(bool)> idle = [](bool) {};
        // The two texts are the messages for success and failure. The new type is not selected
        // here; it becomes available when the holder's list changes.
        QCoro::Task<bool> saving = RecordFormSave::runInPlace(
            this, idle, holder->addFuelType(*name),
            {QStringLiteral("Fuel Type added"), QStringLiteral("Failed to add fuel type")});
        co_await std::move(saving);
    } catch (const std::exception &) {
    }
}

// ---- Save ---------------------------------------------------------------------------------------

std::optional<qint64> VehicleFormScreen::odometerOf(const QString &text) {
    const QString trimmed = text.trimmed();
    // The field is optional, so an empty text means 0 and not an error.
    if (trimmed.isEmpty())
        return 0;
    // Accepts digits with single commas or spaces between them, in groups of any length: "45,000"
    // and "45 000" pass, while "45.5", "-5" and "45,,000" are refused. Compiled once and reused.
    static const QRegularExpression grouped(QStringLiteral("^[0-9]+([, ][0-9]+)*$"));
    if (!grouped.match(trimmed).hasMatch())
        return std::nullopt;
    QString digits = trimmed;
    digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    // The pattern sets no limit on length, so the conversion is tested too: 9223372036854775808,
    // one above the largest qint64, is refused.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Collects the form's present state into a vehicle without changing the form. body() takes the
// choices from it, and save() hands it to the holder along with the JSON.
VehicleModel VehicleFormScreen::builtVehicle() const {
    VehicleModel v;
    // Stays empty for a new vehicle, which has no id yet.
    v.id = m_vehicle ? m_vehicle->id : QString();
    v.customerId = m_customerId.value_or(QString());
    // The name is filled in only if the customer is among the loaded ones; otherwise it stays
    // empty while the id is kept.
    if (const UserProvider *holder = users())
        if (const CustomerModel *customer = holder->customerStore().find(v.customerId))
            v.customerName = customer->fullName();
    v.vehicleType = m_type.value_or(QString());
    v.brand = m_brand.value_or(QString());
    v.model = m_model.value_or(QString());
    v.fuelType = m_fuel.value_or(QString());
    // Copies the table's plain inputs into the vehicle, using the storing rules given in
    // vehicleRows().
    m_rows.readInto(v);
    v.color = m_color;
    // There is no price input: the edited vehicle's price is carried over, and "0" is used for a
    // new vehicle or one without a price.
    v.price = m_vehicle ? m_vehicle->price.value_or(QStringLiteral("0")) : QStringLiteral("0");
    if (m_branchId)
        v.branchId = QString::number(*m_branchId);
    // A filtered copy: the empty row that keeps a field on the screen must not be saved, yet
    // m_descriptions has to keep its length for the fields' positions.
    QStringList descriptions;
    for (const QString &text : m_descriptions)
        if (!text.isEmpty())
            descriptions.append(text);
    v.descriptions = descriptions;
    return v;
}

// Gives no body when the holder is missing or when the choices cannot be matched to ids; in the
// second case the holder is handed refusal to say why.
std::optional<Json> VehicleFormScreen::body(QString *refusal) const {
    const VehicleProvider *holder = vehicles();
    if (!holder)
        return std::nullopt;
    const VehicleModel vehicle = builtVehicle();
    // The holder looks up the chosen names in its catalogues; without a complete result nothing is
    // built.
    const std::optional<VehicleProvider::ChoiceIds> ids = holder->choiceIds(vehicle, refusal);
    if (!ids)
        return std::nullopt;
    Json descriptions = Json::array();
    for (const QString &text : vehicle.descriptions.value_or(QStringList()))
        descriptions.push_back(JsonReader::toUtf8(text));
    // The values the form keeps itself, by the name of their row.
    const QHash<QString, Json> kept{
        {QStringLiteral("field_vehicle_type"), ids->type},
        {QStringLiteral("field_brand"), ids->brand},
        {QStringLiteral("field_model"), JsonReader::toUtf8(vehicle.model)},
        {QStringLiteral("field_customer"), ids->customer},
        {QStringLiteral("field_branch"), ids->branch},
        {QStringLiteral("field_fuel_type"), ids->fuel},
        {QStringLiteral("field_color"), Json::array({JsonReader::toUtf8(vehicle.color)})},
        {QStringLiteral("vehiclePrice"),
         JsonReader::_toDouble(Json(JsonReader::toUtf8(vehicle.price.value_or("0"))))},
        {QStringLiteral("descriptionBox"), descriptions},
    };
    Json sent = Json::object();
    // Goes through the table's rows and calls this function for values the form keeps itself; the
    // plain inputs supply their own.
    m_rows.writeInto(
        sent, [&kept](const FormInput<VehicleModel> &input) { return kept.value(input.name); });
    return sent;
}

// A second press while a save is running returns at once, so one vehicle is not sent twice. After
// that come the checks, the body and the write; a failure in one step keeps the later ones from
// starting.
QCoro::Task<> VehicleFormScreen::save() {
    // The messages show under the fields; nothing is sent.
    if (m_frame->isBusy() || !m_form->validate())
        co_return;
    // Guarded, because the holder could disappear during the wait at the end, where its error is
    // still read.
    QPointer<VehicleProvider> holder = vehicles();
    if (!holder)
        co_return;
    QString refusal;
    std::optional<Json> sent = body(&refusal);
    if (!sent) {
        // A choice the catalogues cannot match is never sent under a guessed id.
        RecordUi::showFailure(this, refusal);
        co_return;
    }
    // Built from the same state as the body: there is no wait between the two, so the form cannot
    // change in the meantime.
    VehicleModel vehicle = builtVehicle();
    FileEntries files;
    // Without a new pick the list of files stays empty, when editing as well.
    if (!m_pickedImages.isEmpty())
        files.append({QStringLiteral("image[]"), m_pickedImages.first()});
    const bool editing = isEditing();
    // The body, the files and the vehicle are moved into the call and must not be used below this
    // point. The id comes from the stored vehicle, which exists whenever editing is true.
    QCoro::Task<WriteOutcome> write =
        editing ? holder->updateVehicle(m_vehicle->id, std::move(*sent), std::move(files),
                                        std::move(vehicle))
                : holder->addVehicle(std::move(*sent), std::move(files), std::move(vehicle));
    // Holds its own copy of the guarded pointer. If the holder is gone or reports no error, the
    // text is empty.
    const auto holderError = [holder] {
        return holder && holder->error() ? *holder->error() : QString();
    };
    // Everything entered stays on failure; the user can correct it and submit again.
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 {editing ? QStringLiteral("Vehicle updated successfully")
                                          : QStringLiteral("Vehicle added successfully"),
                                  QStringLiteral("Failed to save vehicle")},
                                 RecordFormSave::Saved{}, holderError);
}
