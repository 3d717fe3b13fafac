/*
 * Sets up the list, form and detail screens for accountants by filling in descriptions that shared
 * person screens carry out. The list description binds the provider's store, fetch and delete
 * calls and names the form and detail types to open. The form description picks the input rows and
 * the provider calls for adding and updating, while valuesOf supplies the starting values. The
 * detail description loads a fuller record and turns it into a profile; its edit action opens the
 * same form in a side panel and reloads the detail after a save.
 */
#include "screens/users/accountant_screens.h"
#include "core/route_names.h"
#include "records/common/record_ui.h"
#include "screens/users/person_form_parts.h"

#include "screens/users/person_screen_parts.h"
#include "services/api/user_service.h"
#include "ui/side_panel.h"

#include <QPointer>
#include <exception>

namespace {

PersonRowView accountantRow(const AccountantModel &a) {
    PersonRowView row;
    row.id = a.id;
    row.avatarText = RecordUi::initialOf(a.fullName(), "A", false);
    row.name = a.fullName();
    row.tag = QStringLiteral("Accountant");
    // The placeholder is put in here, so the row carries "N/A" as its email text; the mobile
    // number is passed on as stored, even when empty.
    row.email = a.email.isEmpty() ? QStringLiteral("N/A") : a.email;
    row.mobile = a.mobile;
    return row;
}

// The name is added as one run of three pieces, so a search for "ann lee" can match across the
// space in "Ann Lee". If fullName() is ever composed differently, these pieces have to follow it.
void accountantSearch(const AccountantModel &a, SearchKey &key) {
    // fullName(), without making it.
    key.addAnyCase({a.firstName, u" ", a.lastName}, true);
    key.addAnyCase(a.email);
    // The mobile number is compared as stored.
    key.addExact(a.mobile);
}

// The detail's edit: the form fades in at the right edge; a save reloads the detail.
QCoro::Task<> editFromDetail(QPointer<PersonDetailPanel> panel, AccountantModel accountant) {
    // Both arguments are held by value because the coroutine outlives the click that started it.
    // The click handler drops the returned task, so exceptions are caught here rather than passed
    // on.
    try {
        if (!panel)
            co_return;
        SidePanelOptions options = RecordUi::panelOptions();
        options.transition = SidePanelOptions::Transition::Fade;
        options.durationMs = 300;
        // A named builder: GCC 12 destroys temporaries inside co_await twice.
        const std::function<QWidget *(QWidget *)> builder =
            [accountant](QWidget *parent) -> QWidget * {
            return new AccountantFormScreen(accountant, parent);
        };
        const std::any result = co_await showSidePanel(panel, builder, options);
        // The pointer form of any_cast gives null instead of throwing when the panel closed
        // without a bool, so a cancelled edit simply skips the reload. The panel is tested again
        // because it may have been destroyed while the form was open.
        const bool *saved = std::any_cast<bool>(&result);
        if (panel && saved && *saved)
            co_await panel->loadData();
    } catch (const std::exception &) {
    }
}

} // namespace

// ---- AccountantListScreen -----------------------------------------------------------------------

PersonListKind AccountantListScreen::listKind() {
    PersonListKind k;
    k.route = Routes::accountantList;
    k.title = "Accountants Directory";
    k.subtitle = "Manage financial accountants & bookkeepers";
    k.searchHint = "Search accountant by name, email or phone...";
    k.addText = "Add Accountant";
    k.cardTitle = "Accountant Directory";
    k.cardSubtitle = [](int shown, int) {
        return "List of all accountants (" + QString::number(shown) + " total)";
    };
    k.loading = PersonListKind::Loading::CentredWhileEmptyAndSpinner;
    k.loadingText = "Loading accountants...";
    k.emptyText = "No accountants found";
    k.layout = PersonListKind::RowLayout::Columns;
    // These entries are matched by position: title, question, button, success message, a flag and
    // failure message. Swapping two texts would still compile.
    k.removeTexts = {
        "Delete Accountant",
        [](const QString &name) { return "Are you sure you want to remove " + name + "?"; },
        "Delete",
        [](const QString &name) { return name + " removed"; },
        true,
        "Failed to delete accountant",
    };
    // The accessor is generic, so it works on a const or a non-const provider, and it returns a
    // reference so that the list reads the store itself and not a copy.
    k.bindList<AccountantModel>(
        [](auto &users) -> auto & { return users.accountantStore(); },
        &UserProvider::fetchAccountants, accountantRow, accountantSearch);
    k.bindDelete(&UserProvider::deleteAccountant);
    k.bindPanels<AccountantModel, AccountantFormScreen, AccountantDetailScreen>();
    return k;
}

// listKind() runs before the base class is constructed, so it must not depend on any state of the
// page.
AccountantListScreen::AccountantListScreen(QWidget *parent)
    : RecordListPage(listKind().page(), parent) {}

// ---- AccountantFormScreen -----------------------------------------------------------------------

PersonFormKind AccountantFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add Accountant";
    k.editTitle = "Edit Accountant";
    // The order of this sum is the order of the form: name, then account, then address rows.
    k.rows = PersonFormParts::nameRows() +
             PersonFormParts::staffAccountRows(true, QStringLiteral("yyyy-mm-dd"), false) +
             PersonFormParts::addressRows();
    k.mobileDigitsOnly = true;
    k.dob = PersonFormKind::DobInput::Formatter;
    k.addedText = "Accountant created successfully";
    k.updatedText = "Accountant updated successfully";
    k.failedText = "Failed to save accountant";
    // Fields and files are taken by value and moved on, so the request data is not copied again on
    // its way to the provider. The update below does the same with the id.
    k.add = [](UserProvider &users, Json fields, FileEntries files) {
        return users.addAccountant(std::move(fields), std::move(files));
    };
    k.update = [](UserProvider &users, QString id, Json fields, FileEntries files) {
        return users.updateAccountant(std::move(id), std::move(fields), std::move(files));
    };
    return k;
}

PersonFormValues AccountantFormScreen::valuesOf(const std::optional<AccountantModel> &accountant) {
    PersonFormValues v;
    // No accountant means a new one, and the form starts from default values.
    if (!accountant)
        return v;
    const AccountantModel &a = *accountant;
    // This assigns the whole value set, so it has to come before the branch is filled in; the
    // other way round the branch would be overwritten. A branchId of 7 becomes "7", and without
    // one the branch stays as valuesOfPerson left it.
    v = PersonFormParts::valuesOfPerson(a);
    if (a.branchId)
        v.branch = QString::number(*a.branchId);
    return v;
}

AccountantFormScreen::AccountantFormScreen(std::optional<AccountantModel> accountant,
                                           QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(accountant), parent) {}

// ---- AccountantDetailScreen ---------------------------------------------------------------------

PersonDetailKind<AccountantDetailDataModel>
AccountantDetailScreen::detailKind(AccountantModel accountant) {
    PersonDetailKind<AccountantDetailDataModel> k =
        personDetailKind(QStringLiteral("accountant"), &UserService::getAccountantDetailData);
    // The title comes from the loaded record, so it can differ from the name the panel was opened
    // with. The full name steps in when displayName is absent.
    k.title = [](const AccountantDetailDataModel &d, const QString &) {
        return d.accountant.displayName.value_or(d.accountant.fullName());
    };
    // The edit always starts from the record the panel was opened with.
    showAsProfile<AccountantDetailDataModel>(k, [accountant](const AccountantDetailDataModel &d,
                                                             PersonDetailPanel *panel) {
        const AccountantModel &a = d.accountant;
        ProfileView view;
        view.imageUrl = a.image.value_or(QString());
        view.avatarLetter = RecordUi::initialOf(a.firstName, "A", true);
        view.name = a.displayName.value_or(a.fullName());
        // Mobile and email are plain strings, so a missing value is an empty one and is tested
        // with isEmpty(). The optional fields use value_or, which replaces an absent value but
        // keeps an empty text.
        view.mobile = a.mobile.isEmpty() ? QStringLiteral("N/A") : a.mobile;
        view.email = a.email.isEmpty() ? QStringLiteral("N/A") : a.email;
        view.address = a.address.value_or(QStringLiteral("No address"));
        // The edit action is stored in the view and may run later, so it holds a guarded pointer
        // that editFromDetail checks before use.
        QPointer<PersonDetailPanel> target(panel);
        view.onEdit = [target, accountant] { editFromDetail(target, accountant); };
        // Copies the name chosen above, fallback included, so it has to stay after that
        // assignment.
        view.displayName = view.name;
        view.dob = a.dob.value_or(QStringLiteral("-"));
        view.gender = PersonUi::formatGender(a.gender);
        // The inner braces group label and value pairs: Country and State share the first group of
        // the address card, and Town/City stands alone in the second.
        view.cards = {
            {"More Info.", {{{"Landline No. : ", a.landlineNo.value_or("-")}}}, std::nullopt},
            {"Address Details",
             {{{"Country: ", d.countryName.value_or("-")}, {"State: ", d.stateName.value_or("-")}},
              {{"Town/City: ", d.cityName.value_or("Not Added")}}},
             std::nullopt},
        };
        view.cardsSideBySide = true;
        return view;
    });
    return k;
}

// The accountant is read by three arguments whose evaluation order is not fixed, so it is copied
// into detailKind; moving it there could leave the id or the name empty.
AccountantDetailScreen::AccountantDetailScreen(AccountantModel accountant, QWidget *parent)
    : PersonDetailPanel(detailKind(accountant), accountant.id, accountant.fullName(), parent) {}
