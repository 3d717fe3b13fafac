#pragma once

#include "ui/record_row_delegate.h"

#include <QColor>
#include <QFont>
#include <QString>

class ExpenseModel;
class IncomeModel;
class PaymentMethodModel;
class TaxRateModel;

// One row of the accounts overview's tabs: a round mark, the title in bold over an optional line,
// and a trailing figure (or a tick) in the mark's colour; incomes and expenses offer Delete.
struct FinanceOverviewRow {
    enum class Mark { Income, Expense, Tax, Method };
    QString id;
    Mark mark = Mark::Income;
    QString title;
    QString detail;
    QString trailing;
    bool canDelete = false;

    QString displayText() const { return title; }

    static FinanceOverviewRow ofIncome(const IncomeModel &income);
    static FinanceOverviewRow ofExpense(const ExpenseModel &expense);
    static FinanceOverviewRow ofTaxRate(const TaxRateModel &rate);
    static FinanceOverviewRow ofMethod(const PaymentMethodModel &method);
};

class FinanceOverviewDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit FinanceOverviewDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    QFont m_title;
    QFont m_detail;
    QFont m_figure;
};
