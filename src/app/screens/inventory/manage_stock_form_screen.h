#pragma once

#include "models/stock_adjustment_model.h"
#include "records/forms/item_row_editor.h"
#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class BranchProvider;
class InventoryProvider;
class QPushButton;
class RecordFormFrame;

// Books stock in under one reference ("Add Stock Entry"), or changes one recorded entry ("Edit
// Stock Entry"). Every line is checked before anything is sent. Each line's new level is the
// product's stock as the server has it just before the change (its detail loaded again) plus
// the quantity; only lines the server confirmed are recorded. When some fail, a red message
// names their products, only those lines stay, and the form stays open; it closes with true when
// every line went through. A line whose change has an unknown outcome stays too, and the next save
// sends the same level again (never the change twice). An edited entry applies only the difference
// from its recorded quantity (a changed product gets its recorded quantity taken back) and replaces
// the entry.
//
// Object names for tests: "adjustmentReference", "adjustmentDate", "adjustmentBranch",
// "adjustmentNotes", "addItemButton", the editor's item fields, "saveButton", "panelClose".
class ManageStockFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ManageStockFormScreen(std::optional<StockAdjustmentModel> adjustment,
                                   QWidget *parent = nullptr);
    ~ManageStockFormScreen() override;

    bool isEditing() const { return m_adjustment.has_value(); }

    QCoro::Task<> save();

private:
    InventoryProvider *inventory();
    BranchProvider *branchHolder();
    void refreshChoices();
    void afterFirstFrame();
    // A level sent for a product's change whose outcome is unknown: the next save sends this
    // level again rather than adding the change to the level read then, which may hold it already.
    struct UnsettledLevel {
        QString productId;
        qint64 delta = 0;
        qint64 level = 0;
    };
    static QCoro::Task<WriteOutcome>
    applyLines(QPointer<ManageStockFormScreen> self, QPointer<InventoryProvider> holder,
               StockAdjustmentModel entry, QList<ItemRowEditor::Line> lines,
               std::optional<StockAdjustmentModel> recorded, QList<UnsettledLevel> unsettled);

    std::optional<StockAdjustmentModel> m_adjustment;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    AppTextField *m_reference = nullptr;
    AppTextField *m_date = nullptr;
    AppDropdown *m_branch = nullptr;
    ItemRowEditor *m_items = nullptr;
    AppTextField *m_notes = nullptr;
    QString m_branchId;
    QList<UnsettledLevel> m_unsettled;
    QPointer<InventoryProvider> m_inventory;
    QPointer<BranchProvider> m_branches;
};
