/*
 * Asks for one name in a small overlay dialog and hands it back through a coroutine. ask() shows
 * the widget and waits; the buttons and Enter close the overlay with or without a value, and that
 * value decides what ask() returns.
 */
#include "screens/vehicles/fuel_type_dialog.h"

#include "core/app_theme.h"
#include "ui/app_dialog.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <any>
#include <functional>

FuelTypeDialog::FuelTypeDialog(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("fuelTypeDialog"));
    setMinimumWidth(360);
    setMaximumWidth(460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Add Fuel Type"), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontTitle, QFont::Bold));
    column->addWidget(heading);

    m_name = new AppTextField(QStringLiteral("Fuel Name"), this);
    m_name->setObjectName(QStringLiteral("fuelNameField"));
    column->addWidget(m_name);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(cancel, AppTheme::ButtonStyle::Text);
    actions->addWidget(cancel);
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("dialogConfirm"));
    add->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(add, AppTheme::ButtonStyle::Primary);
    actions->addWidget(add);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // Shared by the button and Enter. A blank field still closes the dialog, with an empty string,
    // so ask() then returns a set optional holding "" and not nullopt.
    const auto accept = [this] { OverlayHost::close(this, m_name->text().trimmed()); };
    connect(add, &QPushButton::clicked, this, accept);
    connect(m_name, &AppTextField::returnPressed, this, accept);
    // The name can be typed at once.
    QTimer::singleShot(0, m_name, [field = m_name] { field->input()->setFocus(); });
}

QCoro::Task<std::optional<QString>> FuelTypeDialog::ask(QWidget *context) {
    // The builder and the options are named locals, so they stay alive in the coroutine's frame
    // while it waits for the dialog.
    const std::function<QWidget *(QWidget *)> builder = [](QWidget *parent) -> QWidget * {
        return new FuelTypeDialog(parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    const std::any result = co_await showAppDialog(context, builder, options);
    // Cancel closes with no value, so the cast gives null and the caller gets nullopt. The pointer
    // form of any_cast does not throw on a mismatch.
    if (const QString *name = std::any_cast<QString>(&result))
        co_return std::optional<QString>(*name);
    co_return std::nullopt;
}
