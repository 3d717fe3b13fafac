/*
 * Builds the slip once, in the constructor, from the pass it is given; nothing on it changes
 * afterwards. open() wraps that constructor in a builder for showAppDialog, which supplies the
 * parent. Both buttons close the overlay, and "Print Slip" then passes a copy of the pass to
 * DocumentIssuer::handOut, so the printing doesn't depend on the dialog still being there. The
 * pass is copied at each step that may run later, and the caller's object need not outlive the
 * call.
 */
#include "screens/gatepasses/gatepass_preview_dialog.h"

#include "core/app_theme.h"
#include "models/jobcard_model.h"
#include "records/common/elided_label.h"
#include "records/common/record_ui.h"
#include "records/documents/document_actions.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/overlay_host.h"
#include "widgets/documents/pdf_generator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

GatePassPreviewDialog::GatePassPreviewDialog(const GatePassModel &pass, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("gatePassPreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *tick = new QLabel(this);
    tick->setPixmap(AppIcon::pixmap(QStringLiteral("check-circle"), AppTheme::success, 22));
    titleRow->addWidget(tick);
    auto *title = new ElidedLabel(QStringLiteral("Gate Pass: ") + pass.gatePassNo, this);
    title->setObjectName(QStringLiteral("previewTitle"));
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontTitle, QFont::Bold));
    // The stretch gives the title all the width the tick leaves, which is the room it has before
    // it must be shortened.
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto *content = new QWidget(this);
    // The fixed width gives the wrapping values below a definite edge to break at, so a long
    // customer name makes the slip taller, not wider. With the side margins of 24 the dialog comes
    // to 450 + 48 = 498 pixels.
    content->setFixedWidth(450);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    rows->addWidget(RecordUi::divider(content));
    // The rows appear in this order, and as the values share one object name, their position is
    // what tells them apart. The brackets are added whatever the fields hold: "Van" with plate "AB
    // 12" reads "Van (AB 12)", and without a plate "Van ()".
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Job Card No"), pass.jobNo},
        {QStringLiteral("Vehicle"),
         pass.vehicleName + QStringLiteral(" (") + pass.numberPlate + QLatin1Char(')')},
        {QStringLiteral("Customer"),
         pass.customerName + QStringLiteral(" (") + pass.customerMobile + QLatin1Char(')')},
        {QStringLiteral("Issue Date"), pass.issuedDate},
        {QStringLiteral("Security Out Time"), pass.outDateTime},
    };
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        auto *caption = new QLabel(label, content);
        caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        line->addWidget(caption);
        auto *shown = new QLabel(value, content);
        shown->setObjectName(QStringLiteral("previewValue"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        shown->setFont(AppTheme::pixelFont(shown->font(), AppTheme::fontBody, QFont::DemiBold));
        // The caption keeps its own width and the value takes the rest, so the right-aligned
        // values line up along the slip's right edge.
        line->addWidget(shown, 1);
        rows->addLayout(line);
    }
    rows->addWidget(RecordUi::divider(content));
    auto *cleared = new QWidget(content);
    cleared->setObjectName(QStringLiteral("clearedBox"));
    cleared->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps this background and border on the box itself; a plain
    // QWidget rule would also reach the icon and the text inside it.
    cleared->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#clearedBox { background: @successTint; border: 1px solid @success;"
                       " border-radius: 8px; }")));
    auto *clearedRow = new QHBoxLayout(cleared);
    clearedRow->setContentsMargins(12, 10, 12, 10);
    // Together with the equal stretch after the text, this centres the icon and text in the box.
    clearedRow->addStretch(1);
    auto *clearedIcon = new QLabel(cleared);
    clearedIcon->setPixmap(AppIcon::pixmap(QStringLiteral("check"), AppTheme::successText, 18));
    clearedIcon->setStyleSheet(QStringLiteral("border: none;"));
    clearedRow->addWidget(clearedIcon);
    auto *clearedText = new QLabel(QStringLiteral("VEHICLE CLEARED FOR EXIT"), cleared);
    clearedText->setFont(AppTheme::pixelFont(clearedText->font(), AppTheme::fontBody, QFont::Bold));
    clearedText->setStyleSheet(
        QStringLiteral("color: %1; border: none;").arg(AppTheme::css(AppTheme::successText)));
    clearedRow->addWidget(clearedText);
    clearedRow->addStretch(1);
    rows->addWidget(cleared);
    column->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    AppTheme::setButtonStyle(close, AppTheme::ButtonStyle::Text);
    actions->addWidget(close);
    auto *print = new QPushButton(AppIcon::icon(QStringLiteral("printer"), AppTheme::white, 16),
                                  QStringLiteral("Print Slip"), this);
    print->setObjectName(QStringLiteral("printSlipButton"));
    print->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(print, AppTheme::ButtonStyle::Primary);
    actions->addWidget(print);
    column->addLayout(actions);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    // The pass is captured by value because the constructor's reference may be long gone when the
    // button is clicked.
    connect(print, &QPushButton::clicked, this, [this, pass] {
        // The preview goes first; the window outlives it and carries any failure message. What
        // the print needs is copied out before the preview (and this slot's capture) goes.
        QPointer<QWidget> window(this->window());
        const GatePassModel slip = pass;
        OverlayHost::close(this);
        DocumentActions::HandoutTexts texts{DocumentActions::printFailedText, QString(),
                                            QStringLiteral("GatePassPreviewDialog.print error:")};
        // The PDF isn't made at this point: handOut is given a function that makes it from the
        // copied slip once there is an issuer to put on it. The pass number goes along as the
        // document's name.
        DocumentIssuer::handOut(
            window, DocumentActions::Handout::Print,
            [slip](const DocumentIssuer &issuer) {
                return PdfGenerator::generateGatePassPdf(slip, issuer);
            },
            slip.gatePassNo, std::move(texts));
    });
}

// The builder holds its own copy of the pass, so it stays valid even if the caller's pass goes
// away before the dialog is built. The dialog is made with the parent the builder receives, not
// with `context`, which only says where to show it.
void GatePassPreviewDialog::open(QWidget *context, const GatePassModel &pass) {
    const std::function<QWidget *(QWidget *)> builder = [pass](QWidget *parent) -> QWidget * {
        return new GatePassPreviewDialog(pass, parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    showAppDialog(context, builder, options);
}
