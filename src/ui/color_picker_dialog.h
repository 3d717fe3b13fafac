#pragma once

#include <QColor>
#include <QWidget>

class HueSlider;
class QLabel;
class QPushButton;
class SaturationValueArea;

// The content of the "Pick a color" dialog (shown with showAppDialog): a saturation-and-value
// area and a hue slider, 300 pixels wide, the area 80 per cent as high as it is wide; no alpha;
// the picked colour read out in RGB, HSV and HSL; one "Got it" button that closes the dialog.
// Every move of the user reports the picked colour; there is no cancel.
//
// Object names: "colorPickerTitle", "saturationValueArea", "hueSlider", "colorPickerSwatch",
// "rgbReadout", "hsvReadout", "hslReadout", "colorPickerDone".
class ColorPickerDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int pickerWidth = 300;
    static constexpr int areaHeight = pickerWidth * 4 / 5;

    // Starts at `initial`, made opaque.
    explicit ColorPickerDialog(QColor initial, QWidget *parent = nullptr);

    // The picked colour, always opaque.
    QColor color() const;
    qreal hue() const { return m_hue; }

    SaturationValueArea *area() const { return m_area; }
    HueSlider *hueSlider() const { return m_hueSlider; }
    QPushButton *doneButton() const { return m_done; }

signals:
    // After every move of the area or the slider.
    void colorChanged(const QColor &color);

private:
    void showReadouts();
    void report();

    // Kept apart from the colour so that a grey or black pick keeps the hue the user chose.
    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
    SaturationValueArea *m_area = nullptr;
    HueSlider *m_hueSlider = nullptr;
    QWidget *m_swatch = nullptr;
    QLabel *m_rgb = nullptr;
    QLabel *m_hsv = nullptr;
    QLabel *m_hsl = nullptr;
    QPushButton *m_done = nullptr;
};
