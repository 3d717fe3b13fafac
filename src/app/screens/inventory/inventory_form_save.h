#pragma once

#include "providers/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

class InventoryProvider;
class QWidget;
class RecordFormFrame;

// What the product and supplier forms share around their saves and pictures.
namespace InventoryFormSave {

struct Texts {
    QString done;   // green, once the form closed with true
    QString failed; // red, when neither the server nor the holder said why
};

// Waits for the holder's `write` with the frame busy. Done: the form closes with true and `done`
// shows. Not done: the server's message, else the holder's error, else `failed`, in red, and the
// form stays as it is. A form closed meanwhile is left alone.
QCoro::Task<> run(QPointer<QWidget> form, QPointer<RecordFormFrame> frame,
                  QCoro::Task<WriteOutcome> write, QPointer<InventoryProvider> inventory,
                  Texts texts);

// One picture from the file picker; none when the pick was cancelled or failed.
QCoro::Task<std::optional<QString>> pickImage();

} // namespace InventoryFormSave
