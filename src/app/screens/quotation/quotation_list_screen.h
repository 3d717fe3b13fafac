#pragma once

#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <any>

class QuotationModel;

// The quotations ("/quotation-list"), a kind of the list page: the quotations QuotationProvider
// holds as painted rows, narrowed by the search (number, customer, vehicle, job number) and the
// status chips (All, Pending, Approved, Rejected). Each row offers "Create Job Card" while it is
// approved (by its code) and not yet converted, Update Status, Share, Print, View, Edit and
// Delete. One conversion runs at a time: meanwhile the button shows disabled. A conversion is
// recorded by the holder only once the server confirmed it, so the button goes for good; a
// refusal says "Failed to create Job Card." and leaves it. A tap or View shows the detail in the
// lists' dialog; Update Status pushes the status page; an add that saved reloads the list quietly,
// an edit only redraws it (the holder has replaced the record). Delete asks first and tells its
// real outcome; a refused or failed delete puts the row back.
//
// Object names for tests: "searchField", "quotationStatusChip0".."3", "addButton",
// "quotationCard", "recordListView", "centredText"; the row buttons are the row frame's parts.
class QuotationListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit QuotationListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();

    // The own row buttons, in the order the rows show them.
    enum RowButton { CreateJobCard, Converting, UpdateStatus, Share, Print };

    // Turns the quotation into a job card; nothing while another conversion runs.
    static QCoro::Task<> createJobCard(QPointer<RecordListPage> page, QuotationModel quotation);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_following = false;
};
