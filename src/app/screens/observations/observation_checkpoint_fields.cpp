/*
 * Collects a vehicle model, a category and a list of checkpoints, and hands them out as plain
 * values through the getters; sending them is left to the owner. The category has two rows of
 * which one shows at a time, and m_newCategoryMode decides which row is visible, which one is
 * validated and where categoryName() reads. Checkpoints live in m_checkpoints, and
 * showCheckpoints() rebuilds the visible list from it after a change. The owner calls setChoices()
 * when metadata arrives, then validate() before it reads the values.
 */
#include "screens/observations/observation_checkpoint_fields.h"

#include "core/app_theme.h"
#include "models/observation_model.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kObservationRequired = QStringLiteral("Required");

// The same size goes to the drawn icon and to the button's icon size, so the picture is shown at
// the size it was made for.
QToolButton *observationIconButton(const QString &icon, const QColor &colour, int size,
                                   QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcon::icon(icon, colour, size));
    button->setIconSize(QSize(size, size));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ObservationCheckpointFields::ObservationCheckpointFields(Look look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look)) {
    setObjectName(QStringLiteral("observationFields"));
    m_form = new AppForm(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_vehicle = new AppDropdown(this);
    m_vehicle->setObjectName(QStringLiteral("vehicleField"));
    m_vehicle->setHint(m_look.vehicleHint);
    // An empty value fails, but "General" passes because its value is the non-empty string "0".
    m_vehicle->setValidator([](const QString &value) -> std::optional<QString> {
        return value.isEmpty() ? std::optional<QString>(kObservationRequired) : std::nullopt;
    });
    m_form->addField(m_vehicle);
    column->addWidget(row(QStringLiteral("Vehicle Name") + m_look.requiredMark, m_vehicle));

    m_category = new AppDropdown(this);
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setHint(m_look.categoryHint);
    // Both category fields belong to the form, even the hidden one. Each validator therefore
    // passes while the other field is in use; otherwise an invisible empty field would block
    // validate() with a message nobody can see.
    m_category->setValidator([this](const QString &value) -> std::optional<QString> {
        if (m_newCategoryMode || !value.isEmpty())
            return std::nullopt;
        return kObservationRequired;
    });
    m_form->addField(m_category);
    m_categoryRow = row(QStringLiteral("Category Name") + m_look.requiredMark, m_category);
    column->addWidget(m_categoryRow);

    m_newCategory = new AppTextField(this);
    m_newCategory->setObjectName(QStringLiteral("newCategoryField"));
    m_newCategory->setHint(QStringLiteral("Enter Category Name"));
    const bool trim = m_look.trimTypedCategory;
    // With trim off, a text of three blanks passes here, yet categoryName() still trims it to an
    // empty string. An owner that turns trimTypedCategory off has to test categoryName() itself.
    m_newCategory->setValidator([this, trim](const QString &text) -> std::optional<QString> {
        if (!m_newCategoryMode)
            return std::nullopt;
        const bool empty = trim ? text.trimmed().isEmpty() : text.isEmpty();
        return empty ? std::optional<QString>(kObservationRequired) : std::nullopt;
    });
    if (QAction *cancel = m_newCategory->setSuffixIcon(
            AppIcon::icon(QStringLiteral("x"), AppTheme::mutedIcon, 16))) {
        cancel->setObjectName(QStringLiteral("newCategoryCancel"));
        cancel->setToolTip(QStringLiteral("Cancel"));
        connect(cancel, &QAction::triggered, this, [this] { setNewCategoryMode(false); });
    }
    m_form->addField(m_newCategory);
    m_newCategoryRow = row(QStringLiteral("Category Name") + m_look.requiredMark, m_newCategory);
    m_newCategoryRow->hide();
    column->addWidget(m_newCategoryRow);

    // The "_new_" entry acts as a command, not a category. It returns before m_chosenCategory is
    // written, so the earlier choice survives and can be shown again when the typed name is
    // cancelled.
    connect(m_category, &AppDropdown::valueChanged, this,
            [this](const std::optional<QString> &value) {
                if (value == QLatin1String(newCategoryValue)) {
                    setNewCategoryMode(true);
                    return;
                }
                m_chosenCategory = value;
            });

    auto *checkpointLine = new QWidget(this);
    auto *line = new QHBoxLayout(checkpointLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_checkpoint = new AppTextField(checkpointLine);
    m_checkpoint->setObjectName(QStringLiteral("checkpointField"));
    m_checkpoint->setHint(QStringLiteral("Enter Checkpoint Name"));
    line->addWidget(m_checkpoint, 1);
    m_plus = new QToolButton(checkpointLine);
    m_plus->setObjectName(QStringLiteral("addCheckpoint"));
    m_plus->setToolTip(QStringLiteral("Add Checkpoint"));
    m_plus->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::white, 20));
    m_plus->setFixedSize(m_look.plusSize, m_look.plusSize);
    m_plus->setCursor(Qt::PointingHandCursor);
    m_plus->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QToolButton { background: @primary; border: none;"
                                       " border-radius: 6px; }"
                                       " QToolButton:hover { background: @primaryHover; }")));
    line->addWidget(m_plus, 0, Qt::AlignTop);
    column->addWidget(row(QStringLiteral("Check Point") + m_look.requiredMark, checkpointLine));
    connect(m_plus, &QToolButton::clicked, this, [this] { addCheckpoint(); });
    connect(m_checkpoint, &AppTextField::returnPressed, this, [this] { addCheckpoint(); });

    m_listBox = new QWidget(this);
    m_listBox->setObjectName(QStringLiteral("checkpointList"));
    m_listBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box by its object name, so the border and radius don't spread to the
    // row widgets inside it. The one-pixel margins set below keep those rows from covering the
    // border.
    m_listBox->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#checkpointList { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: 6px; }")));
    m_listColumn = new QVBoxLayout(m_listBox);
    m_listColumn->setContentsMargins(1, 1, 1, 1);
    m_listColumn->setSpacing(0);
    m_listBox->hide();
    // The empty label still takes up the label column when labelWidth is set, which lines the list
    // up with the fields above. Adding the box to the row's layout makes the row its parent, and
    // showCheckpoints() relies on that to hide both.
    QWidget *listRow = row(QString(), m_listBox);
    listRow->hide();
    column->addWidget(listRow);
    // Without metadata this still fills in the "+ Add New Category" entry, so a category can be
    // typed before the library has loaded.
    setChoices(std::nullopt);
}

// Builds one labelled line and returns its wrapper, which becomes the field's parent. Callers that
// show or hide a field must keep this wrapper, as m_categoryRow and m_newCategoryRow do, or the
// caption stays behind alone.
QWidget *ObservationCheckpointFields::row(const QString &label, QWidget *field) {
    auto *line = new QWidget(this);
    if (m_look.labelWidth > 0) {
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto *caption = new QLabel(label, line);
        caption->setFixedWidth(m_look.labelWidth);
        caption->setFont(AppTheme::pixelFont(caption->font(), 15, QFont::Normal));
        caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setContentsMargins(0, 10, 0, 0);
        layout->addWidget(caption);
        layout->addWidget(field, 1);
        return line;
    }
    auto *layout = new QVBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, line);
        caption->setFont(AppTheme::pixelFont(caption->font(), AppTheme::fontBody, QFont::DemiBold));
        caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
        layout->addWidget(caption);
    }
    layout->addWidget(field);
    return line;
}

void ObservationCheckpointFields::setChoices(const std::optional<Json> &metadata) {
    QList<DropdownItem> vehicles;
    for (const ObservationChoices::VehicleChoice &choice :
         ObservationChoices::vehicleModels(metadata))
        vehicles.append({QString::number(choice.id), choice.label});
    // Read before the items are replaced, so the selection can be put back afterwards. The
    // category needs no such read because m_chosenCategory already holds it.
    const std::optional<QString> vehicle = m_vehicle->value();
    m_vehicle->setItems(vehicles);
    m_vehicle->setValue(vehicle);

    QList<DropdownItem> categories;
    for (const QString &name : ObservationChoices::categories(metadata))
        categories.append({name, name});
    categories.append({QLatin1String(newCategoryValue), QStringLiteral("+ Add New Category")});
    m_category->setItems(categories);
    m_category->setValue(m_chosenCategory);
    QComboBox *combo = m_category->comboBox();
    // The new-category entry was appended last, so its index is the count minus one: with three
    // categories there are four items and the entry is at 3. The font and colour belong to the
    // item and are set again after each refill.
    const int last = combo->count() - 1;
    QFont bold = combo->font();
    bold.setBold(true);
    combo->setItemData(last, bold, Qt::FontRole);
    combo->setItemData(last, AppTheme::primary, Qt::ForegroundRole);
}

// The flag changes first because the validators and categoryName() read it. Both errors are
// cleared so that a message from the other mode doesn't linger. m_chosenCategory never holds
// "_new_", so setting it back on the dropdown can't switch the mode on again.
void ObservationCheckpointFields::setNewCategoryMode(bool on) {
    m_newCategoryMode = on;
    m_categoryRow->setVisible(!on);
    m_newCategoryRow->setVisible(on);
    m_category->clearError();
    m_newCategory->clearError();
    // The choice field shows the category chosen before, not "+ Add New Category".
    m_category->setValue(m_chosenCategory);
    if (on)
        m_newCategory->input()->setFocus();
}

// Covers only the vehicle and the two category fields. The checkpoint field is not part of the
// form, so an owner must check separately that checkpoints() is not empty.
bool ObservationCheckpointFields::validate() {
    return m_form->validate();
}

// The result tells whether there was text, not whether the list grew: a repeat also gives true. "
// Brakes " is stored as "Brakes"; a later "brakes" counts as a different checkpoint because the
// comparison respects case.
bool ObservationCheckpointFields::addCheckpoint() {
    const QString text = m_checkpoint->text().trimmed();
    if (text.isEmpty())
        return false;
    if (m_checkpoints.contains(text)) {
        if (!m_look.keepRepeatInField)
            m_checkpoint->clear();
        return true;
    }
    m_checkpoints.append(text);
    m_checkpoint->clear();
    showCheckpoints();
    return true;
}

// An index outside the list is ignored and emits no signal.
void ObservationCheckpointFields::removeCheckpoint(int index) {
    if (index < 0 || index >= m_checkpoints.size())
        return;
    m_checkpoints.removeAt(index);
    showCheckpoints();
}

// Rebuilds the whole list instead of patching it. Taking an item out of a layout frees neither the
// item nor its widget, so both are deleted here. Dividers stand only between rows: three
// checkpoints give five widgets.
void ObservationCheckpointFields::showCheckpoints() {
    while (QLayoutItem *item = m_listColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < m_checkpoints.size(); ++index) {
        if (index > 0) {
            auto *rule = new QWidget(m_listBox);
            rule->setFixedHeight(1);
            rule->setAttribute(Qt::WA_StyledBackground);
            rule->setStyleSheet(AppTheme::sheet(QStringLiteral("background: @divider;")));
            m_listColumn->addWidget(rule);
        }
        auto *line = new QWidget(m_listBox);
        line->setObjectName(QStringLiteral("checkpointRow"));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(12, 4, 4, 4);
        layout->setSpacing(8);
        if (m_look.tickIcons) {
            auto *tick = new QLabel(line);
            tick->setPixmap(AppIcon::pixmap(QStringLiteral("check-circle"), AppTheme::success, 18));
            layout->addWidget(tick);
        }
        auto *text = new QLabel(m_checkpoints.at(index), line);
        text->setObjectName(QStringLiteral("checkpointText"));
        text->setWordWrap(true);
        layout->addWidget(text, 1);
        QToolButton *remove =
            observationIconButton(QStringLiteral("trash-2"), AppTheme::error, 18, line);
        remove->setObjectName(QStringLiteral("removeCheckpoint"));
        remove->setToolTip(QStringLiteral("Remove"));
        // The index is captured by value and is right only for this build of the list. After index
        // 0 of three is removed, the former second row is rebuilt with index 0; a change to
        // m_checkpoints without showCheckpoints() would leave buttons pointing at the wrong
        // entries.
        connect(remove, &QToolButton::clicked, this, [this, index] { removeCheckpoint(index); });
        layout->addWidget(remove);
        m_listColumn->addWidget(line);
    }
    // The row's label column (if any) hides with the box.
    m_listBox->parentWidget()->setVisible(!m_checkpoints.isEmpty());
    // The box was hidden on its own in the constructor, so showing its row alone would not bring
    // it back.
    m_listBox->setVisible(!m_checkpoints.isEmpty());
    // Reached after an addition or a removal, but not for a blank or repeated checkpoint.
    emit checkpointsChanged();
}

// Text left in the new-category field is ignored once that mode is cancelled. The result is empty
// when nothing was chosen or when the typed text is only blanks.
QString ObservationCheckpointFields::categoryName() const {
    if (m_newCategoryMode)
        return m_newCategory->text().trimmed();
    return m_chosenCategory.value_or(QString());
}

// The dropdown's values are ids written as decimal text by setChoices(), so "12" becomes 12. No
// choice and "General" both give 0 here; only validate() tells them apart.
qint64 ObservationCheckpointFields::vehicleModelId() const {
    return m_vehicle->value().value_or(QStringLiteral("0")).toLongLong();
}
