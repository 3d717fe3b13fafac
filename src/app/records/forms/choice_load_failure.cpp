#include "records/forms/choice_load_failure.h"

#include "core/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChoiceLoadFailure::ChoiceLoadFailure(const QString &fieldName, const QString &text, QWidget *parent)
    : QWidget(parent) {
    setObjectName(fieldName + QStringLiteral("LoadFailure"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(AppTheme::fontCaption);
    label->setFont(font);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @error;")));
    row->addWidget(label, 1);
    auto *retry = new QPushButton(QStringLiteral("Retry"), this);
    retry->setObjectName(fieldName + QStringLiteral("Retry"));
    retry->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(retry, AppTheme::ButtonStyle::Text);
    row->addWidget(retry);
    connect(retry, &QPushButton::clicked, this, &ChoiceLoadFailure::retryClicked);
    hide();
}

ChoiceLoadFailure *ChoiceLoadFailure::attach(QWidget *field, const QString &text) {
    QWidget *parent = field ? field->parentWidget() : nullptr;
    QLayout *layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return nullptr;
    const bool shown = field->isVisible();
    auto *box = new QWidget(parent);
    // The box takes the field's place among its siblings too, so that whatever walks the
    // children in order (the form's checks, its messages) still meets the field where it was.
    box->stackUnder(field);
    // The box takes the field's place (its stretch and alignment included) before it takes the
    // field, so that the line keeps the field's width.
    QLayoutItem *old = layout->replaceWidget(field, box);
    if (!old) {
        delete box;
        return nullptr;
    }
    delete old;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(field);
    auto *line = new ChoiceLoadFailure(field->objectName(), text, box);
    column->addWidget(line);
    // A widget given a new parent hides; one shown already shows again.
    if (shown) {
        box->show();
        field->show();
    }
    return line;
}

void ChoiceLoadFailure::setFailed(bool failed) {
    setVisible(failed);
}
