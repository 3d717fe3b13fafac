#pragma once

#include "models/tax_rate_model.h"
#include "records/lists/record_list_page.h"
#include "screens/accounts/master_record_form.h"

#include <optional>

class SearchKey;

// The tax-rate master ("/tax-list"): the search box ("Search tax rates..."), and the table of the
// rates whose name or rate text holds the search, each row with an Edit and Delete menu; the
// header's add button opens the add dialog, Edit the edit dialog (MasterRecordDialog). Every write
// reaches the list once the server confirmed it. A failed load shows the list page's failure bar.
//
// Object names: "taxListScreen", "searchField", "taxRateCard", "taxRateTable", "centredText".
class TaxListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit TaxListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static const MasterRecordKind &masterKind();
    // The name and the rate's text, in any case.
    static void search(const TaxRateModel &rate, SearchKey &key);
    // The dialog's or the page's values for a rate: name, tax number, rate text.
    static QStringList valuesOf(const TaxRateModel &rate);
    static MasterWrite writeOf(std::optional<TaxRateModel> rate);
};

// "/tax-add": adds a tax rate, or edits the one it is given, on a page of its own.
class TaxFormScreen : public MasterRecordForm {
    Q_OBJECT
public:
    explicit TaxFormScreen(std::optional<TaxRateModel> rate, QWidget *parent = nullptr);
};
