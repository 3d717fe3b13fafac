#pragma once

#include <QPixmap>
#include <QWidget>

// The drawer's brand picture; the garage icon stands in when the picture cannot be loaded.
// Object name "drawerLogo", property "showsPicture".
class DrawerLogoBox : public QWidget {
public:
    explicit DrawerLogoBox(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo;
};
