#pragma once

#include "models/part_sale_model.h"
#include "records/forms/item_row_editor.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class BusyButton;
class ChoiceLoadFailure;
class QLabel;
class QBoxLayout;
class QVBoxLayout;
class InventoryProvider;
class SalesProvider;
class UserProvider;
struct DropdownItem;

// Enters a counter sale of parts ("/sales-part-add"), or changes the one it was given. Its
// choices (bill number, branches, manufacturers) come from the sales holder's part-sale
// metadata, asked for again after the first frame of every opening; its customers and salesmen
// from the people holder and its lines' products (with their selling prices and stock, also those
// of a line's manufacturer) from the inventory holder, the metadata's or the server's lookup
// standing in (FollowedChoices); a
// chosen value the metadata lacks stays as "Selected Customer", "Selected Salesman" or "Selected
// Branch"; while no metadata is held, an edited sale's choices show by the sale's own names and
// are sent unchanged, and a failed metadata load says so under the customer field with "Retry".
// A new sale proposes the metadata's next bill number while the field is empty,
// the first branch and the first customer. Every header field is required (texts checked trimmed);
// the rows check their own numbers; a row without a product stops the save with a message. A
// saved sale closes the page with a green message; a failed save shows the server's message
// (else "Failed to save part sale") in red and keeps every entry.
//
// Object names for tests: "partSaleBillNo", "partSaleDate", "partSaleCustomer",
// "partSaleCustomerLoadFailure", "partSaleCustomerRetry", "partSaleBranch", "partSaleSalesman",
// "partSaleAddRow", "partSaleSummary", "saveButton", the rows' names
// (ItemRowEditor); the header's "headerTitle".
class SalesPartFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalesPartFormScreen(std::optional<PartSaleModel> sale, QWidget *parent = nullptr);
    ~SalesPartFormScreen() override;

    bool isEditing() const { return m_sale.has_value(); }
    ItemRowEditor *rows() const { return m_rowsEditor; }

    // What Submit will record: the lines' total to the paisa and the payment ("Total: ₹1250.00 •
    // Recorded as paid in full, in Cash"; an edit keeps the payment the sale has).
    static QString summaryText(const QList<ItemRowEditor::Line> &lines,
                               const std::optional<PartSaleModel> &sale);

    // The request a save sends now; an edit's lines carry their ids.
    Json body() const;

    // Validates, then adds or updates through the sales holder.
    QCoro::Task<> save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SalesProvider *holder() const;
    UserProvider *users() const;
    InventoryProvider *inventory() const;
    // The inventory holder's products first (FollowedChoices), `standIns` the metadata's or, for
    // `manufacturerId`, the server's list of that manufacturer.
    QList<ItemRowEditor::Product>
    lineProducts(QList<ItemRowEditor::Product> standIns,
                 const std::optional<QString> &manufacturerId = std::nullopt) const;
    // Line `index`'s manufacturer's products, once the server listed them.
    void showLookedUp(int index);
    void rebuildChoices();
    void showSummary();
    void showChoices(AppDropdown *dropdown, QList<DropdownItem> choices,
                     std::optional<QString> &chosen, const QString &selected, bool firstByDefault);
    QCoro::Task<> lookUpProducts(int index, QString manufacturerId);

    std::optional<PartSaleModel> m_sale;
    RecordFormRows<PartSaleModel> m_rows;
    AppForm *m_form = nullptr;
    AppDropdown *m_customer = nullptr;
    AppDropdown *m_branch = nullptr;
    AppDropdown *m_salesman = nullptr;
    ItemRowEditor *m_rowsEditor = nullptr;
    QLabel *m_summary = nullptr; // "partSaleSummary"
    BusyButton *m_submit = nullptr;
    ChoiceLoadFailure *m_choicesFailure = nullptr; // the metadata's, under the customer field
    QWidget *m_card = nullptr;
    QBoxLayout *m_columns = nullptr;
    std::optional<QString> m_customerId;
    std::optional<QString> m_salesmanId;
    std::optional<QString> m_branchId;
    QPointer<SalesProvider> m_holder;
    QPointer<UserProvider> m_users;
    QPointer<InventoryProvider> m_inventory;
    // The server's products of each manufacturer asked for, as its newest answer listed them.
    QHash<QString, QList<ItemRowEditor::Product>> m_lookedUp;
    std::optional<QString> m_billProposal; // the last bill number proposed, once there is one
};
