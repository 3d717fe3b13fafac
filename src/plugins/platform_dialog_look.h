#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeView>

// Qt's own dialogs (print, open, save) in the platform's look, at a size that shows their texts.
// The application's theme sets its palette (dark buttons) and its font for the whole application;
// its style sheet lies on its own window only. A dialog of Qt's takes the platform's palette and
// font back, and so does every dialog it opens itself (the print dialog's "Print To File ..."
// chooser). Header-only: the printing module and the plug-ins both use it.
namespace PlatformDialogLook {

// The width column `column` of a detail list needs for its heading and for every entry it shows
// (the file dialog's sizes, kinds and dates, written in the platform's own date format).
inline int columnNeed(const QTreeView *tree, int column) {
    int need = tree->header()->sectionSizeHint(column);
    const QAbstractItemModel *model = tree->model();
    const QFontMetrics metrics = tree->fontMetrics();
    // Room beside the text, as the item delegate leaves it.
    const int padding =
        2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 8;
    for (int row = 0; model && row < model->rowCount(tree->rootIndex()); ++row) {
        const QString text =
            model->index(row, column, tree->rootIndex()).data(Qt::DisplayRole).toString();
        need = qMax(need, metrics.horizontalAdvance(text) + padding);
    }
    return need;
}

// Widens a detail list's columns after the first (the names take what is left) to their headings
// and entries; answers how many pixels the list then lacks to show them all side by side.
inline int fitColumns(QTreeView *tree) {
    QHeaderView *header = tree->header();
    if (header->isHidden() || !tree->model())
        return 0;
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const bool last = column == header->count() - 1 && header->stretchLastSection();
        const int need = column == 0 ? header->sectionSize(column) : columnNeed(tree, column);
        if (column > 0 && !last && header->sectionSize(column) < need)
            header->resizeSection(column, need);
        total += last ? need : qMax(need, header->sectionSize(column));
    }
    return qMax(0, total - tree->viewport()->width());
}

// How many pixels `widget` lacks to show its text whole: a one-line label, a choice list's longest
// choice, a line's text, a list's longest entry (the file dialog's places), a detail list's
// columns (widened first, see fitColumns). 0 when it shows it.
inline int missingWidth(const QWidget *widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return 0;
        int widest = 0;
        for (const QString &line : QString(label->text()).remove(QLatin1Char('&')).split(u'\n'))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        return qMax(0, widest + 2 * label->margin() - label->contentsRect().width());
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
            widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)) + icon);
        }
        return qMax(0, widest + 4 - field.width());
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        const QMargins margins = edit->textMargins();
        const int room = edit->contentsRect().width() - margins.left() - margins.right() - 6;
        return qMax(0, metrics.horizontalAdvance(edit->text()) - room);
    }
    if (const auto *tree = qobject_cast<const QTreeView *>(widget))
        return fitColumns(const_cast<QTreeView *>(tree));
    if (const auto *list = qobject_cast<const QListView *>(widget)) {
        if (!list->model() || list->viewMode() != QListView::ListMode)
            return 0;
        return qMax(0, list->sizeHintForColumn(0) - list->viewport()->width());
    }
    return 0;
}

// Lays the dialog out now, as it will show: its layouts, and whatever waits for the event loop to
// learn that a size changed (a splitter hears of it only by a posted request).
inline void layOut(QWidget *dialog) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *layout = dialog->layout())
        layout->activate();
    dialog->resize(dialog->size().expandedTo(dialog->minimumSizeHint()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Gives `widget` a new minimum width and has every size above it, up to the dialog, asked again.
inline void setMinimumWidthIn(QWidget *dialog, QWidget *widget, int width) {
    widget->setMinimumWidth(width);
    for (QWidget *up = widget; up && up != dialog; up = up->parentWidget())
        up->updateGeometry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Widens what cuts its text, one at a time, and the dialog with it: room left inside the dialog is
// used first, then the dialog grows up to the screen's width. A text longer still (a very deep
// output path) scrolls in its field.
inline void fitTexts(QWidget *dialog) {
    const QScreen *screen = dialog->screen() ? dialog->screen() : QApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() : 1024;
    layOut(dialog);
    // A widened field may move or narrow others: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        bool widened = false;
        for (QWidget *widget : dialog->findChildren<QWidget *>()) {
            if (widget->isWindow() || !widget->isVisibleTo(dialog))
                continue;
            const int missing = missingWidth(widget);
            if (missing <= 0)
                continue;
            const int width = widget->width();
            const int before = widget->minimumWidth();
            setMinimumWidthIn(dialog, widget, width + missing);
            const int over = qMax(0, dialog->minimumSizeHint().width() - widest);
            if (missing <= over) {
                setMinimumWidthIn(dialog, widget, before);
                continue;
            }
            if (over > 0)
                setMinimumWidthIn(dialog, widget, width + missing - over);
            layOut(dialog);
            widened = true;
        }
        if (!widened)
            return;
    }
}

// Where the dialog stands once grown: about `centre`, wholly on its screen.
inline void placeAbout(QWidget *dialog, QPoint centre) {
    QRect frame(QPoint(), dialog->frameGeometry().size());
    frame.moveCenter(centre);
    if (const QScreen *screen = dialog->screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveRight(qMin(frame.right(), available.right()));
        frame.moveBottom(qMin(frame.bottom(), available.bottom()));
        frame.moveLeft(qMax(frame.left(), available.left()));
        frame.moveTop(qMax(frame.top(), available.top()));
    }
    dialog->move(frame.topLeft());
}

inline void take(QDialog *dialog);

// Whether `widget` was opened from within `dialog` (its parent, or a parent's parent, is in it).
inline bool openedFrom(const QWidget *dialog, const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (up == dialog)
            return true;
    return false;
}

// Fits the dialog's texts as it is shown (its last choices, such as the print dialog's "Print to
// File (PDF)", join it then), and gives the dialogs it opens the same look: those are made when
// they are needed, with a parent somewhere inside it (the print dialog's "Print To File ..."
// chooser), so they are caught as they are polished, just before they show.
class Keeper : public QObject {
public:
    explicit Keeper(QDialog *dialog)
        : QObject(dialog) {
        dialog->installEventFilter(this);
        qApp->installEventFilter(this);
        // A file dialog lists its folder as it is read: the columns are fitted again to what it
        // holds (the dates in the platform's format).
        if (auto *files = dialog->findChild<QFileSystemModel *>()) {
            connect(files, &QFileSystemModel::directoryLoaded, this, [dialog] {
                if (dialog->isVisible())
                    fitTexts(dialog);
            });
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *dialog = static_cast<QWidget *>(parent());
        if (event->type() == QEvent::Show && watched == dialog) {
            // Placed over the window it belongs to (a dialog not placed is centred by Qt's own
            // showing, which comes after this, at the size fitted here).
            const bool placed = dialog->testAttribute(Qt::WA_Moved);
            const QPoint centre = dialog->frameGeometry().center();
            fitTexts(dialog);
            if (placed)
                placeAbout(dialog, centre);
        } else if (event->type() == QEvent::Polish && watched != dialog) {
            auto *opened = qobject_cast<QDialog *>(watched);
            if (opened && opened->isWindow() && openedFrom(dialog, opened))
                take(opened);
        }
        return false;
    }
};

// The platform's palette and font on `dialog` and what it opens; its texts fitted when shown.
inline void take(QDialog *dialog) {
    if (dialog->property("platformLook").toBool())
        return;
    dialog->setProperty("platformLook", true);
    QPalette palette = dialog->style()->standardPalette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    dialog->setPalette(palette);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setResolveMask(QFont::AllPropertiesResolved);
    dialog->setFont(font);
    new Keeper(dialog);
}

} // namespace PlatformDialogLook
