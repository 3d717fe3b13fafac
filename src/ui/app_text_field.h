#pragma once

#include "ui/form_field.h"
#include "ui/text_input_formatter.h"

#include <QIcon>
#include <QList>
#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;

// A labelled text field: hint, optional icons before and after the text, password mode with a
// show/hide toggle, a multi-line variant, input formatters, a length limit and a validator whose
// text shows under the field.
class AppTextField : public FormField {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    // What the field is for. Text, Email, Phone and Url only tell input methods what to offer;
    // Digits keeps 0-9 alone and Decimal digits with at most one point.
    enum class InputKind { Text, Email, Phone, Url, Digits, Decimal };
    Q_ENUM(InputKind)

    using FormatterList = QList<std::shared_ptr<const TextInputFormatter>>;

    explicit AppTextField(QWidget *parent = nullptr);
    explicit AppTextField(const QString &label, QWidget *parent = nullptr);
    ~AppTextField() override;

    // For a page about to show fields at this pixel ratio: starts drawing the prefix icon (as
    // given to setPrefixIcon, built by AppIcon::icon) and, for password fields, the eye that
    // shows the characters, on a worker thread.
    static void prepareIcons(const QString &prefixIcon, const QColor &prefixColour, int prefixSize,
                             bool password, qreal pixelRatio);

    QString text() const;
    // Sets the text as it is: formatters apply to the user's edits only.
    void setText(const QString &text);
    void clear();

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

    // Each returns the action that shows the icon (its triggered() signal reports clicks), or
    // nothing when the icon is null or the field is multi-line.
    QAction *setPrefixIcon(const QIcon &icon);
    QAction *setSuffixIcon(const QIcon &icon);
    QAction *prefixAction() const { return m_prefixAction; }
    // Instead of a prefix icon: an icon the one-line field draws before its text, in the same
    // place, that nothing clicks (a search field's magnifier). It makes no button of its own.
    void setPrefixDecoration(const QIcon &icon);
    QIcon prefixDecoration() const { return m_prefixDecoration; }
    QAction *suffixAction() const { return m_suffixAction; }

    // Password mode hides the characters and adds a toggle (an eye) at the end of the field. The
    // eye is no Tab stop: a click or Alt+F8 in the field shows or hides the characters.
    bool isPasswordMode() const { return m_passwordMode; }
    void setPasswordMode(bool on);
    bool isPasswordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);

    // lines > 1 turns the field into a multi-line one of that height; 1 turns it back.
    bool isMultiLine() const { return m_lines > 1; }
    int lineCount() const { return m_lines; }
    void setMultiLine(int lines);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // 0 means no limit. Typing beyond the limit is refused; pasted text is cut at it.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    InputKind inputKind() const { return m_inputKind; }
    void setInputKind(InputKind kind);

    // Applied in order to each edit of the user, after the input kind's filter and before the
    // length limit.
    FormatterList inputFormatters() const { return m_formatters; }
    void setInputFormatters(FormatterList formatters);
    void addInputFormatter(std::shared_ptr<const TextInputFormatter> formatter);

    QLineEdit *lineEdit() const { return m_lineEdit; }      // null when multi-line
    QPlainTextEdit *textEdit() const { return m_textEdit; } // null when single-line
    QWidget *input() const;

    void reset() override;

signals:
    // Any change of the text, by the user or by the program.
    void textChanged(const QString &text);
    // A change by the user, once the formatters have run.
    void textEdited(const QString &text);
    // Enter in a one-line field. A field whose Enter is listened to keeps it: the form around it
    // does not submit on it as well (property "ownEnter").
    void returnPressed();
    void passwordVisibilityChanged(bool visible);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    QString validationText() const override { return text(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLineEdit(const QString &text);
    void buildTextEdit(const QString &text);
    // Shows exactly the set number of lines inside the edit's border and padding.
    void updateTextEditHeight();
    void applyIcons();
    // Where the prefix decoration stands, as a prefix icon's button would; the text starts after.
    QRect decorationBox() const;
    void updatePasswordToggle();
    TextEditingValue currentValue() const;
    void showValue(const TextEditingValue &value);
    TextEditingValue format(const TextEditingValue &oldValue, TextEditingValue newValue) const;
    void onUserEdit();
    void onTextChanged();
    void onCursorMoved();

    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
    QAction *m_prefixAction = nullptr;
    QAction *m_suffixAction = nullptr;
    QAction *m_passwordToggle = nullptr;
    QIcon m_prefixIcon;
    QIcon m_suffixIcon;
    QIcon m_prefixDecoration;
    QString m_hint;
    FormatterList m_formatters;
    TextEditingValue m_lastValue;
    QString m_lastReported;
    InputKind m_inputKind = InputKind::Text;
    int m_lines = 1;
    int m_maxLength = 0;
    bool m_readOnly = false;
    bool m_passwordMode = false;
    bool m_passwordVisible = false;
    bool m_applying = false;
};
