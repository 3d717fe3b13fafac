/*
 * Shows a vehicle picture on a fixed canvas with numbered markers over it, which the user can add
 * and remove by mouse or keyboard. Three layers lie on each other: the diagram paints the white
 * card, the picture is a child above it, and the marker layer is raised to the top. Both children
 * let mouse events through, so presses arrive at the diagram. Clicks and keys edit a copy of the
 * marker list and hand it to setMarkers(), which stores it, repaints the layer and emits
 * markersChanged(). capture() renders the same layers into an image, with a flag that keeps the
 * cross-hair out.
 */
#include "widgets/damage_diagram.h"

#include "core/app_theme.h"
#include "records/api/api_client.h"
#include "ui/app_icon.h"
#include "ui/network_image_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The car of the fallback outline, drawn from its outline at the ratio of what it is painted on:
// the diagram's picture is captured at three times the screen's ratio, and a label's screen-sized
// pixmap would come out blurred there.
class OutlineCar : public QWidget {
public:
    OutlineCar(int side, QWidget *parent)
        : QWidget(parent)
        , m_side(side) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // The engine's device is the surface that receives the pixels: the image during capture(),
        // while this widget's own ratio stays that of the screen.
        const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
        painter.drawPixmap(QPoint(0, 0), AppIcon::pixmap(QStringLiteral("car"), AppTheme::mutedIcon,
                                                         m_side, ratio));
    }

private:
    int m_side;
};

QWidget *damageOutlineFallback(bool editable) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(new OutlineCar(editable ? 150 : 96, box), 0, Qt::AlignHCenter);
    if (editable) {
        auto *text = new QLabel(QStringLiteral("Vehicle Outline Image\n(Tap to add marker)"), box);
        text->setObjectName(QStringLiteral("damageOutlineText"));
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        column->addWidget(text);
    }
    // Clicks go through to the diagram underneath.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

// Draws the markers over the outline picture (a child drawn after it) and lets clicks through.
class DamageDiagram::MarkerLayer : public QWidget {
public:
    // The diagram is also the parent, so the plain pointer stays valid for as long as the layer
    // can paint.
    explicit MarkerLayer(DamageDiagram *diagram)
        : QWidget(diagram)
        , m_diagram(diagram) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // 11 points turned into pixels at 96 to the inch: 11 * 96 / 72 is about 14.7.
        QFont font = AppTheme::pixelFont(this->font(), 11 * 96.0 / 72, QFont::Bold);
        painter.setFont(font);
        const qreal radius = markerDiameter / 2.0;
        // Later markers cover earlier ones; markerAt() searches from the end of the list to match
        // this order.
        for (const DamageMarker &marker : m_diagram->m_markers) {
            const QPointF centre(marker.x, marker.y);
            // A soft shadow under the disc.
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::shade(50));
            painter.drawEllipse(centre + QPointF(0, 2), radius + 1, radius + 1);
            painter.setBrush(AppTheme::materialRed);
            painter.setPen(QPen(AppTheme::white, 2));
            // The 2 pixel pen is centred on the edge of a circle of radius 12, so the white rim
            // runs from 11 to 13. The disc thus ends at half of markerDiameter, the same radius
            // markerAt() tests.
            painter.drawEllipse(centre, radius - 1, radius - 1);
            painter.setPen(AppTheme::white);
            painter.drawText(
                QRectF(centre.x() - radius, centre.y() - radius, markerDiameter, markerDiameter),
                Qt::AlignCenter, QString::number(marker.number));
        }
        // The keyboard's cross-hair, while the diagram has the focus (never in a saved picture).
        if (m_diagram->hasFocus() && !m_diagram->m_capturing) {
            const QPointF at = m_diagram->m_keyPoint;
            const qreal arm = radius;
            // The wide white pass goes first and the narrower coloured one over it, which leaves
            // one white pixel on each side so that the cross shows on dark and light parts alike.
            for (const auto &[colour, width] :
                 {std::pair(AppTheme::white, 4.0), std::pair(AppTheme::focusRing, 2.0)}) {
                painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
                painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
            }
        }
    }

private:
    DamageDiagram *m_diagram;
};

DamageDiagram::DamageDiagram(bool editable, QWidget *parent)
    : QWidget(parent)
    , m_editable(editable) {
    setObjectName(QStringLiteral("damageDiagram"));
    setFixedSize(canvasWidth, canvasHeight);
    setAttribute(Qt::WA_StyledBackground, false);
    if (editable) {
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    m_picture = new NetworkImageView(this);
    m_picture->setObjectName(QStringLiteral("damageOutline"));
    m_picture->setFit(NetworkImageView::Fit::Contain);
    // The picture is centred in height: (360 - 320) / 2 leaves 20 pixels above and below it.
    m_picture->setGeometry(0, (canvasHeight - pictureHeight) / 2, canvasWidth, pictureHeight);
    m_picture->setPlaceholderColor(AppTheme::white);
    m_picture->setPlaceholderForeground(AppTheme::mutedIcon);
    m_picture->setPlaceholderIcon(QStringLiteral("car"));
    m_picture->setErrorWidget(damageOutlineFallback(editable));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layer = new MarkerLayer(this);
    m_layer->setGeometry(rect());
    m_layer->raise();
    // Comes last, so that the placeholder and the error widget are in place before the picture
    // gets its first address.
    setPictureAddress(QString());
}

// Keeps the scheme, host and port of the API base and replaces its whole path, so a base with a
// path of its own leads to the same picture.
QString DamageDiagram::defaultOutlineAddress() {
    QUrl base(ApiClient::instance().apiBase());
    base.setPath(QStringLiteral("/public/img/Carcondition/carimage2.png"));
    base.setQuery(QString());
    base.setFragment(QString());
    return base.toString();
}

// An address of blanks alone counts as none. Any other is passed on as given, not trimmed.
void DamageDiagram::setPictureAddress(const QString &address) {
    m_picture->setSource(address.trimmed().isEmpty() ? defaultOutlineAddress() : address);
}

QString DamageDiagram::pictureAddress() const {
    return m_picture->source();
}

// Emits on each call, even when the new list equals the old one, and for calls from code as well
// as from the user. A listener that answers markersChanged() with another setMarkers() would
// therefore recurse without end.
void DamageDiagram::setMarkers(QList<DamageMarker> markers) {
    m_markers = std::move(markers);
    m_layer->update();
    emit markersChanged();
}

void DamageDiagram::clearMarkers() {
    setMarkers({});
}

// Gaps are not filled: markers 1 and 3 give 4. Once the 3 is removed the next number is 2, so a
// number can come back after its marker has gone.
int DamageDiagram::nextNumber(const QList<DamageMarker> &markers) {
    int highest = 0;
    for (const DamageMarker &marker : markers)
        highest = qMax(highest, marker.number);
    return highest + 1;
}

// Compares squared distances, which needs no square root, and counts the rim as a hit. With radius
// 13 an offset of (5, 12) gives 25 + 144 = 169 and hits; (5, 13) gives 194 and misses.
int DamageDiagram::markerAt(const QPointF &point) const {
    const qreal radius = markerDiameter / 2.0;
    for (int i = int(m_markers.size()) - 1; i >= 0; --i) {
        const QPointF offset = point - QPointF(m_markers.at(i).x, m_markers.at(i).y);
        if (offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius)
            return i;
    }
    return -1;
}

void DamageDiagram::clickAt(const QPointF &point) {
    if (!m_editable || !rect().contains(point.toPoint()))
        return;
    // Works on a copy, so m_markers changes only inside setMarkers(), together with the repaint
    // and the signal.
    QList<DamageMarker> markers = m_markers;
    if (const int hit = markerAt(point); hit >= 0) {
        markers.removeAt(hit);
    } else {
        DamageMarker marker;
        marker.x = point.x();
        marker.y = point.y();
        marker.number = nextNumber(markers);
        marker.point = marker.number;
        // This colour is only stored with the marker; MarkerLayer paints its discs in materialRed
        // without reading it.
        marker.color = QStringLiteral("red");
        markers.append(marker);
    }
    setMarkers(std::move(markers));
}

// At the default ratio of 3 the image measures 1440 by 1080 pixels; rounding up keeps a fractional
// ratio from cutting off the last column or row. With the ratio set on the image, painting goes on
// in canvas coordinates.
QImage DamageDiagram::capture(qreal ratio) {
    QImage image(qCeil(canvasWidth * ratio), qCeil(canvasHeight * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the card's rounded corners are left unpainted, so
    // the white has to be laid down first.
    image.fill(AppTheme::white);
    QPainter painter(&image);
    m_capturing = true;
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    m_capturing = false;
    painter.end();
    return image;
}

// The markers are painted, not widgets, so the tip is chosen by position. Off a marker, an earlier
// tip is hidden so that it does not linger beside the wrong spot.
bool DamageDiagram::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int hit = markerAt(help->pos());
        if (hit < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QString tip = QStringLiteral("Marker #") + QString::number(m_markers.at(hit).number);
        if (m_editable)
            tip += QStringLiteral(" (Tap to remove)");
        QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void DamageDiagram::mousePressEvent(QMouseEvent *event) {
    if (m_editable && event->button() == Qt::LeftButton) {
        clickAt(event->position());
        event->accept();
        return;
    }
    // The base class ignores the press, which lets it travel on to the parent of a read-only
    // diagram.
    QWidget::mousePressEvent(event);
}

void DamageDiagram::keyPressEvent(QKeyEvent *event) {
    if (!m_editable) {
        QWidget::keyPressEvent(event);
        return;
    }
    const qreal step = (event->modifiers() & Qt::ShiftModifier) ? 1 : 10;
    QPointF moved = m_keyPoint;
    // Only the arrow keys leave this switch by break and reach the move below; the other cases
    // return by themselves.
    switch (event->key()) {
    case Qt::Key_Left:
        moved.rx() -= step;
        break;
    case Qt::Key_Right:
        moved.rx() += step;
        break;
    case Qt::Key_Up:
        moved.ry() -= step;
        break;
    case Qt::Key_Down:
        moved.ry() += step;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clickAt(m_keyPoint);
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        int hit = markerAt(m_keyPoint);
        // With nothing under the cross-hair the highest number is taken, wherever it stands in the
        // list: for 4, 2 the marker 4 goes.
        if (hit < 0 && !m_markers.isEmpty()) {
            hit = 0;
            for (int i = 1; i < m_markers.size(); ++i)
                if (m_markers.at(i).number > m_markers.at(hit).number)
                    hit = i;
        }
        if (hit >= 0) {
            QList<DamageMarker> markers = m_markers;
            markers.removeAt(hit);
            setMarkers(std::move(markers));
        }
        event->accept();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_keyPoint = QPointF(qBound(0.0, moved.x(), qreal(canvasWidth)),
                         qBound(0.0, moved.y(), qreal(canvasHeight)));
    // The layer paints the cross-hair, so it is the layer that has to be updated, as in the two
    // focus handlers.
    m_layer->update();
    event->accept();
}

void DamageDiagram::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    m_layer->update();
}

void DamageDiagram::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    m_layer->update();
}

void DamageDiagram::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::divider, 1));
    painter.setBrush(AppTheme::white);
    // A 1 pixel pen is centred on its path, so moving the path in by half a pixel puts the border
    // on whole pixels and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
