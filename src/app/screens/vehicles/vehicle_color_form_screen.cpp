/*
 * Lets the user name a paint colour and choose its code with a picker. The read-only hex field
 * holds the current code: the picker writes into it, its change signal recolours the circle, and
 * write() reads it when the form is saved. Mouse and key events on the field's inner line edit
 * reach pickColor() through the event filter, which also keeps the circle level with the input.
 */
#include "screens/vehicles/vehicle_color_form_screen.h"

#include "core/app_theme.h"
#include "providers/vehicle_provider.h"
#include "records/forms/record_form_frame.h"
#include "screens/vehicles/color_preview_circle.h"
#include "ui/app_dialog.h"
#include "ui/app_form.h"
#include "ui/app_text_field.h"
#include "ui/color_picker_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// Accepts ASCII digits and letters alone. An empty text passes, so previewOf() tests the length
// first.
bool isHexDigits(const QString &text) {
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !letter)
            return false;
    }
    return true;
}

} // namespace

const VehicleCatalogueFormKind &VehicleColorFormScreen::kind() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const VehicleCatalogueFormKind kind{
        QStringLiteral("Add Paint Color"),
        QStringLiteral("Edit Vehicle Color"),
        QStringLiteral("VEHICLE COLOR DETAILS"),
        QString(),
        QStringLiteral("Color Name *"),
        QStringLiteral("e.g. Midnight Blue, Pearl White"),
        QStringLiteral("Color saved successfully"),
    };
    return kind;
}

QColor VehicleColorFormScreen::previewOf(const QString &hexText) {
    const QString digits = hexText.trimmed().remove(QLatin1Char('#'));
    if ((digits.size() != 6 && digits.size() != 8) || !isHexDigits(digits))
        return AppTheme::black;
    // Cannot overflow: eight hex digits fill 32 bits exactly. "#1E3A8A" becomes 0x1E3A8A, split
    // into red 30, green 58 and blue 138.
    const uint value = digits.toUInt(nullptr, 16);
    if (digits.size() == 6)
        return QColor::fromRgb(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
    // The top byte is the alpha: "801E3A8A" gives alpha 128 over the same red, green and blue.
    return QColor::fromRgb(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, value >> 24);
}

QString VehicleColorFormScreen::hexOf(const QColor &color) {
    // HexRgb drops the alpha, so an eight-digit code shrinks to six once the picker reports a
    // colour.
    return color.name(QColor::HexRgb).toUpper();
}

// The base is initialised before m_color, so the name is read before the colour is moved away.
VehicleColorFormScreen::VehicleColorFormScreen(std::optional<VehicleColor> color, QWidget *parent)
    : VehicleCatalogueForm(kind(), color.has_value(), color ? color->name : QString(), std::nullopt,
                           parent)
    , m_color(std::move(color)) {
    setObjectName(QStringLiteral("vehicleColorForm"));
    QWidget *card = frame()->card();

    m_hex = new AppTextField(QStringLiteral("Hex Code *"), card);
    m_hex->setObjectName(QStringLiteral("colorHex"));
    m_hex->setHint(QStringLiteral("e.g. #1E3A8A"));
    m_hex->setText(m_color ? m_color->hexCode : hexOf(AppTheme::black));
    // Picked, not typed: a click opens the picker instead of placing a caret.
    m_hex->setReadOnly(true);
    m_hex->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_hex->lineEdit()->installEventFilter(this);
    m_hex->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        return std::nullopt;
    });
    form()->addField(m_hex);

    m_preview = new ColorPreviewCircle(card);
    // Set by hand once: the field got its text before the signal below was connected.
    m_preview->setColor(previewOf(m_hex->text()));
    connect(m_hex, &AppTextField::textChanged, this,
            [this](const QString &text) { m_preview->setColor(previewOf(text)); });
    connect(m_preview, &ColorPreviewCircle::clicked, this, [this] { pickColor(); });

    // The circle stands beside the field's box, level with it (below the label).
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_hex, 1, Qt::AlignTop);
    m_circleColumn = new QVBoxLayout;
    m_circleColumn->setContentsMargins(0, 0, 0, 0);
    m_circleColumn->addWidget(m_preview);
    m_circleColumn->addStretch(1);
    row->addLayout(m_circleColumn);
    frame()->addLayout(row);

    finish();
}

bool VehicleColorFormScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_hex->lineEdit()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            // The circle's middle level with the input's, whatever the label's height.
            const QRect input = m_hex->lineEdit()->geometry();
            // With an input at top 24, 40 high, and a circle 48 high: 24 + (40 - 48) / 2 = 20.
            const int top = qMax(0, input.top() + (input.height() - m_preview->height()) / 2);
            // Written only on a change, because a new margin lays the row out again and can bring
            // further move or resize events here.
            if (m_circleColumn->contentsMargins().top() != top)
                m_circleColumn->setContentsMargins(0, top, 0, 0);
        }
        if (event->type() == QEvent::MouseButtonPress) {
            pickColor();
            // Consumed, so the line edit does not handle the press itself.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Other keys pass on, so Tab still moves the focus.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                pickColor();
                return true;
            }
        }
    }
    return VehicleCatalogueForm::eventFilter(watched, event);
}

QCoro::Task<> VehicleColorFormScreen::pickColor() {
    // One picker at a time.
    if (m_picking)
        co_return;
    m_picking = true;
    // The form may be destroyed while the dialog is open; the flag is touched afterwards only if
    // it still exists.
    QPointer<VehicleColorFormScreen> self(this);
    // Built under the dialog's box, so that it is measured with the window's fonts.
    const QColor start = previewOf(m_hex->text());
    const std::function<QWidget *(QWidget *)> build = [this, start](QWidget *parent) {
        auto *picker = new ColorPickerDialog(start, parent);
        AppTheme::setButtonStyle(picker->doneButton(), AppTheme::ButtonStyle::Text);
        // Each change goes straight into the field, so no result is read when the dialog closes.
        connect(picker, &ColorPickerDialog::colorChanged, this,
                [this](const QColor &color) { m_hex->setText(hexOf(color)); });
        return picker;
    };
    DialogOptions options;
    options.cornerRadius = AppTheme::radiusLarge;
    co_await showAppDialog(this, build, options);
    if (self)
        m_picking = false;
}

QCoro::Task<WriteOutcome> VehicleColorFormScreen::write(VehicleProvider &holder, QString name) {
    const QString code = m_hex->text().trimmed();
    // The colour given at construction decides between update and add.
    if (m_color)
        return holder.updateColor(m_color->id, name, code);
    return holder.addColor(name, code);
}
