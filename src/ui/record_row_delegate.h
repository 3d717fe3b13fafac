#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QModelIndex>
#include <QStyledItemDelegate>
#include <functional>

// The frame every painted list row shares, left to right: a check box (selectable lists), the
// kind's content, the kind's own buttons (`setRowButtons`; a strip the kind paints may stand
// among them, Look::asideWidth) and the View, Edit and Delete icon buttons; rows after the first
// are separated by a 1-pixel divider. Card-shaped rows put the buttons under the content instead.
// It hit-tests those parts, shows their tooltips ("View", "Edit", "Delete", or a kind's own names
// for them, and the own buttons' texts), marks the hovered button and rings the button the
// keyboard is on (`setFocusedPart`). A kind paints its content in `paintContent`.
class RecordRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Part { None, Row, CheckBox, View, Edit, Delete, Menu, Own };
    // The kind's own button `at` (in the order given to setRowButtons) is Part(Own + at).
    static Part ownPart(int at) { return Part(int(Part::Own) + at); }
    // Which own button a part is; -1 for the frame's parts.
    static int ownIndex(Part part) {
        return int(part) >= int(Part::Own) ? int(part) - int(Part::Own) : -1;
    }

    // A button of the kind's own on every row that `shown` accepts (none: every row): an icon
    // button like View, or, with a text, a filled pill of `colour` with the text in `textColour`.
    struct RowButton {
        QString icon;
        QString text;
        QString tooltip;
        QColor colour; // the icon's, or the pill's fill
        QColor textColour;
        std::function<bool(const QModelIndex &index)> shown;
    };

    struct Look {
        QMargins padding{12, 10, 12, 10};
        int spacing = 12;
        int contentHeight = 40; // between the top and bottom paddings
        int checkBoxSize = 18;
        int iconSize = 19;
        int buttonPadding = 6; // around each button's icon
        QColor divider;
        QColor selectedBackground;
        QColor hoverBackground; // behind the hovered button
        QColor focusFrame;      // around the row that has the keyboard focus
        QColor viewColour;
        QColor editColour;
        QColor deleteColour;
        // The buttons stand in a row at the bottom right, under the content (card-shaped rows),
        // instead of in a column at the right end.
        bool actionsBelow = false;
        QFont buttonFont; // the text of a pill button
        // A strip of the kind's own among the buttons, painted by `paintAside` (rows with the
        // buttons at the end): `asideWidth` wide, after the kind's first `asideAfter` own buttons
        // and before the rest, on every row whether those buttons show or not.
        int asideWidth = 0;
        int asideAfter = 0;
    };

    explicit RecordRowDelegate(QObject *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look) { m_look = look; }
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable) { m_checkable = checkable; }
    // Which buttons the rows offer; Delete also needs the row's CanDeleteRole.
    void setActions(bool view, bool edit, bool remove);
    // One menu button (three dots, "More actions") in place of View, Edit and Delete.
    bool hasMenu() const { return m_menu; }
    void setMenu(bool menu) { m_menu = menu; }
    // The kind's own buttons, before View, Edit and Delete.
    void setRowButtons(QList<RowButton> buttons) { m_rowButtons = std::move(buttons); }
    const QList<RowButton> &rowButtons() const { return m_rowButtons; }

    // Every row has the same height (the view lays rows out without asking each one).
    int rowHeight() const;
    bool offers(Part part, const QModelIndex &index) const;
    // Where `part` of the row drawn in `rowRect` stands; empty when the row does not show it.
    QRect partRect(const QRect &rowRect, const QModelIndex &index, Part part) const;
    Part partAt(const QRect &rowRect, const QModelIndex &index, const QPoint &pos) const;
    // The kind's content: between the check box and the buttons, inside the paddings.
    QRect contentRect(const QRect &rowRect, const QModelIndex &index) const;
    // The kind's strip among the buttons (Look::asideWidth); empty when it has none.
    QRect asideRect(const QRect &rowRect, const QModelIndex &index) const;
    static QString tooltip(Part part);
    // A kind's own name for View, Edit or Delete ("View Invoice"); empty: the frame's.
    void setTooltip(Part part, const QString &text);
    // The tooltip of a part, own buttons included.
    QString tooltipOf(Part part) const;
    // The buttons a row shows, in their order from left to right.
    QList<Part> actionsOf(const QModelIndex &index) const;

    void setHovered(const QPersistentModelIndex &index, Part part);
    // The button of the row the keyboard is on, ringed while the row has the focus (None: the
    // row itself).
    void setFocusedPart(const QPersistentModelIndex &index, Part part);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    virtual void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                              const QStyleOptionViewItem &option) const = 0;
    // The strip among the buttons (Look::asideWidth), clipped to `rect`.
    virtual void paintAside(QPainter *, const QRect &, const QModelIndex &) const {}

private:
    QRect innerRect(const QRect &rowRect) const;
    QList<Part> buttonsOf(const QModelIndex &index) const;
    int buttonWidth(Part part) const;
    int buttonsWidth(const QModelIndex &index) const;
    bool hasAside() const { return m_look.asideWidth > 0 && !m_look.actionsBelow; }
    // Whether `part` stands left of the kind's strip.
    bool beforeAside(Part part) const;
    void paintPill(QPainter *painter, const QRect &button, const RowButton &pill,
                   bool hovered) const;
    void paintFocusedButton(QPainter *painter, const QRect &button, bool pill) const;

    Look m_look;
    bool m_checkable = false;
    bool m_view = true;
    bool m_edit = true;
    bool m_delete = true;
    bool m_menu = false;
    QList<RowButton> m_rowButtons;
    QHash<int, QString> m_tooltips; // a kind's names of the frame's buttons, by part
    QPersistentModelIndex m_hoveredIndex;
    Part m_hoveredPart = Part::None;
    QPersistentModelIndex m_focusedIndex;
    Part m_focusedPart = Part::None;
};
