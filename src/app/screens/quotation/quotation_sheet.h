#pragma once

#include "core/utils/json.h"
#include "models/quotation_model.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The pieces the quotation's detail and status pages share: the contact lines, the rows of facts,
// the totals box, and printing or sharing the quotation's document.
namespace QuotationSheet {

// The body of a page that loads first: a stack showing a centred progress ring, added to
// `layout`; `load` runs once the page sits under the provider scope after its first frame.
QStackedWidget *loadingBody(QWidget *page, QVBoxLayout *layout, std::function<void()> load);

// A scrolling column at most 900 pixels wide, centred, 20 pixels from the sides and 24 above and
// below, put on `stack` and shown; `column` takes the content, parented to `content`.
struct Column {
    QWidget *scroll = nullptr;
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
};
Column showColumn(QStackedWidget *stack);

// An icon and a text on one line ("<objectName>"); null for an empty text, so that a missing
// value leaves no empty line.
QWidget *infoLine(const QString &iconName, const QString &text, const QString &objectName,
                  QWidget *parent);

// Label-over-value cells side by side, each a quarter of the row ("-" for an empty value).
// Object names: "fact" + the label without blanks and punctuation ("factQuotationNumber").
QWidget *facts(const QList<QPair<QString, QString>> &cells, QWidget *parent);
QString factName(const QString &label);

// A bordered box of right-aligned label and amount rows with thin rules between them; the last
// row a band in `bandColour` (white text, the amount larger and bold) when `band` is set.
// Amount labels are named "total0", "total1", ...
struct TotalRow {
    QString label;
    QString amount;
};
QWidget *totals(const QList<TotalRow> &rows, bool band, QWidget *parent);

// A value of the details as text: a text as it is, a number, flag, list or object in its text
// form; empty for none and null.
QString textOf(const Json &object, const char *key);

// Print: the quotation's document to the print dialog under its number. Share: the same bytes as
// "<number>.pdf". A failure shows in red on `context`; true when it went through.
QCoro::Task<bool> print(QPointer<QWidget> context, QuotationModel quotation);
QCoro::Task<bool> share(QPointer<QWidget> context, QuotationModel quotation);

} // namespace QuotationSheet
