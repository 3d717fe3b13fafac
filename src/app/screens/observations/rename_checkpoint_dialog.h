#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class AppTextField;

// Asks a checkpoint's new name: "Edit Checkpoint Name", one field "Checkpoint Name" holding the
// current name, "Cancel" and "Save". Save with only blanks does nothing.
//
// Object names: "renameCheckpointDialog", "checkpointNameField", "dialogCancel", "dialogConfirm".
class RenameCheckpointDialog : public QWidget {
    Q_OBJECT
public:
    RenameCheckpointDialog(const QString &name, QWidget *parent = nullptr);

    // The trimmed new name, or none when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString name);

private:
    AppTextField *m_name = nullptr;
};
