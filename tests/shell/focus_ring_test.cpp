// The keyboard's focus ring as the user sees it: one ring around whichever kind of control Tab
// reaches, in the theme's deep blue on light and coloured surfaces and its light blue on navy,
// standing out from each, and none after a click.

#include "core/app_theme.h"
#include "support/test_registry.h"
#include "ui/focus_ring.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {

double ringLuminance(const QColor &colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double ringContrast(const QColor &a, const QColor &b) {
    const double la = ringLuminance(a), lb = ringLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

bool sameColour(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) < 10 && qAbs(a.green() - b.green()) < 10 &&
           qAbs(a.blue() - b.blue()) < 10;
}

using ControlMaker = std::function<QWidget *(QWidget *parent)>;

// A themed window: a field to start from, then the control on a surface of the given colour.
class RingWindow {
public:
    RingWindow(const ControlMaker &make, const QColor &surface)
        : m_palette(QApplication::palette())
        , m_font(QApplication::font()) {
        AppTheme::lightTheme().applyTo(&m_window);
        auto *column = new QVBoxLayout(&m_window);
        start = new QLineEdit(&m_window);
        start->setObjectName(QStringLiteral("start"));
        column->addWidget(start);
        auto *band = new QFrame(&m_window);
        band->setObjectName(QStringLiteral("surface"));
        band->setStyleSheet(
            QStringLiteral("QFrame#surface { background: %1; }").arg(AppTheme::css(surface)));
        auto *row = new QHBoxLayout(band);
        row->setContentsMargins(24, 24, 24, 24);
        control = make(band);
        row->addWidget(control);
        row->addStretch(1);
        column->addWidget(band);
        column->addStretch(1);
        m_window.resize(480, 240);
    }
    ~RingWindow() {
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }
    bool show() {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }
    QWidget *window() { return &m_window; }
    QImage picture() { return m_window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Where the ring crosses the middle of the control's left side.
    QPoint ringPoint() const {
        const QPoint left = control->mapTo(&m_window, QPoint(0, control->height() / 2));
        return left - QPoint(AppTheme::focusRingGap + 1, 0);
    }

    QLineEdit *start = nullptr;
    QWidget *control = nullptr;

private:
    QPalette m_palette;
    QFont m_font;
    QWidget m_window;
};

QWidget *styledButton(QWidget *parent, const QString &text, AppTheme::ButtonStyle style) {
    auto *button = new QPushButton(text, parent);
    AppTheme::setButtonStyle(button, style);
    return button;
}

QWidget *roundButton(QWidget *parent, const QString &name) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

Q_DECLARE_METATYPE(ControlMaker)

class FocusRingTest : public QObject {
    Q_OBJECT
private slots:
    void tabShowsTheRingAroundEveryKindOfControl_data() {
        QTest::addColumn<ControlMaker>("make");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("ring");
        using Style = AppTheme::ButtonStyle;
        const auto button = [](const char *text, Style style) {
            return ControlMaker([text, style](QWidget *parent) {
                return styledButton(parent, QString::fromLatin1(text), style);
            });
        };
        const auto filledButton = [](const char *text, const QColor &fill) {
            return ControlMaker([text, fill](QWidget *parent) {
                auto *filled = new QPushButton(QString::fromLatin1(text), parent);
                filled->setStyleSheet(
                    QStringLiteral("QPushButton { background: %1; }").arg(AppTheme::css(fill)));
                return filled;
            });
        };
        const QColor deep = AppTheme::focusRing;
        const QColor light = AppTheme::focusRingOnDark;
        QTest::newRow("dark button on white")
            << button("SAVE CUSTOMER", Style::Primary) << AppTheme::white << deep;
        QTest::newRow("light button on the page")
            << button("Cancel", Style::Outlined) << AppTheme::pageBackground << deep;
        QTest::newRow("coloured button on white")
            << button("Delete", Style::Danger) << AppTheme::white << deep;
        QTest::newRow("orange button on white")
            << filledButton("Send Test Email", AppTheme::testMailButton) << AppTheme::white << deep;
        QTest::newRow("button on an orange band")
            << button("Retry", Style::Primary) << AppTheme::warning << deep;
        QTest::newRow("button on a green band")
            << button("Done", Style::Primary) << AppTheme::materialGreen << deep;
        QTest::newRow("button on a teal band")
            << button("Open", Style::Outlined) << AppTheme::accent << deep;
        QTest::newRow("dark button on the login's navy")
            << button("LOG IN", Style::Primary) << AppTheme::loginBackground << light;
        QTest::newRow("text field")
            << ControlMaker([](QWidget *parent) { return new QLineEdit(parent); })
            << AppTheme::white << deep;
        QTest::newRow("dropdown") << ControlMaker([](QWidget *parent) {
            auto *combo = new QComboBox(parent);
            combo->addItems({QStringLiteral("Paid"), QStringLiteral("Free")});
            return combo;
        }) << AppTheme::white << deep;
        QTest::newRow("check box") << ControlMaker([](QWidget *parent) {
            return new QCheckBox(QStringLiteral("Select All"), parent);
        }) << AppTheme::white << deep;
        QTest::newRow("radio button") << ControlMaker([](QWidget *parent) {
            return new QRadioButton(QStringLiteral("Female"), parent);
        }) << AppTheme::white << deep;
        QTest::newRow("header refresh button") << ControlMaker([](QWidget *parent) {
            return roundButton(parent, QStringLiteral("headerRefresh"));
        }) << AppTheme::white << deep;
        QTest::newRow("header add button") << ControlMaker([](QWidget *parent) {
            return roundButton(parent, QStringLiteral("headerAdd"));
        }) << AppTheme::white << deep;
        QTest::newRow("button on the detail header band")
            << button("Edit", Style::Outlined) << AppTheme::headerBand << light;
        QTest::newRow("icon button on the drawer") << ControlMaker([](QWidget *parent) {
            auto *power = roundButton(parent, QStringLiteral("power"));
            AppTheme::setButtonStyle(power, AppTheme::ButtonStyle::Icon);
            return power;
        }) << AppTheme::drawerBottom << light;
    }
    void tabShowsTheRingAroundEveryKindOfControl() {
        QFETCH(ControlMaker, make);
        QFETCH(QColor, surface);
        QFETCH(QColor, ring);
        RingWindow window(make, surface);
        QVERIFY(window.show());
        QTest::mouseClick(window.start, Qt::LeftButton);
        QTRY_VERIFY(window.start->hasFocus());
        const QImage before = window.picture();

        QTest::keyClick(window.start, Qt::Key_Tab);
        QTRY_VERIFY(window.control->hasFocus());
        FocusRing *focusRing = FocusRing::of(window.window());
        QVERIFY(focusRing);
        QTRY_COMPARE(focusRing->target(), window.control);
        const QImage after = window.picture();
        const QPoint at = window.ringPoint();
        const QColor drawn = after.pixelColor(at);
        QVERIFY2(sameColour(drawn, ring), qPrintable(drawn.name()));
        QVERIFY(!sameColour(before.pixelColor(at), ring));
        // The ring itself stands out from the surface it lies on (3 : 1 at least).
        QVERIFY2(ringContrast(drawn, surface) >= 3,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(drawn.name(), surface.name())
                                .arg(ringContrast(drawn, surface))));

        // A click is no keyboard focus: the ring goes.
        QTest::mouseClick(window.start, Qt::LeftButton);
        QTRY_VERIFY(!focusRing->isVisible());
        window.control->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(window.control->hasFocus());
        QVERIFY(!focusRing->isVisible());
        QVERIFY(!sameColour(window.picture().pixelColor(at), ring));
    }

    // The ring is the one mark of the keyboard's button: the button itself looks as it did, with
    // no dotted box of the style's around its text.
    void aFocusedButtonKeepsItsOwnLook_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("text") << int(AppTheme::ButtonStyle::Text);
        QTest::newRow("danger") << int(AppTheme::ButtonStyle::Danger);
        QTest::newRow("outlined") << int(AppTheme::ButtonStyle::Outlined);
    }
    void aFocusedButtonKeepsItsOwnLook() {
        QFETCH(int, style);
        RingWindow window(
            [style](QWidget *parent) {
                return styledButton(parent, QStringLiteral("Keep editing"),
                                    AppTheme::ButtonStyle(style));
            },
            AppTheme::white);
        QVERIFY(window.show());
        window.start->setFocus();
        QTRY_VERIFY(window.start->hasFocus());
        const QImage before = window.control->grab().toImage();
        QTest::keyClick(window.start, Qt::Key_Tab);
        QTRY_VERIFY(window.control->hasFocus());
        QTRY_COMPARE(FocusRing::of(window.window())->target(), window.control);
        QCOMPARE(window.control->grab().toImage(), before);
    }

    void theRingFollowsTheControlAndGoesWithIt() {
        RingWindow window(
            [](QWidget *parent) { return new QPushButton(QStringLiteral("OK"), parent); },
            AppTheme::white);
        QVERIFY(window.show());
        window.start->setFocus();
        QTest::keyClick(window.start, Qt::Key_Tab);
        FocusRing *ring = FocusRing::of(window.window());
        QTRY_COMPARE(ring->target(), window.control);
        const int reach = ring->reach();
        const QRect control(window.control->mapTo(window.window(), QPoint(0, 0)),
                            window.control->size());
        QCOMPARE(ring->geometry(), control.adjusted(-reach, -reach, reach, reach));
        window.control->resize(window.control->width() + 30, window.control->height());
        QTRY_COMPARE(ring->geometry().width(), window.control->width() + 2 * reach);
        window.control->hide();
        QTRY_VERIFY(ring->target() != window.control);
    }
};
KESTROVE_TEST(FocusRingTest)

#include "focus_ring_test.moc"
