/*
 * Configures the custom-fields page as a table inside RecordListPage and supplies the pieces it
 * needs: columns, cell painting, table construction and the side panel with the form. Rows flow
 * from the provider's store through a table model into the view. A click on a form name opens the
 * edit panel, and a click in the action column opens the row menu. The table does not scroll
 * itself, so its height is fitted to its row count.
 */
#include "screens/admin/custom_fields_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/custom_field_provider.h"
#include "records/lists/record_row_menu.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/custom_field_form.h"
#include "ui/column_shares.h"
#include "ui/record_table_view.h"
#include "ui/side_panel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// Used both to set the row height and to compute the table's total height; the two must agree or
// rows would be cut off.
constexpr int customFieldRowHeight = 48;

// The values are column positions and must follow the order of the list in customFieldColumns(),
// since painting, sizing and clicks all go by them.
enum CustomFieldColumn { FormNameColumn, LabelColumn, TypeColumn, RequiredColumn, ActionColumn };

// The cells start where their headings do; the form name is bold.
class CustomFieldCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Insets the text by the same 12 pixels as the heading's padding, so a cell 100 wide leaves 76
    // for its text. The action cell keeps its full width so that its dots stay centred. The option
    // is const, hence the changed copy.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem cell = option;
        if (index.column() != ActionColumn)
            cell.rect.adjust(12, 0, -12, 0);
        if (index.column() == FormNameColumn)
            cell.font.setBold(true);
        QStyledItemDelegate::paint(painter, cell, index);
    }

    // What a cell needs is measured in the font it is painted in.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Bold text is usually wider than regular text; measured in the regular font, a form name
        // could get less width than it needs when painted.
        QStyleOptionViewItem cell = option;
        if (index.column() == FormNameColumn)
            cell.font.setBold(true);
        return QStyledItemDelegate::sizeHint(cell, index);
    }
};

// Each column pairs a heading with a function that reads its text from a field, so cells are
// computed from the model's rows and hold nothing of their own.
QList<RecordTableModel<CustomFieldModel>::Column> customFieldColumns() {
    using Field = CustomFieldModel;
    return {
        {QStringLiteral("Form Name"), [](const Field &f) { return QVariant(f.formName); }},
        {QStringLiteral("Label"), [](const Field &f) { return QVariant(f.label); }},
        {QStringLiteral("Type"), [](const Field &f) { return QVariant(f.type); }},
        {QStringLiteral("Required"),
         [](const Field &f) {
             return QVariant(f.isRequired ? QStringLiteral("Yes") : QStringLiteral("No"));
         }},
        {QStringLiteral("Action"), [](const Field &) { return QVariant(QStringLiteral("\u22EE")); },
         Qt::AlignCenter},
    };
}

// A search looks at the form name and the label; type and the required flag are not added to the
// key.
void searchCustomField(const CustomFieldModel &field, SearchKey &key) {
    key.addAnyCase(field.formName);
    key.addAnyCase(field.label);
}

// The panel: 400 pixels at the right, 270 ms, over 45 per cent black labelled "Custom Field".
QCoro::Task<std::any> openCustomFieldPanel(QWidget *page, std::optional<std::any> record) {
    // Stays empty when no record is given or it holds another type, and the form then opens for
    // adding instead of editing.
    std::optional<CustomFieldModel> field;
    if (record)
        if (const auto *found = std::any_cast<CustomFieldModel>(&*record))
            field = *found;
    SidePanelOptions options;
    // A window narrower than 400 pixels gets a panel of exactly its own width: 360 gives 360.
    options.width = [](int window) { return std::min(400, window); };
    options.durationMs = 270;
    options.barrierOpacity = 0.45;
    options.barrierLabel = QStringLiteral("Custom Field");
    std::function<QWidget *(QWidget *)> build = [field](QWidget *parent) -> QWidget * {
        return new CustomFieldForm(CustomFieldForm::Frame::Panel, field, parent);
    };
    // Waits until the panel's task completes and passes its result on to the page that opened it.
    co_return co_await showSidePanel(page, std::move(build), std::move(options));
}

// Builds the view over the given rows, with fixed columns whose widths ColumnShares works out, and
// connects clicks to the page.
QAbstractItemView *buildCustomFieldTable(RecordListPage *page, QWidget *parent,
                                         QAbstractItemModel *rows) {
    auto *table = new RecordTableView(parent);
    table->setObjectName(QStringLiteral("customFieldTable"));
    table->setModel(rows);
    table->setRowHeight(customFieldRowHeight);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFrameShape(QFrame::NoFrame);
    // Nothing needs scrolling inside the table, because fitCustomFieldTable() makes it tall enough
    // for all its rows.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = table->horizontalHeader();
    // The background goes in through %1 before AppTheme::sheet() resolves the @ names, as arg() is
    // evaluated first.
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    // A view does not take ownership of its delegate, so the table is made its parent to have it
    // deleted along with it.
    table->setItemDelegate(new CustomFieldCellDelegate(table));
    // A stretched last section would override the 80 pixels given to the action column below.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    table->setColumnWidth(ActionColumn, 80);
    // The columns share the width by what their texts need; the cells' text is inset by 12
    // pixels each side.
    ColumnShares::follow(table, {{ActionColumn}, 0, 24});
    // The handler can outlive a plain pointer's validity, so the page is held weakly and checked
    // on every call.
    QPointer<RecordListPage> owner(page);
    // The form name opens the form and the action cell opens the menu just below itself; clicks on
    // label, type and required do nothing.
    const auto act = [owner, table](const QModelIndex &index) {
        if (!owner || !index.isValid())
            return;
        if (index.column() == FormNameColumn)
            owner->openForm(owner->recordAt(index));
        else if (index.column() == ActionColumn)
            RecordRowMenu::open(owner, table->viewport(), owner->recordAt(index),
                                table->visualRect(index).bottomLeft());
    };
    QObject::connect(table, &QAbstractItemView::clicked, page, act);
    // Activating a cell, for instance with the Enter key, is redirected to the action column of
    // its row, so the menu opens from whichever column is current.
    QObject::connect(table, &QAbstractItemView::activated, page,
                     [act](const QModelIndex &index) { act(index.siblingAtColumn(ActionColumn)); });
    return table;
}

// Sets the height to heading plus rows plus 2 spare pixels: a heading of 36 and three rows give 36
// + 3 * 48 + 2 = 182. It has to run again whenever the row count changes. The cast relies on the
// view being the one made by buildCustomFieldTable().
void fitCustomFieldTable(QAbstractItemView *view) {
    auto *table = static_cast<RecordTableView *>(view);
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          customFieldRowHeight * table->model()->rowCount() + 2);
}

} // namespace

// Collects the page's texts, data source and callbacks. The table pair and openForm belong
// together: the table calls owner->openForm(), for which openCustomFieldPanel() is registered
// here.
RecordListKind CustomFieldsScreen::listKind() {
    RecordListKind k;
    k.route = Routes::customFields;
    k.title = QStringLiteral("Custom Fields");
    k.pageName = QStringLiteral("customFieldsScreen");
    k.columnName = QStringLiteral("customFieldsColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add Custom Field");
    k.cardTitle = QStringLiteral("Custom Fields List");
    k.cardName = QStringLiteral("customFieldsCard");
    k.emptyText = QStringLiteral("No Data Found");
    k.emptyIconName = QStringLiteral("list-checks");
    k.emptyIcon = true;
    // The model is created with the columns above and the parent it is given, which then owns it.
    k.bindTable<CustomFieldProvider, CustomFieldModel>(
        RecordListSource<CustomFieldProvider, CustomFieldModel>::ofStore(
            [](auto &holder) -> auto & { return holder.store(); }),
        [](QObject *parent, std::function<const CustomFieldProvider *()>) {
            return new RecordTableModel<CustomFieldModel>(customFieldColumns(), parent);
        },
        &searchCustomField);
    k.table = RecordListKind::Table{buildCustomFieldTable, fitCustomFieldTable};
    k.opening = RecordListKind::Opening::Load;
    k.openForm = openCustomFieldPanel;
    // The holder reloads its list after a save itself.
    k.reloadAfterSave = false;
    k.remove = AdminTexts::deleteTexts(QStringLiteral("Field deleted"),
                                       QStringLiteral("Failed to delete field"));
    return k;
}

CustomFieldsScreen::CustomFieldsScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Gives null when the page's current view is not a RecordTableView, so callers should check the
// result.
RecordTableView *CustomFieldsScreen::tableView() const {
    return qobject_cast<RecordTableView *>(table());
}
