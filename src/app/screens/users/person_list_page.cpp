#include "screens/users/person_list_page.h"

#include "screens/users/person_row_delegate.h"

RecordListKind PersonListKind::page() const {
    RecordListKind k = m_list;
    k.route = route;
    k.title = title;
    k.subtitle = subtitle;
    k.pageName = QStringLiteral("personListPage");
    k.columnName = QStringLiteral("personListColumn");
    switch (addPlacement) {
    case AddPlacement::InToolbar:
        k.addPlacement = RecordListKind::AddPlacement::InToolbar;
        break;
    case AddPlacement::OwnRow:
        k.addPlacement = RecordListKind::AddPlacement::OwnRow;
        break;
    case AddPlacement::None:
        k.addPlacement = RecordListKind::AddPlacement::None;
        break;
    }
    k.addText = addText;
    k.searchHint = searchHint;
    if (clearIcon)
        k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("clearSearch"), std::nullopt};
    k.cardTitle = cardTitle;
    k.cardName = QStringLiteral("personCard");
    k.cardSubtitle = cardSubtitle;
    switch (loading) {
    case Loading::SpinnerInCard:
        k.loading = RecordListKind::Loading::SpinnerInCard;
        break;
    case Loading::CentredWhileEmpty:
        k.loading = RecordListKind::Loading::CentredWhileEmpty;
        break;
    case Loading::CentredWhileEmptyAndSpinner:
        k.loading = RecordListKind::Loading::CentredWhileEmptyAndSpinner;
        break;
    }
    k.loadingText = loadingText;
    k.emptyText = emptyText;
    k.emptyIcon = emptyIcon;
    PersonListKind look;
    look.layout = layout;
    look.addressLine = addressLine;
    k.delegate = [look](QObject *view) -> RecordRowDelegate * {
        return new PersonRowDelegate(look, view);
    };
    k.rowTapViews = rowTapViews;
    k.selectable = selectable;
    k.opening = RecordListKind::Opening::Load;
    k.alsoLoad = alsoLoad;

    const auto nameOf = m_nameOf;
    const DeleteTexts texts = remove;
    k.remove.title = texts.title;
    if (texts.text)
        k.remove.question = [nameOf, text = texts.text](const std::any &record) {
            return text(nameOf(record));
        };
    k.remove.confirm = texts.confirm;
    if (texts.done)
        k.remove.done = [nameOf, done = texts.done](const std::any &record) {
            return done(nameOf(record));
        };
    k.remove.doneInGreen = texts.doneInGreen;
    k.remove.failed = texts.failed;
    k.bulk = bulk;
    return k;
}
