#pragma once

#include "records/lists/record_list_page.h"

#include <QRect>

class JobCardModel;
class JobCardTable;
class SearchKey;

// The job-card queue ("/jobcard-list"), a table kind of the list page: the search, "New Job
// Card" (the booking form), and per row a menu with the job's next steps by its state: create the
// invoice, edit the booking, process it in the side panel, or issue the gate pass. It loads
// nothing when it opens (the holder loads the queue when it is made); every step that changes a
// job card reloads the queue quietly.
//
// Object names: "jobCardListScreen", "searchField", "addButton", "jobCardCard", "jobCardTable",
// "centredText".
class JobCardListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit JobCardListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    // The number, customer, vehicle and plate, regardless of case.
    static void search(const JobCardModel &jobCard, SearchKey &key);
    // The "out_date" of a gate pass issued now: milliseconds, and microseconds when not zero.
    static QString gatePassTime();

    JobCardTable *jobCardTable() const;
    QRect menuButtonRect(int row) const;
};
