#include "screens/accounts/finance_overview_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "models/payment_method_model.h"
#include "models/tax_rate_model.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_icon.h"
#include "ui/record_list_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int overviewMarkSize = 36;

// A rate as a real number's usual text: whole rates keep ".0".
QString rateText(double rate) {
    QString text = QString::number(rate, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QColor markColour(FinanceOverviewRow::Mark mark) {
    switch (mark) {
    case FinanceOverviewRow::Mark::Income:
        return AppTheme::successText;
    case FinanceOverviewRow::Mark::Expense:
        return AppTheme::error;
    case FinanceOverviewRow::Mark::Tax:
        return AppTheme::primary;
    case FinanceOverviewRow::Mark::Method:
        return AppTheme::successText;
    }
    return AppTheme::primary;
}

QColor markTint(FinanceOverviewRow::Mark mark) {
    switch (mark) {
    case FinanceOverviewRow::Mark::Income:
    case FinanceOverviewRow::Mark::Method:
        return AppTheme::successTint;
    case FinanceOverviewRow::Mark::Expense:
        return AppTheme::errorTint;
    case FinanceOverviewRow::Mark::Tax:
        return AppTheme::primaryTint;
    }
    return AppTheme::primaryTint;
}

} // namespace

FinanceOverviewRow FinanceOverviewRow::ofIncome(const IncomeModel &income) {
    return {income.id,
            Mark::Income,
            income.title,
            QStringLiteral("Mode: ") + income.paymentType + QStringLiteral(" • Date: ") +
                income.date + QStringLiteral(" • Ref: ") + income.invoiceNo,
            QStringLiteral("+") + MoneyText::rupees(income.amount),
            true};
}

FinanceOverviewRow FinanceOverviewRow::ofExpense(const ExpenseModel &expense) {
    return {expense.id,
            Mark::Expense,
            expense.title,
            expense.expenseEntry + QStringLiteral(" • Mode: ") + expense.paymentType +
                QStringLiteral(" • Date: ") + expense.date,
            QStringLiteral("-") + MoneyText::rupees(expense.amount),
            true};
}

FinanceOverviewRow FinanceOverviewRow::ofTaxRate(const TaxRateModel &rate) {
    return {rate.id, Mark::Tax, rate.name, QString(), rateText(rate.rate) + QStringLiteral("%"),
            false};
}

FinanceOverviewRow FinanceOverviewRow::ofMethod(const PaymentMethodModel &method) {
    return {method.id, Mark::Method, method.name, QString(), QString(), false};
}

FinanceOverviewDelegate::FinanceOverviewDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_title(RecordListParts::rowFont(AppTheme::listTextPx, true))
    , m_detail(RecordListParts::rowFont(AppTheme::cardTextPx, false))
    , m_figure(RecordListParts::rowFont(AppTheme::fontBody + 2, true)) {
    setLook(RecordListParts::rowLook(overviewMarkSize + 4));
    setActions(false, false, true);
}

void FinanceOverviewDelegate::paintContent(QPainter *painter, const QRect &rect,
                                           const QModelIndex &index,
                                           const QStyleOptionViewItem &) const {
    const std::optional<FinanceOverviewRow> row = RowListModel<FinanceOverviewRow>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor colour = markColour(row->mark);
    const QRect mark(rect.left(), rect.center().y() - overviewMarkSize / 2, overviewMarkSize,
                     overviewMarkSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(markTint(row->mark));
    painter->drawEllipse(mark);
    if (row->mark == FinanceOverviewRow::Mark::Tax) {
        painter->setFont(m_title);
        painter->setPen(colour);
        painter->drawText(mark, Qt::AlignCenter, QStringLiteral("%"));
    } else {
        const char *icon = row->mark == FinanceOverviewRow::Mark::Income    ? "chevron-down"
                           : row->mark == FinanceOverviewRow::Mark::Expense ? "chevron-up"
                                                                            : "credit-card";
        const int size = 18;
        painter->drawPixmap(mark.center().x() - size / 2 + 1, mark.center().y() - size / 2 + 1,
                            AppIcon::pixmap(QString::fromLatin1(icon), colour, size));
    }

    // The trailing figure, or a method's tick.
    int right = rect.right();
    if (row->mark == FinanceOverviewRow::Mark::Method) {
        const int size = 20;
        painter->drawPixmap(right - size, rect.center().y() - size / 2,
                            AppIcon::pixmap(QStringLiteral("check-circle"), colour, size));
        right -= size + 12;
    } else if (!row->trailing.isEmpty()) {
        const QFontMetrics figure(m_figure);
        const int width = figure.horizontalAdvance(row->trailing);
        painter->setFont(m_figure);
        painter->setPen(colour);
        painter->drawText(QRect(right - width, rect.top(), width, rect.height()),
                          Qt::AlignVCenter | Qt::AlignRight, row->trailing);
        right -= width + 12;
    }

    const int left = mark.right() + 12;
    const int width = std::max(0, right - left);
    const QFontMetrics title(m_title);
    const QFontMetrics detail(m_detail);
    const int height = title.height() +
                       (row->detail.isEmpty() ? 0 : RecordListParts::rowLineGap + detail.height());
    int top = rect.center().y() - height / 2;
    painter->setFont(m_title);
    painter->setPen(AppTheme::appBarForeground);
    painter->drawText(QRect(left, top, width, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      title.elidedText(row->title, Qt::ElideRight, width));
    if (!row->detail.isEmpty()) {
        top += title.height() + RecordListParts::rowLineGap;
        painter->setFont(m_detail);
        painter->setPen(AppTheme::mutedText);
        painter->drawText(QRect(left, top, width, detail.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detail.elidedText(row->detail, Qt::ElideRight, width));
    }
    painter->restore();
}
