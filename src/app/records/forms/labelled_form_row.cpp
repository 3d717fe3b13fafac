/*
 * Puts a label and a control side by side in a layout without an owner, which the caller must add
 * to its own.
 */
#include "records/forms/labelled_form_row.h"

#include "core/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout *labelledFormRow(const QString &label, QWidget *control, QWidget *parent,
                             const QString &colourToken, int top) {
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *text = new QLabel(label, parent);
    text->setObjectName(QStringLiteral("rowLabel"));
    text->setFixedWidth(140);
    text->setWordWrap(true);
    text->setFont(AppTheme::pixelFont(text->font(), AppTheme::fontSmall, QFont::DemiBold));
    text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: %1;").arg(colourToken)));
    // The margin lies inside the label, so only its text moves down.
    text->setContentsMargins(0, top, 0, 0);
    row->addWidget(text, 0, Qt::AlignTop);
    row->addWidget(control, 1);
    return row;
}
