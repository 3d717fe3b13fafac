// The theme as the user sees it: tab bars, ticked check boxes and the shared button looks, drawn
// under the application's style sheet; its tokens resolve to colours.

#include "core/app_theme.h"
#include "records/detail/record_detail_panel.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/prepared_rasters.h"
#include "widgets/painted_tick_check_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

namespace {

double luminance(const QColor &colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// Symmetric, as the lighter colour always goes on top of the fraction. Equal colours give 1 and
// black on white gives 1.05 / 0.05 = 21, so the limits used in the tests (1.3, 3, 4.5) lie on that
// scale.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The darkest pixel of `area` in `image`: the text drawn there.
QColor darkest(const QImage &image, const QRect &area) {
    // White is the starting value, so an empty area, or one with nothing darker than white,
    // answers white.
    QColor result = Qt::white;
    // The bounds are inclusive because QRect::right() and bottom() name the last column and row
    // inside the rectangle.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (luminance(pixel) < luminance(result))
                result = pixel;
        }
    return result;
}

// Counts image pixels, not logical ones, so the same widget gives a higher count on a screen with
// a larger device pixel ratio. A channel may differ by up to 7, which takes in slight blending but
// few antialiased edge pixels.
int pixelsNear(const QImage &image, const QColor &colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 8 && qAbs(pixel.green() - colour.green()) < 8 &&
                qAbs(pixel.blue() - colour.blue()) < 8)
                ++count;
        }
    return count;
}

// A window dressed in the theme; the application's palette and font come back afterwards.
class ThemedWindow {
public:
    // The palette and font are copied in the initialiser list, before the body applies the theme;
    // copied afterwards they would already be the themed ones.
    ThemedWindow()
        : m_palette(QApplication::palette())
        , m_font(QApplication::font()) {
        AppTheme::lightTheme().applyTo(&m_window);
        m_layout = new QVBoxLayout(&m_window);
        m_window.resize(600, 400);
    }
    // Must run even when a test fails half-way: QVERIFY and QCOMPARE return from the test
    // function, and this destructor then keeps the theme from leaking into later tests.
    ~ThemedWindow() {
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }
    // The layout is installed on m_window, so adding a widget makes it a child of that window,
    // which deletes it. The returned pointer is good for as long as the ThemedWindow lives.
    template <class T> T *add(T *widget) {
        m_layout->addWidget(widget);
        return widget;
    }
    // False when the window isn't exposed before Qt's timeout. Tests add and style their widgets
    // first, then call this, then grab.
    bool show() {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }

private:
    QPalette m_palette;
    QFont m_font;
    QWidget m_window;
    // Owned by m_window as its layout, hence no delete here.
    QVBoxLayout *m_layout = nullptr;
};

} // namespace

class AppThemeTest : public QObject {
    Q_OBJECT
private slots:
    void styleSheetsNameTokens_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("resolved");
        // Without a slash the token becomes a hex colour; with an alpha it becomes rgba() with the
        // three channels in decimal.
        QTest::newRow("colour and alpha")
            << "color: @primary; background: @white/128;"
            << "color: #2B4356; background: rgba(255, 255, 255, 128);";
        QTest::newRow("alpha 0") << "@white/0"
                                 << "rgba(255, 255, 255, 0)";
        // An alpha above 255 is expected to end as the plain opaque colour, with the digits used
        // up and not left behind in the text.
        QTest::newRow("alpha over 255") << "@white/999"
                                        << "#FFFFFF";
        // With no digit after it the slash isn't part of the token, so it has to survive in the
        // output.
        QTest::newRow("slash without digits") << "@white/ x"
                                              << "#FFFFFF/ x";
        QTest::newRow("at sign without a name") << "a @ b@"
                                                << "a @ b@";
        // Two edges at once: the first @ has no name directly behind it and stays, and the name
        // stops at the 2, which stays as text after the colour.
        QTest::newRow("name ends at a non-letter") << "@@white2"
                                                   << "@#FFFFFF2";
        QTest::newRow("no token") << "QLabel { color: red; }"
                                  << "QLabel { color: red; }";
    }
    void styleSheetsNameTokens() {
        QFETCH(QString, sheet);
        QFETCH(QString, resolved);
        // Checks the finished application sheet too: an @ left in it would be a token that never
        // became a colour.
        QVERIFY(!AppTheme::lightTheme().styleSheet.contains(QLatin1Char('@')));
        QCOMPARE(AppTheme::sheet(sheet), resolved);
    }

    // The chosen tab reads navy over a navy underline on white; the others read grey with enough
    // contrast to be read (at least 4.5 : 1).
    void tabsAreDrawnAsTheDetailPanelsShowThem() {
        ThemedWindow window;
        const QList<DetailTab> table{
            {QStringLiteral("GENERAL"), [] { return new QLabel(QStringLiteral("first")); }},
            {QStringLiteral("VEHICLE DETAILS"),
             [] { return new QLabel(QStringLiteral("second")); }},
        };
        auto *tabs =
            window.add(RecordDetailPanel::tabs(table, QStringLiteral("themeTabs"), nullptr));
        QVERIFY(window.show());
        QTabBar *bar = tabs->tabBar();
        // RGB32 has no alpha channel, so the pixels read back are opaque and can be compared
        // exactly with the theme's opaque colours.
        const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        // tabRect() is in logical pixels and the grabbed image in device pixels. The inclusive
        // corners are scaled, so at ratio 2 a tab from 0 to 99 becomes 0 to 198, which stays
        // inside the image.
        const auto scaled = [ratio](const QRect &rect) {
            return QRect(QPoint(int(rect.left() * ratio), int(rect.top() * ratio)),
                         QPoint(int(rect.right() * ratio), int(rect.bottom() * ratio)));
        };
        const QRect chosen = scaled(bar->tabRect(0));
        const QRect other = scaled(bar->tabRect(1));
        // White behind both.
        QCOMPARE(image.pixelColor(chosen.left() + 2, chosen.top() + 2), AppTheme::white);
        QCOMPARE(image.pixelColor(other.left() + 2, other.top() + 2), AppTheme::white);
        // The underline of the chosen tab.
        QCOMPARE(image.pixelColor(chosen.center().x(), chosen.bottom() - 1), AppTheme::primary);
        // The bottom is trimmed by four logical pixels to leave the navy underline out; otherwise
        // the darkest pixel could be the line and not the text.
        const QRect chosenText = chosen.adjusted(4, 4, -4, int(-4 * ratio));
        const QColor chosenInk = darkest(image, chosenText);
        // A ratio under 1.3 means nearly the same luminance as navy. Black text would fail, being
        // about 2 : 1 against #2B4356.
        QVERIFY2(contrast(chosenInk, AppTheme::primary) < 1.3, qPrintable(chosenInk.name()));
        const QColor otherInk = darkest(image, other.adjusted(4, 4, -4, -4));
        QVERIFY2(contrast(otherInk, AppTheme::white) >= 4.5, qPrintable(otherInk.name()));
        QVERIFY(contrast(otherInk, AppTheme::primary) > 1.3);

        // One divider under the whole bar: under the other tab as right of the tabs, and no
        // line along the bar's top.
        const QImage whole = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 &&
                   qAbs(a.blue() - b.blue()) < 8;
        };
        // The bar's geometry is relative to the tab widget, so these rows fit the image of the
        // whole widget and not the earlier one of the bar alone.
        const int lineY = int(bar->geometry().bottom() * ratio);
        const int topY = int(bar->geometry().top() * ratio);
        // tabRect() is relative to the bar, so the bar's own x is added to reach the tab widget's
        // coordinates.
        const int underOther = int((bar->x() + bar->tabRect(1).center().x()) * ratio);
        const int pastTabs = int((tabs->width() - 6) * ratio);
        QVERIFY2(near(whole.pixelColor(underOther, lineY), AppTheme::divider),
                 qPrintable(whole.pixelColor(underOther, lineY).name()));
        QVERIFY2(near(whole.pixelColor(pastTabs, lineY), AppTheme::divider),
                 qPrintable(whole.pixelColor(pastTabs, lineY).name()));
        QVERIFY2(!near(whole.pixelColor(pastTabs, topY), AppTheme::divider),
                 qPrintable(whole.pixelColor(pastTabs, topY).name()));
    }

    // A dropdown's open list draws every row as the theme says, with nothing chosen too: white,
    // the text 12 pixels in; not bare rows with the keyboard's row in the platform's grey.
    void aDropdownsOpenListTakesTheThemesRows() {
        ThemedWindow window;
        auto *dropdown = window.add(new AppDropdown(QStringLiteral("Branch")));
        dropdown->setItems({{QStringLiteral("1"), QStringLiteral("Pune Main")},
                            {QStringLiteral("2"), QStringLiteral("Bengaluru East")}});
        QVERIFY(window.show());
        QComboBox *combo = dropdown->comboBox();
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // visualRect() answers in viewport coordinates, which is what the grab of the viewport
        // below expects.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QVERIFY(!row.isEmpty());
        const QImage image =
            list->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        // Near the right end and half-way down, clear of these short texts, so the pixel shows the
        // row's background.
        QCOMPARE(image.pixelColor(image.width() - int(4 * ratio), image.height() / 2),
                 AppTheme::white);
        // Looks for the leftmost column with a pixel that stands out from white. The image width
        // means none found yet, and the outer loop stops as soon as the value changes.
        int firstInk = image.width();
        for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (contrast(image.pixelColor(x, y), AppTheme::white) > 3) {
                    firstInk = x;
                    break;
                }
        QVERIFY2(firstInk >= int(10 * ratio), qPrintable(QString::number(firstInk)));
        combo->hidePopup();
    }

    // A ticked check box is navy (the login page's "Remember me"); an unticked one shows none.
    void aTickedCheckBoxIsNavy() {
        ThemedWindow window;
        auto *ticked = window.add(new QCheckBox(QStringLiteral("Remember me")));
        ticked->setChecked(true);
        auto *plain = window.add(new QCheckBox(QStringLiteral("Remember me")));
        QVERIFY(window.show());
        QVERIFY(pixelsNear(ticked->grab().toImage(), AppTheme::primary) > 40);
        // Zero also requires that the label's text isn't navy, so the count for the ticked box
        // comes from its indicator.
        QCOMPARE(pixelsNear(plain->grab().toImage(), AppTheme::primary), 0);
    }

    void sharedButtonLooks_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("fill");
        // The enum travels as an int and is cast back in the test, which spares registering it as
        // a metatype for the data column.
        QTest::newRow("primary") << int(AppTheme::ButtonStyle::Primary) << AppTheme::primary;
        QTest::newRow("danger") << int(AppTheme::ButtonStyle::Danger) << AppTheme::error;
        QTest::newRow("danger outlined")
            << int(AppTheme::ButtonStyle::DangerOutlined) << AppTheme::white;
    }
    void sharedButtonLooks() {
        QFETCH(int, style);
        QFETCH(QColor, fill);
        ThemedWindow window;
        auto *button = window.add(new QPushButton(QStringLiteral("OK")));
        AppTheme::setButtonStyle(button, AppTheme::ButtonStyle(style));
        QVERIFY(window.show());
        const QImage image = button->grab().toImage();
        // Six logical pixels in from the left at half height: past the border and before the
        // centred "OK", so the fill alone is read.
        QCOMPARE(image.pixelColor(int(6 * image.devicePixelRatio()), image.height() / 2), fill);
    }

    // A check box that draws its own tick looks, pixel for pixel, like a plain one drawn by the
    // style sheet: ticked or not, enabled or not, its tick drawn when painted or ahead of time.
    void aPaintedTickLooksLikeTheStyleSheetsTick_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("ticked") << true << true << false;
        QTest::newRow("not ticked") << false << true << false;
        QTest::newRow("ticked, disabled") << true << false << false;
        QTest::newRow("ticked, tick prepared") << true << true << true;
    }

    void aPaintedTickLooksLikeTheStyleSheetsTick() {
        QFETCH(bool, ticked);
        QFETCH(bool, enabled);
        QFETCH(bool, prepared);
        // Pixmaps cached by an earlier row could otherwise be reused here and hide how this row
        // gets its tick.
        QPixmapCache::clear();
        ThemedWindow window;
        // Read before the tick is prepared, so the count has to return to this value once the
        // painted box has taken it. In the other rows it must simply not change.
        const int waiting = PreparedRasters::waiting();
        if (prepared)
            PaintedTickCheckBox::prepareTick(qApp->devicePixelRatio());
        auto *plain = window.add(new QCheckBox(QStringLiteral("Remember me")));
        auto *painted = window.add(new PaintedTickCheckBox(QStringLiteral("Remember me")));
        // The control: its own sheet removes the tick image, so it should match the plain box when
        // unticked and differ when ticked.
        auto *tickless = window.add(new QCheckBox(QStringLiteral("Remember me")));
        tickless->setStyleSheet(QStringLiteral("QCheckBox::indicator:checked { image: none; }"));
        // The three boxes must share text and state, since whole images are compared. The cast
        // gives the initialiser list a single element type.
        for (QCheckBox *box : {plain, static_cast<QCheckBox *>(painted), tickless}) {
            box->setChecked(ticked);
            box->setEnabled(enabled);
        }
        QVERIFY(window.show());
        const QImage expected = plain->grab().toImage();
        QCOMPARE(painted->grab().toImage(), expected);
        QCOMPARE(PreparedRasters::waiting(), waiting); // a prepared tick was taken
        // The comparison sees the tick: without it a ticked box looks different.
        QCOMPARE(tickless->grab().toImage() == expected, !ticked);
    }
};

KESTROVE_TEST(AppThemeTest)

#include "app_theme_test.moc"
