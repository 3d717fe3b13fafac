/*
 * Checks the small building blocks of lists and dashboards: status badge, table card, summary
 * band, action buttons, stat tile and donut chart. Most tests put one widget alone into a window
 * through shown() and then look at it from two sides: the values its accessors report, and the
 * pixels that grab() really draws. Sample points and areas follow from the margins and sizes of
 * the widgets, so a change of layout has to be carried over to these numbers. The painter
 * functions for the accent bar, tab colour and arcs are also called directly, which checks their
 * arithmetic without any drawing.
 */
#include "core/app_theme.h"
#include "records/common/elided_label.h"
#include "records/lists/data_table_card.h"
#include "records/lists/status_badge.h"
#include "records/lists/summary_band.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/custom_donut_chart.h"
#include "widgets/stat_card.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

namespace {

// fromRgb ignores the alpha byte and gives an opaque colour, so the 0xFF.. constants compare equal
// to the opaque colours of the widgets.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

// The colour drawn at `point` of the widget, opaque.
QColor pixelAt(QWidget *widget, QPoint point) {
    // The grabbed image is in device pixels while the point is in widget coordinates. At a ratio
    // of 2, the point (13, 10) is read at (26, 20).
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return QColor::fromRgb(image.pixel(qRound(point.x() * ratio), qRound(point.y() * ratio)));
}

// Allows for small differences in drawing: each channel may be off by up to 6, so 64 and 70 still
// match and 64 and 71 do not. Alpha is not compared.
bool near(const QColor &a, const QColor &b, int tolerance = 6) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// isHidden() tells whether the button itself was hidden, while isVisible() would also depend on
// the window. The order of the given list is kept for comparing.
QStringList visibleNames(const QList<QToolButton *> &buttons) {
    QStringList names;
    for (QToolButton *button : buttons)
        if (!button->isHidden())
            names << button->objectName();
    return names;
}

// Shows `widget` alone in a window of its own.
std::unique_ptr<QWidget> shown(QWidget *widget, QSize size) {
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the window the parent of the widget. The window therefore owns it, and the
    // caller has to hold on to the returned pointer for as long as it uses the widget.
    layout->addWidget(widget);
    window->resize(size);
    window->show();
    // QVERIFY cannot be used here, as it returns without a value and this function has to return
    // one. A window that does not appear is reported as a warning.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

} // namespace

// Maps a status text to its pair of colours, first through the accessors and then on the drawn
// badge.
class StatusBadgeTest : public QObject {
    Q_OBJECT
private slots:
    // The whole text decides, with case ignored: "PAID" and "Paid" are both green. The last rows
    // show the limits: "paid " with a blank, "partially-paid" with a hyphen and "paid in full"
    // match nothing and get the neutral grey, as does an empty status.
    void coloursFollowTheWholeLowerCasedStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QRgb>("background");
        const QRgb green = 0xFF44CB7F, greenBg = 0xFFE6F8F0;
        const QRgb orange = 0xFFFF9054, orangeBg = 0xFFFFF4EC;
        const QRgb navy = 0xFF2B4356, navyBg = 0xFFEBF3FF;
        const QRgb red = 0xFFDC3545, redBg = 0xFFFFECEF;
        const QRgb grey = 0xFF718096, greyBg = 0xFFF5F5F5;
        QTest::newRow("completed") << "completed" << green << greenBg;
        QTest::newRow("PAID") << "PAID" << green << greenBg;
        QTest::newRow("Paid") << "Paid" << green << greenBg;
        QTest::newRow("valid") << "valid" << green << greenBg;
        QTest::newRow("Approved") << "Approved" << green << greenBg;
        QTest::newRow("active") << "active" << green << greenBg;
        QTest::newRow("free") << "free" << orange << orangeBg;
        QTest::newRow("Expiring Soon") << "Expiring Soon" << orange << orangeBg;
        QTest::newRow("partial") << "partial" << orange << orangeBg;
        QTest::newRow("partially paid") << "Partially Paid" << orange << orangeBg;
        QTest::newRow("draft") << "draft" << orange << orangeBg;
        QTest::newRow("in progress") << "In Progress" << navy << navyBg;
        QTest::newRow("sent") << "sent" << navy << navyBg;
        QTest::newRow("open") << "Open" << navy << navyBg;
        QTest::newRow("expired") << "expired" << red << redBg;
        QTest::newRow("unpaid") << "Unpaid" << red << redBg;
        QTest::newRow("cancelled") << "cancelled" << red << redBg;
        QTest::newRow("rejected") << "rejected" << red << redBg;
        QTest::newRow("inactive") << "Inactive" << red << redBg;
        QTest::newRow("pending is neutral") << "pending" << grey << greyBg;
        QTest::newRow("empty is neutral") << "" << grey << greyBg;
        QTest::newRow("trailing blank is not trimmed") << "paid " << grey << greyBg;
        QTest::newRow("hyphen is not a blank") << "partially-paid" << grey << greyBg;
        QTest::newRow("no partial match") << "paid in full" << grey << greyBg;
    }
    void coloursFollowTheWholeLowerCasedStatus() {
        QFETCH(QString, status);
        QFETCH(QRgb, text);
        QFETCH(QRgb, background);

        auto *badge = new StatusBadge(status);
        auto window = shown(badge, QSize(240, 60));
        // The layout would stretch the badge to the 240 x 60 window. The sample points below suit
        // its natural size, so it is fixed to that, and the next line waits until the layout has
        // followed.
        badge->setFixedSize(badge->sizeHint());
        QTRY_COMPARE(badge->size(), badge->sizeHint());

        QCOMPARE(badge->textColor(), rgb(text));
        QCOMPARE(badge->backgroundColor(), rgb(background));
        // What is drawn: the dot in the text colour, the pill in the background colour.
        const int middle = badge->height() / 2;
        // At half height the rounded ends of the pill are out of the way: x = 13 falls on the dot,
        // and x = 6 on the bare background between the left edge and the dot.
        QVERIFY2(near(pixelAt(badge, QPoint(13, middle)), rgb(text)),
                 qPrintable(pixelAt(badge, QPoint(13, middle)).name()));
        QVERIFY2(near(pixelAt(badge, QPoint(6, middle)), rgb(background)),
                 qPrintable(pixelAt(badge, QPoint(6, middle)).name()));
        // The text is shown as given, not lower-cased.
        QCOMPARE(badge->status(), status);
    }
};

// The table card: heading, rows or a body in their place, an optional footer, and the divider
// lines between these parts.
class DataTableCardTest : public QObject {
    Q_OBJECT
private slots:
    // The phone has no value at all. Its row must stay, with an empty text, so that the rows after
    // it keep their places.
    void rowsShowLabelAndValueInOrder() {
        auto *card =
            new DataTableCard({.title = QStringLiteral("Customer"),
                               .subtitle = QStringLiteral("(3 entries)"),
                               .rows = {{QStringLiteral("Name"), QStringLiteral("Asha")},
                                        {QStringLiteral("Phone"), std::nullopt},
                                        {QStringLiteral("City"), QStringLiteral("Pune")}}});
        auto window = shown(card, QSize(500, 300));

        const QList<std::pair<QString, QString>> expected = {
            {QStringLiteral("Name"), QStringLiteral("Asha")},
            {QStringLiteral("Phone"), QString()},
            {QStringLiteral("City"), QStringLiteral("Pune")}};
        QCOMPARE(card->shownRows(), expected);
        QCOMPARE(card->title(), QStringLiteral("Customer"));
        QCOMPARE(card->subtitle(), QStringLiteral("(3 entries)"));
        const auto labels = card->findChildren<QLabel *>(QStringLiteral("cardRowLabel"));
        // Three labels although one value is missing: the label of a row is made whether or not
        // there is a value.
        QCOMPARE(labels.size(), 3);
        // The label column has a fixed width, independent of the texts in it, so that the values
        // line up below one another.
        QCOMPARE(labels.first()->width(), 140);
        // No footer: a single divider, under the heading and over the rows.
        const QList<int> dividers = card->dividerLines();
        QCOMPARE(dividers.size(), 1);
        QVERIFY(dividers.first() > 20);
        QVERIFY(dividers.first() < labels.first()->mapTo(card, QPoint()).y());
    }

    // Fills the competing fields on purpose to show which one wins: body over rows, and status
    // over trailing.
    void aBodyReplacesTheRowsAndAStatusReplacesTheTrailingElement() {
        auto *body = new QLabel(QStringLiteral("No customers yet"));
        auto *status = new QLabel(QStringLiteral("status"));
        // The card owns what it is given and has to delete the element it does not show. The
        // QPointer makes this visible by turning null.
        QPointer<QLabel> trailing = new QLabel(QStringLiteral("trailing"));
        auto *footer = new QLabel(QStringLiteral("footer"));
        auto *card = new DataTableCard({.title = QStringLiteral("Customers"),
                                        .trailing = trailing,
                                        .status = status,
                                        .rows = {{QStringLiteral("Name"), QStringLiteral("Asha")}},
                                        .footer = footer,
                                        .body = body});
        auto window = shown(card, QSize(500, 300));
        // The deletion of the unused element may come only with a later turn of the event loop, so
        // its end is waited for together with the showing of the rest.
        QTRY_VERIFY(body->isVisible() && footer->isVisible() && trailing.isNull());

        QVERIFY(body->isVisible());
        QCOMPARE(card->body(), body);
        QVERIFY(card->shownRows().isEmpty());
        QVERIFY(card->findChildren<QLabel *>(QStringLiteral("cardRowLabel")).isEmpty());
        QCOMPARE(card->headingEnd(), status);
        QVERIFY(status->isVisible());
        QVERIFY(trailing.isNull());
        QVERIFY(footer->isVisible());
        // Under the heading, and between the body and the footer.
        const QList<int> dividers = card->dividerLines();
        QCOMPARE(dividers.size(), 2);
        // geometry() is measured in the parent's coordinates. It can be compared with the card's
        // divider lines because body and footer are expected to lie directly in the card.
        QVERIFY(dividers.at(0) < body->geometry().top());
        QVERIFY(dividers.at(1) > body->geometry().bottom());
        QVERIFY(dividers.at(1) < footer->geometry().top());
        // The footer stands at the right end, under the body.
        QVERIFY(footer->geometry().right() > card->width() / 2);
        QVERIFY(footer->geometry().top() > body->geometry().bottom());
    }

    void aTrailingElementAloneIsShown() {
        auto *trailing = new QLabel(QStringLiteral("Add"));
        auto *card = new DataTableCard({.title = QStringLiteral("List"), .trailing = trailing});
        auto window = shown(card, QSize(400, 200));
        QCOMPARE(card->headingEnd(), trailing);
        QVERIFY(trailing->isVisible());
    }

    // The heading is painted, not labels: its texts must show, keep the card as wide as a label
    // would, and a new subtitle must show at once.
    void theHeadingIsPaintedAndSizedLikeItsTexts() {
        const QString title = QStringLiteral("Registered Garage Vehicles Of Every Branch");
        auto *card = new DataTableCard({.title = title, .subtitle = QStringLiteral("Showing 4")});
        auto window = shown(card, QSize(600, 200));
        // Built the same way as the title's font, so the width measured here is the one the
        // painted title needs.
        QFont bold = AppTheme::pixelFont(card->font(), AppTheme::cardTitlePx, QFont::Bold);
        // The 32 are the margins of 16 pixels on both sides. A painted text gives the layout no
        // size of its own, so the card has to report this minimum itself.
        QVERIFY(card->minimumSizeHint().width() >=
                QFontMetrics(bold).horizontalAdvance(title) + 32);

        // Dark title pixels and grey subtitle pixels above the divider, in the heading's margins.
        const auto darkPixels = [card](int top, int bottom) {
            const QImage image = card->grab().toImage();
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 16; x < image.width() - 16; ++x)
                    if (qGray(image.pixel(x, y)) < 160)
                        ++count;
            return count;
        };
        // value(0) gives 0 for an empty list. A missing divider then fails the next check instead
        // of reading past the end.
        const int divider = card->dividerLines().value(0);
        QVERIFY(divider > 30);
        // The heading is split at half the divider's height: the title is looked for above that
        // line and the subtitle below it.
        QVERIFY(darkPixels(14, divider / 2) > 50);
        const int shortSubtitle = darkPixels(divider / 2, divider);
        QVERIFY(shortSubtitle > 10);
        card->setSubtitle(QStringLiteral("Showing 4,812 of 5,000 registered vehicles"));
        QCOMPARE(card->subtitle(), QStringLiteral("Showing 4,812 of 5,000 registered vehicles"));
        // The new subtitle has 42 characters in place of 9, so even a rough count of dark pixels
        // has to more than double. If the old text were still shown, the count would stay the
        // same.
        QVERIFY(darkPixels(divider / 2, divider) > 2 * shortSubtitle);
    }
};

// The summary band: a caption with a large figure below it and a pill with a count at the right
// end.
class SummaryBandTest : public QObject {
    Q_OBJECT
private slots:
    // The band paints its texts: the figure in white on the band, the count in a lighter pill at
    // the right end; the band is as tall as its two lines and its margins.
    void figureAndPillArePaintedWhereTheyStand() {
        auto *band = new SummaryBand(QStringLiteral("Total Realized Vehicle Sales"),
                                     {.background = AppTheme::primary,
                                      .caption = AppTheme::white,
                                      .figure = AppTheme::white,
                                      .pillText = AppTheme::white,
                                      .pillBackground = AppTheme::withAlpha(AppTheme::white, 0.2)});
        auto window = shown(band, QSize(600, 200));
        // Counts the pixels lighter than grey 150 in the area, whose edges are included. The band
        // is dark, so what is counted comes from the light texts and the pill.
        const auto lightPixels = [band](QRect area) {
            const QImage image = band->grab().toImage();
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(image.pixel(x, y)) > 150)
                        ++count;
            return count;
        };
        const QFontMetrics caption(AppTheme::pixelFont(band->font(), AppTheme::fontSmall));
        const QFontMetrics figure(
            AppTheme::pixelFont(band->font(), AppTheme::fontDisplay, QFont::Bold));
        // The window is 200 high, but the band must not fill it. With a caption line of 15 and a
        // figure line of 30, for example, the height is 16 + 15 + 4 + 30 + 16 = 81.
        QCOMPARE(band->height(), 16 + caption.height() + 4 + figure.height() + 16);
        // Starts where the caption line and the gap of 4 below it end, so light pixels of the
        // caption are not counted as the figure.
        const QRect figureLine(20, 16 + caption.height() + 4, 300, figure.height());
        // The right end inside the margin of 20: in a band 600 wide this covers x = 480 to 579.
        const QRect pillEnd(band->width() - 120, 16, 100, band->height() - 32);
        // Shows that the area is dark before a figure is set, so the light pixels counted later
        // can come only from the figure.
        QCOMPARE(lightPixels(figureLine), 0);
        // Measured and not taken to be 0, so that the later check asks for a gain over the state
        // without a pill text.
        const int emptyPill = lightPixels(pillEnd);

        band->setFigure(QStringLiteral("₹1692501"));
        band->setPill(QStringLiteral("3 Sold"));
        QCOMPARE(band->figure(), QStringLiteral("₹1692501"));
        QCOMPARE(band->pill(), QStringLiteral("3 Sold"));
        QVERIFY(lightPixels(figureLine) > 100);
        QVERIFY(lightPixels(pillEnd) > emptyPill + 20);
    }
};

// The row of view, edit and delete buttons, in which a handler decides whether its button exists.
class ActionButtonsRowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row switches the three handlers on or off. The expected names keep the order view,
    // edit, delete whichever of them are missing.
    void onlyButtonsWithHandlersShowAndCallTheirOwn_data() {
        QTest::addColumn<bool>("view");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << true << true << true
                             << QStringList{"actionView", "actionEdit", "actionDelete"};
        QTest::newRow("catalogue: edit and delete")
            << false << true << true << QStringList{"actionEdit", "actionDelete"};
        QTest::newRow("branch admins: view and edit")
            << true << true << false << QStringList{"actionView", "actionEdit"};
        QTest::newRow("delete only") << false << false << true << QStringList{"actionDelete"};
        QTest::newRow("none") << false << false << false << QStringList{};
    }
    void onlyButtonsWithHandlersShowAndCallTheirOwn() {
        QFETCH(bool, view);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QStringList, expected);

        QStringList calls;
        // The return type is written out so that the choice between a handler and nullptr below
        // has a common type: nullptr becomes an empty std::function, which stands for "no
        // handler".
        auto handler = [&calls](const char *name) -> std::function<void()> {
            return [&calls, name] { calls << QString::fromLatin1(name); };
        };
        auto *row =
            new ActionButtonsRow(view ? handler("view") : nullptr, edit ? handler("edit") : nullptr,
                                 remove ? handler("delete") : nullptr);
        auto window = shown(row, QSize(300, 60));

        QCOMPARE(visibleNames(row->buttons()), expected);
        // Counts all tool buttons, hidden ones too: a button without a handler must not exist at
        // all, not just be out of sight.
        QCOMPARE(row->findChildren<QToolButton *>().size(), expected.size());
        const QHash<QString, QString> tooltips = {
            {"actionView", "View"}, {"actionEdit", "Edit"}, {"actionDelete", "Delete"}};
        const QHash<QString, QString> handlers = {
            {"actionView", "view"}, {"actionEdit", "edit"}, {"actionDelete", "delete"}};
        for (QToolButton *button : row->buttons()) {
            QCOMPARE(button->toolTip(), tooltips.value(button->objectName()));
            // Emptied before each click, so the comparison below holds only if this button called
            // its own handler, once, and no other.
            calls.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(calls, QStringList{handlers.value(button->objectName())});
        }
        // The row takes no more width than its buttons.
        QCOMPARE(row->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }

    void theBinIsRedAndTheOthersNavy() {
        auto *row = new ActionButtonsRow([] {}, [] {}, [] {});
        auto window = shown(row, QSize(300, 60));
        const auto buttons = row->buttons();
        QCOMPARE(buttons.size(), 3);
        // The colour of the first fully opaque pixel of the icon. Pixels at smoothed edges are
        // partly transparent and are passed over. An icon without an opaque pixel gives an invalid
        // colour, which matches none of the expected ones.
        auto dominant = [](QToolButton *button) {
            const QImage image = button->icon().pixmap(19, 19).toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) == 255)
                        return QColor::fromRgb(image.pixel(x, y));
            return QColor();
        };
        QCOMPARE(dominant(buttons[0]), rgb(0xFF2B4356));
        QCOMPARE(dominant(buttons[1]), rgb(0xFF2B4356));
        QCOMPARE(dominant(buttons[2]), rgb(0xFFDC3545));
    }
};

// The stat tile and the donut chart, both with their painters: texts, taps, the tinted shapes of
// the tile, and the shares of the ring.
class StatCardAndDonutTest : public QObject {
    Q_OBJECT
private slots:
    void aTapAnywhereOnTheTileCallsTheHandler() {
        int taps = 0;
        auto *card = new StatCard(QStringLiteral("Customers"), QStringLiteral("128"),
                                  rgb(0xFF2B4356), [&taps] { ++taps; });
        auto window = shown(card, QSize(240, 100));

        // The tile puts its title into capitals, while the value is shown as given.
        QCOMPARE(card->titleLabel()->text(), QStringLiteral("CUSTOMERS"));
        QCOMPARE(card->valueLabel()->text(), QStringLiteral("128"));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        // On a label too: the whole tile takes the tap.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->titleLabel()->geometry().center());
        QCOMPARE(taps, 2);
    }

    void aTileWithoutHandlerIgnoresTaps() {
        // No handler is passed, so there is nothing to call. The click must simply pass and leave
        // the tile standing.
        auto *card = new StatCard(QStringLiteral("Products"), QStringLiteral("5"), Qt::red);
        auto window = shown(card, QSize(240, 100));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(card->isVisible());
    }

    void longTextsAreCutWithAnEllipsis() {
        auto *card =
            new StatCard(QStringLiteral("Employees of every branch of the garage"),
                         QStringLiteral("₹ 12,34,56,789.00 this financial year"), rgb(0xFF44CB7F));
        // At 120 pixels neither text fits. The text column has to end at x = 91, which is 120 - 28
        // - 1, as right() names the last pixel inside the label.
        auto window = shown(card, QSize(120, 90));
        QVERIFY(card->titleLabel()->displayedText().endsWith(QChar(0x2026)));
        QVERIFY(card->valueLabel()->displayedText().endsWith(QChar(0x2026)));
        // The text column ends 28 pixels from the right edge.
        QCOMPARE(card->titleLabel()->geometry().right(), card->width() - 28 - 1);
    }

    // The expected values follow (width - 58) / 2, which is the 30 pixels of the bar centred in
    // the width less 28. A width of 200 gives 71 and 86 gives exactly 14; 80 would give 11 and is
    // held at 14.
    void theAccentBarIsCentredButNeverNearerThan14ToTheLeft_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("left");
        QTest::newRow("narrow") << 80 << 14.0;
        QTest::newRow("86 wide") << 86 << 14.0;
        QTest::newRow("wide") << 200 << 71.0;
    }
    void theAccentBarIsCentredButNeverNearerThan14ToTheLeft() {
        QFETCH(int, width);
        QFETCH(qreal, left);
        // The bar is 30 wide and 4 high and takes the last four rows of a tile 90 high, from 86 to
        // 89.
        QCOMPARE(StatCardPainter::accentBar(width, 90), QRectF(left, 86, 30, 4));

        auto *card = new StatCard(QStringLiteral("Vehicles"), QStringLiteral("9"), rgb(0xFF000000));
        auto window = std::make_unique<QWidget>();
        // Placed by hand and without a layout, so that the tile gets exactly the width of the data
        // row. It must have its parent before the window is shown, or it would stay hidden.
        card->setParent(window.get());
        card->setGeometry(0, 0, width, 90);
        window->resize(width, 90);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Black blended a quarter of the way towards white.
        const QColor tint = StatCardPainter::tabColor(rgb(0xFF000000));
        // A quarter of 255 is 63.75, which rounds to 64 in each channel.
        QCOMPARE(tint, QColor(64, 64, 64));
        // The middle of the bar: 15 of its 30 pixels from the left, and inside its rows 86 to 89.
        QVERIFY(near(pixelAt(card, QPoint(int(left) + 15, 88)), tint));
        // The second tinted shape stands at the upper right, in the 28 pixels that the text column
        // leaves free.
        QVERIFY(near(pixelAt(card, QPoint(width - 14, 14)), tint));
    }

    // A share is a count divided by the total, so a total of 0 needs its own case. In the second
    // row the counts 4 and 7 must then be ignored as well.
    void aZeroTotalDrawsTheGreyRingAndZero_data() {
        QTest::addColumn<int>("freeServices");
        QTest::addColumn<int>("paidServices");
        QTest::newRow("no services") << 0 << 0;
        QTest::newRow("counts without a total") << 4 << 7;
    }
    void aZeroTotalDrawsTheGreyRingAndZero() {
        QFETCH(int, freeServices);
        QFETCH(int, paidServices);
        auto *chart = new CustomDonutChart(0, freeServices, paidServices);
        auto window = shown(chart, QSize(400, 320));

        QVERIFY(DonutChartPainter::arcs(0, freeServices, paidServices).isEmpty());
        QCOMPARE(chart->findChild<QLabel *>(QStringLiteral("donutTotal"))->text(),
                 QStringLiteral("0"));
        QCOMPARE(chart->findChild<QLabel *>(QStringLiteral("donutTotalLabel"))->text(),
                 QStringLiteral("Total Services"));
        QWidget *ring = chart->ring();
        // The points sampled below are fixed numbers and hold only for a ring of this size.
        QCOMPARE(ring->size(), QSize(190, 190));
        // Radius 190 / 2 - 12 = 83 around the centre: the top, the right and the bottom are grey.
        for (const QPoint point : {QPoint(95, 12), QPoint(178, 95), QPoint(95, 178)})
            QVERIFY2(near(pixelAt(ring, point), rgb(0xFFEEEEEE)),
                     qPrintable(pixelAt(ring, point).name()));
    }

    // The arguments are total, free and paid: 10, 3 and 5. The arcs begin with the paid share,
    // while the legend lists the free one first.
    void sharesArePaidFromTheTopThenFreeAndTheRestStaysEmpty() {
        auto *chart = new CustomDonutChart(10, 3, 5);
        auto window = shown(chart, QSize(400, 320));
        const auto arcs = DonutChartPainter::arcs(10, 3, 5);
        QCOMPARE(arcs.size(), 2);
        QCOMPARE(arcs[0].color, rgb(0xFF1E3A8A));
        // Angles are in radians with 0 at the right, so -M_PI / 2 is the top, where the first
        // share starts.
        QCOMPARE(arcs[0].start, -M_PI / 2);
        // 5 of 10 is half a turn, M_PI, less 0.05 that is left open as a gap before the next
        // share.
        QCOMPARE(arcs[0].sweep, M_PI - 0.05);
        QCOMPARE(arcs[1].color, rgb(0xFF38BDF8));
        // The second share starts after the full half turn of the first, without taking the gap
        // off, so gaps do not add up from share to share.
        QCOMPARE(arcs[1].start, -M_PI / 2 + M_PI);
        // 3 of 10 is 0.6 * M_PI, again less the gap. The small tolerance absorbs the rounding of
        // the division.
        QVERIFY(qAbs(arcs[1].sweep - (0.6 * M_PI - 0.05)) < 1e-9);

        QWidget *ring = chart->ring();
        // Turns an angle into a pixel on the ring's line, with centre 95 and radius 83. Since y
        // grows downwards, a growing angle runs clockwise: 0 gives (178, 95) and M_PI / 2 gives
        // (95, 178).
        const auto onRing = [](qreal angle) {
            return QPoint(qRound(95 + 83 * qCos(angle)), qRound(95 + 83 * qSin(angle)));
        };
        // Clockwise from the top: paid, then free, then nothing up to the top again.
        QVERIFY(near(pixelAt(ring, onRing(-M_PI / 2 + 0.6)), rgb(0xFF1E3A8A)));
        // The samples lie 0.6 inside each share, clear of the gaps. The free share is over by 1.1
        // * M_PI and the top comes again at 1.5 * M_PI, so the next sample at 1.3 * M_PI falls in
        // the middle of the empty part.
        QVERIFY(near(pixelAt(ring, onRing(M_PI / 2 + 0.6)), rgb(0xFF38BDF8)));
        // The rest of the ring is not painted: it shows what the corners of the square show.
        QCOMPARE(pixelAt(ring, onRing(M_PI * 1.3)), pixelAt(ring, QPoint(2, 2)));
        const auto counts = chart->findChildren<QLabel *>(QStringLiteral("legendCount"));
        const auto names = chart->findChildren<QLabel *>(QStringLiteral("legendLabel"));
        QCOMPARE(counts.size(), 2);
        QCOMPARE(names[0]->text(), QStringLiteral("Free Services"));
        QCOMPARE(counts[0]->text(), QStringLiteral("3"));
        QCOMPARE(names[1]->text(), QStringLiteral("Paid Services"));
        QCOMPARE(counts[1]->text(), QStringLiteral("5"));
    }

    void countsAboveTheTotalRunPastTheStartWithoutTrouble() {
        auto *chart = new CustomDonutChart(4, 6, 5);
        auto window = shown(chart, QSize(400, 320));
        // grab() makes the ring paint itself, so the drawing code really runs with these counts.
        QVERIFY(!chart->ring()->grab().isNull());
        const auto arcs = DonutChartPainter::arcs(4, 6, 5);
        // The shares are not cut to one turn: 5 of 4 sweeps 2.5 * M_PI and 6 of 4 sweeps 3 * M_PI,
        // each less the gap, which together is well above 2 * M_PI.
        QVERIFY(arcs[0].sweep + arcs[1].sweep > 2 * M_PI);
    }
};

KESTROVE_TEST(StatusBadgeTest)
KESTROVE_TEST(DataTableCardTest)
KESTROVE_TEST(SummaryBandTest)
KESTROVE_TEST(ActionButtonsRowTest)
KESTROVE_TEST(StatCardAndDonutTest)

#include "list_elements_test.moc"
