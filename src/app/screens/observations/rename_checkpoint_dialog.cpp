/*
 * Builds the form in the constructor and runs it through ask, which shows it with showAppDialog
 * and awaits the result. Save and the Return key share one handler that closes with the trimmed
 * text; Cancel closes with no value, and that difference is how ask tells the two apart.
 */
#include "screens/observations/rename_checkpoint_dialog.h"

#include "core/app_theme.h"
#include "ui/app_dialog.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <any>
#include <functional>

RenameCheckpointDialog::RenameCheckpointDialog(const QString &name, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("renameCheckpointDialog"));
    setMinimumWidth(380);
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto *heading = new QLabel(QStringLiteral("Edit Checkpoint Name"), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontTitle, QFont::Bold));
    column->addWidget(heading);
    m_name = new AppTextField(QStringLiteral("Checkpoint Name"), this);
    m_name->setObjectName(QStringLiteral("checkpointNameField"));
    m_name->setText(name);
    column->addWidget(m_name);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    AppTheme::setButtonStyle(cancel, AppTheme::ButtonStyle::Text);
    actions->addWidget(cancel);
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("dialogConfirm"));
    AppTheme::setButtonStyle(save, AppTheme::ButtonStyle::Primary);
    actions->addWidget(save);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    const auto accept = [this] {
        // Blanks at either end are cut before the test, so "  " leaves the dialog open and "
        // Brakes " closes it with "Brakes".
        const QString text = m_name->text().trimmed();
        if (!text.isEmpty())
            OverlayHost::close(this, text);
    };
    connect(save, &QPushButton::clicked, this, accept);
    connect(m_name, &AppTextField::returnPressed, this, accept);
    // Runs on a later turn of the event loop, once the builder has returned; with the field as
    // context, it is dropped if the field is gone by then.
    QTimer::singleShot(0, m_name, [field = m_name] { field->input()->setFocus(); });
}

QCoro::Task<std::optional<QString>> RenameCheckpointDialog::ask(QWidget *context, QString name) {
    const std::function<QWidget *(QWidget *)> builder = [name](QWidget *parent) -> QWidget * {
        return new RenameCheckpointDialog(name, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    const std::any result = co_await showAppDialog(context, builder, options);
    // The pointer form of any_cast gives null instead of throwing when the result is empty or
    // holds another type, so such a close comes back as nullopt.
    if (const QString *text = std::any_cast<QString>(&result))
        co_return std::optional<QString>(*text);
    co_return std::nullopt;
}
