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
class QVBoxLayout;

// The invoice-template gallery ("/invoice-templates"): a banner naming the default template
// with the number of formats, a search by name or id, category chips ("All", "Popular",
// "Modern", "Classic", "Compact"), and a grid of cards (2 to 6 columns by width) whose pictures
// load through NetworkImageView. Hovering a card shows "Preview"; a card's "Set as Default" and
// the preview dialog's "Set as Default Template" send the choice through InvoiceProvider and say
// how it went. While any choice is in flight no other can start (cards and dialog alike).
//
// Object names for tests: "templatesRefresh", "templatesBannerName", "templatesCount",
// "templatesSearch", "templateChip0".."4", "templateCard" (property "templateId"), on each card
// "templateSetDefault", "templatePreviewButton", "templateExpand"; "templatesEmpty",
// "templatePreviewDialog" with "templatePreviewSetDefault" and "templatePreviewClose".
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    InvoiceProvider *holder() const;
    void rebuild();
    void layoutCards();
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
    QList<QWidget *> m_cards;
    int m_columns = 0;
};
