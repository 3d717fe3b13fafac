/*
 * Turns the fields of a message dialog into a widget: a bold title, wrapped text and a row of
 * buttons. Clicking a button closes the overlay with that button's own result, which is how the
 * caller tells the answers apart. Two helpers supply style sheet text for flat and filled buttons.
 */
#include "widgets/message_dialog.h"

#include "ui/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString MessageDialog::flatStyle() {
    return QStringLiteral("QPushButton { border: none; background: transparent; color: #2B4356;"
                          " padding: 10px 14px; font-weight: 600; }");
}

// `name()` gives the colour as #rrggbb without its alpha, so a translucent background comes out
// opaque. With #2b4356 and 18 the sheet holds `background: #2B4356` and `padding: 10px 18px`.
QString MessageDialog::filledStyle(const QColor &background, int horizontalPadding) {
    return QStringLiteral("QPushButton { border: none; border-radius: 8px; background: %1;"
                          " color: white; padding: 10px %2px; font-weight: 600; }")
        .arg(background.name().toUpper())
        .arg(horizontalPadding);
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
    QFont font = heading->font();
    font.setPointSizeF(18);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);

    auto *body = new QLabel(text, content);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setWordWrap(true);
    column->addWidget(body);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // trailing edge.
    actions->addStretch(1);
    for (const Button &action : buttons) {
        auto *button = new QPushButton(action.text, content);
        button->setObjectName(action.objectName);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(action.styleSheet);
        if (!action.icon.isNull())
            button->setIcon(action.icon);
        // The result is captured by value because the MessageDialog may be gone by the time of the
        // click, as when a builder function made it as a local.
        QObject::connect(button, &QPushButton::clicked, button,
                         [button, result = action.result] { OverlayHost::close(button, result); });
        actions->addWidget(button);
    }
    column->addLayout(actions);
    return content;
}
