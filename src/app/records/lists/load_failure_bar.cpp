/*
 * Shows how a list's newest load ended, as a strip with the reason and a retry button. A list
 * calls follow() after a load; it makes the bar when first needed, keeps it in the caller's
 * pointer and passes the outcome to showFailure(), which words it through textOf() or hides the
 * bar.
 */
#include "records/lists/load_failure_bar.h"

#include "core/app_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

LoadFailureBar::LoadFailureBar(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("loadFailureBar"));
    setStyleSheet(AppTheme::sheet(QStringLiteral("QFrame#loadFailureBar { background: @errorTint;"
                                                 " border-radius: 8px; }")));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(12);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("loadFailureText"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error; font-weight: 600;")));
    row->addWidget(m_text, 1);
    auto *retry = new QPushButton(QStringLiteral("Retry"), this);
    retry->setObjectName(QStringLiteral("retryLoadButton"));
    retry->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(retry, AppTheme::ButtonStyle::DangerOutlined);
    row->addWidget(retry, 0, Qt::AlignVCenter);
    connect(retry, &QPushButton::clicked, this, &LoadFailureBar::retryClicked);
}

QString LoadFailureBar::textOf(const QString &failure, bool nothingHeld) {
    // Ends the reason with a full stop unless it has one, since another sentence may follow:
    // "Timed out" becomes "Timed out.".
    const QString reason =
        failure.endsWith(QLatin1Char('.')) ? failure : failure + QLatin1Char('.');
    return (nothingHeld ? QStringLiteral("The list could not be loaded: %1")
                        : QStringLiteral("The list could not be refreshed: %1 It shows the "
                                         "records loaded before."))
        .arg(reason);
}

void LoadFailureBar::showFailure(const std::optional<QString> &failure, bool nothingHeld) {
    if (failure)
        m_text->setText(textOf(*failure, nothingHeld));
    setVisible(bool(failure));
}

LoadFailureBar *LoadFailureBar::follow(LoadFailureBar *&bar, QBoxLayout *layout, int index,
                                       const std::optional<QString> &failure, bool nothingHeld,
                                       std::function<void()> retry) {
    // The caller's pointer must start as null and be kept between calls, or a second bar would be
    // inserted.
    if (failure && !bar) {
        bar = new LoadFailureBar(layout->parentWidget());
        // Connected only when the bar is made: a `retry` passed on later calls is dropped, so what
        // the first one captures must stay valid as long as the bar lives.
        connect(bar, &LoadFailureBar::retryClicked, bar, std::move(retry));
        layout->insertWidget(index, bar);
    }
    if (bar)
        bar->showFailure(failure, nothingHeld);
    return bar;
}
