#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class BusyButton;
class ObservationCheckpointFields;
class ObservationProvider;

// The add-observation dialog: one or more checkpoints under one category for one vehicle model
// (or "General"), saved in one request. Its choices come from the library's metadata held when it
// opens. A save keeps the dialog busy; on success it closes with true and says so, on failure it
// stays open with everything entered and a red message.
//
// Object names: "addObservationDialog", "dialogTitle", "dialogClose", "submitButton" and those of
// ObservationCheckpointFields.
class AddObservationDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddObservationDialog(QWidget *parent = nullptr);

    ObservationCheckpointFields *fields() const { return m_fields; }
    BusyButton *submitButton() const { return m_submit; }

private:
    void submit();

    ObservationCheckpointFields *m_fields = nullptr;
    BusyButton *m_submit = nullptr;
    QPointer<ObservationProvider> m_holder;
};

// Opens the dialog over `caller`'s window; `onSaved` runs after a save, while `caller` is still
// open.
void showAddObservationDialog(QWidget *caller, std::function<void()> onSaved);
// The dialog's look over the window (480 pixels wide, a 45 % black barrier).
struct DialogOptions;
DialogOptions addObservationDialogOptions();
