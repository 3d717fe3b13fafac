#include "widgets/record_form_save.h"

#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "widgets/record_ui.h"

#include <QWidget>
#include <exception>

std::function<void(bool)> RecordFormSave::busyOf(BusyButton *button) {
    return [shown = QPointer<BusyButton>(button)](bool busy) {
        if (shown)
            shown->setBusy(busy);
    };
}

QCoro::Task<> RecordFormSave::run(QPointer<QWidget> form, std::function<void(bool)> setBusy,
                                  QCoro::Task<WriteOutcome> write, Texts texts, std::any result,
                                  std::function<QString()> fallback) {
    setBusy(true);
    WriteOutcome outcome;
    try {
        outcome = co_await std::move(write);
    } catch (const std::exception &error) {
        outcome = WriteOutcome(false, failureText(error));
    }
    if (!form)
        co_return;
    setBusy(false);
    if (outcome.ok) {
        QPointer<QWidget> window = form->window();
        Navigator::popFrom(form, std::move(result));
        if (window)
            RecordUi::showSuccess(window, texts.done);
        co_return;
    }
    QString failure = outcome.message;
    if (failure.isEmpty() && fallback)
        failure = fallback();
    RecordUi::showFailure(form, failure.isEmpty() ? texts.failed : failure);
}
