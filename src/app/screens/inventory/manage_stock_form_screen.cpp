/*
 * Shows the form for a stock entry and applies its lines to the product levels on the server. The
 * constructor builds and prefills the fields, and afterFirstFrame then finds the providers and
 * starts their loads; refreshChoices refills the dropdown and the lines. On submit, save checks
 * the input and starts applyLines, which works through the lines one after another and records
 * those that went through. m_adjustment (the entry being edited) and m_unsettled (changes sent
 * without a known outcome) carry what one submit learned into the next.
 */
#include "screens/inventory/manage_stock_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "records/forms/item_row_editor.h"
#include "records/forms/record_form_frame.h"
#include "records/lists/record_list_parts.h"
#include "screens/inventory/inventory_form_choices.h"
#include "screens/inventory/inventory_form_save.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString adjustmentRequiredText = QStringLiteral("Required");

// One stock change to send: a product's level moved by `delta`.
struct AdjustmentChange {
    QString productId;
    // Positive adds to the stock and negative takes from it.
    qint64 delta = 0;
};

// Searches the products the holder has cached. The name is empty when the holder is gone or does
// not have the product.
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
    setProperty("routeName", Routes::manageStockAdd);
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
    // Fields registered here are checked through m_form. The item lines are checked separately by
    // InventoryFormSave::ready, and the notes are optional.
    m_form->addField(m_reference);
    m_form->addField(m_date);
    m_form->addField(m_branch);
    m_frame->addInputs(m_reference, m_date);
    m_frame->addInputs(m_branch);
    // The choice is kept outside the dropdown so that refreshChoices can select it again after
    // replacing the items. A cleared choice becomes an empty id.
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
        // An entry without a product leaves the editor as it was built.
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
    // Runs once control is back in the event loop, after the constructor has finished. With this
    // as context the call is dropped if the screen is destroyed first.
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
    // Both providers are looked up before the first refreshChoices, which reads m_inventory and
    // m_branches. What they already hold is shown at once, and the loads started below are not
    // waited for.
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

// The failure text is empty and the provider's error is switched off because applyLines composes
// its own message, naming the products concerned.
QCoro::Task<> ManageStockFormScreen::save() {
    // Every line is checked before anything is sent.
    return InventoryFormSave::save(
        this, m_frame, m_form, m_items, inventory(),
        [this](InventoryProvider &holder) {
            const QString notes = m_notes->text().trimmed();
            StockAdjustmentModel entry;
            entry.reference = m_reference->text();
            entry.date = m_date->text();
            entry.reason = notes.isEmpty() ? QStringLiteral("Bulk inventory update") : notes;
            // m_adjustment and m_unsettled go in as copies, which applyLines can change and use
            // even after the form is gone.
            return applyLines(this, &holder, std::move(entry), m_items->lines(), m_adjustment,
                              m_unsettled);
        },
        {QStringLiteral("Stock adjustments applied successfully"), QString()}, false);
}

// Takes every value it needs before its first wait: the form may close while the lines are sent,
// and what was applied is still recorded then.
QCoro::Task<WriteOutcome> ManageStockFormScreen::applyLines(
    QPointer<ManageStockFormScreen> self, QPointer<InventoryProvider> holder,
    StockAdjustmentModel entry, QList<ItemRowEditor::Line> lines,
    std::optional<StockAdjustmentModel> recorded, QList<UnsettledLevel> unsettled) {
    QList<ItemRowEditor::Line> failedLines;
    QStringList failedNames;
    // The changes whose outcome is unknown again, and what the store said of the first.
    QList<UnsettledLevel> stillUnsettled;
    QStringList unknownNames;
    QString unknownText;
    // The lines are sent strictly in turn, so a product on two lines adds up: with 10 in stock, +2
    // sends 12, and +3 then reads 12 and sends 15.
    for (const ItemRowEditor::Line &line : lines) {
        // What this line changes: the whole quantity for a new entry; for an edited one the
        // difference, or the recorded quantity back from a product no longer chosen.
        QList<AdjustmentChange> changes;
        if (recorded && recorded->productId == line.productId) {
            // An entry recorded with 5 and now set to 8 sends only the difference, +3.
            changes.append({line.productId, line.quantity() - recorded->quantity});
        } else {
            // The product now chosen comes first. Changing an entry from 5 of one product to 8 of
            // another gives +8 for the new one and then -5 for the old one.
            changes.append({line.productId, line.quantity()});
            if (recorded && !recorded->productId.isEmpty())
                changes.append({recorded->productId, -recorded->quantity});
        }
        // applied turns false when any change fails; firstApplied tells whether the change to the
        // line's own product is through.
        bool applied = true;
        bool firstApplied = false;
        for (int index = 0; index < changes.size(); ++index) {
            const AdjustmentChange change = changes.at(index);
            // Nothing needs sending when the quantity is unchanged, but as the first change it
            // still counts as applied, so that the line is recorded with its new texts.
            if (change.delta == 0) {
                firstApplied = firstApplied || index == 0;
                continue;
            }
            if (!holder)
                co_return WriteOutcome{};
            // A change sent before without an answer goes with the same level again; any other
            // builds on the level as the server has it now, so that no other change is lost.
            std::optional<qint64> level;
            std::optional<ProductModel> fresh;
            // The level sent is absolute, which makes repeating it harmless. If 10 + 5 was sent as
            // 15 and the answer was lost, sending 15 again still ends at 15, while reading the
            // level afresh could find 15 and make it 20.
            const auto sentBefore =
                std::find_if(unsettled.begin(), unsettled.end(), [&](const UnsettledLevel &sent) {
                    return sent.productId == change.productId && sent.delta == change.delta;
                });
            if (sentBefore != unsettled.end()) {
                level = sentBefore->level;
                // The level is copied before the erase, which ends the iterator. Removing the
                // entry also keeps a second line with the same product and quantity from reusing
                // it.
                unsettled.erase(sentBefore);
            } else {
                fresh = co_await holder->fetchProductDetail(change.productId);
                if (fresh)
                    level = fresh->stockQuantity + change.delta;
            }
            bool done = false;
            bool unknown = false;
            // The level is missing when the product could not be read; the change then counts as
            // failed without being sent. The holder is tested again because it may have been
            // destroyed during the wait.
            if (level && holder) {
                const WriteOutcome outcome = co_await holder->updateStock(*level, change.productId);
                done = outcome.ok;
                unknown = outcome.unknown;
                if (unknown && unknownText.isEmpty())
                    unknownText = outcome.message;
            }
            if (!holder)
                co_return WriteOutcome{};
            if (unknown) {
                // Reading the level is valid here, since unknown is set only after an update was
                // sent with one.
                stillUnsettled.append({change.productId, change.delta, *level});
                unknownNames << (fresh ? fresh->name
                                       : adjustmentProductName(holder, change.productId));
            }
            if (!done) {
                applied = false;
                // Unknown outcomes are listed apart from failures, because the server may have
                // applied them.
                if (!unknown)
                    failedNames << (fresh ? fresh->name
                                          : adjustmentProductName(holder, change.productId));
                // When the new product's change fails, the old product's quantity is not taken
                // back, so the recorded entry still matches the stock.
                if (index == 0)
                    break;
                continue;
            }
            if (index == 0)
                firstApplied = true;
        }
        // Such a line is not recorded. It is kept for the user to send again, whether it failed or
        // its outcome is unknown.
        if (!applied && !firstApplied) {
            failedLines.append(line);
            continue;
        }
        StockAdjustmentModel record = entry;
        record.productId = line.productId;
        record.productName = adjustmentProductName(holder, line.productId);
        record.quantity = line.quantity();
        if (recorded) {
            // A second SUBMIT builds on what is now recorded.
            recorded->productId = record.productId;
            recorded->quantity = record.quantity;
            // Updates the form's copy too, as the next submit starts from m_adjustment. The form
            // may be closed by now, and the record is replaced either way.
            if (self)
                self->m_adjustment = recorded;
            holder->replaceStockAdjustment(recorded->id, std::move(record));
        } else {
            holder->addStockAdjustment(std::move(record));
        }
    }
    // Replaces the earlier list as a whole, so the next submit finds just the changes left open by
    // this one.
    if (self)
        self->m_unsettled = stillUnsettled;
    if (failedNames.isEmpty() && unknownNames.isEmpty())
        co_return WriteOutcome{true};
    // Only the lines that did not go through stay, to be sent again.
    if (self && !recorded)
        self->m_items->setLines(failedLines);
    // A product that appears on several lines is named once in the message.
    failedNames.removeDuplicates();
    unknownNames.removeDuplicates();
    QStringList said;
    if (!failedNames.isEmpty())
        said << QStringLiteral("Stock was not updated for: ") +
                    failedNames.join(QStringLiteral(", "));
    if (!unknownNames.isEmpty())
        said << unknownNames.join(QStringLiteral(", ")) + QStringLiteral(": ") + unknownText;
    // Failures come first, then the unknown ones with the first message received for them, as in
    // "Stock was not updated for: Soap Towel: " followed by that message.
    WriteOutcome outcome(false, said.join(QLatin1Char(' ')));
    // One unknown change is enough to mark the whole outcome as unknown, even when others plainly
    // failed.
    outcome.unknown = !unknownNames.isEmpty();
    co_return outcome;
}
