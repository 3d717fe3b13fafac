/*
 * Builds the small pieces of the service form as plain Qt widgets: inputs with an object name, a
 * caption over a widget, a picker with a button at its right, a heading, and the line for a list
 * that failed to load. No state is kept between calls; the widgets belong to the parent or box
 * they are put in. One order matters: a picker shown beside a "+" must go through withAdd() before
 * failureLine(), which finds the row box as the picker's parent.
 */
#include "screens/services/service_form_parts.h"

#include "core/app_theme.h"
#include "records/forms/choice_load_failure.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QWidget *ServiceFormParts::labelled(const QString &label, QWidget *content, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, box);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(caption);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

QWidget *ServiceFormParts::withAdd(AppDropdown *picker, QToolButton *add, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    picker->setParent(box);
    row->addWidget(picker, 1);
    add->setParent(box);
    add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 20));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    // As tall as the picker's box, so that the "+" stands level with it.
    add->setFixedSize(48, 48);
    row->addWidget(add, 0, Qt::AlignBottom);
    return box;
}

AppTextField *ServiceFormParts::field(const QString &name, const QString &label, QWidget *parent) {
    auto *field = new AppTextField(label, parent);
    field->setObjectName(name);
    return field;
}

AppDropdown *ServiceFormParts::picker(const QString &name, const QString &label, QWidget *parent) {
    auto *picker = new AppDropdown(label, parent);
    picker->setObjectName(name);
    return picker;
}

ChoiceLoadFailure *ServiceFormParts::failureLine(AppDropdown *picker, bool withAdd,
                                                 const QString &text) {
    QWidget *place = withAdd ? picker->parentWidget() : picker;
    // The place borrows the picker's name for the length of the attach() call, so that the line is
    // named after the picker, and then gets its own name back. Left in place, the borrowed name
    // would make two widgets answer to one lookup by object name.
    const QString own = place->objectName();
    place->setObjectName(picker->objectName());
    ChoiceLoadFailure *line = ChoiceLoadFailure::attach(place, text);
    place->setObjectName(own);
    return line;
}

QLabel *ServiceFormParts::heading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTheme::fontSubtitle);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}
