#pragma once

#include "models/user_model.h"
#include "screens/users/person_detail_panel.h"
#include "screens/users/person_form_screen.h"
#include "screens/users/person_list_page.h"

#include <optional>

// The customer directory ("/customer-list"): search by name, e-mail or mobile number, row
// selection with a confirmed bulk delete, and the form and detail panels.
class CustomerListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit CustomerListScreen(QWidget *parent = nullptr);
    static PersonListKind listKind();
};

// Adds a customer, or edits the one given ("/customer-add", the list's panels, the set-up card).
// Beyond the shared person form it has the date-of-birth picker, the company name and tax id, the
// custom-field section, "Cancel" and a JSON request when no picture is sent.
class CustomerFormScreen : public PersonFormScreen {
    Q_OBJECT
public:
    explicit CustomerFormScreen(std::optional<CustomerModel> customer = std::nullopt,
                                QWidget *parent = nullptr);
    static PersonFormKind formKind();
    static PersonFormValues valuesOf(const std::optional<CustomerModel> &customer);
};

// One customer's record ("/customer-detail", the list's View): a header and the six tabs
// "GENERAL", "VEHICLE DETAILS", "JOB CARDS", "QUOTATIONS", "INVOICES" and "PAYMENTS".
//
// Object names for tests: "customerHeader", "customerName", "customerContact", "customerAddress",
// "customerTabs", each tab's list "tabList" with rows "tabRow" ("tabRowTitle",
// "tabRowSubtitle", "tabRowTrailing"), and the tab's empty text "tabEmptyText".
class CustomerDetailScreen : public PersonDetailPanel {
    Q_OBJECT
public:
    explicit CustomerDetailScreen(CustomerModel customer, QWidget *parent = nullptr);
    static PersonDetailKind<CustomerDetailDataModel> detailKind();
};
