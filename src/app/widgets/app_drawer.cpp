#include "widgets/app_drawer.h"
#include "core/utils/log_categories.h"

#include "core/app_exit.h"
#include "core/app_theme.h"
#include "providers/auth_provider.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/slide_out_drawer.h"
#include "ui/tab_stops.h"
#include "widgets/elided_label.h"
#include "widgets/message_dialog.h"
#include "widgets/restart_widget.h"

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

namespace {

constexpr QColor kOffWhite = AppTheme::border;

QColor withAlpha(const QColor &colour, qreal opacity) {
    return AppTheme::withAlpha(colour, opacity);
}

// Sizes are pixels.
QFont sizedFont(const QFont &base, qreal pixels, QFont::Weight weight, qreal letterSpacing = 0) {
    QFont font = AppTheme::pixelFont(base, pixels, weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// A thin white line at 10 % opacity between the brand block, the list and the footer.
QWidget *thinLine(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withAlpha(AppTheme::white, 0.10));
    line->setPalette(palette);
    return line;
}

QPixmap loadLogo() {
    for (const char *path : {":/images/assets/images/new_logo.jpeg", ":/images/new_logo.jpeg"}) {
        QPixmap picture(QString::fromLatin1(path));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

// The drawer's brand picture; the garage icon stands in when the picture cannot be loaded.
class LogoBox : public QWidget {
public:
    explicit LogoBox(QWidget *parent)
        : QWidget(parent)
        , m_logo(loadLogo()) {
        setObjectName(QStringLiteral("drawerLogo"));
        setFixedSize(44, 44);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(withAlpha(AppTheme::black, 0.25));
        shadow->setOffset(0, 3);
        shadow->setBlurRadius(8);
        setGraphicsEffect(shadow);
        setProperty("showsPicture", !m_logo.isNull());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(box, AppTheme::white);
        painter.setClipPath(box);
        if (!m_logo.isNull()) {
            const QPixmap scaled = m_logo.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
            const QSizeF shown = QSizeF(scaled.size()) / devicePixelRatioF();
            painter.drawPixmap(
                QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       shown),
                scaled, QRectF(scaled.rect()));
            return;
        }
        painter.fillPath(box, AppTheme::primary);
        const QPixmap garage = AppIcon::pixmap(QStringLiteral("warehouse"), AppTheme::white, 26);
        painter.drawPixmap(QPoint((width() - 26) / 2, (height() - 26) / 2), garage);
    }

private:
    QPixmap m_logo;
};

// The drawer's own colour fading in over one edge of its list while entries lie beyond that edge,
// so an entry or section label cut by the edge fades out instead of seeming to slide under the
// brand block or the footer.
class DrawerListFade : public QWidget {
public:
    static constexpr int depth = 28;

    DrawerListFade(QScrollArea *list, QWidget *drawer, Qt::Edge edge)
        : QWidget(list)
        , m_list(list)
        , m_drawer(drawer)
        , m_edge(edge) {
        setObjectName(edge == Qt::BottomEdge ? QStringLiteral("drawerListFadeBottom")
                                             : QStringLiteral("drawerListFadeTop"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QScrollBar *bar = list->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
        list->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            follow();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        // The drawer's gradient at the list's edge: the fade ends in exactly what is behind it.
        const int edgeY =
            mapTo(m_drawer, QPoint(0, m_edge == Qt::BottomEdge ? height() - 1 : 0)).y();
        const qreal at = m_drawer->height() > 1 ? qreal(edgeY) / (m_drawer->height() - 1) : 0;
        const QColor top = AppTheme::drawerTop;
        const QColor bottom = AppTheme::drawerBottom;
        const QColor solid = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * at,
                                              top.greenF() + (bottom.greenF() - top.greenF()) * at,
                                              top.blueF() + (bottom.blueF() - top.blueF()) * at);
        QColor clear = solid;
        clear.setAlphaF(0);
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        gradient.setColorAt(m_edge == Qt::BottomEdge ? 0 : 1, clear);
        gradient.setColorAt(m_edge == Qt::BottomEdge ? 1 : 0, solid);
        QPainter painter(this);
        painter.fillRect(rect(), gradient);
    }

private:
    void follow() {
        const QScrollBar *bar = m_list->verticalScrollBar();
        const QRect port = m_list->viewport()->geometry();
        const int y = m_edge == Qt::BottomEdge ? port.bottom() + 1 - depth : port.top();
        setGeometry(port.left(), y, port.width(), depth);
        setVisible(m_edge == Qt::BottomEdge ? bar->value() < bar->maximum()
                                            : bar->value() > bar->minimum());
        raise();
        update();
    }

    QScrollArea *m_list;
    QWidget *m_drawer;
    Qt::Edge m_edge;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// HoverFloat

HoverFloat::HoverFloat(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_layout(new QHBoxLayout(this))
    , m_animation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, shift, 0);
    m_layout->addWidget(child);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toReal()); });
}

void HoverFloat::enterEvent(QEnterEvent *event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void HoverFloat::leaveEvent(QEvent *event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void HoverFloat::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(hovered ? qreal(shift) : qreal(0));
    m_animation->start();
}

void HoverFloat::setOffset(qreal offset) {
    m_offset = offset;
    // The held widget keeps its width: the room on its right shrinks as the room on its left grows.
    const int left = qRound(offset);
    m_layout->setContentsMargins(left, 0, shift - left, 0);
}

// ---------------------------------------------------------------------------------------------
// Entries

// An item, a sub-item, a group's header or the footer's logout row, drawn by hand so that each
// highlight looks exactly as the menu's rules say.
class DrawerEntryButton : public QAbstractButton {
public:
    enum class Kind { Item, SubItem, GroupHeader, Footer };

    DrawerEntryButton(Kind kind, const QString &text, const QString &icon, QWidget *parent)
        : QAbstractButton(parent)
        , m_kind(kind)
        , m_icon(icon) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // The menu's entries are one tab stop, moved by the arrow keys (the drawer gives it to
        // one entry at a time); the footer is a stop of its own. A click never takes the focus.
        setFocusPolicy(kind == Kind::Footer ? Qt::TabFocus : Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setProperty("highlighted", false);
        setProperty("active", false);
        setProperty("expanded", false);
    }

    Kind kind() const { return m_kind; }
    QString route() const { return m_route; }
    void setRoute(const QString &route) { m_route = route; }

    bool isLit() const { return m_lit; }
    // Highlighted (item, sub-item) or active (group header).
    void setLit(bool lit) {
        m_lit = lit;
        setProperty(m_kind == Kind::GroupHeader ? "active" : "highlighted", lit);
        update();
    }
    void setExpanded(bool expanded) {
        setProperty("expanded", expanded);
        update();
    }

    // Whether the pointer is over the entry: from its entering and leaving, and from the drawer
    // when the list scrolled under a still pointer (which Qt tells no widget of).
    void setPointerOver(bool over) {
        if (over == m_pointerOver)
            return;
        m_pointerOver = over;
        update();
    }

    QSize sizeHint() const override {
        switch (m_kind) {
        case Kind::SubItem:
            return {200, 38};
        case Kind::Footer:
        case Kind::Item:
        case Kind::GroupHeader:
            break;
        }
        return {200, 44};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        const qreal radius = m_kind == Kind::SubItem ? 8 : 10;
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);

        QColor textColour = kOffWhite;
        QColor iconColour = kOffWhite;
        QFont::Weight weight = QFont::Medium;
        qreal pixels = 13.5;

        switch (m_kind) {
        case Kind::Item:
            if (m_lit) {
                QLinearGradient gradient(box.topLeft(), box.topRight());
                gradient.setColorAt(0, withAlpha(AppTheme::white, 0.24));
                gradient.setColorAt(1, withAlpha(AppTheme::white, 0.12));
                painter.fillPath(shape, gradient);
                painter.save();
                painter.setClipPath(shape);
                painter.fillRect(QRectF(box.right() - 3.5, box.top(), 3.5, box.height()),
                                 AppTheme::accent);
                painter.restore();
                textColour = iconColour = AppTheme::white;
                weight = QFont::Bold;
            }
            break;
        case Kind::GroupHeader:
            if (m_lit) {
                painter.fillPath(shape, withAlpha(AppTheme::white, 0.07));
                // Navy would vanish into the drawer's navy gradient: the icon stays white.
                iconColour = AppTheme::white;
                textColour = AppTheme::white;
                weight = QFont::Bold;
            }
            break;
        case Kind::SubItem:
            pixels = 13;
            weight = QFont::Normal;
            if (m_lit) {
                painter.fillPath(shape, withAlpha(AppTheme::primary, 0.22));
                textColour = AppTheme::white;
                weight = QFont::Bold;
            }
            break;
        case Kind::Footer:
            textColour = AppTheme::white;
            iconColour = AppTheme::error;
            weight = QFont::DemiBold;
            break;
        }
        if (!m_lit && (m_pointerOver || isDown()))
            painter.fillPath(shape, withAlpha(AppTheme::white, isDown() ? 0.08 : 0.04));

        qreal x = 12;
        if (m_kind == Kind::SubItem) {
            const QColor dot = m_lit ? AppTheme::primary : withAlpha(kOffWhite, 0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QPointF(x + 3, box.center().y()), 3, 3);
            x += 6 + 12;
        } else {
            const QPixmap icon = AppIcon::pixmap(m_icon, iconColour, 20);
            painter.drawPixmap(QPointF(x, (height() - 20) / 2.0), icon);
            x += 20 + 12;
        }

        qreal right = box.right() - 12;
        if (m_kind == Kind::GroupHeader) {
            // The arrow says whether the group is open; its colour whether it holds the page.
            const bool down = property("expanded").toBool();
            const QPixmap chevron = AppIcon::pixmap(
                down ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"),
                m_lit ? AppTheme::white : withAlpha(kOffWhite, 0.6), 16);
            setProperty("chevron", down ? QStringLiteral("down") : QStringLiteral("right"));
            painter.drawPixmap(QPointF(right - 16, (height() - 16) / 2.0), chevron);
            right -= 16 + 8;
        }

        const QFont font = sizedFont(this->font(), pixels, weight);
        painter.setFont(font);
        painter.setPen(textColour);
        const QRectF textBox(x, 0, qMax<qreal>(0, right - x), height());
        const QString shown =
            QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(textBox.width()));
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
        // What the user reads: the text, or its start and an ellipsis when it does not fit.
        setProperty("displayedText", shown);
        if (hasFocus() && m_keyboardFocus) {
            // The keyboard's place in the menu: a ring inside the entry's box.
            QPainterPath ring;
            ring.addRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
            painter.setPen(QPen(AppTheme::focusSky, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(ring);
        }
    }

    void focusInEvent(QFocusEvent *event) override {
        // The ring marks where the keyboard is: it shows for focus that keys brought (Tab, the
        // arrows), not for a window's focus given back when it becomes active again.
        if (event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
        update();
        QAbstractButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override {
        update();
        QAbstractButton::focusOutEvent(event);
    }

    void enterEvent(QEnterEvent *event) override {
        setPointerOver(true);
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override {
        setPointerOver(false);
        QAbstractButton::leaveEvent(event);
    }

private:
    bool m_pointerOver = false;
    Kind m_kind;
    QString m_icon;
    QString m_route;
    bool m_lit = false;
    bool m_keyboardFocus = false;
};

// A group: its header, which opens and closes it, and its sub-items indented under it.
class DrawerGroup : public QWidget {
public:
    DrawerGroup(const AppDrawer::Entry &entry, QWidget *parent)
        : QWidget(parent)
        , m_routes(entry.groupRoutes) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        m_header = new DrawerEntryButton(DrawerEntryButton::Kind::GroupHeader, entry.text,
                                         entry.icon, this);
        m_header->setObjectName(QStringLiteral("drawerGroup:") + entry.text);
        column->addWidget(m_header);
        QObject::connect(m_header, &QAbstractButton::clicked, this,
                         [this] { setExpanded(!m_expanded); });

        m_children = new QWidget(this);
        m_children->setObjectName(QStringLiteral("drawerGroupChildren:") + entry.text);
        auto *subColumn = new QVBoxLayout(m_children);
        subColumn->setContentsMargins(16, 0, 0, 2);
        subColumn->setSpacing(2);
        column->addWidget(m_children);
        m_children->setVisible(false);
    }

    QWidget *childrenBox() const { return m_children; }
    QVBoxLayout *childrenLayout() const { return static_cast<QVBoxLayout *>(m_children->layout()); }
    bool contains(const QString &route) const { return m_routes.contains(route); }
    DrawerEntryButton *header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }

    void setExpanded(bool expanded) {
        // The keyboard on a sub-item that is going away stays in the menu, on the header.
        const QWidget *focused = QApplication::focusWidget();
        const bool focusInside = !expanded && focused && m_children->isAncestorOf(focused);
        m_expanded = expanded;
        m_children->setVisible(expanded);
        m_header->setExpanded(expanded);
        if (focusInside)
            m_header->setFocus(Qt::OtherFocusReason);
    }

private:
    QStringList m_routes;
    DrawerEntryButton *m_header;
    QWidget *m_children;
    bool m_expanded = false;
};

// ---------------------------------------------------------------------------------------------
// AppDrawer

const QList<AppDrawer::Entry> &AppDrawer::entries() {
    using Kind = Entry::Kind;
    auto section = [](const char *text) {
        return Entry{Kind::Section, QString::fromUtf8(text), {}, {}, {}, {}};
    };
    auto item = [](const char *text, const char *icon, const char *route) {
        return Entry{Kind::Item,
                     QString::fromUtf8(text),
                     QString::fromUtf8(icon),
                     QString::fromUtf8(route),
                     {},
                     {}};
    };
    auto group = [](const char *text, const char *icon, QStringList routes,
                    QList<SubItem> subItems) {
        if (routes.isEmpty())
            for (const SubItem &sub : std::as_const(subItems))
                routes << sub.route;
        return Entry{Kind::Group, QString::fromUtf8(text), QString::fromUtf8(icon), {}, routes,
                     subItems};
    };
    static const QList<Entry> list = {
        section("OVERVIEW"),
        item("Dashboard", "layout-grid", "/dashboard"),
        section("OPERATIONS"),
        group("Job Card", "clipboard-list", {"/jobcard-list", "/gatepass-list"},
              {{"Job Cards", "/jobcard-list"}, {"Gate Pass", "/gatepass-list"}}),
        group("Vehicles", "car",
              {"/vehicle-list", "/vehicle-type-list", "/vehicle-brand-list", "/vehicle-model-list",
               "/vehicle-color-list"},
              {{"List Vehicle", "/vehicle-list"},
               {"List Vehicle Type", "/vehicle-type-list"},
               {"List Vehicle Brand", "/vehicle-brand-list"},
               {"Colors", "/vehicle-color-list"}}),
        item("Services", "wrench", "/service-list"),
        item("Quotation", "receipt", "/quotation-list"),
        item("Invoices", "receipt-text", "/invoice-list"),
        item("Part Sells", "tag", "/sales-part"),
        section("INVENTORY & USERS"),
        group("Inventory", "package", {},
              {{"Supplier", "/supplier-list"},
               {"Product", "/product-list"},
               {"Purchase", "/purchase-list"},
               {"Stock", "/stock-list"}}),
        group("Users", "users", {},
              {{"Customers", "/customer-list"},
               {"Employees", "/employee-list"},
               {"Support Staff", "/staff-list"},
               {"Accountants", "/accountant-list"},
               {"Branch Admins", "/branch-admin-list"}}),
        section("FINANCE & REPORTING"),
        group("Accounts", "coins",
              {"/accounts", "/tax-list", "/payment-method-list", "/income-list", "/expense-list"},
              {{"List Tax Rates", "/tax-list"},
               {"List Payment Method", "/payment-method-list"},
               {"Income", "/income-list"},
               {"Expenses", "/expense-list"}}),
        item("Compliance (RTO & MOT)", "list-checks", "/compliance"),
        item("Reports", "bar-chart-3", "/reports"),
        section("SETTINGS & SYSTEM"),
        item("Branch", "building-2", "/branch-list"),
        item("Observation Library", "book-open", "/observation-library"),
        item("Custom Fields", "eye", "/custom-fields"),
        item("Invoice Templates", "receipt-indian-rupee", "/invoice-templates"),
    };
    return list;
}

QStringList AppDrawer::entryRoutes() {
    QStringList routes;
    for (const Entry &entry : entries()) {
        if (entry.kind == Entry::Kind::Item)
            routes << entry.route;
        for (const SubItem &sub : entry.subItems)
            routes << sub.route;
    }
    return routes;
}

AppDrawer::AppDrawer(const QString &currentRoute, bool isDocked, Navigator *navigator,
                     QWidget *parent)
    : QWidget(parent)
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
    column->addWidget(thinLine(this));
    column->addWidget(buildList(), 1);
    column->addWidget(thinLine(this));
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
    row->addWidget(new LogoBox(brand), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(brand);
    name->setObjectName(QStringLiteral("drawerProductName"));
    name->setTextFormat(Qt::RichText);
    // The first three letters upright, the rest in italics.
    name->setText(QStringLiteral("Kes<i>trove</i>"));
    name->setFont(sizedFont(font(), 18, QFont::ExtraBold, 0.8));
    QPalette white = name->palette();
    white.setColor(QPalette::WindowText, AppTheme::white);
    name->setPalette(white);
    texts->addWidget(name);

    auto *tagline = new ElidedLabel(QStringLiteral("Car & Bike Workshop ERP"), brand);
    tagline->setObjectName(QStringLiteral("drawerTagline"));
    tagline->setFont(sizedFont(font(), 10.5, QFont::Normal));
    tagline->setColor(kOffWhite);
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

    for (const Entry &entry : entries()) {
        switch (entry.kind) {
        case Entry::Kind::Section: {
            auto *header = new QLabel(entry.text, content);
            header->setObjectName(QStringLiteral("drawerSection"));
            header->setFont(sizedFont(font(), 10, QFont::Bold, 1.2));
            QPalette palette = header->palette();
            palette.setColor(QPalette::WindowText, withAlpha(AppTheme::white, 0.38));
            header->setPalette(palette);
            header->setContentsMargins(12, 14, 0, 6);
            column->addWidget(header);
            break;
        }
        case Entry::Kind::Item: {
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
        case Entry::Kind::Group: {
            auto *group = new DrawerGroup(entry, content);
            watchKeys(group->header());
            for (const SubItem &sub : entry.subItems) {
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
    connect(logout, &QAbstractButton::clicked, this, [this] { showLogoutDialog(); });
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
    const QPoint pointer = QCursor::pos();
    const QWidget *port = m_list->viewport();
    const bool inList = port->rect().contains(port->mapFromGlobal(pointer));
    const auto under = [inList, &pointer](const QWidget *widget) {
        return inList && widget->isVisible() &&
               widget->rect().contains(widget->mapFromGlobal(pointer));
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
    m_list->ensureWidgetVisible(entry, 0, 8);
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
    auto *entry = dynamic_cast<DrawerEntryButton *>(watched);
    if (!entry)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && entry->kind() != DrawerEntryButton::Kind::Footer) {
        setRover(entry);
        // Tab may come to an entry the list has scrolled away: it shows where the keyboard is.
        m_list->ensureWidgetVisible(entry, 0, 8);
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

namespace {

enum class LogoutChoice { Logout, Exit };

QWidget *logoutDialogContent(QWidget *parent) {
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("logoutDialog");
    dialog.maximumWidth = 520;
    dialog.title = QStringLiteral("Logout or Exit?");
    dialog.text =
        QStringLiteral("Choose whether to return to login or exit the application completely.");
    dialog.buttons = {
        {QStringLiteral("Cancel"),
         QStringLiteral("logoutDialogCancel"),
         AppTheme::ButtonStyle::Text,
         {}},
        {QStringLiteral("Logout"), QStringLiteral("logoutDialogLogout"),
         AppTheme::ButtonStyle::DangerOutlined, LogoutChoice::Logout,
         AppIcon::icon(QStringLiteral("log-out"), AppTheme::error, 16)},
        {QStringLiteral("Exit App"), QStringLiteral("logoutDialogExit"),
         AppTheme::ButtonStyle::Primary, LogoutChoice::Exit,
         AppIcon::icon(QStringLiteral("power"), AppTheme::white, 16)},
    };
    return dialog.build(parent);
}

} // namespace

QCoro::Task<> AppDrawer::showLogoutDialog() {
    QPointer<AppDrawer> self(this);
    try {
        DialogOptions options;
        options.cornerRadius = 16;
        // Named locals: GCC 12 mishandles some temporaries that live across a co_await.
        const std::function<QWidget *(QWidget *)> builder = logoutDialogContent;
        const std::any result = co_await showAppDialog(this, builder, options);
        const auto *choice = std::any_cast<LogoutChoice>(&result);
        if (!choice || !self)
            co_return;
        if (*choice == LogoutChoice::Exit) {
            AppExit::exitApplication();
            co_return;
        }

        QPointer<AuthProvider> auth(&Providers::read<AuthProvider>(this));
        co_await auth->logout();
        if (!self)
            co_return;
        // Every holder is made anew, so that nothing the previous user loaded stays reachable
        // after the next login; start-up's route choice, which finds no token, then shows the
        // login page. Outside a restartable root the outer navigator is sent to it directly.
        if (RestartWidget::of(this)) {
            RestartWidget::restartApp(this);
        } else if (Navigator *outer = Navigator::rootOf(this)) {
            outer->pushNamedAndRemoveUntil(QStringLiteral("/login"),
                                           [](const Route &) { return false; });
        }
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer logout error: ") + error.what();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer logout error: unknown failure");
    }
}
