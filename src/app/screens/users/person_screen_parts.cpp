#include "screens/users/person_screen_parts.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "ui/network_image_view.h"

#include <QHBoxLayout>
#include <QLabel>

namespace PersonUi {

QString formatGender(const std::optional<QString> &gender) {
    if (!gender || gender->isEmpty())
        return QStringLiteral("-");
    if (*gender == QLatin1String("0"))
        return QStringLiteral("Male");
    if (*gender == QLatin1String("1"))
        return QStringLiteral("Female");
    if (*gender == QLatin1String("2"))
        return QStringLiteral("Other");
    const QString lower = gender->toLower();
    if (lower == QLatin1String("m"))
        return QStringLiteral("Male");
    if (lower == QLatin1String("f"))
        return QStringLiteral("Female");
    return *gender;
}

QWidget *avatar(const QString &letter, int diameter, const QColor &background,
                const QString &imageUrl, qreal letterPointSize, QWidget *parent) {
    if (imageUrl.startsWith(QLatin1String("http"))) {
        auto *image = new NetworkImageView(parent);
        image->setObjectName(QStringLiteral("avatarImage"));
        image->setCircular(true);
        image->setFixedSize(diameter, diameter);
        image->setPlaceholderColor(background);
        image->setPlaceholderForeground(navy);
        image->setPlaceholderText(letter);
        image->setSource(imageUrl);
        return image;
    }
    auto *label = new QLabel(letter, parent);
    label->setObjectName(QStringLiteral("avatarLetter"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(diameter, diameter);
    QFont font = label->font();
    font.setBold(true);
    if (letterPointSize > 0)
        font.setPointSizeF(letterPointSize);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
            .arg(background.name(), navy.name())
            .arg(diameter / 2));
    return label;
}

QWidget *iconText(const QString &iconName, const QString &text, const QColor &colour,
                  QWidget *parent, const QString &objectName) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *icon = new QLabel(box);
    icon->setPixmap(AppIcon::pixmap(iconName, colour, 14));
    row->addWidget(icon);
    auto *label = new QLabel(text, box);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    row->addWidget(label);
    return box;
}

QLabel *chip(const QString &text, const QColor &background, const QColor &foreground,
             QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("chip"));
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px;"
                                        " padding: 2px 6px; font-size: 11pt; font-weight: bold; }")
                             .arg(background.name(), foreground.name()));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

} // namespace PersonUi
