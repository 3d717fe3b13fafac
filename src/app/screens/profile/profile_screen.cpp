/*
 * Shows the profile held by ProfileProvider as a picture band above an editable form, with a
 * spinner page in its place while a load runs and nothing is held yet. The provider's change
 * signal runs rebuild, which redraws the pictures, the name and the busy state but leaves the
 * inputs alone; fillFields writes those, after a fetch. The first fetch starts in the constructor
 * if the provider can be found there, otherwise on a later show. Saving goes the other way: the
 * form validates, the row list writes the inputs into a JSON object, and that goes to the provider
 * with the picked image's path.
 */
#include "screens/profile/profile_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/json_reader.h"
#include "platform/plugin_registry.h"
#include "providers/profile_provider.h"
#include "records/common/record_ui.h"
#include "records/lists/app_scaffold.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/busy_ring.h"
#include "ui/form_keyboard.h"
#include "ui/network_image_loader.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/snack_bar_host.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>

const QString ProfileScreen::routeName = Routes::profile;
const QString ProfileScreen::coverPlaceholder = QStringLiteral(":/images/profile_cover.svg");
const QString ProfileScreen::avatarPlaceholder = QStringLiteral(":/images/avatar_placeholder.svg");
const QString ProfileScreen::noFileChosen = QStringLiteral("No file chosen");
const QColor ProfileScreen::successColour = AppTheme::materialGreen;
const QColor ProfileScreen::failureColour = AppTheme::materialRed;

namespace {

constexpr int kBandHeight = 260;
constexpr int kCoverHeight = 220;
constexpr int kAvatarSize = 130;
constexpr int kAvatarLeft = 30;
constexpr int kAvatarBottom = 10;
constexpr int kNameLeft = 170;
constexpr int kNameBottom = 50;
constexpr int kAvatarBorder = 4;
constexpr int kAvatarWhiteRing = 4;
constexpr QColor kDarkBlue = AppTheme::deepBlue;
constexpr QColor kEmptyPasswordTint = AppTheme::emptyFieldFill;

// Only empty text fails: blanks count as content.
std::optional<QString> required(const QString &text) {
    if (text.isEmpty())
        return QStringLiteral("Required");
    return std::nullopt;
}

// The profile's inputs, laid out by the page itself and found by their object names. The texts go
// as typed; the gender and the new password are the page's own values.
QList<FormRow<ProfileModel>> profileRows() {
    using Row = FormRow<ProfileModel>;
    using Input = FormInput<ProfileModel>;
    using P = ProfileModel;
    // Ties one text input to three things: the object name its field gets in buildForm, the
    // ProfileModel member it is filled from, and the JSON key it is sent under. The name must be
    // the same string in both places, or the row no longer refers to the field.
    const auto typed = [](const char *name, auto member, const char *key) {
        return Row::placedByForm(
            Input::text(QString::fromLatin1(name), QString()).member(member).sentAsTyped(key));
    };
    return {
        typed("firstNameField", &P::firstname, "firstname"),
        typed("lastNameField", &P::lastname, "lastname"),
        typed("emailField", &P::email, "email"),
        typed("mobileField", &P::mobile, "mobile"),
        Row::placedByForm(Input::kept(QStringLiteral("gender")).sentByForm("gender")),
        typed("dobField", &P::dob, "dob"),
        // Sent only when one is given: an empty one keeps the current password.
        Row::placedByForm(
            Input::kept(QStringLiteral("newPassword")).sentByForm("password").unlessEmpty()),
    };
}

// The band under the header: its children are placed by hand on every resize.
class Band : public QWidget {
public:
    using Placer = std::function<void()>;
    explicit Band(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("profileBand"));
        setFixedHeight(kBandHeight);
    }
    Placer placer;

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        if (placer)
            placer();
    }
};

// The avatar's frame: a dark blue border round a white ring.
class AvatarRing : public QWidget {
public:
    explicit AvatarRing(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("profileAvatarRing"));
        setFixedSize(kAvatarSize, kAvatarSize);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the ellipse is pulled in by half the 4 pixel stroke. At
        // 2 pixels in, the stroke covers offsets 0 to 4 and is not cut at the widget's edge.
        const qreal half = kAvatarBorder / 2.0;
        painter.setPen(QPen(kDarkBlue, kAvatarBorder));
        painter.setBrush(AppTheme::white);
        painter.drawEllipse(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

// The caption above a field; a required one ends in a red "*".
QWidget *labelled(const QString &caption, bool isRequired, QWidget *control, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("fieldCaption"));
    label->setTextFormat(Qt::RichText);
    // The label is rich text, so the caption is escaped first; otherwise a "<" or "&" in it would
    // be read as markup.
    label->setText(caption.toHtmlEscaped() +
                   (isRequired ? AppTheme::sheet(
                                     QStringLiteral(" <span style=\"color:@materialRed\">*</span>"))
                               : QString()));
    label->setProperty("caption", caption);
    label->setProperty("required", isRequired);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    column->addWidget(label);
    // Moves the control out of the form and into this box, which owns it from here on. It stays a
    // descendant of the form.
    control->setParent(box);
    column->addWidget(control);
    return box;
}

AppTextField *textField(const QString &objectName, QWidget *parent) {
    auto *field = new AppTextField(parent);
    field->setObjectName(objectName);
    return field;
}

} // namespace

ProfileScreen::ProfileScreen(QWidget *parent)
    : QWidget(parent)
    , m_form(new AppForm(this))
    , m_rows(profileRows(), true) {
    setObjectName(QStringLiteral("profileScreen"));

    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("profileStack"));

    auto *spinnerPage = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new BusyRing(spinnerPage);
    m_spinner->setObjectName(QStringLiteral("profileSpinner"));
    m_spinner->setFixedSize(36, 36);
    m_spinner->setColor(AppTheme::primary);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Added first, so it is index 0 and the scrolling page below is index 1; rebuild switches by
    // these numbers.
    m_stack->addWidget(spinnerPage);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("profileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#profileScroll, QWidget#profileContent { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("profileContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 15, 0, 24);
    column->setSpacing(24);
    column->addWidget(buildBand(content));
    column->addWidget(buildForm(content));
    column->addStretch(1);
    scroll->setWidget(content);
    m_stack->addWidget(scroll);

    AppScaffold::Fields fields;
    fields.currentRoute = routeName;
    fields.title = QStringLiteral("Profile Setting");
    fields.body = m_stack;
    m_scaffold = new AppScaffold(std::move(fields), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    // Comes after the widgets exist, because rebuild, which the provider's signal also runs from
    // now on, uses the stack, spinner, pictures and update button without null checks.
    connectHolder();
    rebuild();
    // With no provider reachable yet, m_loadStarted stays false and showEvent makes the next try.
    if (m_provider) {
        m_loadStarted = true;
        fetchProfile();
    }
}

ProfileScreen::~ProfileScreen() = default;

QString ProfileScreen::pictureSource(const std::optional<QString> &address,
                                     const QString &fallback) {
    // A missing address and one made of blanks both become empty here and give the fallback; a
    // network address is returned without its surrounding blanks.
    const QString trimmed = address.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return fallback;
    if (NetworkImageLoader::isNetworkAddress(trimmed))
        return trimmed;
    // An address of a scheme the image view refuses: it shows its broken-picture look.
    return QStringLiteral("refused:");
}

QWidget *ProfileScreen::buildBand(QWidget *parent) {
    auto *band = new Band(parent);
    m_band = band;

    m_cover = new NetworkImageView(band);
    m_cover->setObjectName(QStringLiteral("profileCover"));
    m_cover->setFit(NetworkImageView::Fit::Cover);
    m_cover->setCornerRadius(12);
    auto *broken = new QLabel;
    broken->setObjectName(QStringLiteral("profileCoverBroken"));
    broken->setAlignment(Qt::AlignCenter);
    broken->setAutoFillBackground(true);
    QPalette brokenPalette = broken->palette();
    brokenPalette.setColor(QPalette::Window, AppTheme::brokenImage);
    broken->setPalette(brokenPalette);
    broken->setPixmap(AppIcon::pixmap(QStringLiteral("image-off"), AppTheme::brokenImageIcon, 40));
    m_cover->setErrorWidget(broken);

    m_name = new QLabel(QStringLiteral("Loading..."), band);
    m_name->setObjectName(QStringLiteral("profileName"));
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(24);
    nameFont.setWeight(QFont::Normal);
    m_name->setFont(nameFont);
    m_name->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white; background: none;")));
    auto *nameShadow = new QGraphicsDropShadowEffect(m_name);
    nameShadow->setBlurRadius(6);
    nameShadow->setOffset(0, 1);
    nameShadow->setColor(AppTheme::shade(140));
    m_name->setGraphicsEffect(nameShadow);

    m_avatarRing = new AvatarRing(band);
    m_avatar = new NetworkImageView(m_avatarRing);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setCircular(true);
    m_avatar->setPlaceholderIcon(QStringLiteral("user"));
    // The picture starts inside the 4 pixel border and the 4 pixel white ring, so at 8; that
    // leaves 130 - 16 = 114 pixels across, and the ring's white brush shows between.
    const int inset = kAvatarBorder + kAvatarWhiteRing;
    m_avatar->setGeometry(inset, inset, kAvatarSize - 2 * inset, kAvatarSize - 2 * inset);

    // Set last, when the cover, the name and the ring exist, as positionBand uses all three
    // unchecked.
    band->placer = [this] { positionBand(); };
    return band;
}

void ProfileScreen::positionBand() {
    const int width = m_band->width();
    m_cover->setGeometry(0, 0, width, kCoverHeight);
    // Reaches from 260 - 10 - 130 = 120 to 250, so the avatar covers the last 100 pixels of the
    // 220 pixel cover and hangs 30 below it.
    m_avatarRing->move(kAvatarLeft, kBandHeight - kAvatarBottom - kAvatarSize);
    const int nameHeight = m_name->sizeHint().height();
    // The name's bottom sits at 260 - 50 = 210, inside the cover; a 30 pixel high label starts at
    // 180. The width ends 16 before the band's right edge and stops at 0 for a band narrower than
    // 186, where it would turn negative.
    m_name->setGeometry(kNameLeft, kBandHeight - kNameBottom - nameHeight,
                        qMax(0, width - kNameLeft - 16), nameHeight);
    m_avatarRing->raise();
}

QWidget *ProfileScreen::buildForm(QWidget *parent) {
    auto *form = new QWidget(parent);
    form->setObjectName(QStringLiteral("profileForm"));
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(0);

    m_firstName = textField(QStringLiteral("firstNameField"), form);
    m_lastName = textField(QStringLiteral("lastNameField"), form);
    m_email = textField(QStringLiteral("emailField"), form);
    m_email->setInputKind(AppTextField::InputKind::Email);
    m_mobile = textField(QStringLiteral("mobileField"), form);
    m_mobile->setInputKind(AppTextField::InputKind::Phone);
    m_dob = textField(QStringLiteral("dobField"), form);
    m_dob->setHint(QStringLiteral("yyyy-mm-dd"));
    m_newPassword = textField(QStringLiteral("newPasswordField"), form);
    m_newPassword->lineEdit()->setEchoMode(QLineEdit::Password);
    m_confirmPassword = textField(QStringLiteral("confirmPasswordField"), form);
    m_confirmPassword->lineEdit()->setEchoMode(QLineEdit::Password);
    m_confirmPassword->setHint(QStringLiteral("Enter Confirm Password"));
    // Runs after the fields have been created and named, since the rows find them by name under
    // form. The new password has a row under another name, newPassword, and its text is supplied
    // by updateProfile.
    m_rows.adoptByName(form);
    // The mobile number and the date of birth get no validator and are not added to m_form, so
    // updateProfile's validation does not check them.
    for (AppTextField *field : {m_firstName, m_lastName, m_email})
        field->setValidator(required);
    m_form->addField(m_firstName);
    m_form->addField(m_lastName);
    m_form->addField(m_email);
    for (AppTextField *field : {m_newPassword, m_confirmPassword})
        connect(field, &AppTextField::textChanged, this, &ProfileScreen::tintPasswordFields);
    tintPasswordFields();

    auto *genderBox = new QWidget(form);
    auto *genderRow = new QHBoxLayout(genderBox);
    genderRow->setContentsMargins(0, 4, 0, 4);
    genderRow->setSpacing(24);
    m_male = new QRadioButton(QStringLiteral("Male"), genderBox);
    m_male->setObjectName(QStringLiteral("genderMale"));
    m_female = new QRadioButton(QStringLiteral("Female"), genderBox);
    m_female->setObjectName(QStringLiteral("genderFemale"));
    m_genderGroup = new QButtonGroup(this);
    // The ids double as the gender values: they go straight into m_gender and from there into the
    // saved fields, so changing them changes what is sent.
    m_genderGroup->addButton(m_male, 0);
    m_genderGroup->addButton(m_female, 1);
    genderRow->addWidget(m_male);
    genderRow->addWidget(m_female);
    genderRow->addStretch(1);
    // idClicked comes from a click and not from setChecked, so showGender can set the buttons
    // without writing to m_gender.
    connect(m_genderGroup, &QButtonGroup::idClicked, this, [this](int id) { m_gender = id; });
    showGender();

    auto *imageBox = new QFrame(form);
    imageBox->setObjectName(QStringLiteral("imagePickerBox"));
    imageBox->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#imagePickerBox { border: 1px solid @border; border-radius: 8px;"
        " background: @white; }"
        " QPushButton#chooseFileButton { background: @softBorder; color: @fileButtonText;"
        " border: 1px solid @fileButtonBorder; border-radius: 4px; padding: 6px 12px; }")));
    auto *imageRow = new QHBoxLayout(imageBox);
    imageRow->setContentsMargins(8, 6, 8, 6);
    imageRow->setSpacing(12);
    m_chooseFile = new QPushButton(QStringLiteral("Choose File"), imageBox);
    m_chooseFile->setObjectName(QStringLiteral("chooseFileButton"));
    m_chooseFile->setCursor(Qt::PointingHandCursor);
    m_fileName = new QLabel(noFileChosen, imageBox);
    m_fileName->setObjectName(QStringLiteral("chosenFileName"));
    imageRow->addWidget(m_chooseFile);
    imageRow->addWidget(m_fileName, 1);
    connect(m_chooseFile, &QPushButton::clicked, this, [this] { pickImage(); });

    auto *left = new QVBoxLayout;
    left->setSpacing(16);
    left->addWidget(labelled(QStringLiteral("First Name"), true, m_firstName, form));
    left->addWidget(labelled(QStringLiteral("Gender"), true, genderBox, form));
    left->addWidget(labelled(QStringLiteral("Email"), true, m_email, form));
    left->addWidget(labelled(QStringLiteral("Confirm Password"), false, m_confirmPassword, form));
    left->addWidget(labelled(QStringLiteral("Image"), false, imageBox, form));
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setSpacing(16);
    right->addWidget(labelled(QStringLiteral("Last Name"), true, m_lastName, form));
    right->addWidget(labelled(QStringLiteral("Date of Birth"), false, m_dob, form));
    right->addWidget(labelled(QStringLiteral("New Password"), false, m_newPassword, form));
    right->addWidget(labelled(QStringLiteral("Mobile No."), false, m_mobile, form));
    right->addStretch(1);

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_updateButton = new BusyButton(QStringLiteral("UPDATE"), form);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->setFixedHeight(48);
    m_updateButton->setCursor(Qt::PointingHandCursor);
    m_updateButton->setRingColor(AppTheme::white);
    AppTheme::setButtonStyle(m_updateButton, AppTheme::ButtonStyle::Primary);
    // The grid's own vertical spacing is 0, so this row makes the gap above the button.
    grid->addItem(new QSpacerItem(0, 24), 1, 0, 1, 2);
    grid->addWidget(m_updateButton, 2, 0, 1, 2);
    FormKeyboard::install(this, m_updateButton);
    connect(m_updateButton, &QPushButton::clicked, this, [this] { updateProfile(); });
    return form;
}

void ProfileScreen::tintPasswordFields() {
    for (AppTextField *field : {m_newPassword, m_confirmPassword}) {
        if (!field)
            continue;
        const bool empty = field->text().isEmpty();
        // The tint is remembered on the field, so a keystroke that leaves it empty or filled as
        // before does not set the style sheet again. Typing "a" into an empty field changes it, a
        // following "b" does not; on the first call the property is still invalid, so the field is
        // styled whatever it holds.
        if (field->property("emptyTint").isValid() &&
            field->property("emptyTint").toBool() == empty)
            continue;
        field->setProperty("emptyTint", empty);
        field->lineEdit()->setStyleSheet(AppTheme::sheet(
            empty
                ? QStringLiteral("QLineEdit { background: %1; border: 1px solid @emptyFieldBorder;"
                                 " border-radius: 8px; }")
                      .arg(kEmptyPasswordTint.name())
                : QString()));
    }
}

// May be called repeatedly: a provider once found ends it at the top, which keeps the signal
// connected only once. Without a root or a registered provider it changes nothing, and a later
// call can succeed.
void ProfileScreen::connectHolder() {
    if (m_provider)
        return;
    ProviderRoot *root = Providers::of(this);
    if (!root || !root->isRegistered<ProfileProvider>())
        return;
    m_provider = &root->read<ProfileProvider>();
    connect(m_provider, &ChangeNotifier::changed, this, &ProfileScreen::rebuild);
}

void ProfileScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_loadStarted)
        return;
    connectHolder();
    rebuild();
    if (m_provider) {
        m_loadStarted = true;
        fetchProfile();
    }
}

QCoro::Task<> ProfileScreen::fetchProfile() {
    QPointer<ProfileScreen> self(this);
    QPointer<ProfileProvider> provider = m_provider;
    if (!provider)
        co_return;
    // Page and provider may both be destroyed during this wait, so both guarded pointers are
    // tested before fillFields, which reads m_provider->profile unchecked.
    co_await provider->fetchProfile();
    // A failed load still fills from a profile held from an earlier visit; no message either way.
    if (!self || !provider || !provider->profile)
        co_return;
    fillFields();
}

void ProfileScreen::fillFields() {
    const ProfileModel &profile = *m_provider->profile;
    m_rows.fill(profile);
    // A profile without a gender counts as 0, so Male shows and 0 is what the next save sends
    // unless Female is pressed.
    m_gender = int(profile.gender.value_or(0));
    showGender();
}

void ProfileScreen::showGender() {
    // Another number than 0 or 1 shows no choice (and is sent back unless one is pressed).
    m_genderGroup->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is off for
    // these two lines. With m_gender at 2 after 0, both end unchecked; left exclusive, Male would
    // stay marked.
    m_male->setChecked(m_gender == 0);
    m_female->setChecked(m_gender == 1);
    m_genderGroup->setExclusive(true);
}

// Runs from the constructor, from showEvent and on each change the provider reports, so it only
// sets widgets from the present state and can be repeated freely.
void ProfileScreen::rebuild() {
    const bool loading = m_provider && m_provider->isLoading;
    const std::optional<ProfileModel> profile =
        m_provider ? m_provider->profile : std::optional<ProfileModel>();

    // Only a load with nothing held hides the page. A reload or a save with a profile held leaves
    // the form in view, and the button below shows the work.
    const bool spinnerOnly = loading && !profile;
    m_stack->setCurrentIndex(spinnerOnly ? 0 : 1);
    if (spinnerOnly)
        m_spinner->start();
    else
        m_spinner->stop();

    m_cover->setSource(
        pictureSource(profile ? profile->coverImageUrl : std::nullopt, coverPlaceholder));
    m_avatar->setSource(
        pictureSource(profile ? profile->imageUrl : std::nullopt, avatarPlaceholder));
    m_name->setText(profile ? profile->displayName : QStringLiteral("Loading..."));
    // The new name's label can have another height, and no resize of the band comes with that, so
    // the band is placed again here.
    if (m_band->width() > 0)
        positionBand();
    m_updateButton->setBusy(loading);
}

QCoro::Task<> ProfileScreen::pickImage() {
    QPointer<ProfileScreen> self(this);
    FilePicker::Options options;
    options.kind = FilePicker::Kind::Image;
    options.allowMultiple = false;
    QStringList paths;
    // A picker that throws ends like one that returns no path: the earlier choice, if there is
    // one, stays with its shown name.
    try {
        paths = co_await PluginRegistry::instance().filePicker().pickFiles(options);
    } catch (const std::exception &) {
        co_return;
    }
    if (!self || paths.isEmpty() || paths.first().isEmpty())
        co_return;
    // The path is what updateProfile passes on; only the bare file name is shown, so
    // "/tmp/a/me.png" reads "me.png".
    m_imagePath = paths.first();
    m_imageName = QFileInfo(*m_imagePath).fileName();
    m_fileName->setText(*m_imageName);
}

QCoro::Task<> ProfileScreen::updateProfile() {
    if (!m_form->validate())
        co_return;
    const QString newPassword = m_newPassword->text();
    // The confirmation counts only when a new password is given. With "abc" against "abd" the save
    // stops here; with the new password empty the row's unlessEmpty leaves the key out, whatever
    // the confirmation holds.
    if (!newPassword.isEmpty() && newPassword != m_confirmPassword->text()) {
        showSnackBar(this, QStringLiteral("Passwords do not match"), failureColour, 4000);
        co_return;
    }
    QPointer<ProfileProvider> provider = m_provider;
    // One save at a time (the button is disabled meanwhile).
    if (!provider || provider->isLoading)
        co_return;

    Json fields = Json::object();
    // The callback supplies the two rows marked sentByForm. Anything that is not gender is taken
    // to be the new password, so a third such row would need a branch of its own.
    m_rows.writeInto(fields, [this, &newPassword](const FormInput<ProfileModel> &input) {
        return input.name == QLatin1String("gender") ? Json(m_gender)
                                                     : Json(JsonReader::toUtf8(newPassword));
    });

    QPointer<ProfileScreen> self(this);
    const WriteOutcome saved = co_await provider->updateProfile(std::move(fields), m_imagePath);
    if (!self)
        co_return;
    if (saved.ok) {
        showSnackBar(this, QStringLiteral("Profile updated successfully!"), successColour, 4000);
        // Clearing fires textChanged, which brings back the empty tint. The image path is dropped
        // too, so the next save does not send the same picture again.
        m_newPassword->clear();
        m_confirmPassword->clear();
        m_imagePath.reset();
        m_imageName.reset();
        m_fileName->setText(noFileChosen);
        co_return;
    }
    // What was typed stays for another try.
    const QString message = provider && provider->errorMessage ? *provider->errorMessage
                                                               : QStringLiteral("Update failed");
    // The message is the provider's own error text when it has one, and the fixed text when it has
    // none or the provider is gone.
    RecordUi::showMessage(this, message, failureColour);
}
