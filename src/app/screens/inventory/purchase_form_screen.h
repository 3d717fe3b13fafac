#pragma once

#include "models/purchase_model.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class BranchProvider;
class ChoiceLoadFailure;
class InventoryProvider;
class ItemRowEditor;
class RecordFormFrame;
class TypeAheadField;

// Records a purchase order ("/purchase-add"), or changes the one it was given (as the server's
// detail load returned it). The supplier is chosen from a type-ahead list of the held suppliers,
// which fills the contact fields; typing afterwards forgets the choice. The item lines are an
// ItemRowEditor (a manufacturer's products only). Notes start empty: a typed note is sent, the
// purchase's earlier notes stay on the server and show in its detail panel. A save closes the
// form with true; a failed save keeps every entry and says why in red. While the branches are
// missing, an edited purchase's branch stays chosen (as "Branch #<id>"); a failed branch list
// says so under its field with "Retry".
//
// Object names for tests: "purchaseNo", "purchaseDate", "purchaseSupplier", "purchaseMobile",
// "purchaseEmail", "purchaseAddress", "purchaseBranch", "purchaseBranchLoadFailure",
// "purchaseBranchRetry", "purchaseNotes", "addItemButton", the editor's item fields, "saveButton",
// "panelClose", "panelTitle".
class PurchaseFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseFormScreen(std::optional<PurchaseModel> purchase, QWidget *parent = nullptr);
    ~PurchaseFormScreen() override;

    bool isEditing() const { return m_purchase.has_value(); }
    ItemRowEditor *items() const { return m_items; }

    // The request a save sends now: the same keys for an add and an edit.
    Json body() const;

    // Validates, then adds or updates through the inventory holder.
    QCoro::Task<> save();

private:
    InventoryProvider *inventory();
    BranchProvider *branchHolder();
    void refreshChoices();
    void afterFirstFrame();
    void chooseSupplier(const QString &id);

    std::optional<PurchaseModel> m_purchase;
    RecordFormRows<PurchaseModel> m_rows;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    AppTextField *m_number = nullptr;
    AppTextField *m_date = nullptr;
    TypeAheadField *m_supplier = nullptr;
    AppTextField *m_mobile = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_address = nullptr;
    AppDropdown *m_branch = nullptr;
    ItemRowEditor *m_items = nullptr;
    AppTextField *m_notes = nullptr;
    QString m_supplierId;    // empty: none chosen
    QString m_branchId;      // empty: none chosen
    HeldChoice m_heldBranch; // the edited purchase's, while no branch list is held
    ChoiceLoadFailure *m_branchFailure = nullptr;
    QPointer<InventoryProvider> m_inventory;
    QPointer<BranchProvider> m_branches;
};
