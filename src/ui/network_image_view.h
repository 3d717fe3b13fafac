#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

// Shows a picture from an http or https address, a local file or a Qt resource (":/..."). Other
// addresses (file:, ftp:, data: and the like) are refused and show the error look. While loading
// (and with no address) a placeholder shows; on failure the error look. Both are painted (an icon,
// or initials when given) unless a widget is set for them. The picture can be clipped to a circle
// or rounded corners and fitted by cover, contain or fill.
class NetworkImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor placeholderColor READ placeholderColor WRITE setPlaceholderColor)
    Q_PROPERTY(
        QColor placeholderForeground READ placeholderForeground WRITE setPlaceholderForeground)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool circular READ isCircular WRITE setCircular)

public:
    // CoverTop covers as Cover does but keeps the picture's top (a page's heading) in view.
    enum class Fit { Cover, Contain, Fill, CoverTop };
    Q_ENUM(Fit)
    enum class State { Empty, Loading, Loaded, Failed };
    Q_ENUM(State)

    explicit NetworkImageView(QWidget *parent = nullptr);
    ~NetworkImageView() override;

    QString source() const { return m_source; }
    void setSource(const QString &address);

    State state() const { return m_state; }
    QImage image() const { return m_image; }

    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    bool isCircular() const { return m_circular; }
    void setCircular(bool circular);
    qreal cornerRadius() const { return m_radius; }
    void setCornerRadius(qreal radius);

    // The painted placeholder: an icon of the icon set ("image" unless told otherwise), or the
    // text (initials) when one is given.
    void setPlaceholderIcon(const QString &iconName);
    void setPlaceholderText(const QString &text);
    // Widgets to show instead of the painted looks; the view takes them over. Without an error
    // widget the placeholder shows on failure too.
    void setPlaceholderWidget(QWidget *widget);
    void setErrorWidget(QWidget *widget);

    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);
    QColor placeholderForeground() const { return m_placeholderForeground; }
    void setPlaceholderForeground(const QColor &color);

    QSize sizeHint() const override { return {64, 64}; }

signals:
    void stateChanged(NetworkImageView::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setState(State state);
    void setLoaded(const QImage &image);
    void onLoaderFinished(const QString &address, const QImage &image);
    void updateChildren();
    QRectF paintArea() const;
    QWidget *widgetForState() const;

    QString m_source;
    QImage m_image;
    State m_state = State::Empty;
    Fit m_fit = Fit::Cover;
    bool m_circular = false;
    qreal m_radius = 0;
    QString m_placeholderIcon = QStringLiteral("image");
    QString m_placeholderText;
    QPointer<QWidget> m_placeholderWidget;
    QPointer<QWidget> m_errorWidget;
    QColor m_placeholderColor = UiTheme::border;
    QColor m_placeholderForeground = UiTheme::placeholderForeground;
};
