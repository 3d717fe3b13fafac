/*
 * Turns a people list's settings into the general kind that the list page takes. The constructor
 * sets the shared defaults; page() copies the general part, adds the row painter and rewrites the
 * name-based delete texts to take a record.
 */
#include "screens/users/person_list_page.h"

#include "screens/users/person_row_delegate.h"

PersonListKind::PersonListKind() {
    pageName = QStringLiteral("personListPage");
    columnName = QStringLiteral("personListColumn");
    cardName = QStringLiteral("personCard");
    loading = Loading::SpinnerInCard;
    rowTapViews = true;
    opening = Opening::Load;
}

RecordListKind PersonListKind::page() const {
    RecordListKind k = *this;
    k.delegate = [layout = layout,
                  addressLine = addressLine](QObject *view) -> RecordRowDelegate * {
        return new PersonRowDelegate(layout, addressLine, view);
    };
    // m_nameOf is set by bindList, so that must run before page() when a delete text is given. The
    // lambdas hold copies because the PersonListKind itself may be a temporary.
    const auto nameOf = m_nameOf;
    const NamedDeleteTexts texts = removeTexts;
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
    return k;
}
