#pragma once

#include "records/lists/record_list_page.h"

// The issued gate passes ("/gatepass-list"), a kind of the list page with painted rows: the
// search, each pass with its "View Slip" button (the slip's preview, the row's first own button)
// and its delete (asked first; the row goes at once and comes back when the server refuses). The
// passes load once the first frame is shown, and again from the card's "Refresh Gate Passes".
//
// Object names: "gatePassListScreen", "searchField", "gatePassCard", "cardRefreshButton",
// "recordListView", "centredText".
class GatePassListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit GatePassListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
};
