#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class AppForm;
class InventoryProvider;
class ItemRowEditor;
class QWidget;
class RecordFormFrame;

// What the inventory forms share around their saves and pictures.
namespace InventoryFormSave {

struct Texts {
    QString done;   // green, once the form closed with true
    QString failed; // red, when neither the server nor the holder said why
};

// "<Record> created successfully" or "<Record> updated successfully", and "Failed to save
// <record>".
Texts textsOf(const QString &record, bool editing);

// Whether a save may start: none runs (the frame is not busy) and every field of `checks` and
// every line of `items` (where given) passes, each failure shown under its field.
bool ready(RecordFormFrame *frame, AppForm *checks, ItemRowEditor *items = nullptr);

// A whole save: once `ready` and with the holder, `write` asks the holder and `run` follows it.
// `holderErrors`: a failure without the server's message shows the holder's error, if any.
QCoro::Task<> save(QPointer<QWidget> form, QPointer<RecordFormFrame> frame, AppForm *checks,
                   ItemRowEditor *items, QPointer<InventoryProvider> inventory,
                   std::function<QCoro::Task<WriteOutcome>(InventoryProvider &)> write, Texts texts,
                   bool holderErrors = true);

// Waits for the holder's `write` with the frame busy. Done: the form closes with true and `done`
// shows. Not done: the server's message, else the holder's error, else `failed`, in red, and the
// form stays as it is. A form closed meanwhile is left alone.
QCoro::Task<> run(QPointer<QWidget> form, QPointer<RecordFormFrame> frame,
                  QCoro::Task<WriteOutcome> write, QPointer<InventoryProvider> inventory,
                  Texts texts);

// One picture from the file picker; none when the pick was cancelled or failed.
QCoro::Task<std::optional<QString>> pickImage();

} // namespace InventoryFormSave
