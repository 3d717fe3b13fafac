/*
 * Lets the user pick a colour held as three separate numbers: hue in degrees, saturation and value
 * from 0 to 1. The constructor builds the whole dialog, loads the area and the slider from the
 * initial colour and then connects them. From there each move stores its numbers and calls
 * report(), which refreshes the swatch and readouts and then emits colorChanged(). Opening the
 * dialog only fills the readouts and emits no colour.
 */
#include "ui/color_picker_dialog.h"

#include "ui/hue_slider.h"
#include "ui/navigator.h"
#include "ui/saturation_value_area.h"
#include "ui/ui_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A round sample of the picked colour.
class Swatch : public QWidget {
public:
    explicit Swatch(QWidget *parent)
        : QWidget(parent) {
        setFixedSize(40, 40);
    }
    void setColour(const QColor &colour) {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(UiTheme::border, 1));
        painter.setBrush(m_colour);
        // The half pixel keeps the one-pixel outline whole: in a 40-pixel widget the circle runs
        // from 0.5 to 39.5.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_colour;
};

QLabel *readoutName(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *readoutValue(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A scroll area that asks for its whole content (QScrollArea caps its wish at a few dozen lines);
// the dialog's box shrinks it, and then it scrolls, when the window is too low.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The content's wish changes as it is polished: the layouts above ask again.
    void follow(QWidget *content) { content->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A LayoutRequest reaches the content when its layout has been invalidated;
        // updateGeometry() then makes the layout around the scroll area read sizeHint() again. The
        // event is still passed on, because QScrollArea watches its content through this same
        // filter.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        // The scroll bar's width is counted even while no bar shows, so that its appearing takes
        // no width from the content.
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

int percent(qreal fraction) {
    return qRound(fraction * 100);
}

} // namespace

ColorPickerDialog::ColorPickerDialog(QColor initial, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("colorPickerDialog"));
    // An invalid colour has no usable parts, so the picker starts at black instead.
    if (!initial.isValid())
        initial = UiTheme::black;
    const QColor start = initial.toHsv();
    // hsvHueF() gives a fraction of the turn, or -1 for a colour without hue. A fraction of 0.5
    // becomes 180 degrees, and -1 is raised to 0.
    m_hue = qMax(0.0, start.hsvHueF()) * 360; // grey has no hue: start at red
    m_saturation = start.hsvSaturationF();
    m_value = start.valueF();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto *title = new QLabel(QStringLiteral("Pick a color"), this);
    title->setObjectName(QStringLiteral("colorPickerTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *scroll = new FittingScrollArea(this);
    scroll->setObjectName(QStringLiteral("colorPickerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto *picker = new QWidget;
    picker->setObjectName(QStringLiteral("colorPickerContent"));
    auto *column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_area = new SaturationValueArea(picker);
    m_area->setFixedSize(pickerWidth, areaHeight);
    m_area->setHue(m_hue);
    m_area->setSaturationValue(m_saturation, m_value);
    column->addWidget(m_area);

    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(12);
    auto *swatch = new Swatch(picker);
    swatch->setObjectName(QStringLiteral("colorPickerSwatch"));
    // The header knows this only as a QWidget, since Swatch is local to this file. showReadouts()
    // casts it back unchecked, so nothing but a Swatch may be stored here.
    m_swatch = swatch;
    sliderRow->addWidget(swatch);
    m_hueSlider = new HueSlider(picker);
    m_hueSlider->setHue(m_hue);
    sliderRow->addWidget(m_hueSlider, 1);
    column->addLayout(sliderRow);

    auto *readouts = new QGridLayout;
    readouts->setHorizontalSpacing(12);
    readouts->setVerticalSpacing(4);
    m_rgb = readoutValue(QStringLiteral("rgbReadout"), picker);
    m_hsv = readoutValue(QStringLiteral("hsvReadout"), picker);
    m_hsl = readoutValue(QStringLiteral("hslReadout"), picker);
    const std::pair<const char *, QLabel *> lines[] = {
        {"RGB", m_rgb}, {"HSV", m_hsv}, {"HSL", m_hsl}};
    int row = 0;
    for (const auto &[name, value] : lines) {
        readouts->addWidget(readoutName(QString::fromLatin1(name), picker), row, 0);
        readouts->addWidget(value, row, 1);
        ++row;
    }
    readouts->setColumnStretch(1, 1);
    column->addLayout(readouts);
    // The scroll area may resize its content; the fixed width holds it to the area's 300 pixels,
    // so only the height can give.
    picker->setFixedWidth(pickerWidth);
    scroll->setWidget(picker);
    scroll->follow(picker);
    // The dialog's white shows through.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#colorPickerScroll, "
                       "QWidget#colorPickerContent { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // Room for a scroll bar beside the picker, so that it never covers the hue slider's end.
    scroll->setFixedWidth(pickerWidth + scroll->verticalScrollBar()->sizeHint().width());
    // With an area 240 pixels high this comes to 160: in a low window the picker can shrink to
    // that and scroll, leaving the button in view.
    scroll->setMinimumHeight(qMin(areaHeight, 160));
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Got it"), this);
    m_done->setObjectName(QStringLiteral("colorPickerDone"));
    m_done->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    // The colour needs no handing over here, as each move has already reported it.
    connect(m_done, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });

    // Connected only after the controls are loaded and the labels exist, so that setting the
    // starting colour cannot reach report().
    connect(m_area, &SaturationValueArea::moved, this, [this](qreal saturation, qreal value) {
        m_saturation = saturation;
        m_value = value;
        report();
    });
    connect(m_hueSlider, &HueSlider::hueMoved, this, [this](qreal hue) {
        m_hue = hue;
        // The area has to be told the new hue, while its saturation and value stay as picked.
        m_area->setHue(hue);
        report();
    });
    showReadouts();
}

QColor ColorPickerDialog::color() const {
    // Qt wants the hue as a fraction: 180 becomes 0.5, and a full 360 is held just under 1. No
    // alpha is given, which makes the colour opaque.
    return QColor::fromHsvF(qMin(m_hue, 359.999) / 360, m_saturation, m_value);
}

// The readouts come first, so that a listener finds the dialog already showing the colour it is
// told of.
void ColorPickerDialog::report() {
    showReadouts();
    emit colorChanged(color());
}

void ColorPickerDialog::showReadouts() {
    const QColor picked = color();
    static_cast<Swatch *>(m_swatch)->setColour(picked);
    // Rounding can reach a full turn: 359.6 becomes 360, which is shown as 0.
    const int hue = qRound(m_hue) % 360;
    m_rgb->setText(
        QStringLiteral("%1, %2, %3").arg(picked.red()).arg(picked.green()).arg(picked.blue()));
    m_hsv->setText(
        QStringLiteral("%1°, %2%, %3%").arg(hue).arg(percent(m_saturation)).arg(percent(m_value)));
    // HSL from HSV: lightness, then the saturation that lightness leaves room for.
    const qreal lightness = m_value * (1 - m_saturation / 2);
    // Saturation 0.5 and value 0.8 give a lightness of 0.6 and room of 0.4, so the HSL saturation
    // is (0.8 - 0.6) / 0.4 = 0.5. Black and white leave no room; they read 0 per cent rather than
    // divide by zero.
    const qreal room = qMin(lightness, 1 - lightness);
    const qreal hslSaturation = room <= 0 ? 0 : (m_value - lightness) / room;
    m_hsl->setText(QStringLiteral("%1°, %2%, %3%")
                       .arg(hue)
                       .arg(percent(hslSaturation))
                       .arg(percent(lightness)));
}
