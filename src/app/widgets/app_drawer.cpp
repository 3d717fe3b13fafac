#include "widgets/app_drawer.h"
#include "core/utils/log_categories.h"

#include "core/app_theme.h"
#include "records/common/elided_label.h"
#include "ui/navigator.h"
#include "ui/slide_out_drawer.h"
#include "ui/tab_stops.h"
#include "widgets/drawer_entry_button.h"
#include "widgets/drawer_group.h"
#include "widgets/drawer_list_fade.h"
#include "widgets/drawer_logo_box.h"
#include "widgets/drawer_looks.h"
#include "widgets/hover_float.h"
#include "widgets/logout_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <any>

// ---------------------------------------------------------------------------------------------
// AppDrawer

AppDrawer::AppDrawer(QList<DrawerMenu::Entry> entries, const QString &currentRoute, bool isDocked,
                     Navigator *navigator, QWidget *parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_currentRoute(currentRoute)
    , m_isDocked(isDocked)
    , m_navigator(navigator) {
    setObjectName(QStringLiteral("appDrawer"));
    setAttribute(Qt::WA_StyledBackground, false);
    if (isDocked)
        setFixedWidth(dockedWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBrand());
    column->addWidget(DrawerLooks::thinLine(this));
    column->addWidget(buildList(), 1);
    column->addWidget(DrawerLooks::thinLine(this));
    column->addWidget(buildFooter());

    applyHighlight();
    // A group starts open exactly when it holds the current route.
    for (DrawerGroup *group : std::as_const(m_groups))
        group->setExpanded(group->contains(m_currentRoute));
    setRover(landing());
}

QWidget *AppDrawer::buildBrand() {
    auto *brand = new QWidget(this);
    brand->setObjectName(QStringLiteral("drawerBrand"));
    auto *row = new QHBoxLayout(brand);
    row->setContentsMargins(20, 22, 16, 18);
    row->setSpacing(12);
    row->addWidget(new DrawerLogoBox(brand), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(brand);
    name->setObjectName(QStringLiteral("drawerProductName"));
    name->setTextFormat(Qt::RichText);
    // The first three letters upright, the rest in italics.
    name->setText(QStringLiteral("Kes<i>trove</i>"));
    name->setFont(DrawerLooks::font(font(), 18, QFont::ExtraBold, 0.8));
    QPalette white = name->palette();
    white.setColor(QPalette::WindowText, AppTheme::white);
    name->setPalette(white);
    texts->addWidget(name);

    auto *tagline = new ElidedLabel(QStringLiteral("Car & Bike Workshop ERP"), brand);
    tagline->setObjectName(QStringLiteral("drawerTagline"));
    tagline->setFont(DrawerLooks::font(font(), 10.5, QFont::Normal));
    tagline->setColor(DrawerLooks::offWhite);
    texts->addWidget(tagline);
    row->addLayout(texts, 1);
    return brand;
}

QWidget *AppDrawer::buildList() {
    auto *scroll = new QScrollArea(this);
    m_list = scroll;
    scroll->setObjectName(QStringLiteral("drawerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The list shows no focus: its entries are the stop (the arrow keys move between them).
    scroll->setFocusPolicy(Qt::NoFocus);
    // The drawer's gradient shows through the list.
    scroll->viewport()->setObjectName(QStringLiteral("drawerListViewport"));
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#drawerList, QWidget#drawerListViewport,"
                       " QWidget#drawerListContent { background: transparent; }"));

    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("drawerListContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(2);

    for (const DrawerMenu::Entry &entry : std::as_const(m_entries)) {
        switch (entry.kind) {
        case DrawerMenu::Entry::Kind::Section: {
            auto *header = new QLabel(entry.text, content);
            header->setObjectName(QStringLiteral("drawerSection"));
            header->setFont(DrawerLooks::font(font(), 10, QFont::Bold, 1.2));
            QPalette palette = header->palette();
            palette.setColor(QPalette::WindowText, DrawerLooks::withAlpha(AppTheme::white, 0.38));
            header->setPalette(palette);
            header->setContentsMargins(12, 14, 0, 6);
            column->addWidget(header);
            break;
        }
        case DrawerMenu::Entry::Kind::Item: {
            auto *button = new DrawerEntryButton(DrawerEntryButton::Kind::Item, entry.text,
                                                 entry.icon, content);
            button->setObjectName(QStringLiteral("drawerItem:") + entry.route);
            button->setRoute(entry.route);
            const QString route = entry.route;
            connect(button, &QAbstractButton::clicked, this, [this, route] { openRoute(route); });
            m_routeButtons << button;
            watchKeys(button);
            column->addWidget(new HoverFloat(button, content));
            break;
        }
        case DrawerMenu::Entry::Kind::Group: {
            auto *group = new DrawerGroup(entry, content);
            watchKeys(group->header());
            for (const DrawerMenu::SubItem &sub : entry.subItems) {
                auto *button = new DrawerEntryButton(DrawerEntryButton::Kind::SubItem, sub.text,
                                                     QString(), group->childrenBox());
                button->setObjectName(QStringLiteral("drawerItem:") + sub.route);
                button->setRoute(sub.route);
                const QString route = sub.route;
                connect(button, &QAbstractButton::clicked, this,
                        [this, route] { openRoute(route); });
                m_routeButtons << button;
                watchKeys(button);
                group->childrenLayout()->addWidget(new HoverFloat(button, group->childrenBox()));
            }
            m_groups << group;
            // A group closed by the pointer may hide the entry that was the menu's stop; one
            // opened shows its entries.
            connect(group->header(), &QAbstractButton::clicked, this, [this, group] {
                if (m_rover && !m_rover->isVisibleTo(m_list))
                    setRover(landing());
                if (group->isExpanded())
                    revealGroup(group);
            });
            column->addWidget(new HoverFloat(group, content));
            break;
        }
        }
    }
    column->addStretch(1);
    scroll->setWidget(content);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AppDrawer::followPointer);
    // Entries move under a still pointer when a group opens or closes, and Qt tells none of
    // them; the pointer leaving the list ends every hover look, also one set by followPointer.
    content->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
    new DrawerListFade(scroll, this, Qt::TopEdge);
    new DrawerListFade(scroll, this, Qt::BottomEdge);
    return scroll;
}

QWidget *AppDrawer::buildFooter() {
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 10, 12, 14);
    auto *logout = new DrawerEntryButton(DrawerEntryButton::Kind::Footer, QStringLiteral("Logout"),
                                         QStringLiteral("log-out"), footer);
    logout->setObjectName(QStringLiteral("drawerLogout"));
    logout->installEventFilter(this);
    // Started without waiting: the dialog task catches everything itself.
    connect(logout, &QAbstractButton::clicked, this, [this] { LogoutDialog::ask(this); });
    row->addWidget(logout);
    return footer;
}

void AppDrawer::setCurrentRoute(const QString &route) {
    if (route == m_currentRoute)
        return;
    m_currentRoute = route;
    applyHighlight();
    // Once the list has laid out any group that opened or closed.
    QTimer::singleShot(0, this, &AppDrawer::revealCurrent);
}

void AppDrawer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &AppDrawer::revealCurrent);
}

void AppDrawer::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A shorter window must not leave the current entry below the footer.
    QTimer::singleShot(0, this, &AppDrawer::revealCurrent);
}

void AppDrawer::revealCurrent() {
    if (!m_list || !isVisible())
        return;
    QWidget *target = nullptr;
    for (DrawerEntryButton *button : std::as_const(m_routeButtons))
        if (button->isLit())
            target = button;
    if (!target)
        return;
    // A sub-item of a group the user closed: its header shows instead.
    for (DrawerGroup *group : std::as_const(m_groups))
        if (group->contains(m_currentRoute) && !group->isExpanded())
            target = group->header();
    QWidget *content = m_list->widget();
    if (!content)
        return;
    content->layout()->activate();
    // Room above the entry for the section label over it, and as much below it.
    constexpr int kDrawerRevealRoom = 40;
    const int viewHeight = m_list->viewport()->height();
    if (viewHeight < target->height() + 2 * kDrawerRevealRoom)
        return; // not laid out at its size yet: the resize that follows reveals it
    const int top = target->mapTo(content, QPoint(0, 0)).y();
    const int bottom = top + target->height();
    // The least scrolling that shows it: the list moves only when the entry is out of view.
    QScrollBar *bar = m_list->verticalScrollBar();
    const int lowest = std::max(bottom + kDrawerRevealRoom - viewHeight, 0);
    const int highest = std::max(top - kDrawerRevealRoom, lowest);
    bar->setValue(std::clamp(bar->value(), lowest, highest));
}

void AppDrawer::revealGroup(DrawerGroup *group) {
    // Once the list has laid the opened entries out: the least scrolling that shows the whole
    // group, its header kept in view when the list is shorter than the group.
    QTimer::singleShot(0, this, [this, group = QPointer<DrawerGroup>(group)] {
        QWidget *content = m_list ? m_list->widget() : nullptr;
        if (!group || !content || !group->isExpanded())
            return;
        content->layout()->activate();
        constexpr int room = 8;
        QScrollBar *bar = m_list->verticalScrollBar();
        const int top = group->mapTo(content, QPoint(0, 0)).y() - room;
        const int bottom = top + group->height() + 2 * room;
        const int viewHeight = m_list->viewport()->height();
        bar->setValue(std::min(std::max(bar->value(), bottom - viewHeight), std::max(top, 0)));
    });
}

void AppDrawer::followPointer() {
    if (!m_list || !m_list->widget() || !isVisible())
        return;
    const QWidget *port = m_list->viewport();
    // Only while the pointer is over this window's list: another window may lie over it.
    const QPoint pointer = QCursor::pos();
    const bool inList = port->underMouse() && port->rect().contains(port->mapFromGlobal(pointer));
    hoverAt(inList ? std::optional<QPoint>(pointer) : std::nullopt);
}

void AppDrawer::hoverAt(std::optional<QPoint> pointer) {
    if (!m_list || !m_list->widget())
        return;
    const auto under = [&pointer](const QWidget *widget) {
        return pointer && widget->isVisible() &&
               widget->rect().contains(widget->mapFromGlobal(*pointer));
    };
    for (HoverFloat *row : m_list->widget()->findChildren<HoverFloat *>())
        row->setHovered(under(row));
    for (DrawerEntryButton *entry : std::as_const(m_keyOrder))
        entry->setPointerOver(under(entry));
}

void AppDrawer::applyHighlight() {
    for (DrawerEntryButton *button : std::as_const(m_routeButtons))
        button->setLit(button->route() == m_currentRoute);
    for (DrawerGroup *group : std::as_const(m_groups))
        group->header()->setLit(group->contains(m_currentRoute));
    // Tab comes into the menu at the current page, unless the keyboard is in the menu already.
    const QWidget *focused = QApplication::focusWidget();
    if (!m_keyOrder.isEmpty() && !(focused && m_list->isAncestorOf(focused)))
        setRover(landing());
}

// ---------------------------------------------------------------------------------------------
// Keys

void AppDrawer::watchKeys(DrawerEntryButton *entry) {
    m_keyOrder << entry;
    entry->installEventFilter(this);
}

DrawerEntryButton *AppDrawer::landing() const {
    for (DrawerEntryButton *button : std::as_const(m_routeButtons))
        if (button->isLit() && button->isVisibleTo(m_list))
            return button;
    for (DrawerGroup *group : std::as_const(m_groups))
        if (group->header()->isLit())
            return group->header();
    return m_keyOrder.value(0);
}

void AppDrawer::setRover(DrawerEntryButton *entry) {
    if (!entry || entry == m_rover)
        return;
    if (m_rover) {
        m_rover->setFocusPolicy(Qt::NoFocus);
        TabStops::markInitial(m_rover, false);
    }
    m_rover = entry;
    m_rover->setFocusPolicy(Qt::TabFocus);
    // The slide-out drawer opens with the keyboard on it.
    TabStops::markInitial(m_rover);
}

void AppDrawer::focusEntry(DrawerEntryButton *entry) {
    if (!entry)
        return;
    setRover(entry);
    entry->setFocus(Qt::OtherFocusReason);
    revealFocused(entry);
}

void AppDrawer::revealFocused(QWidget *entry) {
    // Clear of the fade at either edge of the list, with room for the focus ring: an entry under
    // the fade reads as gone under the footer or the brand block, its ring cut. Once more after
    // the list has laid out a group that has just opened (its entries had no place yet).
    // Qt's ensureWidgetVisible leaves an entry that shows at all where it is, under the fade.
    const auto reveal = [this, entry] {
        constexpr int clearance = DrawerListFade::depth + 6;
        QScrollBar *bar = m_list->verticalScrollBar();
        const int top = entry->mapTo(m_list->widget(), QPoint(0, 0)).y() - clearance;
        const int bottom = top + entry->height() + 2 * clearance;
        const int shown = m_list->viewport()->height();
        if (top < bar->value() || bottom - top > shown)
            bar->setValue(top);
        else if (bottom > bar->value() + shown)
            bar->setValue(bottom - shown);
    };
    reveal();
    QTimer::singleShot(0, entry, [entry, reveal] {
        if (entry->hasFocus())
            reveal();
    });
}

DrawerGroup *AppDrawer::groupOf(const DrawerEntryButton *entry) const {
    for (DrawerGroup *group : std::as_const(m_groups))
        if (group->isAncestorOf(entry))
            return group;
    return nullptr;
}

bool AppDrawer::entryKey(DrawerEntryButton *entry, const QKeyEvent *event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QList<DrawerEntryButton *> shown;
    for (DrawerEntryButton *button : std::as_const(m_keyOrder))
        if (button->isVisibleTo(m_list))
            shown << button;
    const qsizetype at = shown.indexOf(entry);
    const bool isHeader = entry->kind() == DrawerEntryButton::Kind::GroupHeader;
    DrawerGroup *group = groupOf(entry);
    switch (event->key()) {
    case Qt::Key_Down:
        if (at >= 0 && at + 1 < shown.size())
            focusEntry(shown.at(at + 1));
        return true;
    case Qt::Key_Up:
        if (at > 0)
            focusEntry(shown.at(at - 1));
        return true;
    case Qt::Key_Home:
        focusEntry(shown.value(0));
        return true;
    case Qt::Key_End:
        focusEntry(shown.value(shown.size() - 1));
        return true;
    case Qt::Key_Right:
        // Opens a closed group; in an open one, goes to its first entry.
        if (isHeader && group && !group->isExpanded()) {
            group->setExpanded(true);
            revealGroup(group);
        } else if (isHeader && at >= 0 && at + 1 < shown.size() && group &&
                   group->isAncestorOf(shown.at(at + 1)))
            focusEntry(shown.at(at + 1));
        return true;
    case Qt::Key_Left:
        // Closes an open group; from one of its entries, goes up to it.
        if (isHeader && group && group->isExpanded())
            group->setExpanded(false);
        else if (!isHeader && group)
            focusEntry(group->header());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            entry->click();
        return true;
    default:
        return false;
    }
}

bool AppDrawer::eventFilter(QObject *watched, QEvent *event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Leave) {
        hoverAt(std::nullopt);
        return false;
    }
    if (m_list && watched == m_list->widget()) {
        // Once the list has laid its entries out again at its new height (a group opened or
        // closed); a hover's own float asks for no new height and keeps its look.
        if (event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, &AppDrawer::followPointer);
        return false;
    }
    auto *entry = dynamic_cast<DrawerEntryButton *>(watched);
    if (!entry)
        return QWidget::eventFilter(watched, event);
    // The pointer came onto an entry: whatever a scroll or a layout lit elsewhere goes out.
    if (event->type() == QEvent::Enter && entry->kind() != DrawerEntryButton::Kind::Footer)
        hoverAt(static_cast<QEnterEvent *>(event)->globalPosition().toPoint());
    if (event->type() == QEvent::FocusIn && entry->kind() != DrawerEntryButton::Kind::Footer) {
        setRover(entry);
        // Tab may come to an entry the list has scrolled away: it shows where the keyboard is.
        revealFocused(entry);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (entry->kind() == DrawerEntryButton::Kind::Footer) {
            // The footer takes Enter as it takes Space.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !key->isAutoRepeat()) {
                entry->click();
                return true;
            }
        } else if (entryKey(entry, key)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The entry's page becomes the only page of the inner stack, once every page it replaces may go
// (a changed form asks first). Nothing escapes: the drawer does not wait for it.
QCoro::Task<> replacePagesWith(QPointer<Navigator> navigator, QString route) {
    try {
        const bool allowed = co_await navigator->mayLeaveAll();
        if (!allowed || !navigator)
            co_return;
        navigator->pushNamedAndRemoveUntil(route, [](const Route &) { return false; });
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer navigation error: ") + error.what();
    }
}

} // namespace

void AppDrawer::openRoute(const QString &route) {
    // Kept before the drawer may slide away (and go) below.
    const QPointer<Navigator> navigator = m_navigator;
    if (!m_isDocked && isDrawerOpen(this))
        closeDrawer(this);
    if (!navigator)
        return;
    // Only the entry's own page, alone on the stack, makes a click do nothing: the highlight may
    // still name a page a form was opened over.
    const Route *top = navigator->currentRoute();
    if (navigator->depth() == 1 && top && top->hasSettings() && top->name() == route)
        return;
    replacePagesWith(navigator, route);
}

void AppDrawer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, AppTheme::drawerTop);
    gradient.setColorAt(1, AppTheme::drawerBottom);
    if (m_isDocked) {
        painter.fillRect(box, gradient);
        return;
    }
    // Slide-out: the corners on the page side are rounded.
    constexpr qreal r = 16;
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(box.bottomLeft());
    path.closeSubpath();
    painter.fillPath(path, gradient);
}
