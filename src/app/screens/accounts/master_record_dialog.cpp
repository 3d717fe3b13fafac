/*
 * Builds the dialog that adds or edits one master record and runs its save. The constructor stacks
 * the title bar, the inputs from MasterRecordFields::build and the submit button; open() wraps
 * that constructor in a builder and waits on showAppDialog. Enter in a field and a click on the
 * button both lead to submit(), which validates, turns the inputs into a JSON body, starts the
 * caller's write and hands it to RecordFormSave::run with the kind's texts. m_saving links these
 * steps: submit() refuses a second run while it is set, and the discard guard reads it too.
 */
#include "screens/accounts/master_record_dialog.h"

#include "core/app_theme.h"
#include "providers/account_provider.h"
#include "records/forms/discard_guard.h"
#include "records/forms/record_form_save.h"
#include "ui/app_dialog.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/form_keyboard.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <any>
#include <functional>

namespace {

// Shared by the bar's style sheet and the options in open(), so that the coloured bar follows the
// same curve as the dialog's corners.
constexpr int kDialogRadius = 12;

} // namespace

MasterRecordDialog::MasterRecordDialog(const MasterRecordKind &kind, bool editing,
                                       const QStringList &values, MasterWrite write,
                                       QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_write(std::move(write)) {
    setObjectName(QStringLiteral("masterDialog"));
    setFixedWidth(m_kind.dialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("masterDialogBar"));
    // One arg() call replaces both %1 marks, so the left and the right top corner each get 12px.
    bar->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#masterDialogBar { background: @primary; border-top-left-radius: "
                       "%1px; border-top-right-radius: %1px; }")
            .arg(kDialogRadius)));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 12, 10, 12);
    auto *title = new QLabel(editing ? m_kind.dialogEditTitle : m_kind.dialogAddTitle, bar);
    title->setObjectName(QStringLiteral("masterDialogTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    barRow->addWidget(title, 1);
    auto *close = new QPushButton(bar);
    close->setObjectName(QStringLiteral("masterDialogClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white));
    close->setCursor(Qt::PointingHandCursor);
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 4px; }"));
    barRow->addWidget(close);
    column->addWidget(bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 18, 20, 20);
    body->setSpacing(14);
    m_form = new AppForm(this);
    m_inputs = MasterRecordFields::build(m_kind, false, values, this, m_form);
    for (AppTextField *input : m_inputs) {
        body->addWidget(input);
        // The task from submit() is dropped here; the coroutine starts at once and runs on without
        // an owner.
        connect(input, &AppTextField::returnPressed, this, [this] { submit(); });
    }
    m_submit = new BusyButton(editing ? QStringLiteral("UPDATE") : QStringLiteral("SUBMIT"), this);
    m_submit->setObjectName(QStringLiteral("masterDialogSubmit"));
    m_submit->setRingColor(AppTheme::white);
    m_submit->setFixedHeight(44);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    body->addWidget(m_submit);
    column->addLayout(body);
    // Its fields submit on Enter themselves; the close button comes after the form.
    FormKeyboard::install(this, nullptr)->addTrailing(bar);

    // Escape, a click beside the dialog and its close button ask before typed values are lost.
    DiscardGuard::install(this, [this] { return m_saving; });
    connect(close, &QPushButton::clicked, this, [this] { DiscardGuard::closeWhenAllowed(this); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
}

// The arguments are taken by value because this coroutine stays suspended while the dialog is up,
// when a reference to a caller's temporary could already dangle.
QCoro::Task<> MasterRecordDialog::open(QWidget *context, MasterRecordKind kind, bool editing,
                                       QStringList values, MasterWrite write) {
    const std::function<QWidget *(QWidget *)> builder = [kind, editing, values,
                                                         write](QWidget *parent) -> QWidget * {
        return new MasterRecordDialog(kind, editing, values, write, parent);
    };
    DialogOptions options;
    options.cornerRadius = kDialogRadius;
    options.barrierOpacity = 0.45;
    co_await showAppDialog(context, builder, options);
}

QCoro::Task<> MasterRecordDialog::submit() {
    // Enter in a field gets here without the button, so the flag, tested before validation, is
    // what stops a second write while one runs.
    if (m_saving || !m_form->validate())
        co_return;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    // The dialog may be destroyed while the save is awaited; this pointer then turns null and the
    // flag below is left alone.
    QPointer<MasterRecordDialog> self(this);
    m_saving = true;
    QCoro::Task<WriteOutcome> write =
        m_write(root->read<AccountProvider>(), MasterRecordFields::bodyOf(m_kind, m_inputs));
    RecordFormSave::Texts texts{m_kind.savedText, m_kind.failedText};
    std::function<void(bool)> busy = RecordFormSave::busyOf(m_submit);
    QPointer<QWidget> form(this);
    co_await RecordFormSave::run(form, std::move(busy), std::move(write), std::move(texts));
    if (self)
        m_saving = false;
}
