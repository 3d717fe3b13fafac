/*
 * Builds a page with one email field that turns, once and without any network call, into a notice
 * telling the user whom to ask for a new password. The constructor stacks a fixed app bar over a
 * scroll area whose body centres the card from buildCard. The card holds the widgets of both
 * states from the start: the field and its button are visible, the notice and the second button
 * hidden. A click on the first button runs answer, which checks the address, fills the notice and
 * has showAnswer swap the two sets. m_answered marks that step, and nothing here sets it back.
 */
#include "screens/auth/forgot_password_screen.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

const QString ForgotPasswordScreen::introMessage =
    QStringLiteral("This program cannot send password reset links: your garage's administrator "
                   "resets passwords. Enter the email address registered with your garage account "
                   "to see what to ask for.");

QString ForgotPasswordScreen::noticeFor(const QString &email) {
    return QStringLiteral("No reset link was sent. Ask your garage's administrator to reset the "
                          "password of the account registered with %1.")
        .arg(email);
}

namespace {

constexpr QColor kForgotNavy = AppTheme::primary;
constexpr QColor kForgotIconGrey = AppTheme::fieldIcon;

// Shared by the card's two buttons, so that the one shown after the answer has the same height and
// width behaviour as the one it replaces. The font is read after the style is set, so the letter
// spacing is added to whatever font the button has by then.
QPushButton *raisedButton(const QString &text, const QString &objectName, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFixedHeight(48);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Primary);
    QFont spaced = button->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    button->setFont(spaced);
    return button;
}

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(QWidget *parent)
    : QWidget(parent) {
    // The window's one style sheet draws the page, selected by its widgets' object names.
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    // A plain QWidget subclass doesn't paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("forgotPasswordScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body grow to the viewport; at its own size hint the stretches around the card would
    // have no room to share out.
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("forgotPasswordBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 24, 24, 24);
    bodyLayout->addStretch(1);
    // Stretches either side centre the card: with an alignment the card would get its unwrapped
    // width and too little height for wrapped texts.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The card takes 100 of 102 parts of the width until it reaches cardMaxWidth, and the side
    // stretches share what is left. In a body 1000 wide, the margins leave 952, the card stops at
    // 450 and each side gets 251.
    row->addWidget(buildCard(), 100);
    row->addStretch(1);
    bodyLayout->addLayout(row);
    bodyLayout->addStretch(1);
    // The body was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

ForgotPasswordScreen::~ForgotPasswordScreen() = default;

QWidget *ForgotPasswordScreen::buildAppBar() {
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("forgotPasswordAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);

    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(AppIcon::icon(QStringLiteral("arrow-left"), AppTheme::ink, 22));
    back->setIconSize(QSize(22, 22));
    back->setFixedSize(40, 40);
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setToolTip(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, &ForgotPasswordScreen::closePage);
    row->addWidget(back);

    auto *title = new QLabel(QStringLiteral("Reset Password"), bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    QFont font = title->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    return bar;
}

// The card is returned without a parent and gets one when the constructor adds its row to the
// body's layout. Must run once per page, since it sets the member pointers that answer and
// showAnswer use without a null check.
QWidget *ForgotPasswordScreen::buildCard() {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("forgotPasswordCard"));
    card->setMaximumWidth(cardMaxWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);

    auto *circle = new QLabel(card);
    circle->setObjectName(QStringLiteral("forgotPasswordIcon"));
    circle->setFixedSize(60, 60);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(AppIcon::pixmap(QStringLiteral("rotate-ccw-key"), kForgotNavy, 30));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto *heading = new QLabel(QStringLiteral("Forgot Password?"), card);
    heading->setObjectName(QStringLiteral("forgotPasswordHeading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(24);
    headingFont.setWeight(QFont::Bold);
    heading->setFont(headingFont);
    column->addWidget(heading);
    column->addSpacing(10);

    auto *text = new QLabel(introMessage, card);
    text->setObjectName(QStringLiteral("forgotPasswordText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(28);

    m_emailField = new AppTextField(card);
    m_emailField->setObjectName(QStringLiteral("emailField"));
    m_emailField->setHint(QStringLiteral("Enter your registered email"));
    m_emailField->setPrefixIcon(AppIcon::icon(QStringLiteral("mail"), kForgotIconGrey, 20));
    m_emailField->setInputKind(AppTextField::InputKind::Email);
    column->addWidget(m_emailField);
    column->addSpacing(20);

    m_sendButton = raisedButton(QStringLiteral("CONTINUE"), QStringLiteral("continueButton"), card);
    connect(m_sendButton, &QPushButton::clicked, this, &ForgotPasswordScreen::answer);
    column->addWidget(m_sendButton);

    // Built now but hidden explicitly, so it stays hidden when the page is shown. A hidden widget
    // takes no room in the layout, so the card grows only once there is an answer.
    m_noticeBox = new QFrame(card);
    m_noticeBox->setObjectName(QStringLiteral("resetNoticeBox"));
    auto *sentRow = new QHBoxLayout(m_noticeBox);
    sentRow->setContentsMargins(16, 14, 16, 14);
    sentRow->setSpacing(12);
    auto *info = new QLabel(m_noticeBox);
    info->setPixmap(AppIcon::pixmap(QStringLiteral("info"), kForgotNavy, 22));
    info->setObjectName(QStringLiteral("resetNoticeIcon"));
    sentRow->addWidget(info, 0, Qt::AlignTop);
    m_noticeText = new QLabel(m_noticeBox);
    QLabel *sentText = m_noticeText;
    sentText->setObjectName(QStringLiteral("resetNoticeText"));
    sentText->setWordWrap(true);
    // Wrapped text in a row needs room for every line it wraps to.
    sentText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    QFont sentFont = sentText->font();
    sentFont.setWeight(QFont::DemiBold);
    sentText->setFont(sentFont);
    sentRow->addWidget(sentText, 1);
    m_noticeBox->hide();
    column->addWidget(m_noticeBox);

    m_backToLoginButton =
        raisedButton(QStringLiteral("BACK TO LOGIN"), QStringLiteral("backToLoginButton"), card);
    connect(m_backToLoginButton, &QPushButton::clicked, this, &ForgotPasswordScreen::closePage);
    m_backToLoginButton->hide();
    // Spacings don't hide with their neighbours. Before the answer, these 20 pixels are blank
    // space under the first button; afterwards they part the notice from the second one. Likewise
    // the 28 and 20 around the hidden field then add up to 48 above the notice.
    column->addSpacing(20);
    column->addWidget(m_backToLoginButton);
    return card;
}

// Text of spaces only counts as blank and leaves the page as it is, with no message. Once an
// answer is given, further calls do nothing, so the notice keeps the first address.
void ForgotPasswordScreen::answer() {
    // The server has no reset request: nothing is sent, and the page says so.
    if (m_answered || m_emailField->text().trimmed().isEmpty())
        return;
    m_answered = true;
    // The text is set before the box is shown, so the notice never appears empty.
    m_noticeText->setText(noticeFor(m_emailField->text().trimmed()));
    showAnswer();
}

// Changes visibility only: the field keeps its text, and emailField() still returns it.
void ForgotPasswordScreen::showAnswer() {
    m_emailField->hide();
    m_sendButton->hide();
    m_noticeBox->show();
    m_backToLoginButton->show();
}

// Both the app bar's arrow and the card's second button end here, so the page closes the same way
// before and after the answer. Without a navigator, as when the page stands alone, the click does
// nothing.
void ForgotPasswordScreen::closePage() {
    if (Navigator *navigator = Navigator::of(this))
        navigator->maybePop();
}
