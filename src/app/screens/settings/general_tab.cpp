/*
 * Shows the general settings in a form and writes them back, switching a stack between a loading
 * page, a failure page and the form. Each change notice from the store runs refresh, which copies
 * newly arrived settings into the inputs the user has not touched, then redraws the place lists
 * and the two pictures. The chosen country, state and city live in id members, and the dropdowns
 * only mirror them. UPDATE gathers the inputs, those ids and the picked picture paths into one
 * write. After a successful write the record of touched inputs is dropped and the form is filled
 * again.
 */
#include "screens/settings/general_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "platform/file_picker.h"
#include "platform/plugin_registry.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/place_items.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/field_validators.h"
#include "ui/network_image_view.h"
#include "ui/snack_bar_host.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString generalRequiredText = QStringLiteral("This field is required");

// Dropdowns carry their values as text while the settings hold numbers: id 42 becomes "42", and no
// id stays no value, which leaves the dropdown without a choice.
std::optional<QString> idText(const std::optional<qint64> &id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

// The way back from idText: "42" gives 42, while no value, an empty text or "abc" gives no id.
std::optional<qint64> idOf(const std::optional<QString> &value) {
    if (!value)
        return std::nullopt;
    // toLongLong returns 0 for text it cannot read, so only the flag tells a failed conversion
    // from a real 0.
    bool ok = false;
    const qint64 id = value->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

AppTextField *textInput(const QString &name, bool required, QWidget *parent) {
    auto *field = new AppTextField(parent);
    field->setObjectName(name);
    if (required)
        field->setValidator(FieldValidators::required(generalRequiredText));
    return field;
}

} // namespace

// The form has to be built before the store is connected and refresh runs, because refresh reaches
// into the frame, the dropdowns, the previews and the failure notes without checking them for
// null. The closing refresh call shows settings the store may already hold, for which no further
// change notice need come.
GeneralTab::GeneralTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("generalTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_loading = RecordUi::centredProgress(m_stack);
    m_stack->addWidget(m_loading);

    m_failure = new QWidget(m_stack);
    auto *failure = new QVBoxLayout(m_failure);
    failure->addStretch(1);
    QLabel *failureText = RecordUi::centredText(QString(), m_failure);
    failureText->setObjectName(QStringLiteral("generalLoadFailure"));
    failureText->setWordWrap(true);
    failure->addWidget(failureText);
    auto *retry = new QPushButton(QStringLiteral("Retry"), m_failure);
    retry->setObjectName(QStringLiteral("generalRetry"));
    AppTheme::setButtonStyle(retry, AppTheme::ButtonStyle::Primary);
    // The store is held through a QPointer and may go before the tab does, so it is checked at the
    // time of the click.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_store)
            m_store->fetchSettings();
    });
    failure->addWidget(retry, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    m_stack->addWidget(m_failure);

    m_stack->addWidget(buildForm());
    connect(&store, &ChangeNotifier::changed, this, &GeneralTab::refresh);
    refresh();
}

QWidget *GeneralTab::buildForm() {
    m_frame = SettingsRows::tabFrame(QStringLiteral("UPDATE"), m_stack);
    m_form = new AppForm(m_frame);
    QWidget *card = m_frame->card();
    SettingsRows::addHeading(m_frame, QStringLiteral("BUSINESS INFORMATION"));

    m_name = textInput(QStringLiteral("generalSystemName"), true, card);
    m_year = textInput(QStringLiteral("generalStartYear"), false, card);
    m_year->setInputKind(AppTextField::InputKind::Digits);
    m_phone = textInput(QStringLiteral("generalPhone"), true, card);
    m_phone->setInputKind(AppTextField::InputKind::Phone);
    m_email = textInput(QStringLiteral("generalEmail"), true, card);
    m_email->setInputKind(AppTextField::InputKind::Email);
    m_address = textInput(QStringLiteral("generalAddress"), true, card);
    m_address->setMultiLine(4);
    // An edited field enters m_touched, and fillFromStore then leaves it alone when the store
    // reads the settings again.
    for (AppTextField *field : {m_name, m_year, m_phone, m_email, m_address}) {
        connect(field, &AppTextField::textEdited, this, [this, field] { m_touched.insert(field); });
        m_form->addField(field);
    }
    m_country = new AppDropdown(card);
    m_country->setObjectName(QStringLiteral("generalCountry"));
    m_country->setValidator(FieldValidators::required(generalRequiredText));
    m_state = new AppDropdown(card);
    m_state->setObjectName(QStringLiteral("generalState"));
    m_city = new AppDropdown(card);
    m_city->setObjectName(QStringLiteral("generalCity"));
    // Of the three place dropdowns only the country has a validator and joins the form. State and
    // city may stay empty.
    m_form->addField(m_country);

    // The cascade: a new country empties state and city, a new state the city.
    connect(m_country, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        // The country stands in m_touched for all three places, and the state and city handlers
        // insert it too. The three ids belong together, so a later load must not replace one of
        // them under a choice the user made in another.
        m_touched.insert(m_country);
        m_countryId = idOf(value);
        m_stateId.reset();
        m_cityId.reset();
        // The cleared state and city are shown at once, before the states of the new country are
        // asked for. With no valid country there is nothing to fetch.
        refreshPlaces();
        if (m_store && m_countryId)
            m_store->fetchStates(*m_countryId);
    });
    connect(m_state, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_touched.insert(m_country);
        m_stateId = idOf(value);
        m_cityId.reset();
        refreshPlaces();
        if (m_store && m_stateId)
            m_store->fetchCities(*m_stateId);
    });
    connect(m_city, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_touched.insert(m_country);
        m_cityId = idOf(value);
    });

    m_logo = buildPicture(QStringLiteral("generalLogo"));
    m_cover = buildPicture(QStringLiteral("generalCover"));
    connect(m_logo.box, &QPushButton::clicked, this, [this] { pickPicture(true); });
    connect(m_cover.box, &QPushButton::clicked, this, [this] { pickPicture(false); });

    const auto row = [this](const char *label, bool required, QWidget *input) {
        SettingsRows::addRow(m_frame, QString::fromUtf8(label), required, input);
    };
    row("System Name", true, m_name);
    row("Starting Year", false, m_year);
    row("Phone Number", true, m_phone);
    row("Email", true, m_email);
    row("Address", true, m_address);
    row("Country", true, m_country);
    row("State", false, m_state);
    row("City", false, m_city);
    // The pick button and the preview were made as children of the card. Here they move into an
    // area of their own, so that one row can hold both, one above the other.
    for (auto [label, picture] :
         {std::pair{"Logo Image", &m_logo}, std::pair{"Cover Image", &m_cover}}) {
        auto *area = new QWidget(card);
        auto *column = new QVBoxLayout(area);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(8);
        picture->box->setParent(area);
        picture->preview->setParent(area);
        column->addWidget(picture->box);
        column->addWidget(picture->preview);
        row(label, false, area);
    }
    // A place list that could not be loaded says so under its field; the stored place stays.
    m_statesFailure =
        ChoiceLoadFailure::attach(m_state, QStringLiteral("The states could not be loaded."));
    m_citiesFailure =
        ChoiceLoadFailure::attach(m_city, QStringLiteral("The cities could not be loaded."));
    connect(m_statesFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_store && m_countryId)
            m_store->fetchStates(*m_countryId);
    });
    connect(m_citiesFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_store && m_stateId)
            m_store->fetchCities(*m_stateId);
    });
    m_frame->addButtons();
    m_frame->submitButton()->setStyleSheet(AppTheme::sheet(QStringLiteral("border-radius: 0px;")));
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    return m_frame;
}

// Makes the pick button and the hidden preview for one picture. It places them on m_frame's card,
// so the frame must exist first. The name gets a suffix for each widget: "generalLogo" gives
// "generalLogoPick" and "generalLogoPreview".
GeneralTab::Picture GeneralTab::buildPicture(const QString &name) {
    Picture picture;
    picture.box =
        new QPushButton(AppIcon::icon(QStringLiteral("upload"), AppTheme::mutedIcon, 22),
                        QStringLiteral("Drag and drop a file here or click"), m_frame->card());
    picture.box->setObjectName(name + QStringLiteral("Pick"));
    picture.box->setCursor(Qt::PointingHandCursor);
    picture.box->setMinimumHeight(72);
    picture.box->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QPushButton { background: @white; color: @mutedText; border: 1px solid "
                       "@border; border-radius: 8px; }")));
    picture.preview = new NetworkImageView(m_frame->card());
    picture.preview->setObjectName(name + QStringLiteral("Preview"));
    picture.preview->setFixedHeight(120);
    picture.preview->setFit(NetworkImageView::Fit::Contain);
    picture.preview->setStyleSheet(AppTheme::sheet(QStringLiteral("border: 1px solid @border;")));
    picture.preview->hide();
    return picture;
}

// Picks the page to show. Settings once held win over a failed load, so a reload that fails leaves
// the form and its typed input in view. The failure page needs a load that has ended, has failed
// and is not running again, which means that a retry goes back to the progress page.
void GeneralTab::refresh() {
    if (!m_store)
        return;
    const bool held = m_store->settings().has_value();
    if (held) {
        fillFromStore();
        m_stack->setCurrentWidget(m_frame);
    } else if (m_store->loadEnded() && m_store->loadFailed() && !m_store->isLoading()) {
        const QString reason = m_store->message().value_or(QString());
        // The label is found by the object name given in the constructor. The result is used
        // without a null check, so the two names have to change together.
        m_failure->findChild<QLabel *>(QStringLiteral("generalLoadFailure"))
            ->setText(QStringLiteral("The settings could not be loaded.") +
                      (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
        m_stack->setCurrentWidget(m_failure);
    } else {
        m_stack->setCurrentWidget(m_loading);
    }
    refreshPlaces();
    showPicture(m_logo, m_store->logoUrl());
    showPicture(m_cover, m_store->coverUrl());
}

// Fills every input the user has not changed from settings that arrived since the last fill.
void GeneralTab::fillFromStore() {
    const GeneralSettingModel &settings = *m_store->settings();
    // An empty m_filledFrom compares unequal to any settings, so the first fill goes through.
    // Later notices that bring the same settings, such as an arriving state list, stop here.
    if (m_filledFrom == settings)
        return;
    const std::pair<AppTextField *, std::optional<QString>> texts[] = {
        {m_name, settings.systemName},   {m_year, settings.startingYear},
        {m_phone, settings.phoneNumber}, {m_email, settings.email},
        {m_address, settings.address},
    };
    for (const auto &[field, value] : texts) {
        // A value missing from the settings empties the field, so nothing from an earlier fill
        // remains.
        if (!m_touched.contains(field))
            field->setText(value.value_or(QString()));
    }
    m_paypalId = settings.paypalId.value_or(QString());
    // Tells whether the place lists need loading for the stored ids. With country 1 and state 5
    // filled before, settings with state 7 fetch both lists again, while a change of city alone
    // fetches neither. The test for an earlier fill comes first because the others read through
    // the optional.
    const bool placesChanged = !m_filledFrom || m_filledFrom->countryId != settings.countryId ||
                               m_filledFrom->stateId != settings.stateId;
    if (!m_touched.contains(m_country)) {
        m_countryId = settings.countryId;
        m_stateId = settings.stateId;
        m_cityId = settings.cityId;
        if (placesChanged && m_countryId)
            m_store->fetchStates(*m_countryId);
        if (placesChanged && m_stateId)
            m_store->fetchCities(*m_stateId);
    }
    m_filledFrom = settings;
}

// Brings the three dropdowns in line with the store's lists and the chosen ids. The ids are the
// source and the dropdowns follow, so an id must be changed before this is called.
void GeneralTab::refreshPlaces() {
    if (!m_store)
        return;
    const std::tuple<AppDropdown *, const QList<Json> *, std::optional<qint64>> lists[] = {
        {m_country, &m_store->countries(), m_countryId},
        {m_state, &m_store->states(), m_stateId},
        {m_city, &m_store->cities(), m_cityId},
    };
    for (const auto &[dropdown, places, chosen] : lists) {
        const QList<DropdownItem> items = placeItems(*places);
        // Items are replaced only when they differ, since this runs on each change notice. The
        // value is set every time, because the choice can change while the list stays the same.
        if (dropdown->items() != items)
            dropdown->setItems(items);
        dropdown->setValue(idText(chosen));
    }
    // The argument selects the list: false asks about the states, true about the cities.
    m_statesFailure->setFailed(m_store->placesFailure(false).has_value());
    m_citiesFailure->setFailed(m_store->placesFailure(true).has_value());
}

// Decides what a preview shows: a picked file comes before the stored picture, and with neither
// the preview is hidden. The pick is kept until a save succeeds, so a change notice in between
// does not bring the old picture back.
void GeneralTab::showPicture(Picture &picture, const std::optional<QString> &storedUrl) {
    if (picture.picked) {
        // The picked file is not drawn: a generic picture stands for it until it is saved.
        picture.preview->setSource(QString());
        picture.preview->setPlaceholderIcon(QStringLiteral("image"));
        picture.preview->show();
    } else if (storedUrl && !storedUrl->isEmpty()) {
        picture.preview->setPlaceholderIcon(QStringLiteral("image-off"));
        // An unchanged address is not set again, as refresh passes here on each change notice.
        if (picture.preview->source() != *storedUrl)
            picture.preview->setSource(*storedUrl);
        picture.preview->show();
    } else {
        picture.preview->hide();
    }
}

// Waits for the file picker and keeps the first path chosen. Cancelling gives an empty list and
// leaves an earlier pick as it was.
QCoro::Task<> GeneralTab::pickPicture(bool logo) {
    QPointer<GeneralTab> self(this);
    try {
        FilePicker::Options options;
        options.kind = FilePicker::Kind::Image;
        const QStringList paths =
            co_await PluginRegistry::instance().filePicker().pickFiles(options);
        // The tab may be destroyed while the picker is open. self is tested first because m_store
        // is a member and may be read only if the tab still exists.
        if (!self || paths.isEmpty() || !m_store)
            co_return;
        Picture &picture = logo ? m_logo : m_cover;
        picture.picked = paths.first();
        showPicture(picture, logo ? m_store->logoUrl() : m_store->coverUrl());
    } catch (const std::exception &) {
        // No picker, or it failed: nothing is picked.
    }
}

// Sends the form as one write. A second click during a running save, a store that has gone or an
// input that fails validation ends it before anything is sent.
QCoro::Task<> GeneralTab::save() {
    if (m_saving || !m_store || !m_form->validate())
        co_return;
    QPointer<GeneralTab> self(this);
    m_saving = true;

    // The default password and the currency belong to the OTHER tab: left out, they keep their
    // stored values.
    RecordFormRows<GeneralSettingModel> rows(SettingsRows::generalSettingRows(), true);
    // Each field is handed over under its object name from buildForm, so renaming one there also
    // changes the name given to the rows here.
    for (AppTextField *field : {m_name, m_year, m_phone, m_email, m_address})
        rows.adopt(field->objectName(), field);
    GeneralSettingModel sent;
    rows.readInto(sent);
    // These four have no text field to be read from: the PayPal id was put aside by fillFromStore,
    // and the place ids come from the members, not from the dropdowns.
    sent.paypalId = m_paypalId.trimmed();
    sent.countryId = m_countryId;
    sent.stateId = m_stateId;
    sent.cityId = m_cityId;
    Json body = SettingsRows::generalSettingBody(sent, true);

    RecordFormSave::Texts texts;
    texts.failedPrefix = QStringLiteral("Error updating settings: ");
    texts.announce = [](QWidget *page) {
        showSnackBar(page, QStringLiteral("General Settings updated successfully"),
                     AppTheme::accent);
    };
    // The picked paths go along with the body. A picture without a new pick passes an empty
    // optional.
    QCoro::Task<WriteOutcome> write =
        m_store->saveSettings(std::move(body), m_logo.picked, m_cover.picked);
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(QPointer<QWidget>(this), RecordFormSave::busyOf(m_frame),
                                   std::move(write), std::move(texts));
    const bool saved = co_await std::move(saving);
    // The tab can be closed while the write runs, so no member may be touched before this check.
    if (!self)
        co_return;
    m_saving = false;
    // After a failed save the picks and the touched marks stay, so the user's input survives a
    // reload and can be sent again.
    if (saved) {
        // Saved pictures are the server's now: the next UPDATE sends none again.
        m_logo.picked.reset();
        m_cover.picked.reset();
        m_touched.clear();
        // Forgetting the last fill makes refresh copy the values even if the store's settings
        // equal those filled before. For example, a name typed with spaces around it is replaced
        // by the name as the store holds it.
        m_filledFrom.reset();
        refresh();
    }
}
