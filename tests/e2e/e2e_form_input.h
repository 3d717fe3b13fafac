#pragma once

// A user's hands on the program's forms and lists in an e2e walk: fields and dropdowns found by
// name among the visible widgets, buttons pressed from the keyboard, a form filled in one go and
// saved, and the set-up card's steps opening their forms. Each step that cannot be done answers
// false or says what it met instead, so that the walk names the step that failed.

#include "e2e_session.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "widgets/app_drawer.h"
#include "widgets/setup_wizard_widget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <initializer_list>
#include <utility>

// Starts a walk in a test function: skipped in a build without the development backend, else
// `session` signed in with the program in a window of `size`, which `window` names.
#define E2E_SIGNED_IN(session, window, size)                                                       \
    if (!E2eSession::available())                                                                  \
        QSKIP("this build has no development backend");                                            \
    E2eSession session;                                                                            \
    QVERIFY2(session.signIn(size), qPrintable(session.error()));                                   \
    ShellRootFixtures::AppWindow &window = session.window()

namespace E2eForms {

using ShellRootFixtures::AppWindow;

inline AppTextField *field(const AppWindow &window, const char *name) {
    return window.visible<AppTextField>(QString::fromLatin1(name));
}

inline AppDropdown *dropdown(const AppWindow &window, const char *name) {
    return window.visible<AppDropdown>(QString::fromLatin1(name));
}

// The list the window shows now.
inline RecordListView *rows(const AppWindow &window) {
    return ListRows::view(window.window());
}

// The list page of `route` opened from its drawer entry, once it shows a row.
inline bool openFromDrawer(AppWindow &window, const QString &route, int timeout = 15000) {
    if (!DrawerInput::tapEntry(window.visible<AppDrawer>(), route))
        return false;
    return TestWait::until([&] { return ListRows::count(rows(window)) > 0; }, timeout);
}

// The button pressed from the keyboard: a side panel may lie beyond the offscreen test screen's
// edge, and a synthetic mouse press does not reliably reach a button low on the screen.
inline bool press(const AppWindow &window, const char *name) {
    auto *button = window.visible<QAbstractButton>(QString::fromLatin1(name));
    if (!button)
        return false;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    return true;
}

// The form's SUBMIT.
inline bool submit(const AppWindow &window) {
    return press(window, "saveButton");
}

// Each value typed into the visible text field of its name, or chosen in the dropdown of its name.
// Empty when every one took, else the name of the first that did not.
inline QString fill(const AppWindow &window,
                    std::initializer_list<std::pair<const char *, QString>> values) {
    for (const auto &[name, value] : values) {
        AppTextField *text = field(window, name);
        const bool took =
            text ? TestInput::type(text, value) : TestInput::choose(dropdown(window, name), value);
        if (!took)
            return QString::fromLatin1(name);
    }
    return QString();
}

// SUBMIT pressed; then the snack bar says `message` and the form `Form` has closed. Empty when so,
// else what showed.
template <class Form> QString save(E2eSession &session, const QString &message) {
    AppWindow &window = session.window();
    if (!submit(window))
        return QStringLiteral("no SUBMIT");
    if (!TestWait::until([&] { return session.snackText() == message; }))
        return QStringLiteral("message: ") + session.snackText();
    if (!TestWait::until([&] { return !window.visible<Form>(); }))
        return QStringLiteral("the form stays open");
    return QString();
}

// The set-up card's step `step` opens the form `Form` empty (adding, not editing) in its panel,
// titled `title` where one is given, and its close icon closes it again. Empty when so, else what
// showed.
template <class Form>
QString setupStepOpens(const AppWindow &window, const QString &step, const QString &title = {}) {
    auto *card = window.visible<SetupWizardWidget>();
    if (!card)
        return QStringLiteral("no set-up card");
    if (!TestWait::until([&] { return card->stepNode(step) != nullptr; }))
        return QStringLiteral("no step ") + step;
    // Its steps may sit in a collapsed or scrolled row: pressed as the keyboard would.
    card->stepNode(step)->click();
    if (!TestWait::until([&] { return window.visible<Form>() != nullptr; }))
        return QStringLiteral("no form");
    if (window.visible<Form>()->isEditing())
        return QStringLiteral("the form edits a record");
    if (!title.isEmpty()) {
        auto *shown = window.visible<QLabel>(QStringLiteral("panelTitle"));
        if (!shown || shown->text() != title)
            return QStringLiteral("title: ") + (shown ? shown->text() : QStringLiteral("none"));
    }
    TestInput::click(window.visible(QStringLiteral("panelClose")));
    if (!TestWait::until([&] { return !window.visible<Form>(); }))
        return QStringLiteral("the form stays open");
    return QString();
}

// The one row the search finds for `text`; empty when it finds none or several.
inline QString foundRow(AppWindow &window, const QString &text, int timeout = 5000) {
    auto *search = window.visible<AppTextField>(QStringLiteral("searchField"));
    if (!search || !TestInput::retype(search, text) ||
        !TestWait::until([&] { return ListRows::count(rows(window)) == 1; }, timeout))
        return QString();
    return ListRows::texts(rows(window), RecordListModelBase::IdRole).value(0);
}

// The item whose text starts with `prefix` (a customer's name before the mobile number).
inline bool chooseStarting(AppDropdown *input, const QString &prefix) {
    if (!input)
        return false;
    for (const DropdownItem &item : input->items())
        if (item.text.startsWith(prefix))
            return TestInput::choose(input, item.text);
    qWarning() << "no item starting" << prefix;
    return false;
}

// The visible tick box whose text starts with `text` (a tax's "GST 5%"), ticked.
inline bool tick(const AppWindow &window, const QString &text) {
    for (QCheckBox *box : window.window()->findChildren<QCheckBox *>()) {
        if (box->isVisible() && box->text().startsWith(text)) {
            box->setChecked(true);
            return true;
        }
    }
    return false;
}

// Add Invoice, once open, filled as an unpaid sales invoice of Aarav Sharma at the first branch
// with that total, discount and tax ticked: empty, or what could not be done.
inline QString fillSalesInvoice(const AppWindow &window, const QString &total,
                                const QString &discount, const QString &tax) {
    if (!TestWait::until([&] {
            return dropdown(window, "invoiceBranch") &&
                   !dropdown(window, "invoiceBranch")->items().isEmpty();
        }))
        return QStringLiteral("no branches offered");
    const QString unfilled = fill(window, {{"invoiceFor", QStringLiteral("Sales Invoice")},
                                           {"invoiceTotal", total},
                                           {"invoiceDiscount", discount},
                                           {"invoiceStatus", QStringLiteral("Unpaid")}});
    if (!unfilled.isEmpty())
        return unfilled;
    if (!chooseStarting(dropdown(window, "invoiceCustomer"), QStringLiteral("Aarav Sharma")))
        return QStringLiteral("no Aarav Sharma offered");
    AppDropdown *branch = dropdown(window, "invoiceBranch");
    if (!TestInput::choose(branch, branch->items().constFirst().text))
        return QStringLiteral("no branch chosen");
    if (!TestWait::until([&] { return tick(window, tax); }))
        return QStringLiteral("no tax ") + tax;
    return QString();
}

} // namespace E2eForms
