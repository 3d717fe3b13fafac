#pragma once

#include "core/utils/json.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class QToolButton;
class QVBoxLayout;

// The fields the add-observation dialog and the observation form page share: the vehicle model
// ("General" is 0), the category (chosen, or typed after "+ Add New Category"), the checkpoint
// field with its plus button, and the checkpoints collected so far, each with a delete button.
// The two differ only by `Look`.
//
// Object names: "vehicleField", "categoryField", "newCategoryField", "newCategoryCancel",
// "checkpointField", "addCheckpoint", "checkpointList", "checkpointRow", "checkpointText",
// "removeCheckpoint".
class ObservationCheckpointFields : public QWidget {
    Q_OBJECT
public:
    struct Look {
        // 0: labels above the fields; else a label column of this width.
        int labelWidth = 0;
        QString requiredMark = QStringLiteral(" *");
        QString vehicleHint = QStringLiteral("Select Vehicle");
        QString categoryHint = QStringLiteral("Select Category");
        int plusSize = 44;
        bool tickIcons = true;
        // A checkpoint already listed stays in its field (else the field is emptied).
        bool keepRepeatInField = true;
        // A typed category of only blanks fails the check (else it passes here).
        bool trimTypedCategory = true;
    };

    static constexpr const char *newCategoryValue = "_new_";

    explicit ObservationCheckpointFields(Look look, QWidget *parent = nullptr);

    // Builds the choices from the library's metadata, keeping what is chosen.
    void setChoices(const std::optional<Json> &metadata);

    // Checks the fields; the messages stand under them.
    bool validate();
    // Adds the checkpoint field's trimmed text to the list (not twice); false when it is blank.
    bool addCheckpoint();
    void removeCheckpoint(int index);

    const QStringList &checkpoints() const { return m_checkpoints; }
    bool newCategoryMode() const { return m_newCategoryMode; }
    // The trimmed typed name in new-category mode, else the chosen one (empty for none).
    QString categoryName() const;
    // The chosen vehicle model, 0 ("General") when none is chosen.
    qint64 vehicleModelId() const;
    AppTextField *checkpointField() const { return m_checkpoint; }

signals:
    // Enter in the checkpoint field adds it; the owner may want to know the list changed.
    void checkpointsChanged();

private:
    QWidget *row(const QString &label, QWidget *field);
    void setNewCategoryMode(bool on);
    void showCheckpoints();

    Look m_look;
    AppForm *m_form = nullptr;
    AppDropdown *m_vehicle = nullptr;
    AppDropdown *m_category = nullptr;
    AppTextField *m_newCategory = nullptr;
    AppTextField *m_checkpoint = nullptr;
    QToolButton *m_plus = nullptr;
    QWidget *m_categoryRow = nullptr;
    QWidget *m_newCategoryRow = nullptr;
    QWidget *m_listBox = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QStringList m_checkpoints;
    std::optional<QString> m_chosenCategory;
    bool m_newCategoryMode = false;
};
