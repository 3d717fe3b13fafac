#include "screens/inventory/manage_stock_form_screen.h"

#include "core/app_theme.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/inventory_form_choices.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/item_row_editor.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_list_parts.h"
#include "widgets/record_ui.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString adjustmentRequiredText = QStringLiteral("Required");

// One stock change to send: a product's level moved by `delta`.
struct AdjustmentChange {
    QString productId;
    qint64 delta = 0;
};

QString adjustmentProductName(const InventoryProvider *holder, const QString &productId) {
    if (holder)
        for (const ProductModel &product : holder->products())
            if (product.id == productId)
                return product.name;
    return QString();
}

} // namespace

ManageStockFormScreen::ManageStockFormScreen(std::optional<StockAdjustmentModel> adjustment,
                                             QWidget *parent)
    : QWidget(parent)
    , m_adjustment(std::move(adjustment)) {
    setObjectName(QStringLiteral("manageStockFormScreen"));
    setProperty("routeName", QStringLiteral("/manage-stock-add"));
    m_form = new AppForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new RecordFormFrame(isEditing() ? QStringLiteral("Edit Stock Entry")
                                              : QStringLiteral("Add Stock Entry"),
                                  QStringLiteral("SUBMIT"), false, this);
    layout->addWidget(m_frame);
    QWidget *card = m_frame->card();

    m_reference = new AppTextField(QStringLiteral("Reference No *"), card);
    m_reference->setObjectName(QStringLiteral("adjustmentReference"));
    m_reference->setValidator(FieldValidators::required(adjustmentRequiredText));
    m_date = new AppTextField(QStringLiteral("Date *"), card);
    m_date->setObjectName(QStringLiteral("adjustmentDate"));
    m_date->setValidator(FieldValidators::required(adjustmentRequiredText));
    m_branch = new AppDropdown(QStringLiteral("Branch *"), card);
    m_branch->setObjectName(QStringLiteral("adjustmentBranch"));
    m_branch->setHint(QStringLiteral("Select Branch"));
    m_branch->setValidator(FieldValidators::required(adjustmentRequiredText));
    m_form->addField(m_reference);
    m_form->addField(m_date);
    m_form->addField(m_branch);
    m_frame->addInputs(m_reference, m_date);
    m_frame->addInputs(m_branch);
    connect(m_branch, &AppDropdown::valueChanged, this,
            [this](std::optional<QString> id) { m_branchId = id.value_or(QString()); });

    ItemRowEditor::Options options;
    options.withPrice = false;
    options.withStock = true;
    options.productsByManufacturer = false;
    options.manufacturerRequired = false;
    options.quantityLabel = QStringLiteral("Qty to Add");
    // An edited entry is one line: more lines would be new entries of their own.
    m_items = InventoryFormChoices::placeItemLines(m_frame, QStringLiteral("STOCK ENTRY DETAILS"),
                                                   options, !isEditing());
    m_notes = InventoryFormChoices::placeNotes(m_frame, QStringLiteral("adjustmentNotes"));
    m_frame->addButtons();
    m_frame->setCardMaximumWidth(1200);
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(m_frame, &RecordFormFrame::closeRequested, this, [this] { Navigator::popFrom(this); });

    if (m_adjustment) {
        m_reference->setText(m_adjustment->reference);
        m_date->setText(m_adjustment->date);
        m_notes->setText(m_adjustment->reason);
        if (!m_adjustment->productId.isEmpty()) {
            ItemRowEditor::Line line;
            line.productId = m_adjustment->productId;
            line.quantityText = QString::number(m_adjustment->quantity);
            m_items->setLines({line});
        }
    } else {
        m_reference->setText(InventoryFormChoices::clockNumber(
            QStringLiteral("ADJ"), QDateTime::currentMSecsSinceEpoch()));
        m_date->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    QTimer::singleShot(0, this, &ManageStockFormScreen::afterFirstFrame);
}

ManageStockFormScreen::~ManageStockFormScreen() = default;

InventoryProvider *ManageStockFormScreen::inventory() {
    return RecordListParts::followHolder(this, m_inventory, &ManageStockFormScreen::refreshChoices);
}

BranchProvider *ManageStockFormScreen::branchHolder() {
    return RecordListParts::followHolder(this, m_branches, &ManageStockFormScreen::refreshChoices);
}

void ManageStockFormScreen::refreshChoices() {
    InventoryFormChoices::showBranchesAndItems(m_branch, m_branchId, m_branches, m_items,
                                               m_inventory);
}

void ManageStockFormScreen::afterFirstFrame() {
    InventoryProvider *held = inventory();
    BranchProvider *branches = branchHolder();
    refreshChoices();
    if (held) {
        held->fetchMetadata();
        held->fetchProducts();
    }
    if (branches)
        branches->fetchBranches();
}

QCoro::Task<> ManageStockFormScreen::save() {
    try {
        // Every line is checked before anything is sent.
        if (!InventoryFormSave::ready(m_frame, m_form, m_items))
            co_return;
        QPointer<ManageStockFormScreen> self(this);
        QPointer<InventoryProvider> holder = inventory();
        if (!holder)
            co_return;
        m_frame->setBusy(true);

        const QString reference = m_reference->text();
        const QString date = m_date->text();
        const QString notes = m_notes->text().trimmed();
        const QString reason = notes.isEmpty() ? QStringLiteral("Bulk inventory update") : notes;
        const QList<ItemRowEditor::Line> lines = m_items->lines();
        QList<ItemRowEditor::Line> failedLines;
        QStringList failedNames;

        for (const ItemRowEditor::Line &line : lines) {
            // What this line changes: the whole quantity for a new entry; for an edited one the
            // difference, or the recorded quantity back from a product no longer chosen.
            QList<AdjustmentChange> changes;
            if (m_adjustment && m_adjustment->productId == line.productId) {
                changes.append({line.productId, line.quantity() - m_adjustment->quantity});
            } else {
                changes.append({line.productId, line.quantity()});
                if (m_adjustment && !m_adjustment->productId.isEmpty())
                    changes.append({m_adjustment->productId, -m_adjustment->quantity});
            }
            bool applied = true;
            bool firstApplied = false;
            for (int index = 0; index < changes.size(); ++index) {
                const AdjustmentChange change = changes.at(index);
                if (change.delta == 0) {
                    firstApplied = firstApplied || index == 0;
                    continue;
                }
                // The level as the server has it now, so that no other change is lost.
                const std::optional<ProductModel> fresh =
                    co_await holder->fetchProductDetail(change.productId);
                bool done = false;
                if (fresh && holder) {
                    const WriteOutcome outcome = co_await holder->updateStock(
                        fresh->stockQuantity + change.delta, change.productId);
                    done = outcome.ok;
                }
                if (!holder)
                    co_return;
                if (!done) {
                    applied = false;
                    failedNames << (fresh ? fresh->name
                                          : adjustmentProductName(holder, change.productId));
                    if (index == 0)
                        break;
                    continue;
                }
                if (index == 0)
                    firstApplied = true;
            }
            if (!applied && !firstApplied) {
                failedLines.append(line);
                continue;
            }
            StockAdjustmentModel record;
            record.reference = reference;
            record.productId = line.productId;
            record.productName = adjustmentProductName(holder, line.productId);
            record.quantity = line.quantity();
            record.reason = reason;
            record.date = date;
            if (m_adjustment) {
                // A second SUBMIT builds on what is now recorded.
                m_adjustment->productId = record.productId;
                m_adjustment->quantity = record.quantity;
                holder->replaceStockAdjustment(m_adjustment->id, std::move(record));
            } else
                holder->addStockAdjustment(std::move(record));
        }

        // Closed meanwhile: what was applied is recorded; nothing to show.
        if (!self)
            co_return;
        m_frame->setBusy(false);
        if (failedNames.isEmpty()) {
            QPointer<QWidget> window = this->window();
            Navigator::popFrom(this, std::any(true));
            if (window)
                RecordUi::showSuccess(window,
                                      QStringLiteral("Stock adjustments applied successfully"));
            co_return;
        }
        // Only the lines that did not go through stay, to be sent again.
        if (!m_adjustment)
            m_items->setLines(failedLines);
        failedNames.removeDuplicates();
        RecordUi::showFailure(this, QStringLiteral("Stock was not updated for: ") +
                                        failedNames.join(QStringLiteral(", ")));
    } catch (const std::exception &) {
        // The holder answers every failure with an outcome or none.
    }
}
