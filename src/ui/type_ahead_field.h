#pragma once

#include "ui/dropdown_item.h"
#include "ui/form_field.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QTimer;

// A text field that offers suggestions as the user types. The suggestions come from a callback,
// which may answer later (a server search); an answer for a text that has since changed is
// dropped. The list floats over the window under the field; a click or Enter on the highlighted
// suggestion takes it.
class TypeAheadField : public FormField {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)

public:
    using Suggestions = std::function<QList<DropdownItem>(const QString &)>;
    using AsyncSuggestions = std::function<QCoro::Task<QList<DropdownItem>>(QString)>;

    explicit TypeAheadField(QWidget *parent = nullptr);
    explicit TypeAheadField(const QString &label, QWidget *parent = nullptr);
    ~TypeAheadField() override;

    void setSuggestionsCallback(Suggestions callback);
    void setAsyncSuggestionsCallback(AsyncSuggestions callback);

    QString text() const;
    void setText(const QString &text);
    QString hint() const;
    void setHint(const QString &hint);

    // The suggestion taken last; typing after it forgets it.
    std::optional<DropdownItem> selectedItem() const { return m_selected; }

    // Texts shorter than this ask for nothing (1 unless told otherwise).
    void setMinimumQueryLength(int length) { m_minLength = qMax(0, length); }
    // How long typing must pause before the callback is asked (0: at the next turn of the loop).
    void setDebounceInterval(int milliseconds);

    void reset() override;

    QLineEdit *lineEdit() const { return m_edit; }
    QListWidget *suggestionList() const; // null until first shown
    bool isSuggestionListVisible() const;
    QStringList suggestionTexts() const;
    void hideSuggestions();

signals:
    void textChanged(const QString &text);
    void suggestionSelected(const DropdownItem &item);
    // A list of suggestions arrived and is shown (count may be 0: the list is then hidden).
    void suggestionsShown(int count);

protected:
    QString validationText() const override { return text(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(const QString &text);
    void ask();
    QCoro::Task<> fetch(QString query, quint64 generation);
    void showSuggestions(const QList<DropdownItem> &items);
    void placeList();
    void take(int index);

    QLineEdit *m_edit = nullptr;
    QPointer<QListWidget> m_list;
    QTimer *m_debounce = nullptr;
    AsyncSuggestions m_callback;
    QList<DropdownItem> m_suggestions;
    std::optional<DropdownItem> m_selected;
    quint64 m_generation = 0;
    int m_minLength = 1;
};
