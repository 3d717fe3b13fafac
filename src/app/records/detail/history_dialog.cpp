/*
 * Lays out the dialog frame as one fixed-width column and leaves its body layout to be filled by a
 * derived class. The constructor puts a progress ring in the body and queues `start`, which the
 * derived class implements to ask for its data. When the answer comes, clearBody takes the ring
 * out and addNote or the derived class's own widgets take its place. The body layout itself lives
 * as long as the dialog.
 */
#include "records/detail/history_dialog.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const char *objectName, int width, int spacing, const QString &title,
                             const QString &heading, bool wraps, QWidget *parent)
    : QWidget(parent)
    , m_wraps(wraps) {
    setObjectName(QString::fromLatin1(objectName));
    setFixedWidth(width);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 16, 16, 20);
    m_column->setSpacing(spacing);
    auto *top = new QHBoxLayout;
    // label() reads m_wraps, which the initializer list has already set.
    m_title = label(title,
                    QStringLiteral("color: @appBarForeground; font-size: %1px; font-weight: 700;")
                        .arg(AppTheme::fontTitle),
                    QStringLiteral("historyTitle"), this);
    top->addWidget(m_title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("historyClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
    close->setAutoRaise(true);
    close->setIconSize(QSize(20, 20));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    top->addWidget(close);
    m_column->addLayout(top);
    m_column->addWidget(RecordUi::divider(this));
    if (!heading.isEmpty()) {
        QLabel *shown =
            label(heading, QStringLiteral("color: @appBarForeground; font-weight: 600;"),
                  QStringLiteral("historyHeading"), this);
        shown->setAlignment(Qt::AlignCenter);
        m_column->addWidget(shown);
    }
    m_body = new QVBoxLayout;
    m_column->addLayout(m_body, 1);
    QWidget *progress = RecordUi::centredProgress(this);
    progress->setObjectName(QStringLiteral("historyProgress"));
    m_body->addWidget(progress);
    // Queued because `start` is pure virtual here and the derived part does not exist until this
    // constructor has returned. With `this` as the context, the call is dropped if the dialog is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { start(); }, Qt::QueuedConnection);
}

void HistoryDialog::setTitle(const QString &title) {
    m_title->setText(title);
}

// takeAt hands over the layout item but not its widget, so both are deleted. The widgets go at
// once, so pointers to them, such as one from addNote, are dangling afterwards.
void HistoryDialog::clearBody() {
    while (QLayoutItem *item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QLabel *HistoryDialog::addNote(const QString &text, const char *name) {
    QLabel *note = RecordUi::centredText(text, this);
    note->setObjectName(QString::fromLatin1(name));
    m_body->addWidget(note);
    return note;
}

QLabel *HistoryDialog::label(const QString &text, const QString &style, const QString &name,
                             QWidget *parent) const {
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setStyleSheet(AppTheme::sheet(style));
    if (m_wraps)
        shown->setWordWrap(true);
    return shown;
}
