#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class BusyButton;
class ObservationCheckpointFields;
class ObservationProvider;

// The observation form page ("/observation-add"): the add-observation dialog's fields laid out
// with a label column. Its choices follow the library's metadata while it is open (loaded after
// the first frame). SUBMIT is busy while a save runs; a saved page closes, a failed save keeps
// everything entered.
//
// Object names: "observationFormScreen", "formBack", "submitButton" and those of
// ObservationCheckpointFields.
class ObservationFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ObservationFormScreen(QWidget *parent = nullptr);

    ObservationCheckpointFields *fields() const { return m_fields; }
    BusyButton *submitButton() const { return m_submit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ObservationProvider *holder();
    void showChoices();
    void submit();
    static QCoro::Task<> save(QPointer<ObservationFormScreen> page, QString category,
                              QStringList checkpoints, qint64 vehicleModelId);

    QPointer<ObservationProvider> m_holder;
    ObservationCheckpointFields *m_fields = nullptr;
    BusyButton *m_submit = nullptr;
    bool m_started = false;
};
