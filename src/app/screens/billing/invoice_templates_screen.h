#pragma once

#include "models/invoice_template_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppTextField;
class InvoiceProvider;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class TemplateCardFrame;

// The invoice-template gallery ("/invoice-templates"): a banner naming the default template
// with the number of formats, a search by name or id, category chips ("All", "Popular",
// "Modern", "Classic", "Compact"), and a grid of cards (2 to 6 columns by width) whose pictures
// load through NetworkImageView from an http(s) address; while a picture loads, when it fails and
// when a template has none, a miniature invoice (MockInvoicePlaceholder) stands in its place.
// While the first list loads with nothing held, the grid shows ten placeholder cards; while any
// load runs, "Refresh" is disabled and spins in place of its icon. Hovering a card deepens its
// shadow, turns its border slate (both over 150 ms) and shows "Preview"; a card's "Set as Default"
// and the preview dialog's "Set as Default Template" send the choice through InvoiceProvider and
// say how it went. While any choice is in flight no other can start (cards and dialog alike).
//
// Object names for tests: "templatesRefresh", "templatesBannerName", "templatesCount",
// "templatesSearch", "templateChip0".."4", "templateCard" (property "templateId"), on each card
// "templatePicture", "templateSetDefault", "templatePreviewButton", "templateExpand";
// "templatePlaceholderCard" (loading), "templatesEmpty", "templatePreviewDialog" with
// "templatePreviewSetDefault" and "templatePreviewClose"; the miniature "mockInvoicePlaceholder".
class InvoiceTemplatesScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTemplatesScreen(QWidget *parent = nullptr);

    static int columnsFor(int width);
    // Whether a template passes the search (lower-cased, in name or id) and the category chip.
    static bool passes(const GarageInvoiceTemplateModel &shown, const QString &query, int category);
    // "#7" for invoice_7, "DEFAULT" for an id without "_".
    static QString tagOf(const QString &id);
    int columns() const { return m_columns; }
    QStringList shownIds() const;
    // Whether "Refresh" shows its spinner.
    bool isRefreshSpinning() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    InvoiceProvider *holder() const;
    void rebuild();
    void layoutCards();
    void clearGrid();
    // Ten placeholder cards in the grid's columns, while the first list loads.
    void buildLoadingGrid(int cellWidth, int cellHeight);
    void showRefreshSpinner(bool loading);
    void setCategory(int category);
    QCoro::Task<> setDefault(GarageInvoiceTemplateModel chosen, bool fromDialog,
                             QPointer<QWidget> dialog);
    void preview(const GarageInvoiceTemplateModel &shown);

    mutable QPointer<InvoiceProvider> m_holder;
    QLabel *m_bannerName = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_refresh = nullptr;
    AppTextField *m_search = nullptr;
    QList<QPushButton *> m_chips;
    int m_category = 0;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    QList<TemplateCardFrame *> m_cards;
    QList<QWidget *> m_placeholders;
    QTimer *m_spin = nullptr;
    int m_columns = 0;
};
