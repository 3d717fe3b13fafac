/*
 * Builds two pieces for the administration pages: the texts of a delete question and a heading
 * with an icon. Both depend only on their arguments and keep no state between calls.
 */
#include "screens/admin/admin_texts.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_icon.h"

#include <QHBoxLayout>
#include <QLabel>

RecordListKind::DeleteTexts AdminTexts::deleteTexts(const QString &done, const QString &failed) {
    RecordListKind::DeleteTexts texts;
    texts.title = QStringLiteral("Are You Sure?");
    // The record is ignored, so the question reads the same for every row.
    texts.question = [](const std::any &) {
        return QStringLiteral("You will not be able to recover this data afterwards!");
    };
    texts.confirm = QStringLiteral("Yes, delete!");
    // The text is captured by value because the callback is called after this function has
    // returned. It too ignores the record.
    texts.done = [done](const std::any &) { return done; };
    texts.failed = failed;
    texts.failure = RecordListKind::Failure::Fixed;
    return texts;
}

QWidget *AdminTexts::iconHeading(const QString &iconName, const QColor &iconColour,
                                 const QString &title, int titlePixels, QWidget *parent) {
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("iconHeading"));
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 8, 0, 2);
    line->setSpacing(6);
    auto *icon = new QLabel(header);
    icon->setPixmap(AppIcon::pixmap(iconName, iconColour, 16));
    line->addWidget(icon);
    auto *text = new QLabel(title, header);
    text->setObjectName(QStringLiteral("iconHeadingText"));
    text->setFont(RecordListParts::rowFont(titlePixels, true));
    text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    line->addWidget(text);
    // The stretch takes the spare width and keeps icon and title together at the left.
    line->addStretch(1);
    return header;
}
