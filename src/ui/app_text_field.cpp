#include "ui/app_text_field.h"

#include "ui/app_icon.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

namespace {
constexpr QColor toggleColour = UiTheme::fieldIcon;
constexpr int toggleIconSize = 18;

QKeySequence passwordToggleKey() {
    return QKeySequence(Qt::ALT | Qt::Key_F8);
}

int clampPosition(int position, const QString &text) {
    return qBound(0, position, int(text.size()));
}

// Drops the characters that keep() refuses and moves the selection with the text around it.
template <typename Keep> TextEditingValue filtered(const TextEditingValue &value, Keep keep) {
    QString text;
    text.reserve(value.text.size());
    int base = value.selectionBase;
    int extent = value.selectionExtent;
    for (int i = 0; i < value.text.size(); ++i) {
        if (keep(value.text.at(i), text)) {
            text += value.text.at(i);
            continue;
        }
        if (i < value.selectionBase)
            --base;
        if (i < value.selectionExtent)
            --extent;
    }
    return TextEditingValue{text, clampPosition(base, text), clampPosition(extent, text)};
}

// Refuses to grow a full field and cuts anything longer (a paste) at the limit.
TextEditingValue limited(const TextEditingValue &oldValue, const TextEditingValue &newValue,
                         int maxLength) {
    if (maxLength <= 0 || newValue.text.size() <= maxLength)
        return newValue;
    if (oldValue.text.size() == maxLength && oldValue.selectionBase == oldValue.selectionExtent)
        return oldValue;
    const QString text = newValue.text.left(maxLength);
    return TextEditingValue{text, clampPosition(newValue.selectionBase, text),
                            clampPosition(newValue.selectionExtent, text)};
}
} // namespace

AppTextField::AppTextField(QWidget *parent)
    : AppTextField(QString(), parent) {}

AppTextField::AppTextField(const QString &label, QWidget *parent)
    : FormField(parent) {
    setObjectName(QStringLiteral("appTextField"));
    setLabel(label);
    buildLineEdit(QString());
    connect(this, &AppTextField::textChanged, this, &AppTextField::recheckShownError);
}

void AppTextField::prepareIcons(const QString &prefixIcon, const QColor &prefixColour,
                                int prefixSize, bool password, qreal pixelRatio) {
    // A line edit shows its icons at the style's small icon size.
    const int shown = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    if (!prefixIcon.isEmpty())
        AppIcon::prepareShown(prefixIcon, prefixColour, prefixSize, shown, pixelRatio);
    if (password)
        AppIcon::prepareShown(QStringLiteral("eye"), toggleColour, toggleIconSize, shown,
                              pixelRatio);
}

AppTextField::~AppTextField() {
    // The edit outlives this part of the field: its focus-out while the field is destroyed with the
    // focus in it (a form closing after a save) must not reach the field's slots.
    if (m_lineEdit)
        m_lineEdit->disconnect(this);
    if (m_textEdit)
        m_textEdit->disconnect(this);
}

QString AppTextField::text() const {
    return m_lineEdit ? m_lineEdit->text() : m_textEdit->toPlainText();
}

QWidget *AppTextField::input() const {
    return m_lineEdit ? static_cast<QWidget *>(m_lineEdit) : static_cast<QWidget *>(m_textEdit);
}

void AppTextField::setText(const QString &text) {
    m_applying = true;
    if (m_lineEdit) {
        m_lineEdit->setText(text);
        // A value put in while the user is elsewhere (a record opened for edit) shows its start,
        // as a long address or e-mail reads; Qt would leave the cursor, and so the view, at its
        // end.
        if (!m_lineEdit->hasFocus())
            m_lineEdit->home(false);
    } else {
        m_textEdit->setPlainText(text);
        m_textEdit->moveCursor(QTextCursor::End);
    }
    m_applying = false;
    m_lastValue = currentValue();
    if (text != m_lastReported) {
        m_lastReported = text;
        emit textChanged(text);
    }
}

void AppTextField::clear() {
    setText(QString());
}

void AppTextField::setHint(const QString &hint) {
    m_hint = hint;
    if (m_lineEdit)
        m_lineEdit->setPlaceholderText(hint);
    else
        m_textEdit->setPlaceholderText(hint);
}

QAction *AppTextField::setPrefixIcon(const QIcon &icon) {
    m_prefixIcon = icon;
    applyIcons();
    return m_prefixAction;
}

void AppTextField::setPrefixDecoration(const QIcon &icon) {
    m_prefixDecoration = icon;
    applyIcons();
}

QAction *AppTextField::setSuffixIcon(const QIcon &icon) {
    m_suffixIcon = icon;
    applyIcons();
    return m_suffixAction;
}

void AppTextField::setPasswordMode(bool on) {
    if (on == m_passwordMode)
        return;
    m_passwordMode = on;
    if (on && isMultiLine())
        setMultiLine(1);
    updatePasswordToggle();
}

void AppTextField::setPasswordVisible(bool visible) {
    if (visible == m_passwordVisible)
        return;
    m_passwordVisible = visible;
    updatePasswordToggle();
    emit passwordVisibilityChanged(visible);
}

void AppTextField::setMultiLine(int lines) {
    lines = qMax(1, lines);
    if (lines == m_lines)
        return;
    const bool wasMultiLine = isMultiLine();
    m_lines = lines;
    const QString current = text();
    if (lines > 1) {
        m_passwordMode = false;
        if (wasMultiLine) {
            updateTextEditHeight();
        } else {
            buildTextEdit(current);
        }
    } else {
        buildLineEdit(current);
    }
}

void AppTextField::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_lineEdit)
        m_lineEdit->setReadOnly(readOnly);
    else
        m_textEdit->setReadOnly(readOnly);
}

void AppTextField::setMaxLength(int length) {
    m_maxLength = qMax(0, length);
}

void AppTextField::setInputKind(InputKind kind) {
    m_inputKind = kind;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (kind) {
    case InputKind::Text:
        break;
    case InputKind::Email:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case InputKind::Phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case InputKind::Url:
        hints = Qt::ImhUrlCharactersOnly;
        break;
    case InputKind::Digits:
        hints = Qt::ImhDigitsOnly;
        break;
    case InputKind::Decimal:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    }
    input()->setInputMethodHints(hints);
}

void AppTextField::setInputFormatters(FormatterList formatters) {
    m_formatters = std::move(formatters);
}

void AppTextField::addInputFormatter(std::shared_ptr<const TextInputFormatter> formatter) {
    if (formatter)
        m_formatters.append(std::move(formatter));
}

void AppTextField::reset() {
    clear();
    clearError();
}

void AppTextField::buildLineEdit(const QString &text) {
    m_textEdit = nullptr;
    m_prefixAction = m_suffixAction = m_passwordToggle = nullptr;
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("input"));
    m_lineEdit->setPlaceholderText(m_hint);
    m_lineEdit->setReadOnly(m_readOnly);
    setControl(m_lineEdit);

    m_applying = true;
    m_lineEdit->setText(text);
    m_applying = false;
    m_lastValue = currentValue();
    m_lastReported = text;

    connect(m_lineEdit, &QLineEdit::textEdited, this, &AppTextField::onUserEdit);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &AppTextField::onTextChanged);
    connect(m_lineEdit, &QLineEdit::cursorPositionChanged, this, &AppTextField::onCursorMoved);
    connect(m_lineEdit, &QLineEdit::selectionChanged, this, &AppTextField::onCursorMoved);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &AppTextField::returnPressed);

    applyIcons();
    updatePasswordToggle();
    setInputKind(m_inputKind);
}

void AppTextField::updateTextEditHeight() {
    if (!m_textEdit)
        return;
    const int lineHeight = m_textEdit->fontMetrics().lineSpacing();
    // Frame, border and padding: what lies between the widget's edge and its contents.
    const int chrome = m_textEdit->height() - m_textEdit->contentsRect().height() +
                       2 * int(m_textEdit->document()->documentMargin());
    m_textEdit->setFixedHeight(lineHeight * m_lines + chrome);
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_lineEdit && event->type() == QEvent::Paint && !m_prefixDecoration.isNull()) {
        // The field paints itself first; the decoration goes over it, as an icon button would.
        static_cast<QObject *>(m_lineEdit)->event(event);
        // The icon at the style's small size, centred in its box.
        const QRect box = decorationBox();
        const int icon = box.height() - 2;
        QRect place(0, 0, icon, icon);
        place.moveCenter(box.center());
        QPainter painter(m_lineEdit);
        painter.drawPixmap(place, m_prefixDecoration.pixmap(
                                      place.size(), m_lineEdit->devicePixelRatioF(),
                                      m_lineEdit->isEnabled() ? QIcon::Normal : QIcon::Disabled));
        return true;
    }
    if (watched == m_textEdit) {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            // After the edit has handled the event itself, which is when its frame is updated.
            QMetaObject::invokeMethod(this, &AppTextField::updateTextEditHeight,
                                      Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return FormField::eventFilter(watched, event);
}

void AppTextField::buildTextEdit(const QString &text) {
    m_lineEdit = nullptr;
    m_prefixAction = m_suffixAction = m_passwordToggle = nullptr;
    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("input"));
    m_textEdit->setPlaceholderText(m_hint);
    m_textEdit->setReadOnly(m_readOnly);
    m_textEdit->setTabChangesFocus(true);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setControl(m_textEdit);

    m_applying = true;
    m_textEdit->setPlainText(text);
    m_textEdit->moveCursor(QTextCursor::End);
    m_applying = false;
    m_lastValue = currentValue();
    m_lastReported = text;

    // A style sheet's border and padding count only once the edit is polished, which may happen
    // after it is built (when the field joins a styled window): measure again then.
    m_textEdit->installEventFilter(this);
    updateTextEditHeight();

    // A plain text edit does not tell the user's edits from the program's; the program's go
    // through setText(), which sets m_applying.
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_applying && m_textEdit->toPlainText() != m_lastValue.text)
            onUserEdit();
    });
    connect(m_textEdit, &QPlainTextEdit::cursorPositionChanged, this, &AppTextField::onCursorMoved);
    connect(m_textEdit, &QPlainTextEdit::selectionChanged, this, &AppTextField::onCursorMoved);
    setInputKind(m_inputKind);
}

void AppTextField::applyIcons() {
    if (!m_lineEdit)
        return;
    delete m_prefixAction;
    m_prefixAction = nullptr;
    delete m_suffixAction;
    m_suffixAction = nullptr;
    if (!m_prefixIcon.isNull()) {
        m_prefixAction = m_lineEdit->addAction(m_prefixIcon, QLineEdit::LeadingPosition);
        m_prefixAction->setObjectName(QStringLiteral("prefixIcon"));
    }
    if (!m_suffixIcon.isNull()) {
        m_suffixAction = m_lineEdit->addAction(m_suffixIcon, QLineEdit::TrailingPosition);
        m_suffixAction->setObjectName(QStringLiteral("suffixIcon"));
    }
    // The decoration takes the room a leading icon's button would.
    const bool decorated = !m_prefixDecoration.isNull();
    m_lineEdit->setTextMargins(decorated ? decorationBox().right() + 1 : 0, 0, 0, 0);
    if (decorated)
        m_lineEdit->installEventFilter(this);
    m_lineEdit->update();
}

QRect AppTextField::decorationBox() const {
    // QLineEdit's own measures for an icon beside its text: the style's small icon size, centred
    // in a box 6 pixels wider and 2 taller that stands a quarter of the icon from the edge.
    const int icon =
        m_lineEdit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_lineEdit);
    return {QPoint(icon / 4, (m_lineEdit->height() - (icon + 2)) / 2), QSize(icon + 6, icon + 2)};
}

void AppTextField::connectNotify(const QMetaMethod &signal) {
    FormField::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&AppTextField::returnPressed))
        setProperty("ownEnter", true);
}

void AppTextField::updatePasswordToggle() {
    if (!m_lineEdit)
        return;
    if (!m_passwordMode) {
        delete m_passwordToggle;
        m_passwordToggle = nullptr;
        m_lineEdit->setEchoMode(QLineEdit::Normal);
        return;
    }
    if (!m_passwordToggle) {
        m_passwordToggle = new QAction(m_lineEdit);
        m_passwordToggle->setObjectName(QStringLiteral("passwordToggle"));
        connect(m_passwordToggle, &QAction::triggered, this,
                [this] { setPasswordVisible(!m_passwordVisible); });
        // The eye takes no focus, from Tab or a click: what is typed after Tab from the field
        // goes to the next field, never into this one behind a button that shows the ring. The
        // keyboard reaches it by the password box's usual key, Alt+F8, while the field has the
        // focus; its tooltip and the field's description name it.
        m_passwordToggle->setShortcut(passwordToggleKey());
        m_passwordToggle->setShortcutContext(Qt::WidgetShortcut);
        m_lineEdit->addAction(m_passwordToggle, QLineEdit::TrailingPosition);
        for (QObject *shown : m_passwordToggle->associatedObjects()) {
            if (auto *button = qobject_cast<QToolButton *>(shown)) {
                button->setObjectName(QStringLiteral("passwordToggleButton"));
                button->setFocusPolicy(Qt::NoFocus);
            }
        }
        m_lineEdit->setAccessibleDescription(
            QStringLiteral("%1 shows or hides the password")
                .arg(passwordToggleKey().toString(QKeySequence::NativeText)));
    }
    // An open eye while the characters are hidden, a crossed-out one while they show.
    m_passwordToggle->setIcon(
        AppIcon::icon(m_passwordVisible ? QStringLiteral("eye-off") : QStringLiteral("eye"),
                      toggleColour, toggleIconSize));
    const QString name =
        m_passwordVisible ? QStringLiteral("Hide password") : QStringLiteral("Show password");
    m_passwordToggle->setText(name);
    m_passwordToggle->setToolTip(QStringLiteral("%1 (%2)").arg(
        name, passwordToggleKey().toString(QKeySequence::NativeText)));
    for (QObject *shown : m_passwordToggle->associatedObjects())
        if (auto *button = qobject_cast<QToolButton *>(shown))
            button->setAccessibleName(name);
    m_lineEdit->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
}

TextEditingValue AppTextField::currentValue() const {
    if (m_lineEdit) {
        const QString text = m_lineEdit->text();
        const int cursor = m_lineEdit->cursorPosition();
        if (!m_lineEdit->hasSelectedText())
            return TextEditingValue::withCursorAt(text, cursor);
        const int start = m_lineEdit->selectionStart();
        const int end = m_lineEdit->selectionEnd();
        return TextEditingValue{text, cursor == start ? end : start, cursor};
    }
    const QTextCursor cursor = m_textEdit->textCursor();
    return TextEditingValue{m_textEdit->toPlainText(), cursor.anchor(), cursor.position()};
}

void AppTextField::showValue(const TextEditingValue &value) {
    const int base = clampPosition(value.selectionBase, value.text);
    const int extent = clampPosition(value.selectionExtent, value.text);
    m_applying = true;
    if (m_lineEdit) {
        if (m_lineEdit->text() != value.text)
            m_lineEdit->setText(value.text);
        if (base == extent)
            m_lineEdit->setCursorPosition(extent);
        else
            m_lineEdit->setSelection(base, extent - base);
    } else {
        if (m_textEdit->toPlainText() != value.text)
            m_textEdit->setPlainText(value.text);
        QTextCursor cursor(m_textEdit->document());
        cursor.setPosition(base);
        cursor.setPosition(extent, QTextCursor::KeepAnchor);
        m_textEdit->setTextCursor(cursor);
    }
    m_applying = false;
}

TextEditingValue AppTextField::format(const TextEditingValue &oldValue,
                                      TextEditingValue newValue) const {
    switch (m_inputKind) {
    case InputKind::Digits:
        newValue = filtered(newValue, [](QChar c, const QString &) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        break;
    case InputKind::Decimal:
        newValue = filtered(newValue, [](QChar c, const QString &kept) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                return true;
            return c == QLatin1Char('.') && !kept.contains(QLatin1Char('.'));
        });
        break;
    default:
        break;
    }
    for (const auto &formatter : m_formatters)
        newValue = formatter->formatEditUpdate(oldValue, newValue);
    return limited(oldValue, newValue, m_maxLength);
}

void AppTextField::onUserEdit() {
    if (m_applying)
        return;
    const TextEditingValue raw = currentValue();
    const TextEditingValue formatted = format(m_lastValue, raw);
    if (formatted != raw)
        showValue(formatted);
    m_lastValue = currentValue();
    const QString now = m_lastValue.text;
    if (now != m_lastReported) {
        m_lastReported = now;
        emit textChanged(now);
    }
    emit textEdited(now);
}

void AppTextField::onTextChanged() {
    // Runs after onUserEdit() for the user's edits (the line edit reports the edit first), so
    // only the program's changes are new here.
    if (m_applying)
        return;
    const QString now = text();
    if (now != m_lastValue.text)
        m_lastValue = currentValue();
    if (now != m_lastReported) {
        m_lastReported = now;
        emit textChanged(now);
    }
}

void AppTextField::onCursorMoved() {
    if (!m_applying && text() == m_lastValue.text)
        m_lastValue = currentValue();
}
