/*
 * Holds back a page's load until the event loop runs again after the page's show event, through an
 * event filter that the page owns.
 */
#include "records/common/load_after_first_frame.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameLoad : public QObject {
public:
    FirstFrameLoad(QWidget *page, std::function<bool()> start)
        : QObject(page)
        , m_start(std::move(start)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && !m_started)
            QTimer::singleShot(0, this, [this] {
                // Two showings before the loop turns queue two timers; testing `m_started` again
                // here keeps the later one from starting a second load.
                if (!m_started && m_start())
                    m_started = true;
            });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_start;
    bool m_started = false;
};

} // namespace

void loadAfterFirstFrame(QWidget *page, std::function<bool()> start) {
    new FirstFrameLoad(page, std::move(start));
}
