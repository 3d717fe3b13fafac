/*
 * Builds the widgets and request values that the settings tabs share. tabFrame makes the page;
 * addRow and addHeading then append to its card, one call after another, so call order is display
 * order. readOnlyRow instead returns a finished widget that the caller has to place. The store
 * side has two parts: followSectionFailure ties a section's read state to the tab's failure bar,
 * and generalSettingRows describes how a settings record becomes JSON, which generalSettingBody
 * applies to a whole record.
 */
#include "screens/settings/settings_rows.h"

#include "records/lists/load_failure_bar.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace SettingsRows {

RecordFormFrame *tabFrame(const QString &submitText, QWidget *parent, int cardWidth) {
    // A cardWidth of 0 or less selects the theme's width, so leaving the argument out gives the
    // standard card, while 600 is used as it stands.
    auto *frame = new RecordFormFrame(QString(), submitText, false, parent);
    frame->setTopBarVisible(false);
    frame->setCardMaximumWidth(cardWidth > 0 ? cardWidth : AppTheme::settingsCardWidth);
    return frame;
}

QLabel *label(const QString &text, bool required, QWidget *parent) {
    auto *shown = new QLabel(parent);
    shown->setTextFormat(Qt::RichText);
    shown->setWordWrap(true);
    // The text is escaped before the star's markup is appended. The label is rich text, so a raw
    // "A < B" could be read as a tag, and escaping after the append would print the span as text.
    QString html = text.toHtmlEscaped();
    if (required)
        html += QStringLiteral(" <span style=\"color:%1\">*</span>")
                    .arg(AppTheme::css(AppTheme::error));
    shown->setText(html);
    shown->setFont(AppTheme::pixelFont(shown->font(), AppTheme::fontBody, QFont::DemiBold));
    shown->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return shown;
}

void addRow(RecordFormFrame *frame, const QString &labelText, bool required, QWidget *input,
            int labelWidth) {
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    QLabel *shown = label(labelText, required, frame->card());
    // The fixed width lines the inputs of successive rows up in one column. The input has stretch
    // 1 and takes the rest of the line.
    shown->setFixedWidth(labelWidth > 0 ? labelWidth : AppTheme::settingsLabelWidth);
    // The label sits level with the field's box, not with its error line; a switch has no box
    // and no error line, and sits level with its label.
    const bool aSwitch = qobject_cast<QAbstractButton *>(input) != nullptr;
    shown->setContentsMargins(0, aSwitch ? 0 : 14, 0, 0);
    const Qt::Alignment level = aSwitch ? Qt::AlignVCenter : Qt::AlignTop;
    line->addWidget(shown, 0, level);
    line->addWidget(input, 1, level);
    frame->addLayout(line);
}

void addHeading(RecordFormFrame *frame, const QString &text) {
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    // The capitals are in the label's text itself, not in its font, so reading the heading
    // "Address" back gives "ADDRESS".
    auto *heading = new QLabel(text.toUpper(), frame->card());
    heading->setObjectName(QStringLiteral("settingsHeading"));
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontBody, QFont::Bold));
    heading->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    column->addWidget(heading);
    column->addWidget(RecordUi::divider(frame->card()));
    frame->addLayout(column);
}

AppTextField *readOnlyField(const QString &objectName, const QString &hint, QWidget *parent) {
    auto *field = new AppTextField(parent);
    field->setObjectName(objectName);
    field->setHint(hint);
    field->setReadOnly(true);
    // The selector names QLineEdit, so the grey fill reaches the line edit and not other kinds of
    // widget inside the field.
    field->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QLineEdit { background: @neutralTint; color: @appBarForeground; }")));
    return field;
}

QString secretMask() {
    // The length is fixed at 16 bullets and nothing is passed in, so the mask does not reveal how
    // long the secret is.
    return QString(16, QChar(0x2022));
}

QWidget *readOnlyRow(const QString &labelText, QWidget *field, const QString &note, int labelWidth,
                     QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    auto *left = new QHBoxLayout;
    left->setSpacing(12);
    QLabel *shown = label(labelText, false, row);
    // Unlike in addRow, there is no fallback to the theme's width here: a labelWidth of 0 would
    // leave the label no room.
    shown->setFixedWidth(labelWidth);
    left->addWidget(shown, 0, Qt::AlignVCenter);
    // The row becomes the field's owner whatever parent it was made with, so the field is deleted
    // together with the row.
    field->setParent(row);
    left->addWidget(field, 1);
    // Both halves are added with stretch 1, so they share the width evenly when there is a note.
    // Without a note the left half is the sole item and fills the row.
    line->addLayout(left, 1);
    if (!note.isEmpty()) {
        auto *right = new QHBoxLayout;
        right->setSpacing(8);
        auto *icon = new QLabel(row);
        icon->setPixmap(AppIcon::pixmap(QStringLiteral("info"), AppTheme::mutedIcon, 16));
        right->addWidget(icon, 0, Qt::AlignTop);
        auto *text = new QLabel(note, row);
        text->setObjectName(QStringLiteral("settingsNote"));
        text->setWordWrap(true);
        text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        right->addWidget(text, 1);
        line->addLayout(right, 1);
    }
    return row;
}

std::optional<QString> followSectionFailure(LoadFailureBar *&bar, QWidget *tab,
                                            GeneralSettingProvider &store,
                                            GeneralSettingProvider::Section section) {
    // A running read counts as no failure, so an earlier error is not shown while its retry is
    // under way. The state is read once per call, so the tab calls again when the store changes.
    const std::optional<QString> failure =
        store.sectionLoading(section) ? std::nullopt : store.sectionFailure(section);
    // The retry may be pressed long after this call, so it holds a guarded pointer and does
    // nothing once the store is gone. The cast below needs the tab to have a QBoxLayout already.
    QPointer<GeneralSettingProvider> held(&store);
    LoadFailureBar::follow(bar, static_cast<QBoxLayout *>(tab->layout()), 0, failure,
                           !store.section(section), [held, section] {
                               if (held)
                                   held->fetchSection(section);
                           });
    return failure;
}

const QList<FormRow<GeneralSettingModel>> &generalSettingRows() {
    using Input = FormInput<GeneralSettingModel>;
    using G = GeneralSettingModel;
    // The list built below outlives this call, so the lambdas stored in it capture by value:
    // member pointers and asStored, never references to locals.
    const auto asStored = [](const QString &text) { return Json(JsonReader::toUtf8(text)); };
    const auto text = [asStored](const char *name, std::optional<QString> G::*member,
                                 const char *key) {
        return FormRow<G>::placedByForm(
            Input::text(QString::fromLatin1(name), QString()).member(member).sentAs(key, asStored));
    };
    // An id travels as text between record and body: 5 is shown as "5" and sent as the number 5. A
    // missing id becomes an empty text, which unlessEmpty leaves out; without it toLongLong would
    // turn the empty text into 0 and that would be sent as an id.
    const auto id = [](const char *name, std::optional<qint64> G::*member, const char *key) {
        return FormRow<G>::placedByForm(
            Input::custom(QString::fromLatin1(name), QString())
                .shownAs([member](const G &settings) {
                    return settings.*member ? QString::number(*(settings.*member)) : QString();
                })
                .sentAs(key, [](const QString &shown) { return Json(shown.toLongLong()); })
                .unlessEmpty());
    };
    // Built on the first call and shared afterwards. The mixed spelling of the keys is what the
    // server expects, so it must not be evened out.
    static const QList<FormRow<G>> rows{
        text("generalSystemName", &G::systemName, "System_Name"),
        text("generalPhone", &G::phoneNumber, "Phone_Number"),
        text("generalEmail", &G::email, "Email"),
        text("generalAddress", &G::address, "address"),
        text("generalPaypalId", &G::paypalId, "Paypal_Id"),
        id("generalCountryId", &G::countryId, "country_id"),
        id("generalStateId", &G::stateId, "state_id"),
        id("generalCityId", &G::cityId, "city_id"),
        text("generalStartYear", &G::startingYear, "start_year"),
    };
    return rows;
}

Json generalSettingBody(const GeneralSettingModel &settings, bool withPaypal) {
    const RecordFormRows<GeneralSettingModel> rows(generalSettingRows(), true);
    Json body = Json::object();
    rows.writeFrom(settings, body);
    // The key is written with the others and then taken out, so one row list serves both cases. It
    // has to match the spelling in generalSettingRows, or it would stay in the body.
    if (!withPaypal)
        body.erase("Paypal_Id");
    return body;
}

} // namespace SettingsRows
