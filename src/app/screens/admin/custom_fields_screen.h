#pragma once

#include "records/lists/record_list_page.h"

class RecordTableView;

// The page of "/custom-fields": the definitions in a table ("Form Name", "Label", "Type",
// "Required", "Action") inside the card "Custom Fields List"; a tap on a form name or the row
// menu's "Edit" opens the definition's side panel, the header's add button an empty one, and the
// menu's "Delete" asks "Are You Sure?" first. The list reloads after a save by itself.
//
// Object names: "customFieldsScreen", "customFieldTable", the frame's (see record_list_page.h).
class CustomFieldsScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit CustomFieldsScreen(QWidget *parent = nullptr);

    static RecordListKind listKind();

    RecordTableView *tableView() const;
};
