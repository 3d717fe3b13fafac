/*
 * Turns typing into a delayed, possibly asynchronous query and shows the answer in a list parented
 * to the window. An edit raises m_generation and restarts the debounce timer; the timer calls ask,
 * fetch awaits the callback, and showSuggestions runs only if the generation is still the one the
 * query started with. Taking a suggestion goes through setText, which raises the generation too,
 * so a late answer cannot reopen the list. The line edit keeps the focus throughout, and the event
 * filter steers the list from its key presses.
 */
#include "ui/type_ahead_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

TypeAheadField::TypeAheadField(QWidget *parent)
    : TypeAheadField(QString(), parent) {}

TypeAheadField::TypeAheadField(const QString &label, QWidget *parent)
    : FormField(parent)
    , m_edit(new QLineEdit(this))
    , m_debounce(new QTimer(this)) {
    setObjectName(QStringLiteral("typeAheadField"));
    setLabel(label);
    m_edit->setObjectName(QStringLiteral("input"));
    m_edit->installEventFilter(this);
    setControl(m_edit);
    connect(this, &TypeAheadField::textChanged, this, &TypeAheadField::recheckShownError);

    m_debounce->setSingleShot(true);
    m_debounce->setInterval(0);
    connect(m_debounce, &QTimer::timeout, this, &TypeAheadField::ask);
    // textEdited fires for the user's typing only, while textChanged also fires for setText;
    // queries hang on the first, so filling the field from code asks for nothing.
    connect(m_edit, &QLineEdit::textEdited, this, &TypeAheadField::onEdited);
    connect(m_edit, &QLineEdit::textChanged, this, &TypeAheadField::textChanged);
}

// m_list is a QPointer, so it is already null if the window deleted the list first, and deleting
// null does nothing.
TypeAheadField::~TypeAheadField() {
    // The list lives in the window, not in this field.
    delete m_list.data();
}

void TypeAheadField::setSuggestionsCallback(Suggestions callback) {
    // An empty callback has to leave m_callback empty, because onEdited and ask test it; the
    // wrapper below would count as set.
    if (!callback) {
        m_callback = nullptr;
        return;
    }
    // Wrapped as a coroutine that finishes without suspending, so fetch awaits both kinds of
    // callback alike.
    m_callback = [callback](QString query) -> QCoro::Task<QList<DropdownItem>> {
        co_return callback(query);
    };
}

void TypeAheadField::setAsyncSuggestionsCallback(AsyncSuggestions callback) {
    m_callback = std::move(callback);
}

QString TypeAheadField::text() const {
    return m_edit->text();
}

void TypeAheadField::setText(const QString &text) {
    m_edit->setText(text);
    // The program's text is not a query: anything still on its way is stale.
    ++m_generation;
    m_debounce->stop();
    hideSuggestions();
}

QString TypeAheadField::hint() const {
    return m_edit->placeholderText();
}

void TypeAheadField::setHint(const QString &hint) {
    m_edit->setPlaceholderText(hint);
}

void TypeAheadField::setDebounceInterval(int milliseconds) {
    m_debounce->setInterval(qMax(0, milliseconds));
}

void TypeAheadField::reset() {
    // setText leaves m_selected alone, so it is dropped here. clearError comes last because the
    // text change triggers recheckShownError.
    m_selected.reset();
    setText(QString());
    clearError();
}

QListWidget *TypeAheadField::suggestionList() const {
    return m_list.data();
}

bool TypeAheadField::isSuggestionListVisible() const {
    return m_list && m_list->isVisible();
}

QStringList TypeAheadField::suggestionTexts() const {
    QStringList texts;
    for (const DropdownItem &item : m_suggestions)
        texts.append(item.text);
    return texts;
}

void TypeAheadField::hideSuggestions() {
    if (m_list)
        m_list->hide();
}

void TypeAheadField::onEdited(const QString &text) {
    m_selected.reset();
    // Raised before the length check, so that a query already under way is dropped even when the
    // new text is too short to ask for anything.
    ++m_generation;
    if (text.size() < m_minLength || !m_callback) {
        m_debounce->stop();
        m_suggestions.clear();
        hideSuggestions();
        return;
    }
    // Starting a running timer restarts it, so only a pause as long as the interval lets it fire.
    m_debounce->start();
}

void TypeAheadField::ask() {
    // The callback may have been removed between the edit and the timeout.
    if (!m_callback)
        return;
    fetch(m_edit->text(), m_generation);
}

QCoro::Task<> TypeAheadField::fetch(QString query, quint64 generation) {
    // The field can be destroyed during the await; the QPointer then reads null, and members are
    // reached through it from there on.
    QPointer<TypeAheadField> self(this);
    // A copy, so that a callback replaced meanwhile still lives while its answer is awaited.
    const AsyncSuggestions callback = m_callback;
    QList<DropdownItem> items;
    try {
        items = co_await callback(query);
    } catch (...) {
        // A failed search offers nothing; the user may type on.
        items.clear();
    }
    // Typing "a" starts a query with generation 1 and "ab" raises it to 2; the answer for "a" then
    // finds 1 against 2 and is dropped.
    if (!self || generation != self->m_generation)
        co_return;
    self->showSuggestions(items);
}

void TypeAheadField::showSuggestions(const QList<DropdownItem> &items) {
    m_suggestions = items;
    if (items.isEmpty()) {
        hideSuggestions();
        emit suggestionsShown(0);
        return;
    }
    QWidget *host = window();
    // The field may have moved to another window since the list was made; the list is then built
    // anew there, as its position is worked out in its parent's coordinates.
    if (!m_list || m_list->parentWidget() != host) {
        delete m_list.data();
        m_list = new QListWidget(host);
        m_list->setObjectName(QStringLiteral("suggestionList"));
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { take(m_list->row(item)); });
    }
    m_list->clear();
    for (const DropdownItem &item : items)
        m_list->addItem(item.text);
    // With the first row current, Enter takes the top suggestion without any arrow key.
    m_list->setCurrentRow(0);
    placeList();
    m_list->show();
    m_list->raise();
    emit suggestionsShown(int(items.size()));
}

void TypeAheadField::placeList() {
    QWidget *host = m_list->parentWidget();
    const QPoint topLeft = m_edit->mapTo(host, QPoint(0, m_edit->height()));
    // The font height plus 6 is the lower bound in case the list gives a smaller row hint.
    const int rowHeight = qMax(m_list->sizeHintForRow(0), m_list->fontMetrics().height() + 6);
    // At most 8 rows show and the rest scroll: with rows of 20 and a frame of 1, 3 items want 62
    // pixels and 12 items want 162.
    const int wanted =
        rowHeight * int(qMin<qsizetype>(m_suggestions.size(), 8)) + 2 * m_list->frameWidth();
    // Limits the list to the space left below the field, but never to less than one row.
    const int room = qMax(rowHeight, host->height() - topLeft.y());
    m_list->setGeometry(topLeft.x(), topLeft.y(), m_edit->width(), qMin(wanted, room));
}

void TypeAheadField::take(int index) {
    if (index < 0 || index >= m_suggestions.size())
        return;
    // Copied, since handlers of the text change may replace m_suggestions. m_selected is set after
    // setText, so those handlers still see the previous selection.
    const DropdownItem item = m_suggestions.at(index);
    setText(item.text);
    m_selected = item;
    emit suggestionSelected(item);
}

bool TypeAheadField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_edit) {
        // Keys are taken only while the list shows; returning true keeps them from the line edit,
        // so Enter and Escape act on the list alone. With it hidden they pass through as usual.
        if (event->type() == QEvent::KeyPress && isSuggestionListVisible()) {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Down:
                m_list->setCurrentRow(qMin(m_list->currentRow() + 1, m_list->count() - 1));
                return true;
            case Qt::Key_Up:
                m_list->setCurrentRow(qMax(m_list->currentRow() - 1, 0));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                take(m_list->currentRow());
                return true;
            case Qt::Key_Escape:
                hideSuggestions();
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The list takes no focus, so a click on it leaves the focus here; any other focus
            // change closes it.
            hideSuggestions();
        }
    }
    return FormField::eventFilter(watched, event);
}
