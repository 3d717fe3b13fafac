/*
 * Sets up the tax rate list, its add and edit dialog and the page that adds or edits one rate.
 * listKind() binds the holder's tax rate store to a table and names openTaxDialog as the form to
 * open. The dialog and the page take their texts and fields from masterKind(), their starting
 * values from valuesOf() and their server call from writeOf(), so a change in one of these reaches
 * both.
 */
#include "screens/accounts/tax_rate_screens.h"

#include "core/route_names.h"
#include "providers/account_provider.h"
#include "records/lists/record_row_menu.h"
#include "screens/accounts/master_record_dialog.h"
#include "screens/accounts/tax_rate_table.h"

namespace {

// A given record is copied out and edited; no record, or one of another type, for which the
// pointer any_cast returns null, opens the dialog for an add.
QCoro::Task<std::any> openTaxDialog(QWidget *page, std::optional<std::any> record) {
    std::optional<TaxRateModel> rate;
    if (record)
        if (const auto *given = std::any_cast<TaxRateModel>(&*record))
            rate = *given;
    const QStringList values = rate ? TaxListScreen::valuesOf(*rate) : QStringList();
    MasterWrite write = TaxListScreen::writeOf(rate);
    co_await MasterRecordDialog::open(page, TaxListScreen::masterKind(), rate.has_value(), values,
                                      std::move(write));
    co_return std::any();
}

} // namespace

const MasterRecordKind &TaxListScreen::masterKind() {
    // Initialised on the first call and then shared. The order of the fields here is the order on
    // screen and the one valuesOf() must follow. The last value, {0, 2, 1}, is the order in the
    // body: taxrate, then tax, then tax_number. The closing true on the third field turns on the
    // check for a rate from 0 to 100.
    static const MasterRecordKind kind{
        QStringLiteral("Add Tax Rate"),
        QStringLiteral("Edit Tax Rate"),
        420,
        QStringLiteral("Add Account Tax"),
        QStringLiteral("Edit Account Tax"),
        Routes::taxList,
        QStringLiteral("Tax rate saved successfully"),
        QStringLiteral("Failed to save tax rate"),
        {
            {QStringLiteral("taxNameField"), QStringLiteral("Tax Name *"), QString(),
             QStringLiteral("Tax name*"), QStringLiteral("Enter Tax Name"), "taxrate"},
            {QStringLiteral("taxNumberField"), QStringLiteral("Tax Number *"), QString(),
             QStringLiteral("Tax Number*"), QStringLiteral("Enter Tax Number"), "tax_number"},
            {QStringLiteral("taxRateField"), QStringLiteral("Tax Rate (%) *"), QString(),
             QStringLiteral("Tax Rates (%)*"), QStringLiteral("Enter Tax Rate Name"), "tax", true},
        },
        {0, 2, 1},
    };
    return kind;
}

QStringList TaxListScreen::valuesOf(const TaxRateModel &rate) {
    // Name, number, rate: the order of the fields in masterKind(), not that of the body. A rate
    // without a tax number gives an empty input, and since blanks are refused, one must be typed
    // before the edit can be saved.
    return {rate.name, rate.taxNumber.value_or(QString()), TaxRateTableModel::rateText(rate.rate)};
}

MasterWrite TaxListScreen::writeOf(std::optional<TaxRateModel> rate) {
    if (!rate)
        return
            [](AccountProvider &holder, Json body) { return holder.addTaxRate(std::move(body)); };
    // Only the id is kept for the later call; the new values all come from the body built at
    // submit.
    return [id = rate->id](AccountProvider &holder, Json body) {
        return holder.updateTaxRate(id, std::move(body));
    };
}

// The rate is searched by the text rateText() makes of it, so the search follows that formatting.
// The tax number is not part of the key.
void TaxListScreen::search(const TaxRateModel &rate, SearchKey &key) {
    key.addAnyCase(rate.name);
    key.addAnyCase(TaxRateTableModel::rateText(rate.rate));
}

RecordListKind TaxListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::taxList;
    k.title = QStringLiteral("Tax Rate Master");
    k.subtitle = QStringLiteral("Manage Goods and Service Tax definitions");
    k.pageName = QStringLiteral("taxListScreen");
    k.columnName = QStringLiteral("taxListColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add New");
    k.searchHint = QStringLiteral("Search tax rates...");
    // The table stands in a white card, headed by what it lists.
    k.cardTitle = QStringLiteral("Tax Rates");
    k.cardName = QStringLiteral("taxRateCard");
    k.cardSubtitle = [](int shown, int held) {
        // With 3 rates matching out of 12 held, this reads "3 of 12 rates".
        return QStringLiteral("%1 of %2 rates").arg(shown).arg(held);
    };
    k.emptyText = QStringLiteral("No tax rates found");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    k.bindTable<AccountProvider, TaxRateModel>(
        RecordListSource<AccountProvider, TaxRateModel>::ofStore(
            [](auto &holder) -> auto & { return holder.taxRateStore(); }),
        [](QObject *parent, std::function<const AccountProvider *()>) {
            return new TaxRateTableModel(parent);
        },
        &TaxListScreen::search);
    // The two functions are a pair. The second casts without a check and depends on the view being
    // the TaxRateTable made by the first, so a different view class has to be changed in both.
    k.table = RecordListKind::Table{
        [](RecordListPage *page, QWidget *parent, QAbstractItemModel *rows) -> QAbstractItemView * {
            auto *table = new TaxRateTable(rows, parent);
            RecordRowMenu::follow(page, table);
            return table;
        },
        [](QAbstractItemView *table) { static_cast<TaxRateTable *>(table)->fitHeight(); },
    };
    k.openForm = openTaxDialog;
    // openTaxDialog returns an empty value after a save and after a plain close alike, so the list
    // is not asked to reload on its account.
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Tax Rate");
    // Puts the record's own name into the question: a rate named "GST 18" asks "Are you sure you
    // want to delete GST 18?".
    k.remove.question = RecordListKind::about<TaxRateModel>([](const TaxRateModel &rate) {
        return QStringLiteral("Are you sure you want to delete ") + rate.name + QStringLiteral("?");
    });
    k.remove.cancel = QStringLiteral("CANCEL");
    k.remove.confirm = QStringLiteral("DELETE");
    k.remove.done = [](const std::any &) { return QStringLiteral("Tax rate deleted"); };
    k.remove.failed = QStringLiteral("Failed to delete tax rate");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

TaxListScreen::TaxListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// With a rate the page edits it, without one it adds. The argument is read in three places whose
// order of evaluation is not fixed, so it must be copied into writeOf() and not moved.
TaxFormScreen::TaxFormScreen(std::optional<TaxRateModel> rate, QWidget *parent)
    : MasterRecordForm(TaxListScreen::masterKind(), rate.has_value(),
                       rate ? TaxListScreen::valuesOf(*rate) : QStringList(),
                       TaxListScreen::writeOf(rate), parent) {
    setObjectName(QStringLiteral("taxFormScreen"));
}
