#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/side_panel.h"
#include "ui/tab_stops.h"
#include "ui_nav_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace UiNavFixtures;

namespace {

// The page under the overlays: a search field and a "Select All" box, as a list page has.
struct ListPage {
    QLineEdit *search;
    QCheckBox *selectAll;
};

ListPage fillPage(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    auto *search = new QLineEdit(page);
    search->setObjectName(QStringLiteral("pageSearch"));
    search->setText(QStringLiteral("ravi"));
    auto *selectAll = new QCheckBox(QStringLiteral("Select All"), page);
    selectAll->setObjectName(QStringLiteral("pageSelectAll"));
    layout->addWidget(search);
    layout->addWidget(selectAll);
    // Children added to a shown page show once their layout has shown them.
    if (!TestWait::until([&] { return search->isVisible() && selectAll->isVisible(); }))
        qWarning("the page's fields did not show");
    return {search, selectAll};
}

// A form as the panels hold one: a close icon first, then the fields in a scrolling body, then the
// buttons.
QWidget *formContent() {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *column = new QVBoxLayout(content);
    auto *close = new QToolButton(content);
    close->setObjectName(QStringLiteral("closeIcon"));
    close->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(close);
    auto *scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *fields = new QVBoxLayout(body);
    for (const char *name : {"firstField", "secondField"}) {
        auto *field = new QLineEdit(body);
        field->setObjectName(QString::fromLatin1(name));
        fields->addWidget(field);
    }
    scroll->setWidget(body);
    column->addWidget(scroll);
    auto *save = new QPushButton(QStringLiteral("Save"), content);
    save->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(save);
    return content;
}

// A confirmation: its safe button marked as the first stop, after the button that deletes.
QWidget *confirmContent() {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("confirmContent"));
    auto *row = new QHBoxLayout(content);
    row->addWidget(new QLabel(QStringLiteral("Delete it?"), content));
    auto *confirm = new QPushButton(QStringLiteral("Delete"), content);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    TabStops::markInitial(cancel);
    row->addWidget(confirm);
    row->addWidget(cancel);
    return content;
}

// A record's detail: texts and the buttons that act on it, nothing to type.
QWidget *detailContent() {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("detailContent"));
    auto *column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("INV-2026-031"), content));
    auto *print = new QPushButton(QStringLiteral("Print"), content);
    print->setObjectName(QStringLiteral("printButton"));
    auto *close = new QPushButton(QStringLiteral("Close"), content);
    close->setObjectName(QStringLiteral("closeButton"));
    column->addWidget(print);
    column->addWidget(close);
    return content;
}

// Content with nothing that takes the keyboard.
QWidget *textContent() {
    auto *content = new QLabel(QStringLiteral("Nothing to type"));
    content->setObjectName(QStringLiteral("textContent"));
    return content;
}

enum class Kind { Panel, Dialog };

void openOver(QWidget *page, Kind kind, QWidget *content) {
    if (kind == Kind::Panel)
        showSidePanel(page, content);
    else
        showAppDialog(page, content);
    // Open, with the keyboard in it.
    QVERIFY(TestWait::until([page] {
        OverlayRoute *route = OverlayHost::of(page)->topRoute();
        QWidget *focus = QApplication::focusWidget();
        return route && route->isVisible() && focus &&
               (focus == route || route->isAncestorOf(focus));
    }));
}

QWidget *focused() {
    return QApplication::focusWidget();
}

void activate(QWidget *window) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Opens a form from a button of a page as a side panel, a dialog or a page pushed over it. The
// form saves through a busy button whose work runs until `release` is clicked, then closes; its
// close icon closes it too. A drawer entry stands before the page, as in the window.
struct OpenerWindow {
    enum class Opens { Panel, Dialog, Page };

    QWidget window;
    QPushButton *drawerEntry = nullptr;
    Navigator *navigator = nullptr;
    QPushButton *release = nullptr;

    explicit OpenerWindow(Opens opens) {
        auto *row = new QHBoxLayout(&window);
        drawerEntry = new QPushButton(QStringLiteral("Dashboard"), &window);
        drawerEntry->setObjectName(QStringLiteral("drawerEntry"));
        row->addWidget(drawerEntry);
        release = new QPushButton(&window);
        release->hide();
        navigator = new Navigator(
            [this, opens](const RouteSettings &settings) {
                if (settings.name == QStringLiteral("/form"))
                    return Route(settings, [this](QWidget *parent) { return form(parent); });
                return Route(settings, [this, opens](QWidget *parent) {
                    auto *page = new QWidget(parent);
                    page->setObjectName(QStringLiteral("listPage"));
                    auto *column = new QVBoxLayout(page);
                    column->addWidget(new QLineEdit(page));
                    auto *opener = new QPushButton(QStringLiteral("Add"), page);
                    opener->setObjectName(QStringLiteral("opener"));
                    column->addWidget(opener);
                    QObject::connect(opener, &QPushButton::clicked, page, [this, opens, page] {
                        if (opens == Opens::Panel)
                            showSidePanel(page, [this](QWidget *parent) { return form(parent); });
                        else if (opens == Opens::Dialog)
                            showAppDialog(page, [this](QWidget *parent) { return form(parent); });
                        else
                            navigator->pushNamed(QStringLiteral("/form"));
                    });
                    return page;
                });
            },
            QStringLiteral("/list"), &window);
        row->addWidget(navigator, 1);
        window.resize(1000, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("test window not exposed");
    }

    QWidget *form(QWidget *parent) {
        auto *content = new QWidget(parent);
        content->setObjectName(QStringLiteral("formPanel"));
        auto *column = new QVBoxLayout(content);
        auto *close = new QToolButton(content);
        close->setObjectName(QStringLiteral("closeIcon"));
        close->setFocusPolicy(Qt::StrongFocus);
        Navigator::closeOnEscape(close);
        QObject::connect(close, &QToolButton::clicked, content,
                         [content] { Navigator::popFrom(content); });
        column->addWidget(close);
        column->addWidget(new QLineEdit(content));
        auto *save = new BusyButton(QStringLiteral("Save"), content);
        save->setObjectName(QStringLiteral("saveButton"));
        QObject::connect(save, &QPushButton::clicked, content, [this, save, content] {
            QPointer<QWidget> form(content);
            save->runBusy([this, form]() -> QCoro::Task<> {
                co_await qCoro(release, &QPushButton::clicked);
                if (form)
                    Navigator::popFrom(form);
            });
        });
        column->addWidget(save);
        return content;
    }

    QWidget *opener() const { return window.findChild<QWidget *>(QStringLiteral("opener")); }
    QWidget *shownForm() const {
        for (QWidget *form : window.findChildren<QWidget *>(QStringLiteral("formPanel")))
            if (form->isVisible())
                return form;
        return nullptr;
    }
};

} // namespace

class OverlayFocusTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    // Tab and Shift+Tab go round the panel or dialog; keys never reach the page under the barrier;
    // closing gives the keyboard back to where it was.
    void theKeyboardStaysInTheTopOverlay_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("side panel") << Kind::Panel;
        QTest::newRow("dialog") << Kind::Dialog;
    }
    void theKeyboardStaysInTheTopOverlay() {
        QFETCH(Kind, kind);
        Window window;
        activate(window.window.get());
        const ListPage page = fillPage(window.page);
        page.search->setFocus();
        QCOMPARE(focused(), page.search);

        openOver(window.page, kind, formContent());
        OverlayRoute *route = OverlayHost::of(window.page)->topRoute();
        QVERIFY(route);
        QStringList visited;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QVERIFY2(route->isAncestorOf(focused()), qPrintable(visited.join(' ')));
            visited << focused()->objectName();
        }
        // Round the form: the scroll area is passed, not stopped at.
        QCOMPARE(visited.mid(0, 4),
                 (QStringList{"secondField", "saveButton", "closeIcon", "firstField"}));
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(focused(), Qt::Key_Backtab);
            QVERIFY(route->isAncestorOf(focused()));
        }
        QTest::keyClick(focused(), Qt::Key_Space);
        QTest::keyClicks(focused(), QStringLiteral("abc"));
        QCOMPARE(page.search->text(), QStringLiteral("ravi"));
        QVERIFY(!page.selectAll->isChecked());

        // Something behind that takes the focus by itself (a list that loaded) gives it back.
        page.search->setFocus();
        QVERIFY(route->isAncestorOf(focused()));

        QTest::keyClick(focused(), Qt::Key_Escape);
        flushDeletes();
        QVERIFY(OverlayHost::of(window.page)->routes().isEmpty());
        QCOMPARE(focused(), page.search);
    }

    // Where the keyboard starts when an overlay opens.
    void theKeyboardStartsOnTheFirstInputOrTheMarkedButton_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("content"); // 0 form, 1 confirmation, 2 text only, 3 detail
        QTest::addColumn<QString>("first");
        QTest::newRow("form in a panel") << Kind::Panel << 0 << "firstField";
        QTest::newRow("form in a dialog") << Kind::Dialog << 0 << "firstField";
        QTest::newRow("confirmation") << Kind::Dialog << 1 << "cancelButton";
        QTest::newRow("nothing to type") << Kind::Panel << 2 << "overlayRoute";
        // A detail dialog starts on its first control, where the ring can show.
        QTest::newRow("detail in a dialog") << Kind::Dialog << 3 << "printButton";
    }
    void theKeyboardStartsOnTheFirstInputOrTheMarkedButton() {
        QFETCH(Kind, kind);
        QFETCH(int, content);
        QFETCH(QString, first);
        Window window;
        activate(window.window.get());
        const ListPage page = fillPage(window.page);
        page.search->setFocus();
        QWidget *body = content == 0   ? formContent()
                        : content == 1 ? confirmContent()
                        : content == 3 ? detailContent()
                                       : textContent();
        openOver(window.page, kind, body);
        QVERIFY(focused());
        QCOMPARE(focused()->objectName(), first);
        // What is typed first lands there, not on the page.
        QTest::keyClicks(focused(), QStringLiteral("x"));
        QCOMPARE(page.search->text(), QStringLiteral("ravi"));
    }

    // However a form opened from a button closes (saved, its work ending while its busy button
    // held the keyboard; its close icon; Escape), the keyboard comes back to that button: never
    // to the drawer, whose entry came next in the window's chain.
    void theKeyboardGoesBackToTheOpener_data() {
        QTest::addColumn<int>("opens");
        QTest::addColumn<QString>("closedBy");
        using Opens = OpenerWindow::Opens;
        for (const auto &[name, opens] :
             {std::pair{"side panel", Opens::Panel}, std::pair{"dialog", Opens::Dialog},
              std::pair{"pushed page", Opens::Page}}) {
            for (const char *way : {"save", "close icon", "escape"})
                QTest::addRow("%s, %s", name, way) << int(opens) << QString::fromLatin1(way);
        }
    }
    void theKeyboardGoesBackToTheOpener() {
        QFETCH(int, opens);
        QFETCH(QString, closedBy);
        OpenerWindow window{OpenerWindow::Opens(opens)};
        activate(&window.window);
        QTRY_VERIFY(window.opener() && window.opener()->isVisible());
        QWidget *opener = window.opener();
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        QTRY_VERIFY(window.shownForm());
        QWidget *form = window.shownForm();
        auto *save = form->findChild<BusyButton *>(QStringLiteral("saveButton"));
        QWidget *close = form->findChild<QWidget *>(QStringLiteral("closeIcon"));
        if (closedBy == QLatin1String("save")) {
            save->setFocus(Qt::TabFocusReason);
            QTest::keyClick(save, Qt::Key_Space);
            QTRY_VERIFY(save->isBusy());
            // While the work runs no control shows the keyboard.
            QVERIFY(focused() != window.drawerEntry);
            QVERIFY(form->isAncestorOf(focused()) || focused() == form);
            window.release->click();
        } else if (closedBy == QLatin1String("close icon")) {
            close->setFocus(Qt::TabFocusReason);
            QTest::keyClick(close, Qt::Key_Space);
        } else {
            close->setFocus(Qt::TabFocusReason);
            QTest::keyClick(close, Qt::Key_Escape);
        }
        QTRY_VERIFY(!window.shownForm());
        QTRY_COMPARE(focused(), opener);
    }

    // A save that fails leaves the form open with the keyboard back on its button.
    void theKeyboardComesBackToAButtonWhoseWorkEnded() {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit(&window));
        auto *save = new BusyButton(QStringLiteral("Save"), &window);
        column->addWidget(save);
        auto *next = new QPushButton(QStringLiteral("Next"), &window);
        column->addWidget(next);
        window.show();
        activate(&window);
        save->setFocus(Qt::TabFocusReason);
        save->setBusy(true);
        QVERIFY(focused() != next);
        save->setBusy(false);
        QCOMPARE(focused(), save);
        // Moved on meanwhile: the keyboard stays where the user put it.
        save->setBusy(true);
        next->setFocus(Qt::TabFocusReason);
        save->setBusy(false);
        QCOMPARE(focused(), next);
    }

    // A page pushed over another closes on Escape as its close button does; the first page and a
    // page without such a button stay.
    void escapeClosesAPushedPageThroughItsCloseButton() {
        Window window;
        activate(window.window.get());
        auto *navigator = new Navigator(
            [](const RouteSettings &settings) {
                return Route(settings, [name = settings.name](QWidget *parent) {
                    auto *page = new QWidget(parent);
                    page->setObjectName(name);
                    auto *column = new QVBoxLayout(page);
                    auto *close = new QToolButton(page);
                    close->setObjectName(QStringLiteral("close"));
                    if (name != QStringLiteral("/plain"))
                        Navigator::closeOnEscape(close);
                    QObject::connect(close, &QToolButton::clicked, page,
                                     [page] { Navigator::popFrom(page); });
                    column->addWidget(close);
                    auto *field = new QLineEdit(page);
                    field->setObjectName(QStringLiteral("field"));
                    column->addWidget(field);
                    return page;
                });
            },
            QStringLiteral("/list"), window.page);
        window.page->setLayout(new QVBoxLayout);
        window.page->layout()->addWidget(navigator);
        QTRY_VERIFY(navigator->currentPage()->isVisible());

        const auto escapeOnField = [navigator] {
            auto *field = navigator->currentPage()->findChild<QLineEdit *>(QStringLiteral("field"));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
        };
        escapeOnField();
        QVERIFY(TestWait::queuedCallsRan());
        QCOMPARE(navigator->depth(), 1);

        navigator->pushNamed(QStringLiteral("/form"));
        QTRY_VERIFY(navigator->currentPage()->isVisible());
        QCOMPARE(navigator->depth(), 2);
        escapeOnField();
        QTRY_COMPARE(navigator->depth(), 1);

        navigator->pushNamed(QStringLiteral("/plain"));
        QTRY_VERIFY(navigator->currentPage()->isVisible());
        escapeOnField();
        QVERIFY(TestWait::queuedCallsRan());
        QCOMPARE(navigator->depth(), 2);
    }
};

KESTROVE_TEST(OverlayFocusTest)
#include "overlay_focus_test.moc"
