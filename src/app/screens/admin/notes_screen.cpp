/*
 * Shows the garage's notes in a list that can be filtered by kind, added to, viewed and deleted
 * from. The chosen filter lives in NoteProvider, not in the page: the dropdown writes it there,
 * showNoteFilter copies it back into the dropdown, and the list asks the provider for the matching
 * query. Adding runs from NoteAddDialog, which returns a NoteDraft, to addNote, which sends it
 * through the provider. Because the filter is held outside the page, showEvent sets it back before
 * the list is first shown.
 */
#include "screens/admin/notes_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/note_provider.h"
#include "records/common/message_dialog.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "records/lists/record_list_parts.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/note_row_delegate.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Filter and add dialog draw on the same choices, so they cannot drift apart: nine items with
// "All", eight without, since "All" is a filter and not a kind a note can have.
QList<DropdownItem> noteChoiceItems(bool withAll) {
    QList<DropdownItem> items;
    for (const QString &choice : NotesScreen::filterChoices())
        if (withAll || choice != QLatin1String("All"))
            items.append({choice, choice});
    return items;
}

// Gives null when the widget finds no provider root, so callers have to check the result.
NoteProvider *noteHolder(QWidget *context) {
    ProviderRoot *root = Providers::of(context);
    return root ? &root->read<NoteProvider>() : nullptr;
}

// The row above the card: "Note For" and the filter at the right.
QWidget *buildNoteFilter(QWidget *parent) {
    auto *bar = new QWidget(parent);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    auto *filter = new AppDropdown(bar);
    filter->setObjectName(QStringLiteral("noteFilterField"));
    filter->setItems(noteChoiceItems(true));
    filter->setValue(QStringLiteral("All"));
    filter->setFixedWidth(200);
    line->addWidget(filter);
    QObject::connect(filter, &AppDropdown::valueChanged, bar, [bar](std::optional<QString> value) {
        // Looked up at each change, as the bar may have had no provider root when it was built. A
        // cleared dropdown has no value and leaves the filter as it was.
        NoteProvider *notes = noteHolder(bar);
        if (!notes || !value)
            return;
        // What was selected may no longer show.
        for (QWidget *up = bar; up; up = up->parentWidget())
            if (auto *page = qobject_cast<RecordListPage *>(up)) {
                // The bar knows only its parent widget, so the nearest list page is found by
                // walking upwards, and the walk stops there.
                page->clearSelection();
                break;
            }
        notes->setFilter(*value);
    });
    return bar;
}

void showNoteFilter(QWidget *bar, const ChangeNotifier *holder) {
    // The cast is unchecked: it relies on listKind binding this page to NoteProvider. A null
    // holder stays null and shows "All".
    const auto *notes = static_cast<const NoteProvider *>(holder);
    if (auto *filter = bar->findChild<AppDropdown *>(QStringLiteral("noteFilterField")))
        filter->setValue(notes ? notes->filter() : QStringLiteral("All"));
}

// The add dialog, then the add through the holder and its truthful outcome.
QCoro::Task<std::any> addNote(QWidget *page, std::optional<std::any>) {
    // The page may be destroyed while the dialog is open, and this pointer then turns null; the
    // raw page pointer must not be used after the wait.
    QPointer<QWidget> self(page);
    const std::function<QWidget *(QWidget *)> build = [](QWidget *parent) -> QWidget * {
        return new NoteAddDialog(parent);
    };
    DialogOptions options;
    options.cornerRadius = AppTheme::radiusLarge;
    const std::any result = co_await showAppDialog(page, build, options);
    // Cancel closes the dialog without a value, so the cast gives null and nothing is sent.
    const auto *draft = std::any_cast<NoteDraft>(&result);
    if (!self || !draft)
        co_return std::any();
    NoteProvider *notes = noteHolder(self);
    if (!notes)
        co_return std::any();
    const NoteDraft sent = *draft;
    // The dialog has closed: the outcome shows over the list.
    QCoro::Task<WriteOutcome> write = notes->addNote(sent.description, sent.kind, sent.text);
    RecordFormSave::Texts texts(QStringLiteral("Note \"") + sent.text +
                                    QStringLiteral("\" saved successfully"),
                                QStringLiteral("Failed to save note"));
    // The busy callback is empty because the form that would show it has already closed. Every
    // path of this coroutine returns an empty value, so the caller cannot tell a saved note from a
    // cancelled one by it.
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        self, [](bool) {}, std::move(write), std::move(texts));
    co_await std::move(saving);
    co_return std::any();
}

void viewNote(QWidget *page, const std::any &record) {
    const auto *note = std::any_cast<NoteModel>(&record);
    if (!note)
        return;
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("noteViewDialog");
    dialog.title = QStringLiteral("View Note: ") + note->kindText();
    dialog.text = QStringLiteral("Notes Text:\n") + note->title +
                  QStringLiteral("\n\nDescription:\n") + note->description +
                  QStringLiteral("\n\nAdded By: ") + note->createdBy +
                  QStringLiteral("\nCreated On: ") + note->createdAt;
    MessageDialog::Button close;
    close.text = QStringLiteral("Close");
    close.objectName = QStringLiteral("dialogClose");
    dialog.buttons = {close};
    // Captures the dialog by value, as showAppDialog is not awaited and the local may be gone
    // while the dialog still shows. Texts and buttons must therefore be set before this line.
    const std::function<QWidget *(QWidget *)> build = [dialog](QWidget *parent) {
        return dialog.build(parent);
    };
    showAppDialog(page, build);
}

} // namespace

NoteAddDialog::NoteAddDialog(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noteAddDialog"));
    setMinimumWidth(420);
    setMaximumWidth(520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("Add Garage Sticky Note"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setFont(RecordListParts::rowFont(AppTheme::fontHeading, true));
    title->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    column->addWidget(title);

    auto *kind = new AppDropdown(QStringLiteral("Note For"), this);
    kind->setObjectName(QStringLiteral("noteKindField"));
    kind->setItems(noteChoiceItems(false));
    // The preset has to be one of the names in NotesScreen::filterChoices, as the items come from
    // there.
    kind->setValue(QStringLiteral("Vehicle"));
    column->addWidget(kind);
    auto *text = new AppTextField(QStringLiteral("Notes Text *"), this);
    text->setObjectName(QStringLiteral("noteTextField"));
    column->addWidget(text);
    auto *description = new AppTextField(QStringLiteral("Description / Content"), this);
    description->setObjectName(QStringLiteral("noteDescriptionField"));
    description->setMultiLine(3);
    column->addWidget(description);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    AppTheme::setButtonStyle(cancel, AppTheme::ButtonStyle::Text);
    buttons->addWidget(cancel);
    auto *save = new QPushButton(QStringLiteral("Save Note"), this);
    save->setObjectName(QStringLiteral("saveNoteButton"));
    AppTheme::setButtonStyle(save, AppTheme::ButtonStyle::Primary);
    buttons->addWidget(save);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    // The raw pointers are children of this dialog, which is also the connection's context, so
    // they last as long as the handler can run.
    connect(save, &QPushButton::clicked, this, [this, kind, text, description] {
        const QString notesText = text->text().trimmed();
        // Nothing happens until there is a text to keep.
        if (notesText.isEmpty())
            return;
        // addNote reads the result back by exact type, so this has to stay a NoteDraft. Texts are
        // trimmed first: "  Oil  " is returned as "Oil", and a text of spaces alone has already
        // been refused above.
        Navigator::popFrom(this, std::any(NoteDraft{kind->value().value_or(QString()), notesText,
                                                    description->text().trimmed()}));
    });
}

// "All" is also spelled out in noteChoiceItems, the filter bar and showEvent, so renaming it here
// means changing it there too.
const QStringList &NotesScreen::filterChoices() {
    static const QStringList choices{"All",     "Supplier", "Product",   "Purchase", "Customer",
                                     "Vehicle", "Jobcard",  "Quotation", "Invoice"};
    return choices;
}

// Describes the whole page as data and callbacks; static because the base class needs it before
// the page exists.
RecordListKind NotesScreen::listKind() {
    RecordListKind k;
    k.route = Routes::notes;
    k.title = QStringLiteral("Notes");
    k.pageName = QStringLiteral("notesScreen");
    k.columnName = QStringLiteral("notesColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add Note");
    // The first function builds the filter bar once, the second brings it in line with the
    // provider's filter.
    k.above = RecordListKind::Part{buildNoteFilter, showNoteFilter};
    // This query is matched against the key that NoteRowView::search fills, so the two must agree
    // on the marks around the kind.
    k.heldQuery = [](const ChangeNotifier &holder) {
        return static_cast<const NoteProvider &>(holder).filterQuery();
    };
    k.cardTitle = QStringLiteral("Notes List");
    k.cardName = QStringLiteral("notesCard");
    k.emptyText = QStringLiteral("No Data Found");
    k.emptyIconName = QStringLiteral("list-checks");
    k.emptyIcon = true;
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new NoteRowDelegate(view); };
    k.selectable = true;
    k.selectionFoot = true;
    k.bindRows(RecordListSource<NoteProvider, NoteModel>::ofStore(
                   [](auto &holder) -> auto & { return holder.store(); }),
               &NoteRowView::of, &NoteRowView::search);
    // addNote ignores the record argument, so this form can only add; row editing is switched off
    // to match.
    k.openForm = addNote;
    k.editRows = false;
    k.reloadAfterSave = false;
    k.openDetail = viewNote;
    k.remove = AdminTexts::deleteTexts(QStringLiteral("Note deleted"),
                                       QStringLiteral("Failed to delete note"));
    k.bulk.title = QStringLiteral("Delete Notes?");
    k.bulk.text = [](int count) {
        return QStringLiteral("Are you sure you want to delete ") + QString::number(count) +
               QStringLiteral(" notes? You will not be able to recover this data afterwards!");
    };
    k.bulk.confirm = QStringLiteral("Yes, delete!");
    k.bulk.done = [](int) { return QStringLiteral("Selected notes deleted"); };
    // With 2 failures among 5 selected notes this reads "2 of 5 notes could not be deleted".
    k.bulk.failed = [](int failed, int count) {
        return QStringLiteral("%1 of %2 notes could not be deleted").arg(failed).arg(count);
    };
    return k;
}

NotesScreen::NotesScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// The filter starts afresh each time the page opens.
void NotesScreen::showEvent(QShowEvent *event) {
    // The flag limits the reset to once per page object, so hiding and showing the page again
    // keeps the user's choice. It is set only when a provider was found; otherwise the next show
    // tries again.
    if (!m_filterReset)
        if (NoteProvider *notes = noteHolder(this)) {
            m_filterReset = true;
            notes->setFilter(QStringLiteral("All"));
        }
    // Comes after the reset, so that the base class starts with "All" already in force instead of
    // a filter left in the provider.
    RecordListPage::showEvent(event);
}
