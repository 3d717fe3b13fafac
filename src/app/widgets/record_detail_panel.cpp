/*
 * Shows one record in a panel whose content is thrown away and built anew whenever the load state
 * changes. The constructor sets up the outer layout, draws the loading state and starts the load;
 * when the answer comes, `loadData` stores it and calls `rebuild` again. `rebuild` picks progress,
 * a "not available" text or the kind's body from `m_loading` and `m_detail`, so these must be set
 * before it is called.
 */
#include "widgets/record_detail_panel.h"

#include "core/app_theme.h"
#include "ui/label_text.h"
#include "ui/navigator.h"
#include "widgets/record_ui.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

// Deletion is deferred, so a rebuild started from inside the old content does not destroy a widget
// still handling its event. Taking the parent away removes it from the panel and its layout at
// once.
void discard(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

RecordDetailPanel::RecordDetailPanel(RecordDetailKind kind, QString id, QString givenName,
                                     QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_id(std::move(id))
    , m_givenName(std::move(givenName)) {
    setObjectName(m_kind.objectName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(palette);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Needs `m_layout`, so it comes after the layout is made.
    rebuild();
    // The load starts with the panel, not after its first frame.
    loadData();
}

RecordDetailPanel::~RecordDetailPanel() = default;

QCoro::Task<> RecordDetailPanel::loadData() {
    QPointer<RecordDetailPanel> self(this);
    m_loading = true;
    rebuild();
    // Copied into the coroutine, because the panel and its `m_kind` may be destroyed while the
    // load is still running.
    const auto load = m_kind.load;
    const QString id = m_id;
    std::optional<Json> answer;
    bool failed = false;
    try {
        answer = co_await load(id);
    } catch (const std::exception &) {
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // Neither failure touches `m_detail`, so the `rebuild` below shows the earlier detail again,
    // or "Data not available" if there was none.
    if (failed)
        RecordUi::showPlain(this, m_kind.errorText);
    else if (!answer)
        RecordUi::showPlain(this, m_kind.failedText);
    else
        m_detail = std::move(answer);
    m_loading = false;
    rebuild();
}

void RecordDetailPanel::rebuild() {
    discard(m_content);
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // During a reload the bar falls back to the given name, even though an older detail is still
    // held.
    const bool showDetail = !m_loading && m_detail;
    const QString title = showDetail ? m_kind.title(*m_detail, m_givenName) : m_givenName;
    column->addWidget(RecordUi::panelTopBar(
        title, [this] { Navigator::popFrom(this); }, content));
    if (m_loading) {
        column->addWidget(RecordUi::centredProgress(content), 1);
    } else if (!m_detail) {
        column->addWidget(RecordUi::centredText(QStringLiteral("Data not available"), content), 1);
    } else {
        // The body is created with the panel as parent, and the column then moves it under
        // `content`, so it is discarded along with the rest.
        column->addWidget(m_kind.body(*m_detail, this), 1);
    }
    m_layout->addWidget(content);
    // Qt leaves a child added to an already visible parent hidden until it is shown.
    content->show();
    m_content = content;
}

QTabWidget *RecordDetailPanel::tabs(const QList<DetailTab> &table, const QString &objectName,
                                    QWidget *parent) {
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(objectName);
    tabs->setDocumentMode(true);
    // A scrollable tab bar: whole labels, and arrows when they do not all fit.
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    // Each page is built here, not when its tab is first opened, and the tab widget takes
    // ownership of it.
    for (const DetailTab &tab : table)
        tabs->addTab(tab.build(), LabelText::literal(tab.title));
    return tabs;
}
