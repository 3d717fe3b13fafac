/*
 * Shows the shared checkpoint fields as a scrollable page inside the app's frame and sends them to
 * the observation provider as one save. On first show it fills the choices from the metadata
 * already held, then asks for a fetch once the event loop runs again. submit() checks the input in
 * steps and marks the button busy before it starts the save() coroutine. That coroutine passes the
 * provider's call and the result messages to RecordFormSave::run().
 */
#include "screens/observations/observation_form_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/observation_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/record_list_parts.h"
#include "screens/observations/observation_checkpoint_fields.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The last two settings shift work to other code: a repeated checkpoint is cleared from its field,
// and a category of only blanks passes the field check, so submit() has to catch it.
ObservationCheckpointFields::Look observationFormLook() {
    ObservationCheckpointFields::Look look;
    look.labelWidth = 200;
    look.requiredMark = QStringLiteral("*");
    look.vehicleHint = QStringLiteral("Select Vehicle Name");
    look.categoryHint = QStringLiteral("Select Category Name");
    look.plusSize = 48;
    look.tickIcons = false;
    look.keepRepeatInField = false;
    look.trimTypedCategory = false;
    return look;
}

} // namespace

ObservationFormScreen::ObservationFormScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("observationFormScreen"));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("observationFormPage"));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 20, 24, 24);
    auto *content = new QWidget(page);
    content->setMaximumWidth(800);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *back = new QToolButton(content);
    back->setObjectName(QStringLiteral("formBack"));
    back->setToolTip(QStringLiteral("Back"));
    back->setIcon(AppIcon::icon(QStringLiteral("arrow-left"), AppTheme::primary, 22));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    heading->addWidget(back);
    auto *title = new QLabel(QStringLiteral("Add Observation Checkpoints"), content);
    title->setObjectName(QStringLiteral("formHeading"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontDisplay, QFont::Bold));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @primary;")));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    connect(back, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });

    m_fields = new ObservationCheckpointFields(observationFormLook(), content);
    column->addWidget(m_fields);
    m_submit = new BusyButton(QStringLiteral("SUBMIT"), content);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setFixedHeight(48);
    m_submit->setRingColor(AppTheme::white);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_submit, AppTheme::ButtonStyle::Primary);
    column->addWidget(m_submit);
    column->addStretch(1);
    // Up to 800 pixels wide, at the left; the rest of the row stays empty.
    outer->addWidget(content, 100);
    // The factors 100 and 1 give the content nearly all the width until its maximum stops it. With
    // 1352 pixels available the content gets 800 and the stretch about 552; with 652 the content
    // gets about 645.
    outer->addStretch(1);
    scroll->setWidget(page);
    connect(m_submit, &QPushButton::clicked, this, &ObservationFormScreen::submit);

    AppScaffold::Fields fields;
    fields.currentRoute = Routes::observationLibrary;
    fields.title = QStringLiteral("Add Observation Checkpoints");
    fields.body = scroll;
    RecordListParts::frame(this, std::move(fields));
}

// The result can be null, so each caller tests it before use. showChoices is handed over together
// with m_holder as the member function to run for the provider being followed.
ObservationProvider *ObservationFormScreen::holder() {
    return RecordListParts::followHolder(this, m_holder, &ObservationFormScreen::showChoices);
}

// Qt sends a show event each time the page becomes visible, for example after it was hidden.
// m_started limits the first fill and the fetch to one run.
void ObservationFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    showChoices();
    // A zero timer fires only after control returns to the event loop, so the fetch doesn't hold
    // up this show event. With the page as context object, the call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (ObservationProvider *library = holder())
            library->fetchMetadata();
    });
}

void ObservationFormScreen::showChoices() {
    if (ObservationProvider *library = holder())
        m_fields->setChoices(library->metadata());
}

void ObservationFormScreen::submit() {
    if (m_submit->isBusy() || !m_fields->validate())
        return;
    // Text still standing in the checkpoint field counts as entered: with "Brakes" listed and
    // "Tyres" typed, both are sent. The result is ignored because a blank field is fine as long as
    // the list has entries. It runs after validate(), so a failed check leaves the list alone.
    m_fields->addCheckpoint();
    if (m_fields->checkpoints().isEmpty()) {
        RecordUi::showPlain(this, QStringLiteral("Please add at least one check point"));
        return;
    }
    const QString category = m_fields->categoryName();
    // Reached when the typed category is only blanks: "   " passes the field check under this
    // page's look but is trimmed to nothing here.
    if (category.isEmpty()) {
        RecordUi::showPlain(this, QStringLiteral("Please select or enter a category name"));
        return;
    }
    // Set before the save starts, so a second click meanwhile stops at the isBusy() test above.
    m_submit->setBusy(true);
    save(this, category, m_fields->checkpoints(), m_fields->vehicleModelId());
}

// Static, with its arguments taken by value, because a coroutine can outlive both the caller's
// locals and the page. The QPointer turns null if the page is destroyed, where a plain this
// pointer would dangle.
QCoro::Task<> ObservationFormScreen::save(QPointer<ObservationFormScreen> page, QString category,
                                          QStringList checkpoints, qint64 vehicleModelId) {
    QPointer<ObservationProvider> library = page ? page->holder() : nullptr;
    if (!library)
        co_return;
    // The provider takes a list of models, so the single id is wrapped; "General" goes as a list
    // holding 0.
    QList<qint64> ids{vehicleModelId};
    QCoro::Task<WriteOutcome> call =
        library->addObservation(std::move(category), std::move(checkpoints), std::move(ids));
    RecordFormSave::Texts texts(
        QStringLiteral("Observation Library Checkpoints added successfully"),
        QStringLiteral("Error saving observations"), true);
    // page can be read here because library is non-null only if page was, and nothing has been
    // awaited since that check.
    QCoro::Task<> saving =
        RecordFormSave::run(QPointer<QWidget>(page.data()), RecordFormSave::busyOf(page->m_submit),
                            std::move(call), std::move(texts));
    co_await std::move(saving);
}
