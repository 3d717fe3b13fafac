#pragma once

#include "core/utils/json.h"
#include "models/product_model.h"
#include "records/forms/held_choice.h"
#include "records/forms/record_form_rows.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AccountProvider;
class AppDropdown;
class AppForm;
class AppTextField;
class BranchProvider;
class ChoiceLoadFailure;
class ElidedLabel;
class InventoryProvider;
class QLabel;
class QVBoxLayout;
class RecordFormFrame;
struct ProductCatalogue;

// Adds a product, or edits the one it is given: the product list's full-window panel, the page of
// "/product-add" and the set-up wizard's product step. It closes with true after a save the server
// took and with no result from its close icon.
//
// The selling price follows the cost, margin, discount and ticked taxes as they change (never when
// the form opens): the cost marked up by the margin, less the discount, plus the taxes, each on
// the running value. The catalogue dropdowns (manufacturer, unit, colour) each open the catalogue
// dialog. An edited product's choices are matched by name against the catalogues when its ids are
// missing. The purchase date starts with the product's own date (today when it has none); "Notes"
// starts empty, so a note is sent only when one is typed, and the stored notes stay on the server.
// The stored picture is only shown; only a file picked here is uploaded. While a choice's list is
// missing or failed, an edited product's choice shows by the name it holds and is sent unchanged
// until the user picks another; a failed list says so under its field with "Retry". The suppliers
// are the inventory holder's, which follow suppliers added anywhere; the catalogue's stand in only
// while the holder's list is not loaded, failed or empty.
//
// Object names for tests: "panelTitle", "panelClose", "field_product_no", "field_purchase_date",
// "field_name", "field_warranty", "field_price", "field_discount", "field_margin",
// "field_selling_price", "field_notes", "field_branch", "field_product_type", "field_unit",
// "field_supplier", "field_color", "addManufacturerButton", "addUnitButton", "addColorButton",
// "taxBox_<id>", "taxEmpty", "chooseFileButton", "fileStatus", "imagePreview", "saveButton";
// "<field>LoadFailure" and "<field>Retry" for the branch and catalogue dropdowns.
class ProductFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductFormScreen(std::optional<ProductModel> product = std::nullopt,
                               QWidget *parent = nullptr);
    ~ProductFormScreen() override;

    bool isEditing() const { return m_product.has_value(); }

    // The selling price in paise of a cost marked up by `margin` per cent, less `discount` per
    // cent, plus the taxes' rates together, each on the running value and each step to the paisa
    // (84.50 at 5 % is 88.73); none when the cost is not above 0.
    static std::optional<qint64> sellingPrice(double cost, double margin, double discount,
                                              const QList<double> &taxRates);
    // A number in its shortest decimal form with at least one digit after the point ("150.0").
    static QString decimalText(double value);

    // The field map a save would send now, and the files.
    Json fieldsMap() const;
    QList<QPair<QString, QString>> files() const; // (field name, local path)

    QCoro::Task<> save();
    QCoro::Task<> pickImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The id the named choice sends: the one shown, else the one the product held.
    Json choiceSent(const QString &name) const;
    void buildInputs();
    QWidget *catalogueRow(AppDropdown *dropdown, const QString &buttonName,
                          ProductCatalogue (*catalogue)(), QWidget *parent);
    AppDropdown *choiceDropdown(const QString &label, const QString &name, bool required,
                                std::optional<qint64> *state, HeldChoice *held, QWidget *parent);
    void attachFailureLines();
    void findHolders();
    void afterFirstFrame();
    QCoro::Task<> loadChoices();
    void refreshChoices();
    void refreshTaxes();
    void matchCatalogues();
    void applyBranchDefault();
    void recalculate();
    void updateImage();
    QString text(const QString &name) const;

    std::optional<ProductModel> m_product;
    RecordFormRows<ProductModel> m_rows;
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;

    std::optional<qint64> m_branchId;
    std::optional<qint64> m_typeId;
    std::optional<qint64> m_unitId;
    std::optional<qint64> m_supplierId;
    std::optional<qint64> m_colorId;
    // An edited product's choices as it holds them (see HeldChoice).
    HeldChoice m_heldBranch;
    HeldChoice m_heldType;
    HeldChoice m_heldUnit;
    HeldChoice m_heldSupplier;
    HeldChoice m_heldColor;
    QStringList m_taxIds;  // in the order they were ticked
    QString m_storedImage; // the record's picture address: shown, never uploaded
    std::optional<QString> m_pickedImage;
    bool m_loadsStarted = false;

    AppDropdown *m_branch = nullptr;
    AppDropdown *m_type = nullptr;
    AppDropdown *m_unit = nullptr;
    AppDropdown *m_supplier = nullptr;
    AppDropdown *m_color = nullptr;
    ChoiceLoadFailure *m_branchFailure = nullptr;
    QList<ChoiceLoadFailure *> m_catalogueFailures;
    ChoiceLoadFailure *m_supplierFailure = nullptr; // one of the above
    QWidget *m_taxBox = nullptr;
    QVBoxLayout *m_taxList = nullptr;
    ElidedLabel *m_fileStatus = nullptr;
    QLabel *m_preview = nullptr;
    QWidget *m_networkPreview = nullptr;

    QPointer<InventoryProvider> m_inventory;
    QPointer<BranchProvider> m_branches;
    QPointer<AccountProvider> m_accounts;
};
