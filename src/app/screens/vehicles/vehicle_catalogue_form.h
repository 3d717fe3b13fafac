#pragma once

#include "records/store/write_outcome.h"
#include "ui/dropdown_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class BusyButton;
class RecordFormFrame;
class VehicleProvider;

// What one catalogue form shows: its texts, and whether a dropdown stands before the name.
struct VehicleCatalogueFormKind {
    QString addTitle;
    QString editTitle;
    QString heading;     // in capitals
    QString choiceLabel; // the dropdown's label; empty: no dropdown
    QString nameLabel;
    QString nameHint;
    QString successText;
};

// The frame of the vehicle catalogue forms (types, brands, models, paint colours): the top bar
// with its close cross and title, a white card at most 800 pixels wide centred at the top that
// scrolls, the heading, the optional dropdown, the name field, the kind's own fields and a
// full-width "SUBMIT" that turns into a spinner while a save runs.
//
// A save trims the name, asks the vehicle holder through the kind's `write` and, while the form is
// still open, shows the success text in green and closes the panel or page saved (a
// RecordFormSave::Saved); a failure shows the server's message (else the holder's `error`, else
// "Failed to save") in red and keeps every value. The close cross closes with no result, also while
// a save runs; an answer that arrives after the form was closed shows nothing.
//
// The dropdown follows the holder: its items are rebuilt whenever the holder changes, and when
// nothing is selected the first item is (again, when the items change under a first item the form
// took itself). A record's or the user's selection that no item carries is kept (and shown as
// none) so that an edited record keeps its value.
//
// Object names: "panelTitle", "panelClose", "sectionTitle", "catalogueChoice", "catalogueName",
// "saveButton".
class VehicleCatalogueForm : public QWidget {
    Q_OBJECT
public:
    ~VehicleCatalogueForm() override;

    bool isEditing() const { return m_editing; }
    bool isSaving() const;
    AppTextField *nameField() const { return m_name; }
    AppDropdown *choiceField() const { return m_choiceField; }
    BusyButton *saveButton() const;
    // The dropdown's selection: a type name (brand form) or a brand id (model form).
    std::optional<QString> choice() const { return m_choice; }

    // Validates and saves.
    QCoro::Task<> save();

protected:
    VehicleCatalogueForm(VehicleCatalogueFormKind kind, bool editing, const QString &name,
                         std::optional<QString> choice, QWidget *parent);

    RecordFormFrame *frame() const { return m_frame; }
    AppForm *form() const { return m_form; }
    // Puts the button under the fields the kind has added; called last by the kind's constructor.
    void finish();
    // The vehicle holder, once the form sits under the provider scope.
    VehicleProvider *holder() const;

    // The dropdown's items for what the holder holds (its fallback items when it holds none).
    virtual QList<DropdownItem> choices(const VehicleProvider &) const { return {}; }
    // The holder's add or update with the trimmed name and the kind's own values.
    virtual QCoro::Task<WriteOutcome> write(VehicleProvider &holder, QString name) = 0;

    void showEvent(QShowEvent *event) override;

private:
    void refreshChoices();
    void requestClose();

    VehicleCatalogueFormKind m_kind;
    bool m_editing = false;
    std::optional<QString> m_choice;
    bool m_choiceIsOwn = false; // the first item, taken by the form itself
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    AppDropdown *m_choiceField = nullptr;
    AppTextField *m_name = nullptr;
    mutable QPointer<VehicleProvider> m_holder;
};
