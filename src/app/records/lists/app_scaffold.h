#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class PageHeader;

// The frame of most pages: the shell's header (`PageHeader::make`) over the page body. From the
// window's width and the page's route name it decides whether the header shows a menu or a back
// button.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        std::optional<QString> currentRoute{};
        QString title{};
        std::optional<QString> subtitle{};
        std::function<void()> onAdd{};
        std::optional<QString> addTooltip{};
        // The page body (taken over).
        QWidget *body = nullptr;
        // Extra header actions (taken over).
        QList<QWidget *> actions{};
        // Of the body's side inset, the part a scrolling body keeps inside its view, so that the
        // focus rings of the controls at its sides show whole.
        int insetInsideBody = 0;
    };

    // The shell's breakpoint: at this window width or more the drawer is docked.
    static constexpr int wideBreakpoint = 1000;
    static constexpr int bodyInset = 15;

    explicit AppScaffold(Fields fields, QWidget *parent = nullptr);

    PageHeader *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    std::optional<QString> currentRoute() const { return m_currentRoute; }

    static bool isWideWindow(const QWidget *context);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateWidth();

    std::optional<QString> m_currentRoute;
    PageHeader *m_header;
    QWidget *m_body;
    QPointer<QWidget> m_watchedWindow;
};
