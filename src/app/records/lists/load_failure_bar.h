#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

// The bar of a list whose newest load failed: its reason in red and a Retry. A failed load is
// never shown as an empty list: with nothing held the bar says the list could not be loaded; with
// records held they stay and the bar says they are the ones loaded before. Every list shows its
// failure this way, on the record list frame or not.
// Object names: "loadFailureBar", "loadFailureText", "retryLoadButton".
class LoadFailureBar : public QFrame {
    Q_OBJECT
public:
    explicit LoadFailureBar(QWidget *parent = nullptr);

    // The bar's text for `failure` (an ApiException's message or another failure's text).
    static QString textOf(const QString &failure, bool nothingHeld);

    // Shows `failure`, or hides the bar for none.
    void showFailure(const std::optional<QString> &failure, bool nothingHeld);

    // The bar of a list in `layout` at `index`: made the first time a load fails (a list that
    // loads pays nothing for it), then shown or hidden as the newest load ended; Retry runs
    // `retry`. Answers the bar (none while no load has failed).
    static LoadFailureBar *follow(LoadFailureBar *&bar, QBoxLayout *layout, int index,
                                  const std::optional<QString> &failure, bool nothingHeld,
                                  std::function<void()> retry);

signals:
    void retryClicked();

private:
    QLabel *m_text = nullptr;
};
