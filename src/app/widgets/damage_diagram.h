#pragma once

#include "models/service_model.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

class NetworkImageView;

// The vehicle-damage diagram: the vehicle outline with numbered markers over it, on one fixed
// canvas with the picture fitted the same way wherever it is shown (the booking and edit forms,
// the detail panel), so that a stored position marks the same spot everywhere. Positions are
// pixels from the canvas's top-left corner, the wire format's own.
//
// Editable, a click that hits no marker places the next number there (one more than the highest
// held, 1 for none) and a click on a marker removes it; read-only, it only shows them. By
// keyboard, the editable diagram is a Tab stop with a cross-hair: the arrows move it (10 pixels,
// 1 with Shift), Space or Enter does there what a click does, and Delete or Backspace removes the
// marker under it, else the last one placed. Resting
// the pointer on a marker names it. The outline comes from the given address, else the garage
// server's default; one that cannot be loaded shows a grey car instead.
//
// Object names for tests: "damageDiagram", "damageOutline" (the picture).
class DamageDiagram : public QWidget {
    Q_OBJECT
public:
    static constexpr int canvasWidth = 480;
    static constexpr int canvasHeight = 360;
    static constexpr int pictureHeight = 320; // the outline is fitted into the width and this
    static constexpr int markerDiameter = 26;
    static constexpr qreal pictureRatio = 3; // the saved picture's pixels per canvas pixel

    explicit DamageDiagram(bool editable, QWidget *parent = nullptr);

    // The outline's address; empty: the garage server's default outline.
    void setPictureAddress(const QString &address);
    QString pictureAddress() const;
    // The path of the default outline on the API base's host.
    static QString defaultOutlineAddress();

    const QList<DamageMarker> &markers() const { return m_markers; }
    void setMarkers(QList<DamageMarker> markers);
    void clearMarkers();

    // The number a new marker gets among `markers`.
    static int nextNumber(const QList<DamageMarker> &markers);
    // The marker drawn at `point` (the last drawn on top wins), -1 for none.
    int markerAt(const QPointF &point) const;
    // What a click at `point` does when editable: removes the marker there, else places one.
    void clickAt(const QPointF &point);
    // Where the keyboard's cross-hair is.
    QPointF keyboardPoint() const { return m_keyPoint; }

    // The canvas as drawn now, at `ratio` device pixels per canvas pixel, on white.
    QImage capture(qreal ratio = pictureRatio);

    QSize sizeHint() const override { return {canvasWidth, canvasHeight}; }

signals:
    void markersChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class MarkerLayer;

    bool m_editable;
    QList<DamageMarker> m_markers;
    NetworkImageView *m_picture = nullptr;
    QWidget *m_layer = nullptr;
    QPointF m_keyPoint{canvasWidth / 2.0, canvasHeight / 2.0};
    bool m_capturing = false;
};
