#pragma once

#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <QWidget>
#include <any>
#include <optional>

// The log of booked services ("/service-list"), a kind of the list page: the services
// ServiceProvider holds, narrowed as the user types and by the type chips ("All Services",
// "Paid Services", "Free Services"), painted by ServiceRowDelegate. Opening requests nothing.
// "Book Service" pushes "/service-add" (a save reloads the list); Edit pushes the same route with
// the service as argument and reloads whenever that page closes; View opens the detail panel.
//
// Object names for tests: "searchField", "addButton", "serviceTypeChip0".."serviceTypeChip2",
// "serviceCard", "recordListView" (rows by ServiceRowView), "progressSpinner", "emptyIcon",
// "centredText".
class ServiceListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit ServiceListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();

private:
    static QCoro::Task<std::any> openServiceForm(QWidget *page, std::optional<std::any> record);
};
