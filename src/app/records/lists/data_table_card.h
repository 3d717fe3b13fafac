#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLayoutItem;
class QToolButton;

// One label and value line of a record; a missing value shows as empty text.
using DataTableRow = std::pair<QString, std::optional<QString>>;

// The bordered white card that holds one list, or one record shown as label and value lines. Its
// faint shadow is painted with the frame, around the part on screen only (a graphics effect would
// render and blur the whole card, thousands of rows tall, on every paint). The heading's title and
// subtitle and the dividers are painted too, in places the layout keeps for them: a page's first
// show then styles three widgets fewer for its card.
// Widgets given to it are taken over; one that is not shown (a trailing element beside a status
// element, rows beside a body) is deleted.
class DataTableCard : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        QString title{};
        std::optional<QString> subtitle{};
        // Right end of the heading row.
        QWidget *trailing = nullptr;
        // Shown there instead of the trailing element when both are given.
        QWidget *status = nullptr;
        QList<DataTableRow> rows{};
        // Right-aligned under a divider at the bottom.
        QWidget *footer = nullptr;
        // The card's content; replaces the rows when given.
        QWidget *body = nullptr;
    };

    static constexpr int labelColumnWidth = 140;
    static constexpr int cornerRadius = 12;

    explicit DataTableCard(Fields fields, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // Changes the title shown.
    void setTitle(const QString &title);
    // The subtitle shown; empty for a card made without one.
    QString subtitle() const { return m_subtitle.value_or(QString()); }
    // Changes the subtitle shown (a card made with one).
    void setSubtitle(const QString &subtitle);
    // The top edge of each divider line, top to bottom.
    QList<int> dividerLines() const;
    // What stands at the right end of the heading row (null when nothing does).
    QWidget *headingEnd() const { return m_headingEnd; }
    QWidget *body() const { return m_body; }
    QWidget *footer() const { return m_footer; }
    // The shown label and value texts, top to bottom.
    QList<std::pair<QString, QString>> shownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class TextItem;
    void paintFrame(QPaintEvent *event);
    void updateFonts();

    QString m_title;
    std::optional<QString> m_subtitle;
    TextItem *m_titleItem = nullptr;
    TextItem *m_subtitleItem = nullptr;
    QList<QLayoutItem *> m_dividers;
    // The frame's rounded ends, drawn once for a width: the top one down to where the straight
    // sides begin, the bottom one kBottomEnd pixels high.
    static constexpr int kBottomEnd = 2 * cornerRadius + 2;
    QPixmap m_topEnd;
    QPixmap m_bottomEnd;
    int m_endsWidth = -1;
    qreal m_endsRatio = 0;
    QWidget *m_headingEnd = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_footer = nullptr;
    QList<std::pair<QLabel *, QLabel *>> m_rowLabels;
};

// The View, Edit and Delete icon buttons at the end of a list row; a button shows only when its
// handler is given. Buttons are named "actionView", "actionEdit" and "actionDelete".
class ActionButtonsRow : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit ActionButtonsRow(Handler onView = {}, Handler onEdit = {}, Handler onDelete = {},
                              QWidget *parent = nullptr);

    QList<QToolButton *> buttons() const { return m_buttons; }

private:
    QList<QToolButton *> m_buttons;
};
