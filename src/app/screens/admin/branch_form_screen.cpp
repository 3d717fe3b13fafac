/*
 * Adds or edits a branch on one form; whether a branch was passed in decides the mode, the field
 * keys and the write. The chosen country, state and city live in three id members, and the
 * dropdowns are redrawn from them whenever refreshChoices() runs. Choosing a place clears the
 * levels below it and asks the provider for the next list. Saving validates the form, builds a
 * local record and a JSON body from the same input, and hands the running write to RecordFormSave,
 * which reports the result.
 */
#include "screens/admin/branch_form_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/branch_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/place_items.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_save.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/snack_bar_host.h"
#include "widgets/place_choices.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The dropdowns hold their values as text, so ids are converted here on the way in and with
// toLongLong() on the way back.
std::optional<QString> branchIdText(std::optional<qint64> id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

// The dropdown's shown text for its value, none without one.
std::optional<QString> branchPlaceName(const AppDropdown *dropdown) {
    const std::optional<DropdownItem> item = dropdown->selectedItem();
    return item ? std::optional<QString>(item->text) : std::nullopt;
}

} // namespace

// Describes the inputs for both modes. It reads m_branch, so that member must be set before the
// constructor calls this.
QList<FormRow<BranchModel>> BranchFormScreen::rows() {
    using Row = FormRow<BranchModel>;
    using Input = FormInput<BranchModel>;
    // Every input made by this helper is required: the label gets a star, while the error message
    // uses the label without it.
    const auto text = [](const char *name, const QString &label, const char *hint,
                         const char *key) {
        return Input::text(QString::fromLatin1(name), label + QStringLiteral(" *"))
            .withHint(QString::fromLatin1(hint))
            .required(QStringLiteral("Please enter ") + label)
            .sentAsText(key);
    };
    Input address =
        text("branchAddress", QStringLiteral("Address"), "Enter address", "branch_address")
            .member(&BranchModel::address);
    address.kind = FormInputInfo::Kind::MultiLine;
    address.lines = 2;
    // The branch name is sent as "branch_name" on an edit but as "branchname" on an add; the other
    // keys are the same in both modes.
    return {
        Row::section(QStringLiteral("BRANCH INFORMATION"), QString()),
        Row::pair(text("branchName", QStringLiteral("Branch Name"), "Enter branch name",
                       m_branch ? "branch_name" : "branchname")
                      .member(&BranchModel::branchName),
                  text("branchPhone", QStringLiteral("Contact Number"), "Enter contact number",
                       "contact_number")
                      .member(&BranchModel::contactNumber)),
        Row::pair(text("branchEmail", QStringLiteral("Email"), "Enter email", "branch_email")
                      .member(&BranchModel::email),
                  Input::custom(QStringLiteral("branchImage"), QStringLiteral("Image"))),
        Row::pair(Input::dropdown(QStringLiteral("branchCountry"), QStringLiteral("Country *"))
                      .withHint(QStringLiteral("Select Country"))
                      .checkedBy([this](const QString &) -> std::optional<QString> {
                          // Tests the stored id, not the dropdown's text, at the moment of
                          // validation. State and city have no such check and may stay empty.
                          if (!m_countryId)
                              return QStringLiteral("Please select Country");
                          return std::nullopt;
                      }),
                  Input::dropdown(QStringLiteral("branchState"), QStringLiteral("State"))
                      .withHint(QStringLiteral("Select State"))),
        Row::pair(Input::dropdown(QStringLiteral("branchCity"), QStringLiteral("Town/City"))
                      .withHint(QStringLiteral("Select City")),
                  std::move(address)),
    };
}

// Only the stored picture shows: no picture can be chosen or sent from here.
QWidget *BranchFormScreen::pictureBox(QWidget *parent) const {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Image"), box);
    label->setFont(RecordListParts::rowFont(AppTheme::fontBody, false));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label;")));
    column->addWidget(label);
    // A missing address and an empty one both lead to the "No picture" label.
    if (m_branch && m_branch->branchImageUrl && !m_branch->branchImageUrl->isEmpty()) {
        auto *picture = new NetworkImageView(box);
        picture->setObjectName(QStringLiteral("branchPicture"));
        picture->setFixedSize(50, 50);
        picture->setCornerRadius(4);
        picture->setSource(*m_branch->branchImageUrl);
        column->addWidget(picture);
    } else {
        auto *none = new QLabel(QStringLiteral("No picture"), box);
        none->setObjectName(QStringLiteral("branchNoPicture"));
        none->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        column->addWidget(none);
    }
    column->addStretch(1);
    return box;
}

BranchFormScreen::BranchFormScreen(std::optional<BranchModel> branch, QWidget *parent)
    : QWidget(parent)
    , m_branch(std::move(branch))
    , m_rows(rows(), m_branch.has_value()) {
    setObjectName(QStringLiteral("branchFormScreen"));
    const bool editing = m_branch.has_value();
    m_form = new AppForm(this);
    m_frame = new RecordFormFrame(QString(), QStringLiteral("SUBMIT"), false);
    m_frame->setTopBarVisible(false);
    m_frame->setCardMaximumWidth(1000);
    // The image row is the form's only custom input, so the callback can ignore which input it is
    // asked for and return the picture box.
    m_rows.placeOn(m_frame, m_form,
                   [this](const FormInput<BranchModel> &, const QString &, QWidget *parent) {
                       return pictureBox(parent);
                   });
    m_country = m_rows.inputAs<AppDropdown>(QStringLiteral("branchCountry"));
    m_state = m_rows.inputAs<AppDropdown>(QStringLiteral("branchState"));
    m_city = m_rows.inputAs<AppDropdown>(QStringLiteral("branchCity"));
    m_frame->addButtons();
    // The retry asks for the countries again only if they failed, then passes the ids chosen at
    // that moment to the shared retry. The ids are read through this on each click, so later
    // choices count.
    m_placeFailures = PlaceChoices::failureLines(m_country, m_state, m_city, [this] {
        if (BranchProvider *places = holder(); places && places->metadataFailed)
            places->fetchMetadata();
        PlaceChoices::retry(holder(), m_countryId, m_stateId);
    });

    if (editing) {
        m_rows.fill(*m_branch);
        m_countryId = m_branch->countryId;
        m_stateId = m_branch->stateId;
        m_cityId = m_branch->cityId;
        // Pairs a saved id with its saved name, so a place can be named even while its list is not
        // loaded. A missing name becomes an empty text.
        const auto held = [](const std::optional<qint64> &id, const std::optional<QString> &name) {
            HeldChoice choice;
            choice.value = branchIdText(id);
            choice.name = name.value_or(QString());
            return choice;
        };
        m_heldCountry = held(m_countryId, m_branch->countryName);
        m_heldState = held(m_stateId, m_branch->stateName);
        m_heldCity = held(m_cityId, m_branch->cityName);
    }

    connect(m_country, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        // A new country makes all three held places outdated, since the saved state and city
        // belong to the old country. A new state leaves the country's mark alone, and a new city
        // marks only itself.
        m_heldCountry.touched = m_heldState.touched = m_heldCity.touched = true;
        m_countryId = value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
        // The lower ids go before the new states are requested. Otherwise a save could send the
        // new country with a state of the old one. With the country cleared, nothing is fetched.
        m_stateId.reset();
        m_cityId.reset();
        m_state->setValue(std::nullopt);
        m_city->setValue(std::nullopt);
        if (BranchProvider *places = holder(); places && m_countryId)
            places->fetchStates(*m_countryId);
    });
    connect(m_state, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_heldState.touched = m_heldCity.touched = true;
        m_stateId = value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
        // The city depends on the state, so it is dropped here while the country stays.
        m_cityId.reset();
        m_city->setValue(std::nullopt);
        if (BranchProvider *places = holder(); places && m_stateId)
            places->fetchCities(*m_stateId);
    });
    connect(m_city, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_heldCity.touched = true;
        m_cityId = value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
    });
    connect(m_frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    // An edit shows the states of its country and the cities of its state.
    m_frame->follow({[this](ProviderRoot &root) {
                         m_holder = &root.read<BranchProvider>();
                         return QList<ChangeNotifier *>{m_holder};
                     },
                     [this] { refreshChoices(); }, [this] { loadCascade(); }});

    AppScaffold::Fields frame;
    frame.currentRoute = QStringLiteral("/branch");
    frame.title = editing ? QStringLiteral("Edit Branch") : QStringLiteral("Add Branch");
    frame.body = m_frame;
    RecordListParts::frame(this, std::move(frame));
}

BranchFormScreen::~BranchFormScreen() = default;

// Null until the first callback given to follow() has run, so callers test the result before they
// use it.
BranchProvider *BranchFormScreen::holder() {
    return m_holder;
}

QCoro::Task<> BranchFormScreen::loadCascade() {
    // The screen or the provider can be destroyed during any of the waits below. Both are
    // therefore held by guarded pointers and tested again after each wait, before a member is
    // touched.
    QPointer<BranchFormScreen> self(this);
    QPointer<BranchProvider> places = holder();
    const std::optional<qint64> country = m_countryId;
    const std::optional<qint64> state = m_stateId;
    if (!places)
        co_return;
    // Countries that failed to load are asked for once more, and their line shows if they fail
    // again (a failed load tells no one).
    if (places->metadataFailed && !places->metadata) {
        co_await places->fetchMetadata();
        if (!self || !places)
            co_return;
        refreshChoices();
    }
    // An add has no country at the start and ends here. An edit with country 3 and state 12 asks
    // for the states of 3, waits, then asks for the cities of 12.
    if (!country)
        co_return;
    co_await places->fetchStates(*country);
    if (!self || !places || !state)
        co_return;
    co_await places->fetchCities(*state);
}

// Brings the dropdowns in line with the provider's lists and the three id members. It changes no
// id, so it can run on each notification without losing a choice.
void BranchFormScreen::refreshChoices() {
    const BranchProvider *places = m_holder;
    if (!places)
        return;
    // Without metadata the loaded list is empty, and only the held country can add to it.
    const QList<DropdownItem> countries = m_heldCountry.shownItems(
        placeItems(places->metadata ? places->metadata->countries : QList<Json>()), false);
    const QList<DropdownItem> states =
        m_heldState.shownItems(placeItems(places->states), places->statesFailed);
    const QList<DropdownItem> cities =
        m_heldCity.shownItems(placeItems(places->cities), places->citiesFailed);
    // A failed reload shows no country failure as long as earlier metadata is still there to
    // choose from.
    m_placeFailures.show(places, places->metadataFailed && !places->metadata);
    // Items are replaced only when they differ, so a notification about something else leaves the
    // list in place.
    if (m_country->items() != countries)
        m_country->setItems(countries);
    if (m_state->items() != states)
        m_state->setItems(states);
    if (m_city->items() != cities)
        m_city->setItems(cities);
    // The values are set after the items, so that each id is matched against the new list.
    m_country->setValue(branchIdText(m_countryId));
    m_state->setValue(branchIdText(m_stateId));
    m_city->setValue(branchIdText(m_cityId));
}

std::optional<qint64> BranchFormScreen::idOf(const AppDropdown *dropdown) {
    const std::optional<QString> value = dropdown->value();
    return value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
}

Json BranchFormScreen::body() const {
    Json body = Json::object();
    // Only the four typed inputs are named here; the place ids are added below and the picture is
    // not sent.
    m_rows.writeInto(body, {"branchName", "branchPhone", "branchEmail", "branchAddress"});
    // A place goes when chosen, and as null only when an edit cleared the held one.
    const auto id = [](const std::optional<qint64> &chosen,
                       const std::optional<qint64> &held) -> std::optional<Json> {
        if (chosen)
            return Json(*chosen);
        if (held)
            return Json(nullptr); // cleared: the server drops the old one
        return std::nullopt;
    };
    // Say the branch was stored with country 3, state 12 and city 40, and the user picks country 7
    // and nothing more. Country goes as 7, state and city as null, because the change cleared
    // them. On an add nothing is held, so an unchosen place is left out of the body.
    PlaceChoices::PlaceIds{id(m_countryId, m_branch ? m_branch->countryId : std::nullopt),
                           id(m_stateId, m_branch ? m_branch->stateId : std::nullopt),
                           id(m_cityId, m_branch ? m_branch->cityId : std::nullopt)}
        .writeInto(body);
    return body;
}

namespace {

// An edit, then (once the server has it) the list again: the names of the places come from the
// server.
QCoro::Task<WriteOutcome> updateAndReload(QPointer<BranchProvider> branches, QString id,
                                          BranchModel edited, Json sent, bool onServer) {
    const WriteOutcome outcome =
        co_await branches->updateBranch(std::move(id), std::move(edited), std::move(sent));
    // The provider is tested again because it may have gone during the wait. The reload is started
    // but not awaited, so the outcome returns at once. A failed write or a branch unknown to the
    // server causes no reload.
    if (outcome.ok && onServer && branches)
        branches->fetchBranches();
    co_return outcome;
}

} // namespace

QCoro::Task<> BranchFormScreen::save() {
    QPointer<BranchProvider> branches = holder();
    // A save already under way, a failed check or a missing provider ends the call before anything
    // is built. Testing busy first also keeps a second click from sending the branch twice.
    if (m_frame->isBusy() || !m_form->validate() || !branches)
        co_return;
    BranchModel typed;
    // Fills in only the typed texts; the places are taken from the id members further down.
    m_rows.readInto(typed);
    const bool adding = !m_branch;
    // An add counts as going to the server. An edit does so only if the store recognises the
    // branch's id as one of the server's; this decides both the reload and the message.
    const bool onServer = adding || branches->branchStore().isServerId(m_branch->id);
    QCoro::Task<WriteOutcome> write;
    if (adding) {
        // The new record needs an id before the server has given one, so it is made from the
        // current time in milliseconds and used as the branch code too.
        const QString id =
            QStringLiteral("BR-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        BranchModel local(id, typed.branchName, typed.contactNumber, typed.email, typed.address,
                          m_countryId, m_stateId, m_cityId);
        local.branchCode = id;
        local.countsUnknown = true;
        // The names come from the dropdowns' shown text, so the local record can be displayed
        // without waiting for the server's names.
        local.countryName = branchPlaceName(m_country);
        local.stateName = branchPlaceName(m_state);
        local.cityName = branchPlaceName(m_city);
        write = branches->addBranch(std::move(local), body());
    } else {
        // Starts from the stored branch, so that what the form does not show is carried over.
        BranchModel edited =
            m_branch->copyWith(typed.address, typed.branchName, typed.contactNumber, typed.email);
        // Assigned directly rather than through copyWith(), so a cleared place really becomes
        // empty in the record.
        edited.countryId = m_countryId;
        edited.stateId = m_stateId;
        edited.cityId = m_cityId;
        edited.countryName = branchPlaceName(m_country);
        edited.stateName = branchPlaceName(m_state);
        edited.cityName = branchPlaceName(m_city);
        // The coroutine starts as soon as it is called, so the write is already running when it is
        // handed to RecordFormSave below. The body is built before that, from the ids as they are
        // now.
        write = updateAndReload(branches, m_branch->id, std::move(edited), body(), onServer);
    }
    RecordFormSave::Texts texts;
    texts.failed = QStringLiteral("not saved");
    texts.failedPrefix = QStringLiteral("Error saving branch: ");
    // Captures two flags and not the screen, so the message does not depend on the form still
    // being open; the window to show it on is passed in.
    texts.announce = [adding, onServer](QWidget *window) {
        if (!onServer)
            RecordUi::showPlain(window, QStringLiteral("Branch updated on this computer only: it "
                                                       "is not on the server yet"));
        else
            showSnackBar(window,
                         adding ? QStringLiteral("Branch created successfully")
                                : QStringLiteral("Branch updated successfully"),
                         AppTheme::accent);
    };
    co_await RecordFormSave::run(this, RecordFormSave::busyOf(m_frame), std::move(write),
                                 std::move(texts));
}
