/*
 * Shows the invoice templates as a grid of cards that can be searched, filtered, previewed and
 * made the garage's default. InvoiceProvider holds the templates, the choice and the loading
 * state; the screen keeps the category, the search field and the widgets it has built. A change
 * signalled by the provider runs rebuild, which renews the banner, the count and the refresh
 * button and ends in layoutCards. Typing, a chip and a new column count go straight to
 * layoutCards, which drops the cards and builds them again. Cards and preview dialog both send a
 * choice through setDefault, which waits for the provider's answer.
 */
#include "screens/billing/invoice_templates_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/invoice_provider.h"
#include "records/common/record_ui.h"
#include "records/lists/app_scaffold.h"
#include "screens/billing/mock_invoice_placeholder.h"
#include "screens/billing/template_card_frame.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_ring.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int templateGap = 14;
constexpr double templateAspect = 0.67; // a cell's width over its height

// A name's place in this list is its category number: the chips are made in this order and
// passes() switches on the same numbers, so the two must change together.
const QStringList &categories() {
    static const QStringList all{"All", "Popular", "Modern", "Classic", "Compact"};
    return all;
}

// The number the id's digits make; 0 without digits or when too long for 64 bits.
qint64 digitsOf(const QString &id) {
    // Digits are joined wherever they stand in the id: "invoice_12" gives 12, and so would
    // "a1_b2".
    QString digits = id;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? n : 0;
}

// Makes a label with its style and, where one is given, an object name. `name` must not be null,
// because its first character is read to see whether it is empty.
QLabel *text(const QString &shown, const QString &style, QWidget *parent, const char *name = "") {
    auto *label = new QLabel(shown, parent);
    if (*name)
        label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(AppTheme::sheet(style));
    return label;
}

// The preview picture: loaded from an http(s) address; the miniature invoice stands in while it
// loads, when it fails and for any other address.
NetworkImageView *templatePicture(const GarageInvoiceTemplateModel &shown, QWidget *parent) {
    auto *picture = new NetworkImageView(parent);
    picture->setObjectName(QStringLiteral("templatePicture"));
    picture->setFit(NetworkImageView::Fit::CoverTop);
    picture->setPlaceholderColor(AppTheme::pageBackground);
    picture->setPlaceholderWidget(new MockInvoicePlaceholder(shown.name));
    if (shown.imageUrl.startsWith(QLatin1String("http")))
        picture->setSource(shown.imageUrl);
    return picture;
}

// A light bar of a placeholder card.
QFrame *lightBar(int height, QWidget *parent) {
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("templatePlaceholderBar"));
    bar->setFixedHeight(height);
    bar->setStyleSheet(AppTheme::sheet("QFrame#templatePlaceholderBar { background:"
                                       " @templateBorder; border-radius: 4px; }"));
    return bar;
}

} // namespace

// A bound belongs to the wider range: 549 gives 2 columns, 550 gives 3, and from 1400 on it stays
// at 6. resizeEvent compares the answer with the count last laid out to see whether the cards must
// move.
int InvoiceTemplatesScreen::columnsFor(int width) {
    if (width < 550)
        return 2;
    if (width < 800)
        return 3;
    if (width < 1100)
        return 4;
    if (width < 1400)
        return 5;
    return 6;
}

// A template must pass the search and the category both. The search looks for the query anywhere
// in the name or the id, regardless of case, and an empty query keeps everything.
bool InvoiceTemplatesScreen::passes(const GarageInvoiceTemplateModel &shown, const QString &query,
                                    int category) {
    const QString q = query.toLower();
    if (!q.isEmpty() && !shown.name.toLower().contains(q) && !shown.id.toLower().contains(q))
        return false;
    // Categories 2 to 4 go by the number in the id and overlap: 3 is odd and a multiple of 3, so
    // it passes "Modern" and "Compact", while 6 passes "Classic" and "Compact". An id without
    // digits counts as 0, which is even and divisible by 3.
    const qint64 n = digitsOf(shown.id);
    switch (category) {
    case 1:
        // "Popular" is a fixed set of ids, compared exactly; it does not depend on use.
        return shown.id == QLatin1String("serviceinvoicemodel") ||
               shown.id == QLatin1String("invoice_1") || shown.id == QLatin1String("invoice_2");
    case 2:
        return n % 2 == 1;
    case 3:
        return n % 2 == 0;
    case 4:
        return n % 3 == 0;
    default:
        return true;
    }
}

// The tag is what follows the last underscore: "invoice_12" gives "#12". An id without an
// underscore is tagged "DEFAULT", whether or not it is the garage's choice.
QString InvoiceTemplatesScreen::tagOf(const QString &id) {
    const int at = int(id.lastIndexOf(QLatin1Char('_')));
    return at >= 0 ? QStringLiteral("#") + id.mid(at + 1) : QStringLiteral("DEFAULT");
}

// Builds what stays for the life of the screen. The banner's name, the count and the cards depend
// on the provider and are left empty for rebuild to fill.
InvoiceTemplatesScreen::InvoiceTemplatesScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("invoiceTemplatesScreen"));
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("templatesScroll"));
    // The page takes the width of the viewport, and with the horizontal bar off the grid's own
    // width then decides how many columns there are.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyLayout->addWidget(scroll);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(16);

    // The banner.
    auto *banner = new QFrame(page);
    banner->setObjectName(QStringLiteral("templatesBanner"));
    // The rule names the banner's object name because a QLabel is a QFrame too: a bare QFrame rule
    // would also draw the border round the labels inside. The other frames' sheets here do the
    // same.
    banner->setStyleSheet(
        AppTheme::sheet("QFrame#templatesBanner { background: @white; border: 1px solid @divider;"
                        " border-radius: 10px; }"));
    auto *bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(16, 12, 16, 12);
    auto *icon = new QLabel(banner);
    icon->setPixmap(AppIcon::icon(QStringLiteral("file-text"), AppTheme::primary, 28).pixmap(28));
    bannerRow->addWidget(icon);
    auto *bannerTexts = new QVBoxLayout;
    auto *nameLine = new QHBoxLayout;
    nameLine->addWidget(text(QStringLiteral("Default Active Template: "),
                             QStringLiteral("color: @appBarForeground; font-weight: 600;"),
                             banner));
    m_bannerName = text(QString(), QStringLiteral("color: @primary; font-weight: 700;"), banner,
                        "templatesBannerName");
    nameLine->addWidget(m_bannerName);
    nameLine->addWidget(text(QStringLiteral("Active"),
                             QStringLiteral("background: @successTint; color: @successText;"
                                            " border-radius: 8px; padding: 1px 8px;"
                                            " font-weight: 600;"),
                             banner));
    nameLine->addStretch(1);
    bannerTexts->addLayout(nameLine);
    // The choice is the server's record only: the documents this program prints have one layout.
    QLabel *note = text(QStringLiteral("The garage's choice is kept on the server. Invoices and "
                                       "PDFs printed from this program keep their own layout."),
                        QStringLiteral("color: @mutedText;"), banner, "templatesBannerNote");
    note->setWordWrap(true);
    bannerTexts->addWidget(note);
    bannerRow->addLayout(bannerTexts, 1);
    m_count = text(QString(),
                   QStringLiteral("background: @neutralTint; color: @appBarForeground;"
                                  " border-radius: 12px; padding: 4px 12px; font-weight: 600;"),
                   banner, "templatesCount");
    bannerRow->addWidget(m_count);
    column->addWidget(banner);

    // The search and the chips.
    auto *filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_search = new AppTextField(QString(), page);
    m_search->setObjectName(QStringLiteral("templatesSearch"));
    m_search->setHint(QStringLiteral("Search template by name or ID..."));
    // Every change of the text filters the templates already held; nothing is fetched.
    connect(m_search, &AppTextField::textChanged, this, [this] { layoutCards(); });
    filters->addWidget(m_search, 2);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (int i = 0; i < categories().size(); ++i) {
        auto *chip = new QPushButton(categories().at(i), page);
        chip->setObjectName(QStringLiteral("templateChip%1").arg(i));
        chip->setCheckable(true);
        chip->setChecked(i == 0);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("choiceChip", true);
        // A click toggles a checkable button by itself, so setCategory sets all the checks again;
        // otherwise a click on the active chip would leave none checked. It listens to clicked,
        // which setChecked does not emit, so setting the checks cannot come back here.
        connect(chip, &QPushButton::clicked, this, [this, i] { setCategory(i); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    filters->addLayout(chips, 3);
    column->addLayout(filters);

    m_gridHost = new QWidget(page);
    m_gridHost->setObjectName(QStringLiteral("templatesGrid"));
    // The cards' shadows lie in the gaps around them: the grid paints them.
    m_gridHost->installEventFilter(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(templateGap);
    column->addWidget(m_gridHost);
    m_empty = RecordUi::centredText(
        QStringLiteral("No invoice templates found\nTry changing your search query or filter "
                       "category."),
        page);
    m_empty->setObjectName(QStringLiteral("templatesEmpty"));
    // layoutCards shows this text when no template passes, and keeps it hidden while the first
    // load has only placeholders to show.
    m_empty->hide();
    column->addWidget(m_empty);
    column->addStretch(1);
    scroll->setWidget(page);

    m_refresh = new QPushButton(QStringLiteral("Refresh"));
    m_refresh->setObjectName(QStringLiteral("templatesRefresh"));
    m_refresh->setIcon(AppIcon::icon(QStringLiteral("refresh-cw"), AppTheme::primary, 16));
    AppTheme::setButtonStyle(m_refresh, AppTheme::ButtonStyle::Outlined);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (InvoiceProvider *invoices = holder())
            invoices->fetchTemplates();
    });
    m_spin = new QTimer(this);
    // At 50 ms a frame, one turn of a second has about 20 frames. showRefreshSpinner starts and
    // stops the timer.
    m_spin->setInterval(50);
    connect(m_spin, &QTimer::timeout, this, [this] { showRefreshSpinner(true); });

    AppScaffold::Fields fields;
    fields.currentRoute = Routes::invoiceTemplates;
    fields.title = QStringLiteral("Invoice Templates");
    fields.subtitle =
        QStringLiteral("Choose your default invoice format and theme for all garage invoices");
    fields.body = body;
    fields.actions = {m_refresh};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(fields), this));

    // After the first frame, under the provider scope: follow the holder and load once.
    QTimer::singleShot(0, this, [this] {
        if (InvoiceProvider *invoices = holder()) {
            // Shows what the provider already holds before asking for more. holder() has connected
            // its change signal by now, so what the fetch brings arrives through rebuild.
            rebuild();
            invoices->fetchTemplates();
        }
    });
}

// Finds the provider at the first call that succeeds and keeps it. The answer is null while no
// provider root is found above the screen, so callers must test it; a later call tries again.
InvoiceProvider *InvoiceTemplatesScreen::holder() const {
    if (m_holder)
        return m_holder;
    // The lookup and the connection need a non-const screen, while this method is const so that
    // const callers can use it.
    auto *self = const_cast<InvoiceTemplatesScreen *>(this);
    ProviderRoot *root = Providers::of(self);
    if (!root)
        return nullptr;
    m_holder = &root->read<InvoiceProvider>();
    // The connection is made together with the lookup, so whoever calls holder() first also starts
    // the updates. Qt::UniqueConnection keeps a repeated lookup of the same provider from running
    // rebuild twice for one change.
    connect(m_holder.data(), &ChangeNotifier::changed, self, &InvoiceTemplatesScreen::rebuild,
            Qt::UniqueConnection);
    return m_holder;
}

// Makes the chips behave as a group with exactly one checked, then filters the cards by the new
// category.
void InvoiceTemplatesScreen::setCategory(int category) {
    m_category = category;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == category);
    layoutCards();
}

bool InvoiceTemplatesScreen::isRefreshSpinning() const {
    return m_spin->isActive();
}

// Draws the cards' shadows on the grid's widget before its children are painted, so they lie
// beneath the cards. The event is passed on, not swallowed, and the grid's own painting follows.
bool InvoiceTemplatesScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_gridHost && event->type() == QEvent::Paint) {
        // A widget may be painted only during its paint event, and the painter must be gone before
        // the widget's own painting begins; the block's end sees to that.
        QPainter painter(m_gridHost);
        TemplateCardFrame::paintShadows(painter, m_cards);
    }
    return QWidget::eventFilter(watched, event);
}

// Called by rebuild with the loading state and by the timer with true for each next frame. With
// false it stops the timer and puts the plain icon back, so a finished load must reach rebuild for
// the ring to end.
void InvoiceTemplatesScreen::showRefreshSpinner(bool loading) {
    constexpr int size = 16;
    if (!loading) {
        m_spin->stop();
        m_refresh->setIcon(AppIcon::icon(QStringLiteral("refresh-cw"), AppTheme::primary, size));
        return;
    }
    // A running timer is left alone: starting it again at every rebuild would put off its next
    // tick.
    if (!m_spin->isActive())
        m_spin->start();
    // One turn a second, drawn where the icon stands.
    const qreal ratio = m_refresh->devicePixelRatioF();
    // The picture has the screen's real pixels, 24 by 24 at a ratio of 1.5, and is still drawn in
    // units of 16, so the ring stays sharp on dense screens.
    QPixmap frame(QSize(size, size) * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    // The angle comes from the clock, not from a frame count, so late ticks do not slow the ring:
    // 250 ms into a second is always 90 degrees.
    const qreal turn = (QTime::currentTime().msecsSinceStartOfDay() % 1000) * 0.36;
    BusyRing::paintRing(painter, QRectF(2, 2, size - 4, size - 4), AppTheme::mutedIcon, 2, -turn,
                        270);
    // The painter must let go of the pixmap before the icon takes a copy of it.
    painter.end();
    QIcon icon;
    // Disabled while loading: the spinner must not be greyed out of sight.
    icon.addPixmap(frame, QIcon::Disabled);
    icon.addPixmap(frame, QIcon::Normal);
    m_refresh->setIcon(icon);
}

// The ids of the cards now laid out, in grid order, read from the property that layoutCards sets.
// Placeholders are not among the cards, so the list is empty during the first load.
QStringList InvoiceTemplatesScreen::shownIds() const {
    QStringList ids;
    for (QWidget *card : m_cards)
        ids << card->property("templateId").toString();
    return ids;
}

void InvoiceTemplatesScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The cards are built again only when the column count changes. The work waits for the event
    // loop, so that widgets are not replaced in the middle of a resize, and layoutCards measures
    // the grid anew when it runs.
    if (m_gridHost && columnsFor(m_gridHost->width()) != m_columns)
        QTimer::singleShot(0, this, [this] { layoutCards(); });
}

// Brings all that depends on the provider up to date. It runs at every change signal, so it must
// stay free of calls that fetch or change the provider, which would bring it back here.
void InvoiceTemplatesScreen::rebuild() {
    const InvoiceProvider *invoices = holder();
    if (!invoices)
        return;
    const std::optional<QString> &chosen = invoices->selectedTemplateId();
    const std::optional<GarageInvoiceTemplateModel> selected = invoices->selectedTemplate();
    // Three cases: the chosen template's name, the bare id when the choice is known but its
    // template is not ("Format invoice_7"), and a general name when nothing is chosen.
    m_bannerName->setText(selected ? selected->name
                          : chosen ? QStringLiteral("Format ") + *chosen
                                   : QStringLiteral("Default Template"));
    m_count->setText(QString::number(invoices->templates().size()) + QStringLiteral(" Formats"));
    m_refresh->setEnabled(!invoices->isLoadingTemplates());
    showRefreshSpinner(invoices->isLoadingTemplates());
    layoutCards();
}

// Builds the cards from nothing at each call: no card is updated in place, so state kept on a card
// would be lost at the next change. Without a provider the grid stays as it is.
void InvoiceTemplatesScreen::layoutCards() {
    const InvoiceProvider *invoices = holder();
    if (!invoices)
        return;
    clearGrid();
    // Before the first layout the grid may have no width yet, so the screen's width stands in for
    // the column count.
    m_columns = columnsFor(m_gridHost->width() > 0 ? m_gridHost->width() : width());
    // The gaps are taken off before the width is shared: 1000 pixels give 4 columns, 3 gaps take
    // 42, and (1000 - 42) / 4 is 239 whole pixels, which makes a height of 356. The floor of 80
    // keeps the size positive while the grid has no width.
    const int cellWidth =
        qMax(80, (m_gridHost->width() - templateGap * (m_columns - 1)) / m_columns);
    const int cellHeight = int(cellWidth / templateAspect);
    // Placeholders stand in only when there is nothing to show yet. A refresh with templates
    // already held keeps their cards on screen.
    const bool firstLoad = invoices->isLoadingTemplates() && invoices->templates().isEmpty();
    if (firstLoad) {
        buildLoadingGrid(cellWidth, cellHeight);
        m_empty->hide();
        return;
    }
    // No choice becomes an empty text here, which matches no template that has an id.
    const QString chosen = invoices->selectedTemplateId().value_or(QString());
    const bool inFlight = invoices->isUpdatingTemplate();
    const QString sending = invoices->updatingTemplateId().value_or(QString());
    int at = 0;
    for (const GarageInvoiceTemplateModel &shown : invoices->templates()) {
        if (!passes(shown, m_search->text(), m_category))
            continue;
        const bool isChosen = shown.id == chosen;
        auto *card = new TemplateCardFrame(isChosen, m_gridHost);
        // shownIds reads this property back, so the two names must agree.
        card->setProperty("templateId", shown.id);
        card->setFixedSize(cellWidth, cellHeight);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(8, 8, 8, 8);
        cardColumn->setSpacing(6);
        auto *pictureArea = new QWidget(card);
        auto *pictureLayout = new QGridLayout(pictureArea);
        pictureLayout->setContentsMargins(0, 0, 0, 0);
        // The picture in a thin white frame on a light background.
        auto *mount = new QFrame(pictureArea);
        mount->setObjectName(QStringLiteral("templateMount"));
        mount->setStyleSheet(AppTheme::sheet("QFrame#templateMount { background: @pageBackground;"
                                             " border-radius: 6px; }"));
        auto *mountLayout = new QVBoxLayout(mount);
        mountLayout->setContentsMargins(6, 6, 6, 6);
        mountLayout->addWidget(templatePicture(shown, mount));
        pictureLayout->addWidget(mount, 0, 0);
        QLabel *tag = text(tagOf(shown.id),
                           QStringLiteral("background: @appBarForeground; color: @white;"
                                          " border-radius: 4px; padding: 1px 6px;"
                                          " font-size: %1px;")
                               .arg(AppTheme::fontCaption),
                           pictureArea, "templateTag");
        // Tag, badge and veil share cell 0, 0 with the picture, so they lie over it instead of
        // beside it.
        pictureLayout->addWidget(tag, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        if (isChosen)
            pictureLayout->addWidget(text(QStringLiteral("✓ Default"),
                                          QStringLiteral("background: @primary; color: @white;"
                                                         " border-radius: 4px; padding: 1px 6px;"),
                                          pictureArea, "templateDefaultBadge"),
                                     0, 0, Qt::AlignTop | Qt::AlignRight);
        auto *veil = new QWidget(pictureArea);
        veil->setObjectName(QStringLiteral("templateVeil"));
        veil->setAttribute(Qt::WA_StyledBackground, true);
        veil->setStyleSheet(AppTheme::sheet("QWidget#templateVeil { background: @black/20; }"));
        auto *veilLayout = new QVBoxLayout(veil);
        auto *previewButton = new QPushButton(QStringLiteral("Preview"), veil);
        previewButton->setObjectName(QStringLiteral("templatePreviewButton"));
        previewButton->setIcon(AppIcon::icon(QStringLiteral("eye"), AppTheme::primary, 16));
        AppTheme::setButtonStyle(previewButton, AppTheme::ButtonStyle::Outlined);
        veilLayout->addWidget(previewButton, 0, Qt::AlignCenter);
        // Without an alignment the veil fills the whole cell, while the tag and the badge keep to
        // their corners.
        pictureLayout->addWidget(veil, 0, 0);
        veil->hide();
        // The veil is the connection's context, so the connection ends when the veil is deleted.
        // It is raised as it appears, to cover the tag and the badge.
        connect(card, &TemplateCardFrame::hoverChanged, veil, [veil](bool hovered) {
            veil->setVisible(hovered);
            if (hovered)
                veil->raise();
        });
        cardColumn->addWidget(pictureArea, 1);
        cardColumn->addWidget(RecordUi::divider(card));
        auto *nameRow = new QHBoxLayout;
        QLabel *name =
            text(shown.name, QStringLiteral("color: @appBarForeground; font-weight: 600;"), card,
                 "templateName");
        name->setMinimumWidth(10);
        // A long name is cut with an ellipsis, 50 pixels being kept back for the margins and the
        // button beside it: in a cell 239 wide the name gets 189. The full name remains in
        // `shown`.
        name->setText(name->fontMetrics().elidedText(shown.name, Qt::ElideRight, cellWidth - 50));
        nameRow->addWidget(name, 1);
        auto *expand = new QToolButton(card);
        expand->setObjectName(QStringLiteral("templateExpand"));
        expand->setToolTip(QStringLiteral("Preview"));
        expand->setIcon(AppIcon::icon(QStringLiteral("external-link"), AppTheme::mutedText, 16));
        expand->setAutoRaise(true);
        nameRow->addWidget(expand);
        cardColumn->addLayout(nameRow);
        auto *choose =
            new QPushButton(isChosen                          ? QStringLiteral("✓ Active Default")
                            : shown.id == sending && inFlight ? QStringLiteral("Updating...")
                                                              : QStringLiteral("Set as Default"),
                            card);
        choose->setObjectName(QStringLiteral("templateSetDefault"));
        choose->setFixedHeight(28);
        // 28 pixels high: the shared buttons' 14-pixel padding above and below left the label no
        // room, and it was drawn squeezed.
        choose->setStyleSheet(QStringLiteral("padding: 0px 12px;"));
        // One choice at a time: while any template is being sent, all the cards' buttons are
        // disabled, not just the one that reads "Updating...".
        choose->setEnabled(!isChosen && !inFlight);
        AppTheme::setButtonStyle(choose, isChosen ? AppTheme::ButtonStyle::Outlined
                                                  : AppTheme::ButtonStyle::Primary);
        cardColumn->addWidget(choose);
        // The handlers hold their own copy of the template, because the provider's list may be
        // replaced while the card still stands.
        connect(choose, &QPushButton::clicked, this,
                [this, shown] { setDefault(shown, false, nullptr); });
        connect(previewButton, &QPushButton::clicked, this, [this, shown] { preview(shown); });
        connect(expand, &QToolButton::clicked, this, [this, shown] { preview(shown); });
        // `at` counts the templates that passed, not those looked at, so the filter leaves no
        // holes. With 4 columns the sixth card, at 5, goes to row 1, column 1.
        m_grid->addWidget(card, at / m_columns, at % m_columns);
        m_cards.append(card);
        ++at;
    }
    // An earlier layout with fewer columns gave its stretch to a column that now holds cards:
    // going from 3 to 5 columns, column 3 must lose it.
    for (int c = 0; c < m_columns; ++c)
        m_grid->setColumnStretch(c, 0);
    // The empty column after the last card takes the spare width, so the cards of fixed size stay
    // together at the left.
    m_grid->setColumnStretch(m_columns, 1);
    m_empty->setVisible(at == 0 &&
                        !(invoices->isLoadingTemplates() && invoices->templates().isEmpty()));
}

// Empties the grid for the next layout. The lists are cleared at once, so the shadows and shownIds
// no longer reach the old widgets, which live until the event loop deletes them.
void InvoiceTemplatesScreen::clearGrid() {
    // deleteLater and not delete: a click on a card's own button can lead here through setDefault
    // and the provider's signal, and the button must outlive its running handler.
    for (QWidget *card : m_cards)
        card->deleteLater();
    m_cards.clear();
    for (QWidget *placeholder : m_placeholders)
        placeholder->deleteLater();
    m_placeholders.clear();
    // takeAt hands over the layout item, which must be deleted here; deleting it does not delete
    // the widget it held.
    while (QLayoutItem *item = m_grid->takeAt(0))
        delete item;
}

// Fills the grid for the first load with cards of the real size in the same columns, so the page
// keeps its shape when the templates arrive. m_columns must be set before, as layoutCards does.
// With 4 columns the ten stand in rows of 4, 4 and 2.
void InvoiceTemplatesScreen::buildLoadingGrid(int cellWidth, int cellHeight) {
    constexpr int placeholders = 10;
    for (int at = 0; at < placeholders; ++at) {
        auto *card = new QFrame(m_gridHost);
        card->setObjectName(QStringLiteral("templatePlaceholderCard"));
        card->setFixedSize(cellWidth, cellHeight);
        card->setStyleSheet(AppTheme::sheet("QFrame#templatePlaceholderCard { background: @white;"
                                            " border: 1px solid @templateBorder;"
                                            " border-radius: 10px; }"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        auto *picture = new QFrame(card);
        picture->setObjectName(QStringLiteral("templatePlaceholderPicture"));
        picture->setStyleSheet(AppTheme::sheet("QFrame#templatePlaceholderPicture { background:"
                                               " @pageBackground; border-radius: 6px; }"));
        auto *pictureLayout = new QVBoxLayout(picture);
        auto *ring = new BusyRing(picture);
        ring->setFixedSize(18, 18);
        ring->setLineWidth(2);
        ring->setColor(AppTheme::mutedIcon);
        ring->start();
        pictureLayout->addWidget(ring, 0, Qt::AlignCenter);
        column->addWidget(picture, 1);
        column->addWidget(lightBar(10, card));
        // As high as the real card's button.
        column->addWidget(lightBar(28, card));
        m_grid->addWidget(card, at / m_columns, at % m_columns);
        // Kept apart from the real cards: these have no template id and get no shadow.
        m_placeholders.append(card);
    }
    for (int c = 0; c < m_columns; ++c)
        m_grid->setColumnStretch(c, 0);
    m_grid->setColumnStretch(m_columns, 1);
}

// Sends the choice and reports the outcome. The arguments are taken by value because the coroutine
// goes on after its caller has returned, when the card that started it may be gone. `dialog` is
// null for a choice made on a card; `fromDialog` changes only the wording.
QCoro::Task<> InvoiceTemplatesScreen::setDefault(GarageInvoiceTemplateModel chosen, bool fromDialog,
                                                 QPointer<QWidget> dialog) {
    try {
        // The screen may be closed while the answer is awaited. This pointer then turns null, and
        // nothing of the screen may be touched after the wait without testing it.
        QPointer<InvoiceTemplatesScreen> self(this);
        InvoiceProvider *invoices = holder();
        // A second choice during the first, or a choice of the template already active, ends here
        // without a request. With no choice yet the comparison is false, so any template may be
        // sent.
        if (!invoices || invoices->isUpdatingTemplate() ||
            invoices->selectedTemplateId() == chosen.id)
            co_return;
        const QString id = chosen.id;
        const WriteOutcome outcome = co_await invoices->updateSelectedTemplate(id);
        if (!self)
            co_return;
        if (outcome.ok) {
            RecordUi::showSuccess(
                this, chosen.name + (fromDialog ? QStringLiteral(" set as default template.")
                                                : QStringLiteral(" is now set as default "
                                                                 "invoice template.")));
            // The dialog may have been closed during the wait, so it is tested again before being
            // popped. A failure leaves it open.
            if (dialog)
                Navigator::popFrom(dialog);
            co_return;
        }
        // A failure is shown only when the provider holds an error text. The outcome's own message
        // goes first, and the provider's text is used when that is empty.
        const std::optional<QString> why = invoices->templateError();
        if (why && !why->isEmpty())
            RecordUi::showFailure(this, outcome.message.isEmpty() ? *why : outcome.message);
    } catch (const std::exception &) {
        // The holder answers every failure with an outcome.
    }
}

// Opens the large view of one template. Whether it is the choice and whether an update is running
// are read once, here; the dialog does not follow the provider afterwards.
void InvoiceTemplatesScreen::preview(const GarageInvoiceTemplateModel &shown) {
    const InvoiceProvider *invoices = holder();
    const bool isChosen = invoices && invoices->selectedTemplateId() == shown.id;
    const bool inFlight = invoices && invoices->isUpdatingTemplate();
    // The dialog's button reaches the screen through this guarded pointer and does nothing once
    // the screen is gone.
    QPointer<InvoiceTemplatesScreen> page(this);
    std::function<QWidget *(QWidget *)> build = [page, shown, isChosen,
                                                 inFlight](QWidget *parent) -> QWidget * {
        auto *dialog = new QWidget(parent);
        dialog->setObjectName(QStringLiteral("templatePreviewDialog"));
        dialog->setFixedWidth(650);
        dialog->setMaximumHeight(750);
        auto *column = new QVBoxLayout(dialog);
        column->setContentsMargins(20, 16, 16, 16);
        auto *head = new QHBoxLayout;
        auto *titles = new QVBoxLayout;
        titles->addWidget(text(shown.name,
                               QStringLiteral("color: @appBarForeground; font-weight: 700;"
                                              " font-size: %1px;")
                                   .arg(AppTheme::fontTitle),
                               dialog, "templatePreviewName"));
        titles->addWidget(text(QStringLiteral("Template ID: ") + shown.id,
                               QStringLiteral("color: @mutedText;"), dialog));
        head->addLayout(titles, 1);
        if (isChosen)
            head->addWidget(text(QStringLiteral("✓ Default Template"),
                                 QStringLiteral("background: @successTint; color: @successText;"
                                                " border-radius: 8px; padding: 2px 8px;"),
                                 dialog));
        auto *close = new QToolButton(dialog);
        close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
        close->setAutoRaise(true);
        QObject::connect(close, &QToolButton::clicked, dialog,
                         [dialog] { Navigator::popFrom(dialog); });
        head->addWidget(close, 0, Qt::AlignTop);
        column->addLayout(head);
        NetworkImageView *picture = templatePicture(shown, dialog);
        // Replaces the name that templatePicture gives, so that this picture can be told from
        // those on the cards.
        picture->setObjectName(QStringLiteral("templatePreviewPicture"));
        // The picture takes the height left over between these bounds, and the dialog as a whole
        // stays within 750.
        picture->setMinimumHeight(300);
        picture->setMaximumHeight(480);
        column->addWidget(picture, 1);
        auto *foot = new QHBoxLayout;
        foot->addWidget(text(QStringLiteral("Applies to all newly generated garage invoices."),
                             QStringLiteral("color: @mutedText;"), dialog),
                        1);
        auto *closeButton = new QPushButton(QStringLiteral("Close"), dialog);
        closeButton->setObjectName(QStringLiteral("templatePreviewClose"));
        AppTheme::setButtonStyle(closeButton, AppTheme::ButtonStyle::Outlined);
        QObject::connect(closeButton, &QPushButton::clicked, dialog,
                         [dialog] { Navigator::popFrom(dialog); });
        foot->addWidget(closeButton);
        auto *main = new QPushButton(isChosen ? QStringLiteral("Active Default")
                                              : QStringLiteral("Set as Default Template"),
                                     dialog);
        main->setObjectName(QStringLiteral("templatePreviewSetDefault"));
        // Held back while any choice is in flight, as the cards are.
        main->setEnabled(!isChosen && !inFlight);
        AppTheme::setButtonStyle(main, AppTheme::ButtonStyle::Primary);
        // The dialog is the context, so the plain pointers to it and to its button are not used
        // after it is deleted.
        QObject::connect(main, &QPushButton::clicked, dialog, [page, shown, dialog, main] {
            if (!page)
                return;
            // Disabled by hand and before the request, since the dialog does not hear of the
            // provider's changes as the cards do; a second click is thus kept out at once.
            main->setEnabled(false);
            main->setText(QStringLiteral("Updating..."));
            page->setDefault(shown, true, dialog);
        });
        foot->addWidget(main);
        column->addLayout(foot);
        return dialog;
    };
    DialogOptions options;
    options.cornerRadius = 16;
    options.insetPadding = QMargins(40, 30, 40, 30);
    showAppDialog(this, std::move(build), options);
}
