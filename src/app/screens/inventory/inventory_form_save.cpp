/*
 * Takes a save from the first check to the handling of its outcome. save checks the form with
 * ready, calls the write on the provider and hands the resulting task to run, which passes it to
 * RecordFormSave::run with callbacks for the busy state and the provider's error. Form, frame and
 * provider are held in QPointers because they may be destroyed while the write is waited for.
 */
#include "screens/inventory/inventory_form_save.h"

#include "platform/plugin_registry.h"
#include "providers/inventory_provider.h"
#include "records/forms/item_row_editor.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "ui/app_form.h"
#include "ui/busy_button.h"

#include <exception>

// textsOf("Product", true) gives "Product updated successfully" and "Failed to save product".
InventoryFormSave::Texts InventoryFormSave::textsOf(const QString &record, bool editing) {
    return {record + (editing ? QStringLiteral(" updated successfully")
                              : QStringLiteral(" created successfully")),
            QStringLiteral("Failed to save ") + record.toLower()};
}

bool InventoryFormSave::ready(RecordFormFrame *frame, AppForm *checks, ItemRowEditor *items) {
    if (frame->submitButton()->isBusy())
        return false;
    bool valid = checks->validate();
    // The call stands left of && so that the lines are checked even when a field has already
    // failed; the user then sees both kinds of error at once.
    if (items)
        valid = items->validate() && valid;
    return valid;
}

QCoro::Task<>
InventoryFormSave::save(QPointer<QWidget> form, QPointer<RecordFormFrame> frame, AppForm *checks,
                        ItemRowEditor *items, QPointer<InventoryProvider> inventory,
                        std::function<QCoro::Task<WriteOutcome>(InventoryProvider &)> write,
                        Texts texts, bool holderErrors) {
    // The pointers are tested before ready, which dereferences the frame. The provider is tested
    // last, so the fields are checked even when it is missing.
    if (!form || !frame || !ready(frame, checks, items) || !inventory)
        co_return;
    // The write is called before anything is waited for, so it can still read the form's fields.
    QCoro::Task<WriteOutcome> sent = write(*inventory);
    // Without holderErrors a null provider goes in, which makes the error callback in run return
    // an empty text.
    QCoro::Task<> following =
        run(form, frame, std::move(sent), holderErrors ? inventory : QPointer<InventoryProvider>(),
            std::move(texts));
    co_await std::move(following);
}

QCoro::Task<> InventoryFormSave::run(QPointer<QWidget> form, QPointer<RecordFormFrame> frame,
                                     QCoro::Task<WriteOutcome> write,
                                     QPointer<InventoryProvider> inventory, Texts texts) {
    return RecordFormSave::run(
        form,
        [frame](bool busy) {
            if (frame)
                frame->setBusy(busy);
        },
        std::move(write), {std::move(texts.done), std::move(texts.failed)}, std::any(true),
        [inventory] {
            return inventory && inventory->errorMessage() ? *inventory->errorMessage() : QString();
        });
}

QCoro::Task<std::optional<QString>> InventoryFormSave::pickImage() {
    try {
        FilePicker::Options options;
        options.kind = FilePicker::Kind::Image;
        const QStringList paths =
            co_await PluginRegistry::instance().filePicker().pickFiles(options);
        if (!paths.isEmpty())
            co_return paths.first();
    } catch (const std::exception &) {
        // No picker, or it failed: nothing is picked.
    }
    co_return std::nullopt;
}
