#pragma once

#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppTextField;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The product lines of an inventory form (a purchase, a stock entry, a part sale): each line a
// card with a manufacturer and a product dropdown, the quantity and, where the form has them,
// the current stock, the unit price, the line's amount and the warranty; a bin button per line,
// enabled while there are two lines or more. There is always at least one line. As a table, the
// lines are rows under one header line ("itemHeading<n>" by column) instead of labelled cards.
//
// The form hands it the choices (`setChoices`, again whenever its holders change; chosen values
// stay) and the starting lines, and reads the lines back after `validate` passed. One check for
// every form: a product must be chosen (and a manufacturer, where the form asks for one), a
// quantity must be a whole number of at least 1 and a price a number of at least 0; each failing
// field says why under itself.
//
// Where the server lists a manufacturer's products (`lookUpProducts`), choosing a manufacturer
// emits `productsWanted` and the form answers with `setLineProducts`; an answer for a
// manufacturer the line no longer has is dropped. A product chosen on a line without a
// manufacturer gives the line the product's own.
//
// Object names, numbered from 0 by line: "itemManufacturer<n>", "itemProduct<n>",
// "itemStock<n>", "itemQuantity<n>", "itemPrice<n>", "itemAmount<n>", "itemWarranty<n>",
// "itemRemove<n>".
class ItemRowEditor : public QWidget {
    Q_OBJECT
public:
    struct Product {
        QString id;
        QString text; // as the dropdown shows it
        QString manufacturerId;
        std::optional<double> price = 0.0; // the price a new choice of it fills in
        qint64 stock = 0;                  // the current stock a new choice of it shows
    };

    struct Choices {
        QList<DropdownItem> manufacturers;
        QList<Product> products;
    };

    // One line as held: the quantity and price as typed.
    struct Line {
        QString lineId; // the line's id in the record it came from
        QString manufacturerId;
        QString productId;
        QString quantityText = QStringLiteral("1");
        QString priceText = QStringLiteral("0.00");
        QString warrantyText;
        qint64 currentStock = 0;
        QList<Product> lookedUp; // the manufacturer's products as the server listed them

        // The typed numbers once checked (a quantity of 1 and a price of 0 until they read).
        qint64 quantity() const;
        double price() const;
        // The line's amount in paise while its quantity and price are taken (`asNumber`: a
        // quantity typed as any whole number); none while either is refused, so that no figure
        // shows made from a number the form will not save.
        std::optional<qint64> amount(bool asNumber = false) const;
    };
    // What a figure shows while an amount it is made from is refused.
    static inline const QString noFigure = QStringLiteral("\u2014");

    struct Options {
        bool withPrice = true;              // price and amount cells
        bool withStock = false;             // the read-only current stock cell
        bool withWarranty = false;          // the warranty cell, in days
        bool productsByManufacturer = true; // a line offers only its manufacturer's products
        // A chosen manufacturer asks for its products (`productsWanted`); until they come, or
        // when none come, the line offers every product.
        bool lookUpProducts = false;
        bool manufacturerRequired = true; // "Req" under a line without a manufacturer
        bool productRequired = true;      // "Req" under a line without a product
        // Keys other than digits are refused in the quantity; else a fraction is typed and
        // refused by the check.
        bool quantityDigitsOnly = true;
        // A quantity typed as any number passes when its value is whole ("2.0").
        bool quantityAsNumber = false;
        // What an empty quantity or price says, where it differs from the number checks.
        std::optional<QString> emptyText;
        QString priceErrorText = QStringLiteral("Enter a price of at least 0");
        // The lines as rows of a table under one header line: manufacturer and product twice
        // as wide as each figure, a fixed column for the bin. Narrower than tableMinWidth the
        // lines are labelled cards instead, so that no choice or figure is cut to a few letters.
        bool asTable = false;
        QString quantityLabel = QStringLiteral("Quantity");
        QString manufacturerHint = QStringLiteral("Select Manufacturer");
        QString productHint = QStringLiteral("Select Product");
        // A chosen id the choices lack shows as this text; empty leaves it out.
        QString selectedManufacturerText;
        QString selectedProductText;
        Line blank;                                        // a new line
        QString clearedPriceText = QStringLiteral("0.00"); // the price after another manufacturer
    };

    static constexpr int tableMinWidth = 860;

    explicit ItemRowEditor(Options options, QWidget *parent = nullptr);
    ~ItemRowEditor() override;

    void setChoices(Choices choices);
    // The lines to start from; none gives one new line.
    void setLines(QList<Line> lines);
    const QList<Line> &lines() const { return m_lines; }

    void addLine();
    // Removes nothing while only one line is left.
    void removeLine(int index);

    // The products of `manufacturerId` for line `index`, answering `productsWanted`.
    void setLineProducts(int index, const QString &manufacturerId, QList<Product> products);

    // Checks every line, shows each failure under its field and answers whether all passed.
    bool validate();

    // The checks, also for forms that read numbers elsewhere: none when the text passes.
    static std::optional<QString> quantityError(const QString &text, bool asNumber = false);
    static std::optional<QString> priceError(const QString &text);

signals:
    void linesChanged();
    void productsWanted(int index, const QString &manufacturerId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LineWidgets {
        AppDropdown *manufacturer = nullptr;
        AppDropdown *product = nullptr;
        QLabel *stock = nullptr;
        AppTextField *quantity = nullptr;
        AppTextField *price = nullptr;
        QLabel *amount = nullptr;
        AppTextField *warranty = nullptr;
        QToolButton *remove = nullptr;
    };

    void rebuild();
    LineWidgets buildLine(int index, QWidget *host);
    QWidget *lineCard(const LineWidgets &widgets);
    QWidget *lineTable();
    void connectLine(int index, const LineWidgets &widgets);
    QString amountText(const Line &line) const;
    void showChoices(int index);
    QList<DropdownItem> manufacturerItems(const Line &line) const;
    QList<DropdownItem> productItems(const Line &line) const;
    const Product *productById(const Line &line) const;
    std::optional<QString> checked(const QString &text, std::optional<QString> error) const;

    Options m_options;
    Choices m_choices;
    QList<Line> m_lines;
    QList<LineWidgets> m_widgets;
    QVBoxLayout *m_column = nullptr;
    QObject *m_elider = nullptr; // the table's dropdowns end a long text in an ellipsis
    bool m_tableWanted = false;  // the form asked for a table, shown while wide enough
};
