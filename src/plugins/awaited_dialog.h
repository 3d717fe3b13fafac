#pragma once

#include "plugins/platform_dialog_look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <coroutine>

// A dialog whose answer a coroutine waits for. The dialog is owned here, not deleted on close:
// QCoro resumes a signal's waiter through a queued call on the sender, so a dialog that deletes
// itself when closed would drop the call and the waiter would never resume. The dialog is deleted
// (later) when this goes out of scope, after its answer has been read. A dialog destroyed before
// it answers (its window closed) answers Rejected.
class AwaitedDialog {
public:
    explicit AwaitedDialog(QDialog *dialog)
        : m_dialog(dialog) {}
    AwaitedDialog(const AwaitedDialog &) = delete;
    AwaitedDialog &operator=(const AwaitedDialog &) = delete;
    ~AwaitedDialog() {
        if (m_dialog)
            m_dialog->deleteLater();
    }

    // Opens the dialog (window-modal, no nested event loop) and waits for its result code.
    QCoro::Task<int> answer() {
        if (!m_dialog)
            co_return QDialog::Rejected;
        Answer waiter{m_dialog};
        m_dialog->open();
        co_return co_await waiter;
    }

    template <typename T> T *get() const { return static_cast<T *>(m_dialog.data()); }
    bool alive() const { return !m_dialog.isNull(); }

    // Qt's own dialogs are made without a parent, in the platform's look: the application's
    // window carries the theme's style sheet, which would cascade into a dialog parented to it and
    // cut its texts, and the theme's palette and font, which are the whole application's, are
    // given back to the platform's (PlatformDialogLook). The dialog is then made modal to the
    // whole application and placed over the window that was active.
    template <typename D> static D *ownLook(D *dialog) {
        QWidget *over = QApplication::activeWindow();
        PlatformDialogLook::take(dialog);
        dialog->setWindowModality(Qt::ApplicationModal);
        if (over) {
            dialog->adjustSize();
            const QRect frame = over->frameGeometry();
            dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
        }
        return dialog;
    }

private:
    // Resumes the waiter from the event loop (never inside the dialog's own signal), through the
    // application object, which outlives the dialog.
    struct Answer {
        QPointer<QDialog> dialog;
        int result = QDialog::Rejected;
        std::coroutine_handle<> waiting{};
        QMetaObject::Connection finished{};
        QMetaObject::Connection destroyed{};

        bool await_ready() const noexcept { return dialog.isNull(); }
        void await_suspend(std::coroutine_handle<> handle) {
            waiting = handle;
            finished = QObject::connect(dialog.data(), &QDialog::finished,
                                        [this](int code) { settle(code); });
            destroyed = QObject::connect(dialog.data(), &QObject::destroyed,
                                         [this] { settle(QDialog::Rejected); });
        }
        int await_resume() const noexcept { return result; }

        void settle(int code) {
            QObject::disconnect(finished);
            QObject::disconnect(destroyed);
            result = code;
            const std::coroutine_handle<> handle = waiting;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    };

    QPointer<QDialog> m_dialog;
};
