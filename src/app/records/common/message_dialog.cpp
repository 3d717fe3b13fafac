/*
 * Builds a small dialog's content from plain fields: a title, a text passed through `keptWhole`
 * and a row of buttons. `build` leaves the description unchanged, and a pressed button closes the
 * overlay with the result set for it.
 */
#include "records/common/message_dialog.h"

#include "ui/overlay_host.h"
#include "ui/tab_stops.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString MessageDialog::keptWhole(const QString &text) {
    QString kept;
    kept.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        kept.append(text.at(i));
        // The neighbours are read from the original text, so joiners already added do not affect
        // the test. "INV-JC-0007" gains two; "a - b", "--" and a hyphen at either end gain none.
        if (text.at(i) == QLatin1Char('-') && i > 0 && i + 1 < text.size() &&
            text.at(i - 1).isLetterOrNumber() && text.at(i + 1).isLetterOrNumber())
            kept.append(QChar(0x2060));
    }
    return kept;
}

QWidget *MessageDialog::build(QWidget *parent) const {
    auto *content = new QWidget(parent);
    content->setObjectName(objectName);
    content->setMaximumWidth(maximumWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto *heading = new QLabel(title, content);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontTitle, QFont::Bold));
    column->addWidget(heading);

    auto *body = new QLabel(keptWhole(text), content);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setWordWrap(true);
    column->addWidget(body);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    for (const Button &action : buttons) {
        auto *button = new QPushButton(action.text, content);
        button->setObjectName(action.objectName);
        button->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(button, action.style);
        if (!action.icon.isNull())
            button->setIcon(action.icon);
        // The keyboard starts on the button that changes nothing (Cancel).
        if (!action.result.has_value())
            TabStops::markInitial(button);
        // The result is copied into the connection because the button can outlive this
        // `MessageDialog`, which may be a local of the caller.
        QObject::connect(button, &QPushButton::clicked, button,
                         [button, result = action.result] { OverlayHost::close(button, result); });
        actions->addWidget(button);
    }
    column->addLayout(actions);
    return content;
}
