#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_catalogue_form.h"

#include <QColor>
#include <optional>

class ColorPreviewCircle;
class QVBoxLayout;

// Adds a paint colour, or edits the one it is given: its name and its hex code. The code is
// picked, not typed: a click on the hex field or on the preview circle opens the colour picker,
// and every move in it writes "#" and six upper-case hex digits into the field; the circle
// follows the field's text.
//
// Object names (besides the frame's): "colorHex", "colorPreview", and the picker's own.
class VehicleColorFormScreen : public VehicleCatalogueForm {
    Q_OBJECT
public:
    explicit VehicleColorFormScreen(std::optional<VehicleColor> color, QWidget *parent = nullptr);

    static const VehicleCatalogueFormKind &kind();
    // The colour a hex text stands for: blanks around and every "#" left out, six digits as RGB,
    // eight as ARGB; anything else is black.
    static QColor previewOf(const QString &hexText);
    // "#" and the six upper-case hex digits of the colour's red, green and blue.
    static QString hexOf(const QColor &color);

    AppTextField *hexField() const { return m_hex; }
    ColorPreviewCircle *preview() const { return m_preview; }

    // Opens the picker at the colour the field describes now.
    QCoro::Task<> pickColor();

protected:
    QCoro::Task<WriteOutcome> write(VehicleProvider &holder, QString name) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<VehicleColor> m_color;
    AppTextField *m_hex = nullptr;
    ColorPreviewCircle *m_preview = nullptr;
    QVBoxLayout *m_circleColumn = nullptr;
    bool m_picking = false;
};
