#include "ui/network_image_view.h"

#include "ui/app_icon.h"
#include "ui/network_image_loader.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {
// "c:" is a drive, not a scheme; anything with a longer scheme is an address of some kind.
bool hasScheme(const QString &address) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(address).hasMatch();
}

QRectF coverSource(const QSizeF &image, const QSizeF &target, bool top) {
    const QSizeF scaled = target.scaled(image, Qt::KeepAspectRatio);
    return QRectF(QPointF((image.width() - scaled.width()) / 2,
                          top ? 0.0 : (image.height() - scaled.height()) / 2),
                  scaled);
}
} // namespace

NetworkImageView::NetworkImageView(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("networkImage"));
    connect(&NetworkImageLoader::instance(), &NetworkImageLoader::finished, this,
            &NetworkImageView::onLoaderFinished);
}

NetworkImageView::~NetworkImageView() = default;

void NetworkImageView::setSource(const QString &address) {
    const QString trimmed = address.trimmed();
    if (trimmed == m_source && (m_state == State::Loading || m_state == State::Loaded))
        return;
    m_source = trimmed;
    m_image = QImage();

    if (trimmed.isEmpty()) {
        setState(State::Empty);
        return;
    }
    if (trimmed.startsWith(QLatin1String(":/"))) {
        setLoaded(NetworkImageLoader::decodeFile(trimmed));
        return;
    }
    if (NetworkImageLoader::isNetworkAddress(trimmed)) {
        NetworkImageLoader &loader = NetworkImageLoader::instance();
        const QImage cached = loader.cached(trimmed);
        if (!cached.isNull()) {
            setLoaded(cached);
            return;
        }
        setState(State::Loading);
        loader.load(trimmed);
        return;
    }
    if (hasScheme(trimmed)) {
        setState(State::Failed);
        return;
    }
    setLoaded(NetworkImageLoader::decodeFile(trimmed));
}

void NetworkImageView::setFit(Fit fit) {
    m_fit = fit;
    update();
}

void NetworkImageView::setCircular(bool circular) {
    m_circular = circular;
    updateChildren();
    update();
}

void NetworkImageView::setCornerRadius(qreal radius) {
    m_radius = qMax<qreal>(0, radius);
    update();
}

void NetworkImageView::setPlaceholderIcon(const QString &iconName) {
    m_placeholderIcon = iconName;
    update();
}

void NetworkImageView::setPlaceholderText(const QString &text) {
    m_placeholderText = text;
    update();
}

void NetworkImageView::setPlaceholderWidget(QWidget *widget) {
    if (m_placeholderWidget && m_placeholderWidget != widget)
        delete m_placeholderWidget.data();
    m_placeholderWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->setObjectName(widget->objectName().isEmpty() ? QStringLiteral("placeholder")
                                                             : widget->objectName());
    }
    updateChildren();
}

void NetworkImageView::setErrorWidget(QWidget *widget) {
    if (m_errorWidget && m_errorWidget != widget)
        delete m_errorWidget.data();
    m_errorWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->setObjectName(widget->objectName().isEmpty() ? QStringLiteral("errorPlaceholder")
                                                             : widget->objectName());
    }
    updateChildren();
}

void NetworkImageView::setPlaceholderColor(const QColor &color) {
    m_placeholderColor = color;
    update();
}

void NetworkImageView::setPlaceholderForeground(const QColor &color) {
    m_placeholderForeground = color;
    update();
}

void NetworkImageView::setState(State state) {
    const bool changed = state != m_state;
    m_state = state;
    updateChildren();
    update();
    if (changed)
        emit stateChanged(state);
}

void NetworkImageView::setLoaded(const QImage &image) {
    m_image = image;
    setState(image.isNull() ? State::Failed : State::Loaded);
}

void NetworkImageView::onLoaderFinished(const QString &address, const QImage &image) {
    if (m_state != State::Loading || address != m_source)
        return;
    setLoaded(image);
}

QWidget *NetworkImageView::widgetForState() const {
    switch (m_state) {
    case State::Loaded:
        return nullptr;
    case State::Failed:
        return m_errorWidget ? m_errorWidget.data() : m_placeholderWidget.data();
    case State::Empty:
    case State::Loading:
        return m_placeholderWidget.data();
    }
    return nullptr;
}

void NetworkImageView::updateChildren() {
    QWidget *shown = widgetForState();
    const QRect area = paintArea().toAlignedRect();
    for (QWidget *widget : {m_placeholderWidget.data(), m_errorWidget.data()}) {
        if (!widget)
            continue;
        widget->setGeometry(area);
        widget->setVisible(widget == shown);
    }
}

void NetworkImageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateChildren();
}

QRectF NetworkImageView::paintArea() const {
    QRectF area = rect();
    if (m_circular) {
        const qreal side = qMin(area.width(), area.height());
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    return area;
}

void NetworkImageView::paintEvent(QPaintEvent *) {
    const QRectF area = paintArea();
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    if (m_circular)
        clip.addEllipse(area);
    else if (m_radius > 0)
        clip.addRoundedRect(area, m_radius, m_radius);
    else
        clip.addRect(area);
    painter.setClipPath(clip);

    if (m_state == State::Loaded && !m_image.isNull()) {
        const QSizeF imageSize = m_image.size();
        switch (m_fit) {
        case Fit::Cover:
        case Fit::CoverTop:
            painter.drawImage(area, m_image,
                              coverSource(imageSize, area.size(), m_fit == Fit::CoverTop));
            break;
        case Fit::Contain: {
            const QSizeF scaled = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
            const QRectF target(area.center().x() - scaled.width() / 2,
                                area.center().y() - scaled.height() / 2, scaled.width(),
                                scaled.height());
            painter.drawImage(target, m_image);
            break;
        }
        case Fit::Fill:
            painter.drawImage(area, m_image);
            break;
        }
        return;
    }
    if (widgetForState())
        return;

    painter.fillRect(area, m_placeholderColor);
    if (!m_placeholderText.isEmpty()) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(qMax(8, qRound(area.height() * 0.38)));
        painter.setFont(font);
        painter.setPen(m_placeholderForeground);
        painter.drawText(area, Qt::AlignCenter, m_placeholderText);
        return;
    }
    const int iconSide = qMax(8, qRound(qMin(area.width(), area.height()) * 0.4));
    // At the ratio of what is painted on: a capture at three times the screen's is sharp too.
    const QPixmap icon = AppIcon::pixmap(m_placeholderIcon, m_placeholderForeground, iconSide,
                                         painter.paintEngine()->paintDevice()->devicePixelRatioF());
    if (!icon.isNull()) {
        const QPointF topLeft(area.center().x() - iconSide / 2.0,
                              area.center().y() - iconSide / 2.0);
        painter.drawPixmap(topLeft, icon);
    }
}
