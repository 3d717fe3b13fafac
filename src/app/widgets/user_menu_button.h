#pragma once

#include <QColor>
#include <QToolButton>

// The header's user button: the user's letter sits in it as a child label, and the chevron
// beside the letter is painted by the button itself (a second label would be one more widget to
// style on every page's first show). The chevron fills the last `chevronSize` pixels inside the
// button's 4-pixel margin.
class UserMenuButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int margin = 4;
    static constexpr int chevronSize = 16;

    explicit UserMenuButton(const QColor &chevronColour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_chevronColour;
};
