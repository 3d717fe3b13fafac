/*
 * Assembles a list page from free functions that keep no state between calls: the builders return
 * the pieces they made and the caller hands them on. Work runs from the outside in: frame, scroll
 * column, card, card body, then the empty line once it is wanted. frame, scrollColumn and cardBody
 * install a layout on the widget they are given, so it must arrive without one, while emptyLine
 * and showSpinner need a layout already there. rowLook and rowFont return plain values for
 * painting rows.
 */
#include "records/lists/record_list_parts.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "records/lists/data_table_card.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace RecordListParts {

ScrollColumn scrollColumn(QWidget *body, const QString &columnName, int spacing,
                          std::function<QCoro::Task<>()> onRefresh) {
    ScrollColumn parts;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    parts.scroll = new RefreshableScrollArea(body);
    parts.scroll->setWidgetResizable(true);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    parts.scroll->setOnRefresh(std::move(onRefresh));
    bodyLayout->addWidget(parts.scroll);

    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    parts.column = new QWidget;
    parts.column->setObjectName(columnName);
    parts.columnLayout = new QVBoxLayout(parts.column);
    parts.columnLayout->setContentsMargins(0, 0, 0, 16);
    parts.columnLayout->setSpacing(spacing);
    parts.scroll->setWidget(parts.column);
    return parts;
}

AppTextField *searchField(const QString &hint, QWidget *parent) {
    auto *field = new AppTextField(parent);
    field->setObjectName(QStringLiteral("searchField"));
    field->setHint(hint);
    field->setPrefixDecoration(AppIcon::icon(QStringLiteral("search"), AppTheme::mutedIcon, 18));
    // Level with the buttons beside it: the form fields' tall padding would make it 50 pixels.
    if (QLineEdit *input = field->lineEdit()) {
        input->setFixedHeight(AppTheme::searchFieldHeight);
        input->setProperty("searchInput", true);
    }
    return field;
}

QPushButton *addButton(const QString &text, const QString &iconName, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("addButton"));
    button->setIcon(AppIcon::icon(iconName, AppTheme::white, 18));
    button->setCursor(Qt::PointingHandCursor);
    // The same constant as in searchField, so the two stand level in a toolbar.
    button->setFixedHeight(AppTheme::searchFieldHeight);
    return button;
}

RecordListView *cardBody(QWidget *into,
                         const std::function<RecordRowDelegate *(QObject *parent)> &makeDelegate,
                         QAbstractItemModel *model, bool rowTap) {
    auto *cardColumn = new QVBoxLayout(into);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    // The layout is installed before this return, so a page adding its own view has somewhere to
    // put it and emptyLine still finds it.
    if (!makeDelegate)
        return nullptr;
    auto *view = new RecordListView(into);
    // The view has to exist first, since the delegate is built with it as parent; the model comes
    // last, when the view is set up to show rows.
    view->setRowDelegate(makeDelegate(view));
    view->setRowTapEnabled(rowTap);
    view->setModel(model);
    cardColumn->addWidget(view);
    return view;
}

EmptyLine emptyLine(QWidget *cardBody, const QString &emptyIconName, const QString &emptyText) {
    // Relies on cardBody having run on this widget: the QVBoxLayout it installed is the QBoxLayout
    // that inserting at an index needs.
    auto *cardColumn = static_cast<QBoxLayout *>(cardBody->layout());
    EmptyLine line;
    if (!emptyIconName.isEmpty()) {
        line.icon = new QLabel(cardBody);
        line.icon->setObjectName(QStringLiteral("emptyIcon"));
        line.icon->setAlignment(Qt::AlignCenter);
        line.icon->setPixmap(AppIcon::pixmap(emptyIconName, AppTheme::mutedIcon, 48));
        line.icon->setContentsMargins(0, 24, 0, 0);
        line.icon->hide();
        cardColumn->insertWidget(0, line.icon);
    }
    line.text = RecordUi::centredText(emptyText, cardBody);
    line.text->hide();
    // With an icon the order becomes icon 0, text 1, list 2; without one the text takes 0 and the
    // list moves to 1.
    cardColumn->insertWidget(line.icon ? 1 : 0, line.text);
    return line;
}

DataTableCard *card(const QString &title, QWidget *trailing, const QString &objectName,
                    QWidget *parent) {
    DataTableCard::Fields fields;
    fields.title = title;
    fields.subtitle = QString();
    fields.trailing = trailing;
    fields.body = new QWidget; // empty: moved into the card before anything is in it
    auto *card = new DataTableCard(std::move(fields), parent);
    card->setObjectName(objectName);
    return card;
}

void showSpinner(QWidget *slot, bool on) {
    // The child's presence is the only record of the state, so repeating a call with the same `on`
    // changes nothing. Deleting it at once, not through deleteLater, keeps a following call from
    // finding a spinner on its way out.
    QWidget *spinner = slot->findChild<QWidget *>(QStringLiteral("progressSpinner"));
    if (on && !spinner)
        slot->layout()->addWidget(RecordUi::spinner(18, slot));
    else if (!on && spinner)
        delete spinner;
}

AppScaffold *frame(QWidget *page, AppScaffold::Fields fields) {
    auto *scaffold = new AppScaffold(std::move(fields), page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    return scaffold;
}

RecordRowDelegate::Look rowLook(int contentHeight) {
    RecordRowDelegate::Look look;
    look.divider = AppTheme::divider;
    look.selectedBackground = AppTheme::rowSelected;
    look.hoverBackground = AppTheme::actionHover;
    look.focusFrame = AppTheme::primary;
    look.viewColour = AppTheme::primary;
    look.editColour = AppTheme::primary;
    look.deleteColour = AppTheme::error;
    look.contentHeight = contentHeight;
    return look;
}

QFont rowFont(int pixels, bool bold) {
    // A copy, so the size and weight set here leave the application font alone.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace RecordListParts
