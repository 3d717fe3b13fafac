#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QMargins>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

// What a snack bar shows and for how long.
struct SnackBarOptions {
    QString text;
    QColor background = UiTheme::snackDefault;
    QColor foreground = UiTheme::white;
    int durationMs = 4000;
    QIcon icon;
    int iconSize = 18;
    int radius = 4;
    bool shadow = false;
    // In pixels at 96 dots per inch.
    qreal fontPixelSize = 14;
    bool semiBold = false;
    QMargins padding{16, 14, 16, 14};
    int spacing = 10;
    // An optional action button at the end; pressing it runs the action and hides the bar.
    QString actionLabel;
    std::function<void()> onAction;
};

// The floating message pill: optional icon, the text (objectName "snackBarText", wrapping when
// long, cut beyond maxTextLength) and an optional action (objectName "snackBarAction").
class SnackBar : public QFrame {
    Q_OBJECT
public:
    // A longer text (a server may send megabytes) is cut there and ends in "…": laying it out
    // whole would freeze the window.
    static constexpr qsizetype maxTextLength = 300;

    explicit SnackBar(SnackBarOptions options, QWidget *parent = nullptr);

    const SnackBarOptions &options() const { return m_options; }
    QString text() const { return m_options.text; }
    // The size it takes when at most `maxWidth` wide: its natural width, wrapping beyond.
    QSize sizeForMaxWidth(int maxWidth);

signals:
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SnackBarOptions m_options;
    QLabel *m_icon = nullptr;
    QLabel *m_text;
    QPushButton *m_action = nullptr;
};
