#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// One row of a dashboard card, painted whole: a leading mark (the clock on a tint, a service's
// date block, a customer's initial), one to three lines of text cut with an ellipsis, and at the
// right end a muted text, a status pill or a control, with a thin line over it when it follows
// another row. The page is built again each time it opens and its cards hold a few rows each:
// one widget per row spares it the styling and layout of a widget per text.
//
// A row made clickable takes focus and answers a click, Enter and Space with clicked(). Other rows
// are plain text to the keyboard and to a screen reader; a control placed at the end (a "View"
// button) keeps its own.
class DashboardRow : public QWidget {
    Q_OBJECT
public:
    enum class Lead { None, Clock, Date, Avatar };

    struct Line {
        QString name; // what texts() calls it: "rowTitle", "rowSubtitle", "rowAssigned"
        QString text;
        int pixels = 14;
        QFont::Weight weight = QFont::Normal;
        QColor colour;
    };

    explicit DashboardRow(QWidget *parent = nullptr);

    // Space above and below the row's content, and between its lines.
    void setMargins(int top, int bottom);
    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }
    // A thin line over the row, for a row that follows another.
    void setDivided(bool divided);
    // Once, before the row is shown.
    void setClickable();

    // The clock on a tint; a date's block of its month and day ("dateMonth", "dateDay"); a round
    // initial ("customerAvatar").
    void setClockLead();
    void setDateLead(const QString &month, const QString &day);
    void setAvatarLead(const QString &letter);
    void addLine(const Line &line);
    // The end of the row: a muted text ("rowTrailing", italic when asked), a status pill
    // ("<name>": the status), or a control of the row's own.
    void setTrailingText(const QString &text, bool italic = false);
    void setTrailingBadge(const QString &name, const QString &status, qreal pixels);
    void setTrailingControl(QWidget *control);

    // The whole texts of the row's parts named `name`, in order ("" for a row without them).
    QStringList texts(const QString &name) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize leadSize() const;
    QFont lineFont(const Line &line) const;
    QFont trailingFont() const;
    int trailingWidth() const;
    int linesHeight() const;
    // Where the lines go: between the lead and the end of the row.
    QRect linesRect() const;
    int contentTop() const;
    void paintLead(QPainter &painter, const QRect &box) const;
    void placeControl();
    void updateAccessibleName();

    Lead m_lead = Lead::None;
    QString m_leadText;  // the avatar's initial
    QString m_dateMonth; // the date block's month and day
    QString m_dateDay;
    QList<Line> m_lines;
    QString m_trailingText;
    bool m_trailingItalic = false;
    QString m_badgeName;
    QString m_badgeStatus;
    qreal m_badgePixels = 11.5;
    QPointer<QWidget> m_control;
    int m_top = 0;
    int m_bottom = 0;
    int m_lineSpacing = 2;
    bool m_divided = false;
    bool m_clickable = false;
    bool m_pressed = false;
};
