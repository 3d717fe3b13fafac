#pragma once

#include <QString>
#include <QWidget>

// A miniature invoice page drawn from plain shapes, shown in place of a template's preview while
// it loads, when it cannot be loaded or when the template has none: white, 0.7 as wide as high,
// an 8-pixel margin; a header with a navy square, a bar and the tag "GARAGE INVOICE"; two
// address blocks; a table header band and four thin rows; a totals line; and the template's name
// centred at the bottom in small grey text. It holds no other text.
class MockInvoicePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit MockInvoicePlaceholder(QString templateName, QWidget *parent = nullptr);

    static const QString tag; // "GARAGE INVOICE"
    QString templateName() const { return m_name; }
    // The page inside the widget: the largest 0.7-wide rectangle, centred.
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};
