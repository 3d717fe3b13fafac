#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <functional>

class BusyRing;

// A submit button that, while its work runs, shows a spinning ring in place of its text and
// cannot be pressed. The keyboard it had waits unseen on its parent meanwhile, and comes back to
// it when the work ends with the button still there.
class BusyButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QColor ringColor READ ringColor WRITE setRingColor)

public:
    explicit BusyButton(QWidget *parent = nullptr);
    explicit BusyButton(const QString &text, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    // An invalid colour (the default) uses the button's text colour.
    QColor ringColor() const { return m_ringColor; }
    void setRingColor(const QColor &color);

    // Runs work with the button busy, and idle again when it ends (also when it throws; the
    // failure is passed on). Ignored while the button is already busy.
    QCoro::Task<> runBusy(std::function<QCoro::Task<>()> work);

    BusyRing *ring() const { return m_ring; }

signals:
    void busyChanged(bool busy);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeRing();
    void updateRingColour();

    // Before m_ring: making the ring sends this button a child event that reads m_busy.
    bool m_busy = false;
    BusyRing *m_ring = nullptr;
    bool m_enabledBeforeBusy = true;
    // Where the keyboard waits while the button is busy, when the button had it.
    QPointer<QWidget> m_focusHolder;
    QColor m_ringColor;
};
