#pragma once

#include "records/lists/record_list_page.h"

#include <QRect>
#include <QWidget>

class ComplianceModel;
class RecordTableView;
class SearchKey;

// The registration-tax overview ("/compliance"), a kind of the list page: four summary cards over
// every held record, the search box (it opens with the holder's query, which outlives the page),
// and the tax table of the records that match, each row with an Edit and Delete menu; a row whose
// create is still running offers none. The records load once the first frame is shown, and again
// on a pull. The table is built when there is first a row to show.
//
// Object names for tests: "searchField", "totalRecordsValue", "validCountValue",
// "expiringSoonValue", "statutoryTaxValue", "complianceCard", "complianceTable", "emptyIcon",
// "centredText".
class ComplianceScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit ComplianceScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    // The texts the search looks in, regardless of case: the vehicle name, the number plate, the
    // owner and the compliance type.
    static void search(const ComplianceModel &record, SearchKey &key);

    // Null until a row is first shown.
    RecordTableView *tableView() const;
    // Where the row's menu button stands in the table's viewport (empty when it shows none).
    QRect menuButtonRect(int row) const;
};
