#pragma once

#include "models/branch_model.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"
#include "widgets/place_choices.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class BranchProvider;
class RecordFormFrame;

// The page of "/branch-add": adds a branch (no argument) or edits the given one. Fields: "Branch
// Name", "Contact Number", "Email", the stored picture, "Country" (required), "State", "Town/City"
// and "Address"; texts are checked and sent trimmed. Choosing a country loads its states and clears
// the state and city; choosing a state loads its cities and clears the city.
//
// A create sends `branchname`, an update `branch_name`; a cleared state or city goes as null on
// an update, and a confirmed update reloads the branches. The teal text and closing only when the
// server saved it; otherwise red "Error saving branch: " with the server's message, and the form
// stays filled.
//
// Object names: "branchFormScreen", "branchName", "branchPhone", "branchEmail", "branchAddress",
// "branchCountry", "branchState", "branchCity", "branchPicture", "saveButton"; under a place whose
// list failed, "<input>LoadFailure" with "<input>Retry".
class BranchFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit BranchFormScreen(std::optional<BranchModel> branch, QWidget *parent = nullptr);
    ~BranchFormScreen() override;

    bool isEditing() const { return m_branch.has_value(); }
    // What a save would send now.
    Json body() const;
    QCoro::Task<> save();

private:
    // The form's rows: the texts (each sent trimmed under its key, the name as `branchname` when
    // adding and `branch_name` when editing), the stored picture and the three places.
    QList<FormRow<BranchModel>> rows();
    QWidget *pictureBox(QWidget *parent) const;
    BranchProvider *holder();
    void refreshChoices();
    QCoro::Task<> loadCascade();
    static std::optional<qint64> idOf(const AppDropdown *dropdown);

    std::optional<BranchModel> m_branch;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    RecordFormRows<BranchModel> m_rows;
    AppDropdown *m_country = nullptr;
    AppDropdown *m_state = nullptr;
    AppDropdown *m_city = nullptr;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_stateId;
    std::optional<qint64> m_cityId;
    // The edited branch's place as it was, shown by name while its list is missing or failed.
    HeldChoice m_heldCountry;
    HeldChoice m_heldState;
    HeldChoice m_heldCity;
    PlaceChoices::FailureLines m_placeFailures;
    QPointer<BranchProvider> m_holder;
};
