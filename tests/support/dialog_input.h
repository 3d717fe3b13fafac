#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Answers Qt's own dialogs as a user does: from the event loop, once the dialog is on screen, and
// never before the code that opened it has started waiting.
namespace DialogInput {

// The visible top-level dialog of type T, or null.
template <typename T> T *shown() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Calls `answer` from the event loop with the first dialog of type T once one is shown; gives up
// after a few seconds so that a test waiting for the answer fails rather than hangs.
template <typename T> void answerWhenShown(std::function<void(T *)> answer, int triesLeft = 500) {
    QTimer::singleShot(10, qApp, [answer = std::move(answer), triesLeft] {
        if (T *dialog = shown<T>())
            answer(dialog);
        else if (triesLeft > 0)
            answerWhenShown<T>(answer, triesLeft - 1);
    });
}

} // namespace DialogInput
