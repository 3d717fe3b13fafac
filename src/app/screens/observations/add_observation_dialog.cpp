/*
 * Lets the user collect observation checkpoints for a vehicle model and saves them in a dialog.
 * Opening it starts a coroutine that waits for the dialog's result and calls the caller's function
 * after a successful save. Inside, the submit step checks the fields, gathers the checkpoints and
 * starts a second coroutine for the write. Both coroutines hold widgets by QPointer, as these can
 * be destroyed during a wait.
 */
#include "screens/observations/add_observation_dialog.h"

#include "core/app_theme.h"
#include "providers/observation_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "screens/observations/observation_checkpoint_fields.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <any>

namespace {

// The texts and lists are taken by value, so they outlast the submit call that started the
// coroutine. It runs at once up to its first wait, so the dialog still exists when its button is
// asked for.
QCoro::Task<> saveObservation(QPointer<AddObservationDialog> dialog,
                              QPointer<ObservationProvider> holder, QString category,
                              QStringList checkpoints, qint64 vehicleModelId) {
    if (!holder)
        co_return;
    // The provider takes a list of vehicle models; this dialog passes the one chosen.
    QList<qint64> ids{vehicleModelId};
    QCoro::Task<WriteOutcome> call =
        holder->addObservation(std::move(category), std::move(checkpoints), std::move(ids));
    RecordFormSave::Texts texts(QStringLiteral("Observation added successfully"),
                                QStringLiteral("Error saving observations"), true);
    // The result must hold a bool, because openAddObservation looks for exactly that type; another
    // type would read as not saved.
    QCoro::Task<> saving = RecordFormSave::run(QPointer<QWidget>(dialog.data()),
                                               RecordFormSave::busyOf(dialog->submitButton()),
                                               std::move(call), std::move(texts), std::any(true));
    co_await std::move(saving);
}

} // namespace

AddObservationDialog::AddObservationDialog(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("addObservationDialog"));
    setFixedWidth(480);
    if (ProviderRoot *root = Providers::of(this))
        m_holder = &root->read<ObservationProvider>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("dialogBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#dialogBar { background: @primary; border-top-left-radius: 8px;"
                       " border-top-right-radius: 8px; }")));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 8, 12);
    barRow->setSpacing(10);
    auto *icon = new QLabel(bar);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("list-checks"), AppTheme::white, 20));
    barRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Add Observation Checkpoints"), bar);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontSubtitle, QFont::Bold));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    barRow->addWidget(title, 1);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    barRow->addWidget(close);
    column->addWidget(bar);
    // Closes without a result, so the caller's function is not run.
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    auto *body = new QVBoxLayout(page);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(16);
    // Made even when there is no provider; the fields then receive no choices.
    m_fields = new ObservationCheckpointFields(ObservationCheckpointFields::Look{}, page);
    if (m_holder) {
        m_fields->setChoices(m_holder->metadata());
        // Opened before the library's choices came (a slow answer) or while they change: the
        // fields follow them, keeping what was chosen.
        connect(m_holder, &ChangeNotifier::changed, this, [this] {
            if (m_holder)
                m_fields->setChoices(m_holder->metadata());
        });
    }
    body->addWidget(m_fields);
    m_submit = new BusyButton(QStringLiteral("SUBMIT"), page);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setFixedHeight(44);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    body->addWidget(m_submit);
    body->addStretch(1);
    // The page is handed over after its layout is set, as QScrollArea requires for the page to be
    // sized properly.
    scroll->setWidget(page);
    // Room for the fields and a few collected checkpoints before the list scrolls.
    scroll->setMinimumHeight(440);
    column->addWidget(scroll, 1);
    connect(m_submit, &QPushButton::clicked, this, &AddObservationDialog::submit);
}

// The checks run from cheap to final, and each one that fails returns before the button goes busy,
// so the dialog stays usable.
void AddObservationDialog::submit() {
    if (m_submit->isBusy() || !m_fields->validate())
        return;
    // Comes before the list is read, so that a checkpoint it adds counts in the check below and is
    // part of the save.
    m_fields->addCheckpoint();
    if (m_fields->checkpoints().isEmpty()) {
        RecordUi::showPlain(this, QStringLiteral("Add at least one checkpoint"));
        return;
    }
    const QString category = m_fields->categoryName();
    if (category.isEmpty())
        return;
    // Set before the coroutine starts, so a second click stops at the busy test above.
    m_submit->setBusy(true);
    // The returned task is dropped on purpose: a QCoro coroutine goes on running after its task
    // object is destroyed.
    saveObservation(this, m_holder, category, m_fields->checkpoints(), m_fields->vehicleModelId());
}

// The corner radius equals the 8 pixels of the title bar's upper corners in the constructor;
// change both together, or the bar no longer fits the dialog's outline. The margins are 20 at the
// sides and 24 above and below.
DialogOptions addObservationDialogOptions() {
    DialogOptions options;
    options.barrierOpacity = 0.45;
    options.cornerRadius = 8;
    options.insetPadding = QMargins(20, 24, 20, 24);
    return options;
}

namespace {

QCoro::Task<> openAddObservation(QPointer<QWidget> caller, std::function<void()> onSaved) {
    // Kept as a local of the coroutine, so the function lives until the dialog has been answered.
    const std::function<QWidget *(QWidget *)> builder = [](QWidget *parent) -> QWidget * {
        return new AddObservationDialog(parent);
    };
    const std::any result =
        co_await showAppDialog(caller.data(), builder, addObservationDialogOptions());
    // The pointer form of any_cast gives null for an empty result or another type, where the value
    // form would throw.
    const bool *saved = std::any_cast<bool>(&result);
    // The caller is tested first, since it may be gone by now and onSaved may refer to it. An
    // empty onSaved is allowed and skipped.
    if (caller && saved && *saved && onSaved)
        onSaved();
}

} // namespace

// Returns as soon as the coroutine first waits, not when the dialog closes; work that depends on
// the save belongs in onSaved.
void showAddObservationDialog(QWidget *caller, std::function<void()> onSaved) {
    openAddObservation(caller, std::move(onSaved));
}
