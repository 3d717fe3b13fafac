#include "ui/form_field.h"

#include "ui/ui_theme.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Until the theme says otherwise, errors show in the usual alarm red.
constexpr QColor defaultErrorColour = UiTheme::error;
} // namespace

FormField::FormField(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    // The label above is made when the field gets one (a search field has none), the error line
    // under the input with the first error: each widget made is one more to style when the form
    // first shows.
}

FormField::~FormField() = default;

QString FormField::label() const {
    return m_label ? m_label->text() : QString();
}

void FormField::setLabel(const QString &label) {
    if (!m_label) {
        if (label.isEmpty())
            return;
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("fieldLabel"));
        m_layout->insertWidget(0, m_label);
    }
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

void FormField::setValidator(FieldValidator validator) {
    m_validator = std::move(validator);
}

QString FormField::errorText() const {
    return m_errorText;
}

void FormField::setErrorText(const QString &text) {
    if (text == m_errorText)
        return;
    m_errorText = text;
    if (!m_error && !text.isEmpty()) {
        m_error = new QLabel(this);
        m_error->setObjectName(QStringLiteral("errorText"));
        m_error->setWordWrap(true);
        QPalette palette = m_error->palette();
        palette.setColor(QPalette::WindowText, defaultErrorColour);
        m_error->setPalette(palette);
        m_layout->addWidget(m_error);
    }
    if (m_error) {
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
    }
    markErrorState(m_control);
    emit errorTextChanged(text);
}

bool FormField::validate() {
    if (!m_validator) {
        clearError();
        return true;
    }
    const std::optional<QString> error = m_validator(validationText());
    // An empty error text still counts as a failure, but there is nothing to show.
    setErrorText(error.value_or(QString()));
    return !error.has_value();
}

void FormField::recheckShownError() {
    if (!hasError())
        return;
    setErrorText(m_validator ? m_validator(validationText()).value_or(QString()) : QString());
}

void FormField::clearError() {
    setErrorText(QString());
}

QWidget *FormField::focusTarget() {
    return m_control ? m_control : this;
}

void FormField::setControl(QWidget *control) {
    if (m_control) {
        m_layout->removeWidget(m_control);
        delete m_control;
    }
    m_control = control;
    if (!control)
        return;
    if (m_error)
        m_layout->insertWidget(m_layout->indexOf(m_error), control);
    else
        m_layout->addWidget(control);
    setFocusProxy(control);
    markErrorState(control);
}

void FormField::markErrorState(QWidget *widget) const {
    if (!widget)
        return;
    const bool hasErrorNow = hasError();
    if (widget->property("hasError").toBool() == hasErrorNow &&
        widget->property("hasError").isValid())
        return;
    widget->setProperty("hasError", hasErrorNow);
    // Style sheets read dynamic properties only when the widget is polished again; one not yet
    // polished reads them when it first shows.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
