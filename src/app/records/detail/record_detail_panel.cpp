/*
 * Shows one record in three states: loading, failed, or a body of header and tabs. loadData raises
 * the loading flag, awaits the kind's loader, stores the answer in m_detail and calls rebuild,
 * which replaces the whole content widget according to m_loading and m_detail. Nothing inside the
 * content therefore outlives a rebuild, and whatever must last belongs in the panel's members. The
 * DetailTab helpers make pieces for the tab pages and hold no state of the panel.
 */
#include "records/detail/record_detail_panel.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "ui/label_text.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/record_table_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Deletion is deferred because the old content may hold the widget whose signal led here. Hiding
// and unparenting take it off the screen and out of the panel's layout straight away.
void discard(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// Narrows the tabs' padding and type when their labels would not all fit the width at full size,
// so that eight tabs still show whole on a small window; arrows remain for narrower still.
class CompactTabsWhenNarrow : public QObject {
public:
    // Being a child of the tab widget, the filter is deleted with it, so m_tabs stays valid while
    // events arrive.
    explicit CompactTabsWhenNarrow(QTabWidget *tabs)
        : QObject(tabs)
        , m_tabs(tabs) {
        tabs->installEventFilter(this);
    }

    // Returning false lets the tab widget handle the resize itself as well.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_tabs && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    // Measures with the full-size font even while the bar is compact, so the outcome depends on
    // the width alone and cannot flip back and forth. If tabPadding were 10, labels 50 and 70
    // pixels wide would want 50 + 20 + 70 + 20 = 160 pixels, and a width of 159 would turn the bar
    // compact.
    void fit() {
        QTabBar *bar = m_tabs->tabBar();
        QFont font = bar->font();
        font.setPixelSize(AppTheme::tabFontSize);
        font.setWeight(QFont::Medium);
        const QFontMetrics metrics(font);
        int wanted = 0;
        for (int index = 0; index < bar->count(); ++index)
            wanted += metrics.horizontalAdvance(bar->tabText(index)) + 2 * AppTheme::tabPadding;
        const bool compact = wanted > m_tabs->width();
        // Skips the restyling on resizes that change nothing. A property not yet set reads as
        // false, so a bar that fits is left alone from the start.
        if (bar->property("compact").toBool() == compact)
            return;
        bar->setProperty("compact", compact);
        // A style sheet does not pick up a changed dynamic property by itself; the bar has to be
        // polished again.
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
        bar->updateGeometry();
    }

    QTabWidget *m_tabs;
};

} // namespace

RecordDetailPanel::RecordDetailPanel(Erased kind, QString id, QString givenName, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_id(std::move(id))
    , m_givenName(std::move(givenName)) {
    const RecordDetailLook &look = m_kind.look;
    setObjectName(look.objectName);
    if (look.background == RecordDetailLook::Background::White) {
        // A QWidget subclass does not paint a style sheet background without this attribute. The
        // object name in the selector keeps the rule off the child widgets.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }")
                          .arg(look.objectName, AppTheme::white.name()));
    } else {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, AppTheme::pageBackground);
        setPalette(palette);
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // m_loading starts as true, so this shows the loading state, which stands until the load
    // begins when `loadWhenPlaced` defers it. It needs m_layout to be set.
    rebuild();
    if (look.loadWhenPlaced)
        QTimer::singleShot(0, this, [this] { loadData(); });
    else
        // The load starts with the panel, not after its first frame.
        loadData();
}

RecordDetailPanel::~RecordDetailPanel() = default;

// Each call takes the next number, and an answer counts only if its number is still the latest. If
// load 2 starts while load 1 is pending, load 1 finds 1 != 2 whenever it returns and leaves
// quietly, so load 2 alone ends the loading state. The QPointer has to be tested before any member
// is read, since the panel may be deleted during the await.
QCoro::Task<> RecordDetailPanel::loadData() {
    QPointer<RecordDetailPanel> self(this);
    const int load = ++m_lastLoad;
    m_loading = true;
    rebuild();
    // A copy in the coroutine's own frame, so that the function being run survives the panel and
    // its m_kind.
    const auto loader = m_kind.load;
    std::optional<std::any> answer;
    bool failed = false;
    try {
        QCoro::Task<std::optional<std::any>> pending = loader(m_id, this);
        answer = co_await std::move(pending);
    } catch (const std::exception &) {
        failed = true;
    } catch (...) {
        failed = true;
    }
    // Closed meanwhile, or outdated by a later load: the answer is for nothing shown.
    if (!self || load != m_lastLoad)
        co_return;
    // An exception and an empty answer are told apart here: the first takes errorText, the second
    // failedText.
    const QString &snack = failed ? m_kind.look.errorText : m_kind.look.failedText;
    if ((failed || !answer) && !snack.isEmpty())
        RecordUi::showPlain(this, snack);
    // On failure m_detail is left untouched, so the rebuild below shows the earlier detail if
    // there is one and the failure line otherwise.
    if (!failed && answer)
        m_detail = std::move(*answer);
    m_loading = false;
    rebuild();
}

// Loading takes precedence over a held detail, so a reload shows the spinner in place of the old
// body until it ends. On the first call m_content is null and there is nothing to discard.
void RecordDetailPanel::rebuild() {
    discard(m_content);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const RecordDetailLook &look = m_kind.look;
    const auto bar = [this, content](const QString &title) {
        return RecordUi::panelTopBar(
            title, [this] { Navigator::popFrom(this); }, content);
    };
    if (m_loading) {
        if (look.barWhileLoading)
            column->addWidget(bar(m_givenName));
        column->addWidget(RecordUi::centredProgress(content), 1);
    } else if (!m_detail.has_value()) {
        column->addWidget(bar(look.failureTitle.isEmpty() ? m_givenName : look.failureTitle));
        column->addWidget(RecordUi::centredText(look.failureText, content), 1);
    } else {
        if (m_kind.title)
            column->addWidget(bar(m_kind.title(m_detail, m_givenName)));
        column->addWidget(body(content), 1);
    }
    m_layout->addWidget(content);
    // Shown now rather than on the layout's next turn: the old content is already on its way out.
    content->show();
    m_content = content;
}

// Runs only with a detail held, since the kind's header and tabs functions read it out of
// m_detail.
QWidget *RecordDetailPanel::body(QWidget *parent) {
    auto *body = new QWidget(parent);
    body->setObjectName(m_kind.bodyName);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_kind.header) {
        QWidget *header = m_kind.header(m_detail, this);
        // The header may have been made under the panel; as a child of the body it goes away with
        // the content at the next rebuild.
        header->setParent(body);
        column->addWidget(header);
        if (m_kind.dividerUnderHeader)
            column->addWidget(RecordUi::divider(body));
    }
    // A single untitled tab must set `build`, as buildUnder is consulted only by tabs(). A single
    // tab with a title still gets a tab bar.
    const QList<DetailTab> table = m_kind.tabs(m_detail, this);
    // One untitled tab is the whole body: a detail without tabs shows no tab bar.
    if (table.size() == 1 && table.first().title.isEmpty())
        column->addWidget(table.first().build(), 1);
    else
        column->addWidget(tabs(table, m_kind.tabsName, body), 1);
    return body;
}

QWidget *DetailTab::labelOverValue(const QString &label, const QString &value, QWidget *parent,
                                   const QColor &valueColour) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label, box);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    QFont small = caption->font();
    small.setPixelSize(AppTheme::cardTextPx);
    caption->setFont(small);
    auto *shown = new QLabel(value, box);
    // The object name comes from the caption: "Reg. No" becomes "Reg._No", then "Reg_No", and the
    // value is named "info_Reg_No". Changing a caption therefore changes the name by which the
    // value is found.
    QString key = label;
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    key.remove(QLatin1Char('.'));
    key.remove(QLatin1Char('-'));
    shown->setObjectName(QStringLiteral("info_") + key);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = shown->font();
    bold.setPixelSize(AppTheme::listTextPx);
    bold.setBold(true);
    shown->setFont(bold);
    if (valueColour.isValid())
        shown->setStyleSheet(QStringLiteral("color: %1;").arg(valueColour.name()));
    column->addWidget(caption);
    column->addWidget(shown);
    return box;
}

// With an empty `source` no picture is set, and the placeholder set up here is what remains.
NetworkImageView *DetailTab::picture(const QString &objectName, const QString &source,
                                     QWidget *parent) {
    auto *picture = new NetworkImageView(parent);
    picture->setObjectName(objectName);
    picture->setFixedHeight(300);
    picture->setMinimumWidth(160);
    picture->setFit(NetworkImageView::Fit::Contain);
    picture->setCornerRadius(8);
    picture->setPlaceholderColor(AppTheme::neutralTint);
    picture->setPlaceholderForeground(AppTheme::mutedIcon);
    picture->setPlaceholderIcon(QStringLiteral("image"));
    if (!source.isEmpty())
        picture->setSource(source);
    return picture;
}

// The returned pointers all belong to the card and are valid only as long as it is. `column` is
// returned too, so a caller can add more below the grid.
DetailTab::InfoCard DetailTab::infoCard(const QString &title, int columnSpacing, int rowSpacing,
                                        int firstStretch, int secondStretch, QWidget *parent) {
    QWidget *card = RecordUi::flatCard(parent);
    card->setObjectName(QStringLiteral("moreInfoCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto *heading = new QLabel(title, card);
    QFont font = heading->font();
    font.setPixelSize(AppTheme::cardTitlePx);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    grid->setColumnStretch(0, firstStretch);
    grid->setColumnStretch(1, secondStretch);
    column->addLayout(grid);
    return {card, heading, column, grid};
}

// The height is fixed from the `rows` given here, not from the table's model, so it does not
// follow rows added later. With a heading of 30 pixels, 5 rows of 40 and a frame of 1, it is 30 +
// 200 + 2 = 232.
void DetailTab::fitRows(RecordTableView *table, int rowHeight, int rows,
                        const QColor &headingColour) {
    table->setRowHeight(rowHeight);
    table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-weight: 600;"
                       " padding: 0 8px; }")
            .arg(headingColour.name(), AppTheme::appBarForeground.name()));
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read after the heading's style sheet is set, because that can change the size hint.
    const int rowsHeight =
        table->horizontalHeader()->sizeHint().height() + rowHeight * rows + 2 * table->frameWidth();
    table->setFixedHeight(rowsHeight);
    // A maximum above 0 means the columns are wider than the view, so the scroll bar's height is
    // added to keep it from covering the last row. When the columns fit again, the height drops
    // back to rowsHeight.
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, table,
                     [table, rowsHeight](int, int maximum) {
                         table->setFixedHeight(
                             rowsHeight +
                             (maximum > 0 ? table->horizontalScrollBar()->sizeHint().height() : 0));
                     });
}

QTabWidget *RecordDetailPanel::tabs(const QList<DetailTab> &table, const QString &objectName,
                                    QWidget *parent) {
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(objectName);
    tabs->setDocumentMode(true);
    // A scrollable tab bar: whole labels, and arrows when they do not all fit.
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    // The pages' parent inside the tab widget: a page made under it joins without moving.
    auto *pages = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const DetailTab &tab : table) {
        // buildUnder wins where both are set. Should the inner stack not be found, the tab widget
        // itself serves as the parent.
        QWidget *page = tab.buildUnder
                            ? tab.buildUnder(pages ? static_cast<QWidget *>(pages) : tabs)
                            : tab.build();
        tabs->addTab(page, LabelText::literal(tab.title));
    }
    // Owned by the tab widget through its constructor, so no pointer is kept.
    new CompactTabsWhenNarrow(tabs);
    // Ctrl+PageUp and Ctrl+PageDown turn the tabs from wherever the focus is inside them (a table
    // would page its rows instead), round from the last to the first.
    for (const auto &[key, by] : {std::pair{Qt::Key_PageUp, -1}, std::pair{Qt::Key_PageDown, 1}}) {
        auto *turn = new QShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, key)), tabs);
        turn->setContext(Qt::WidgetWithChildrenShortcut);
        // A plain copy, since a C++17 lambda cannot capture a structured binding.
        const int step = by;
        // Adding the count keeps the left side of % from going negative: with 4 tabs, stepping
        // back from the first gives (0 - 1 + 4) % 4 = 3, and stepping on from the last gives (3 +
        // 1 + 4) % 4 = 0. The count check avoids a division by zero.
        QObject::connect(turn, &QShortcut::activated, tabs, [tabs, step] {
            if (tabs->count() > 0)
                tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) %
                                      tabs->count());
        });
    }
    return tabs;
}
