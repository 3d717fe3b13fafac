#pragma once

// A small signed-in window for screen tests: the state holders of the application under a
// provider scope, a navigator showing the page under test, and the overlay and snack-bar hosts of
// the window. Construct it after TestApp (which must outlive it).

#include "core/utils/json.h"
#include "main.h"
#include "providers/user_provider.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/route.h"
#include "ui/searchable_dropdown.h"
#include "ui/snack_bar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

// QCOMPARE cannot take JSON values: compare their text.
#define COMPARE_JSON_TEXT(actual, expected)                                                        \
    QCOMPARE(QString::fromStdString((actual).dump()), QString::fromStdString((expected).dump()))

class ScreenWindow {
public:
    using Builder = std::function<QWidget *(QWidget *parent)>;

    explicit ScreenWindow(Builder page, QSize size = QSize(1280, 800)) {
        OverlayHost::setAnimationsEnabled(false);
        registerStateHolders(m_root);
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("testWindow"));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_scope = new ProviderScope(&m_root, m_window.get());
        m_navigator = new Navigator(
            [page](const RouteSettings &settings) {
                return Route(settings, [page](QWidget *parent) { return page(parent); });
            },
            QStringLiteral("/test-page"), m_scope);
        m_navigator->setObjectName(QStringLiteral("navigator"));
        m_scope->setChild(m_navigator);
        layout->addWidget(m_scope);
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("test window not exposed");
    }

    ~ScreenWindow() {
        if (OverlayHost *host = OverlayHost::of(m_window.get()))
            host->closeAll();
        m_window.reset();
    }

    QWidget *window() const { return m_window.get(); }
    ProviderRoot &root() { return m_root; }
    UserProvider &users() { return m_root.read<UserProvider>(); }
    Navigator *navigator() const { return m_navigator; }

    // The visible widget of that type and name that was made last; null when none is.
    template <class T = QWidget> T *find(const QString &name) const {
        const QList<T *> all = m_window->findChildren<T *>(name);
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    template <class T = QWidget> QList<T *> findAll(const QString &name) const {
        QList<T *> shown;
        for (T *widget : m_window->findChildren<T *>(name))
            if (widget->isVisible())
                shown.append(widget);
        return shown;
    }

    // The text of the visible label of that name; "<none>" when there is none.
    QString textOf(const QString &name) const {
        if (QLabel *label = find<QLabel>(name))
            return label->text();
        return QStringLiteral("<none>");
    }

    // The text of the snack bar on screen, empty when none is.
    QString snackText() const {
        QLabel *label = find<QLabel>(QStringLiteral("snackBarText"));
        return label ? label->text() : QString();
    }
    QColor snackColour() const {
        for (SnackBar *bar : m_window->findChildren<SnackBar *>())
            if (bar->isVisible())
                return bar->options().background;
        return {};
    }

    // The open side panels (top last).
    QList<QWidget *> panels() const { return findAll(QStringLiteral("sidePanel")); }
    QWidget *topPanel() const {
        const QList<QWidget *> open = panels();
        return open.isEmpty() ? nullptr : open.last();
    }

private:
    ProviderRoot m_root;
    std::unique_ptr<QWidget> m_window;
    ProviderScope *m_scope = nullptr;
    Navigator *m_navigator = nullptr;
};

// Input as a user gives it. Each helper answers false (with a warning) when it could not act;
// call it inside QVERIFY.
namespace ScreenInput {

// Types as the user would, so that the field's filters and formatters run.
inline bool type(AppTextField *field, const QString &text) {
    if (!field) {
        qWarning("no such text field");
        return false;
    }
    if (field->lineEdit())
        QTest::keyClicks(field->lineEdit(), text);
    else
        QTest::keyClicks(field->textEdit(), text);
    return true;
}

inline bool retype(AppTextField *field, const QString &text) {
    if (!field)
        return type(field, text);
    field->clear();
    return type(field, text);
}

// Chooses the item with this text as a user would (the combo box reports an activation).
inline bool choose(AppDropdown *dropdown, const QString &text) {
    if (!dropdown) {
        qWarning("no such dropdown");
        return false;
    }
    QComboBox *combo = dropdown->comboBox();
    const int index = combo->findText(text);
    if (index < 0) {
        qWarning() << "no item" << text;
        return false;
    }
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

// Opens the menu and clicks the item with this text.
inline bool choose(SearchableDropdown *dropdown, const QString &text) {
    if (!dropdown) {
        qWarning("no such dropdown");
        return false;
    }
    dropdown->openPopup();
    if (!QTest::qWaitFor([dropdown] { return dropdown->isPopupOpen(); }))
        return false;
    QListWidget *list = dropdown->itemList();
    QListWidgetItem *item = list ? list->findItems(text, Qt::MatchExactly).value(0) : nullptr;
    if (!item) {
        qWarning() << "no item" << text;
        dropdown->closePopup();
        return false;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return QTest::qWaitFor([dropdown] { return !dropdown->isPopupOpen(); });
}

// True when a click at the middle of `widget` reaches it (nothing lies over it there).
inline bool reachable(QWidget *widget) {
    QWidget *window = widget->window();
    QWidget *top =
        window->childAt(window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    return top == widget || widget->isAncestorOf(top);
}

// Clicks, as a user would, the button of that name inside `container`: once the layouts have
// settled, and after scrolling it into view when it sits in a scroll area.
inline bool click(QWidget *container, const QString &name) {
    auto *button = container ? container->findChild<QAbstractButton *>(name) : nullptr;
    if (!button || !button->isVisible()) {
        qWarning() << "no visible button" << name;
        return false;
    }
    if (!QTest::qWaitFor([button] { return reachable(button); }, 300)) {
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up))
                area->ensureWidgetVisible(button);
        if (!QTest::qWaitFor([button] { return reachable(button); }, 1000)) {
            qWarning() << "button out of reach" << name;
            return false;
        }
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace ScreenInput

// The rows of a people list.
namespace Rows {

inline QWidget *rowOf(const ScreenWindow &screen, const QString &id) {
    for (QWidget *row : screen.findAll(QStringLiteral("personRow")))
        if (row->property("personId").toString() == id)
            return row;
    return nullptr;
}

inline QStringList shownNames(const ScreenWindow &screen) {
    QStringList names;
    for (QWidget *row : screen.findAll(QStringLiteral("personRow")))
        if (auto *name = row->findChild<QLabel *>(QStringLiteral("rowName")))
            names << name->text();
    return names;
}

inline bool clickInRow(const ScreenWindow &screen, const QString &id, const QString &name) {
    return ScreenInput::click(rowOf(screen, id), name);
}

// The texts of the visible labels inside `widget`.
inline QStringList labelsIn(QWidget *widget) {
    QStringList texts;
    if (!widget)
        return texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

} // namespace Rows
