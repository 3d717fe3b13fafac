/*
 * Builds the widgets the quotation pages are put together from and hands the quotation's document
 * out. A page first calls loadingBody, which shows a progress ring and starts the load; once the
 * data is there, showColumn adds a scrolling column to the same stack and switches to it, and the
 * page fills that column with info lines, facts and totals. Printing and sharing need none of
 * this: both build the same PDF from a copy of the quotation and differ in name, texts and kind of
 * handout.
 */
#include "screens/quotation/quotation_sheet.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "records/common/load_after_first_frame.h"
#include "records/common/record_ui.h"
#include "records/documents/document_actions.h"
#include "ui/app_icon.h"
#include "ui/providers.h"
#include "widgets/documents/pdf_generator.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace QuotationSheet {

QStackedWidget *loadingBody(QWidget *page, QVBoxLayout *layout, std::function<void()> load) {
    auto *stack = new QStackedWidget(page);
    stack->addWidget(RecordUi::centredProgress(stack));
    layout->addWidget(stack, 1);
    // The callback tells by its result whether the load was started: without a provider scope
    // around the page it returns false and load is not called.
    loadAfterFirstFrame(page, [page, load = std::move(load)] {
        if (!Providers::of(page))
            return false;
        load();
        return true;
    });
    return stack;
}

Column showColumn(QStackedWidget *stack) {
    auto *scroll = new QScrollArea(stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(20, 24, 20, 24);
    auto *content = new QWidget(page);
    // In a viewport 1200 pixels wide the margins leave 1160; the content stops at 900 and the
    // layout puts 130 on each side of it.
    content->setMaximumWidth(900);
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The layouts are in place before this call, as QScrollArea needs them to be if the widget is
    // to show; the caller can still add content to the column afterwards.
    scroll->setWidget(page);
    stack->addWidget(scroll);
    // The progress ring stays in the stack behind the new page, so adding the page alone would not
    // bring it to the front.
    stack->setCurrentWidget(scroll);
    return {scroll, content, column};
}

QWidget *infoLine(const QString &iconName, const QString &text, const QString &objectName,
                  QWidget *parent) {
    // Blank counts as empty here, so a text of spaces gives null too. Callers must be ready for
    // null before they add the result to a layout.
    if (text.trimmed().isEmpty())
        return nullptr;
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    auto *icon = new QLabel(line);
    icon->setPixmap(AppIcon::icon(iconName, AppTheme::mutedIcon, 16).pixmap(16, 16));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new QLabel(text, line);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @ink;")));
    row->addWidget(label, 1);
    return line;
}

QString factName(const QString &label) {
    QString name = QStringLiteral("fact");
    // Keeps ASCII letters and digits only, so "Number Plate" becomes "factNumberPlate". Labels
    // that differ only in other characters get the same name.
    for (const QChar c : label)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
    return name;
}

QWidget *facts(const QList<QPair<QString, QString>> &cells, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    // All four columns get their share even when fewer cells follow, so a row of three lines up
    // under a row of four. A fifth cell would land in a column without stretch.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    for (int i = 0; i < cells.size(); ++i) {
        auto *cell = new QWidget(row);
        auto *stack = new QVBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto *caption = new QLabel(cells.at(i).first, cell);
        caption->setStyleSheet(AppTheme::sheet(
            QStringLiteral("color: @mutedText; font-size: %1px;").arg(AppTheme::fontCaption)));
        stack->addWidget(caption);
        // The value is trimmed before the test, so a text of spaces also shows as "-".
        const QString value = cells.at(i).second.trimmed();
        auto *shown = new QLabel(value.isEmpty() ? QStringLiteral("-") : value, cell);
        shown->setObjectName(factName(cells.at(i).first));
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @ink; font-weight: 600;")));
        stack->addWidget(shown);
        grid->addWidget(cell, 0, i, Qt::AlignTop);
    }
    return row;
}

QWidget *totals(const QList<TotalRow> &rows, bool band, QWidget *parent) {
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("quotationTotals"));
    // The selector names this box because QLabel is a QFrame as well: a plain QFrame rule would
    // draw the border around each label inside.
    box->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#quotationTotals { border: 1px solid @cardBorder; }")));
    auto *column = new QVBoxLayout(box);
    // One pixel on each side keeps the rows, and above all the coloured band, off the border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        // Only the last row can be the band, and it needs no rule above it: with three rows and
        // band set, the single divider stands before row 1.
        const bool banded = band && i == rows.size() - 1;
        if (i > 0 && !banded)
            column->addWidget(RecordUi::divider(box));
        auto *line = new QWidget(box);
        line->setObjectName(QStringLiteral("totalRow") + QString::number(i));
        if (banded) {
            line->setAttribute(Qt::WA_StyledBackground);
            // The row number makes the selector match this row alone, so it has to agree with the
            // object name set above.
            line->setStyleSheet(AppTheme::sheet(
                QStringLiteral("QWidget#totalRow%1 { background: @billingOrange; }").arg(i)));
        }
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 10, 12, 10);
        auto *label = new QLabel(rows.at(i).label, line);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *amount = new QLabel(rows.at(i).amount, line);
        amount->setObjectName(QStringLiteral("total") + QString::number(i));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (banded) {
            label->setStyleSheet(
                AppTheme::sheet(QStringLiteral("color: @white; font-weight: 600;")));
            amount->setStyleSheet(
                AppTheme::sheet(QStringLiteral("color: @white; font-weight: 700; font-size: %1px;")
                                    .arg(AppTheme::fontTitle)));
        } else {
            label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
            amount->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @ink;")));
        }
        // The 3 to 1 split is the same in each row, which keeps the amounts in one column.
        row->addWidget(label, 3);
        row->addWidget(amount, 1);
        column->addWidget(line);
    }
    return box;
}

// A key that is not found gives an empty text rather than an error, so callers can test for blank
// and put in their own fallback.
QString textOf(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value ? JsonReader::text(*value) : QString();
}

// The parameters are taken by value because a coroutine may resume after its caller has returned;
// the QPointer turns null if the widget is destroyed in the meantime.
QCoro::Task<bool> print(QPointer<QWidget> context, QuotationModel quotation) {
    DocumentActions::HandoutTexts texts{DocumentActions::printFailedText, QString(),
                                        QStringLiteral("QuotationPdf.print error:")};
    const QString name = quotation.quotationNo;
    std::optional<Json> garage = quotation.garageDetails;
    // The builder carries its own copy of the quotation, since it is moved into handOut and must
    // not refer back to this function's variables.
    DocumentIssuer::Build build = [quotation](const DocumentIssuer &issuer) {
        return PdfGenerator::generateQuotationPdf(quotation, issuer);
    };
    co_return co_await DocumentIssuer::handOut(std::move(context), DocumentActions::Handout::Print,
                                               std::move(build), name, std::move(texts),
                                               std::move(garage));
}

QCoro::Task<bool> share(QPointer<QWidget> context, QuotationModel quotation) {
    DocumentActions::HandoutTexts texts{DocumentActions::downloadFailedText, QString(),
                                        QStringLiteral("QuotationPdf.share error:")};
    // Sharing needs a file name, so the number goes through safeFileName first, while print passes
    // it on unchanged.
    const QString name = DocumentActions::safeFileName(
        quotation.quotationNo, QStringLiteral(".pdf"), QStringLiteral("quotation"));
    std::optional<Json> garage = quotation.garageDetails;
    DocumentIssuer::Build build = [quotation](const DocumentIssuer &issuer) {
        return PdfGenerator::generateQuotationPdf(quotation, issuer);
    };
    co_return co_await DocumentIssuer::handOut(std::move(context), DocumentActions::Handout::Share,
                                               std::move(build), name, std::move(texts),
                                               std::move(garage));
}

} // namespace QuotationSheet
