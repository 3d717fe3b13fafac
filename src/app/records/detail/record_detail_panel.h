#pragma once

// The typed detail of one record: a record type describes its detail as a RecordDetailKind<T>
// (the look while loading and on failure, the load by id through its service or holder, the bar's
// title, the header and the tab table of DetailTab) and RecordDetailPanel does the rest: the load
// (latest wins, dropped once the panel is gone), the loading and "Data not available" states, the
// failure snack bars, the top bar with its close icon and the tabs. Examples:
// screens/users/person_detail_panel.* (people) and screens/vehicles/vehicle_detail_screen.cpp.

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>
#include <utility>

class NetworkImageView;
class QGridLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class RecordDetailPanel;
class RecordTableView;

// One tab of a detail: its title and the page it shows, built when the tabs are; and the pieces
// the tabs of several record types show alike.
struct DetailTab {
    QString title;
    std::function<QWidget *()> build;
    // In place of `build`: makes the page under `parent` (where the tab widget keeps its pages)
    // from the start. A page of tables made apart is styled again, widget by widget, when it
    // joins a window with a style sheet: tens of milliseconds for the reports' tabs.
    std::function<QWidget *(QWidget *parent)> buildUnder = {};

    // A grey caption over a bold value that wraps, the value named "info_" and the caption
    // (spaces as "_", without "." and "-"); in `valueColour` where given, else the text colour.
    static QWidget *labelOverValue(const QString &label, const QString &value, QWidget *parent,
                                   const QColor &valueColour = QColor());
    // The record's picture at `source` (none: a placeholder icon), 300 pixels high, whole.
    static NetworkImageView *picture(const QString &objectName, const QString &source,
                                     QWidget *parent);
    // A table of rows on a tab that scrolls down: as tall as its rows of `rowHeight`, with room
    // for the sideways scroll bar only while the panel is too narrow for its columns; its heading
    // row semi-bold on `headingColour`.
    static void fitRows(RecordTableView *table, int rowHeight, int rows,
                        const QColor &headingColour);

    // A card of the record's further entries beside its picture ("moreInfoCard"): a flat card,
    // its heading `title` in bold and under it the grid the caller fills, its cells
    // `columnSpacing` and `rowSpacing` apart, its two columns sharing the width as
    // `firstStretch` to `secondStretch`.
    struct InfoCard {
        QWidget *card;
        QLabel *heading;
        QVBoxLayout *column;
        QGridLayout *grid;
    };
    static InfoCard infoCard(const QString &title, int columnSpacing, int rowSpacing,
                             int firstStretch, int secondStretch, QWidget *parent);
};

// How a detail panel looks while it loads and when the load fails. The defaults are the people's
// panels; a record type whose screen has always looked otherwise says so here.
struct RecordDetailLook {
    QString objectName = QStringLiteral("recordDetailPanel");
    QString failedText; // a snack bar when the server gave no detail; none when empty
    QString errorText;  // a snack bar when the request failed; none when empty
    // The failure state: the bar's title (empty: the list record's name) and the line under it.
    QString failureTitle;
    QString failureText = QStringLiteral("Data not available");
    // The top bar with the list record's name above the spinner while loading.
    bool barWhileLoading = true;
    enum class Background {
        Page,  // the page background (palette)
        White, // white, through a style sheet on the panel alone
    };
    Background background = Background::Page;
    // The load starts on the event loop's next turn rather than with the panel: for a loader that
    // finds its holder above the panel, as a routed page is put under the provider scope only
    // after it is built.
    bool loadWhenPlaced = false;
};

// A record type's detail panel, typed by the detail `T` its loader gives (a service's or a
// holder's detail call). The frame does the rest: the load by id, the loading and failure states,
// the failure snack bars, the top bar with its close icon, and the body laid out as the header
// over the tab table.
//
// A record type fills one of these (screens/users/customer_screens.cpp,
// screens/vehicles/vehicle_detail_screen.cpp) and its screen derives from RecordDetailPanel.
template <typename T> struct RecordDetailKind {
    RecordDetailLook look;
    // The detail of the record with that id, or none. `panel` is the panel asking, for a loader
    // that finds its holder above it (with `look.loadWhenPlaced`).
    std::function<QCoro::Task<std::optional<T>>(QString id, QWidget *panel)> load;
    // The bar's title over a held detail (`givenName`: the list record's name). None: no bar, the
    // header carries its own close.
    std::function<QString(const T &detail, const QString &givenName)> title;
    // Above the tabs; none: the tabs alone.
    std::function<QWidget *(const T &detail, RecordDetailPanel *panel)> header;
    bool dividerUnderHeader = false;
    QString bodyName; // the object name of the body (header and tabs)
    QString tabsName; // the object name of the tab widget
    // One tab with an empty title: its page alone, without a tab bar.
    std::function<QList<DetailTab>(const T &detail, RecordDetailPanel *panel)> tabs;
};

// A read-only panel of one record, loaded by id when it is created (or, with
// `look.loadWhenPlaced`, once it is placed). An answer is applied only while the panel is open
// and only for its latest load.
//
// Object names for tests: the look's object name, "panelTitle", "panelClose", "centredProgress",
// "centredText" (the failure line), the kind's body and tabs names, and whatever its header and
// tabs name.
class RecordDetailPanel : public QWidget {
    Q_OBJECT
public:
    template <typename T>
    RecordDetailPanel(RecordDetailKind<T> kind, QString id, QString givenName,
                      QWidget *parent = nullptr)
        : RecordDetailPanel(erase(std::move(kind)), std::move(id), std::move(givenName), parent) {}
    ~RecordDetailPanel() override;

    bool isLoading() const { return m_loading; }
    bool hasDetail() const { return m_detail.has_value(); }
    // The detail held, null while none is (or when it is not a `T`).
    template <typename T> const T *detail() const { return std::any_cast<T>(&m_detail); }

    // Loads (again); a detail loaded earlier stays shown when a reload fails.
    QCoro::Task<> loadData();

    // The tab bar of a detail body (the theme draws it): the tabs in the table's order, named
    // `objectName`.
    static QTabWidget *tabs(const QList<DetailTab> &table, const QString &objectName,
                            QWidget *parent);

private:
    // The kind with its detail type taken out: the detail travels as std::any.
    struct Erased {
        RecordDetailLook look;
        std::function<QCoro::Task<std::optional<std::any>>(QString id, QWidget *panel)> load;
        std::function<QString(const std::any &detail, const QString &givenName)> title;
        std::function<QWidget *(const std::any &detail, RecordDetailPanel *panel)> header;
        bool dividerUnderHeader = false;
        QString bodyName;
        QString tabsName;
        std::function<QList<DetailTab>(const std::any &detail, RecordDetailPanel *panel)> tabs;
    };

    RecordDetailPanel(Erased kind, QString id, QString givenName, QWidget *parent);

    template <typename T>
    using Loader = std::function<QCoro::Task<std::optional<T>>(QString id, QWidget *panel)>;

    template <typename T>
    static QCoro::Task<std::optional<std::any>> loadAny(Loader<T> load, QString id,
                                                        QWidget *panel) {
        QCoro::Task<std::optional<T>> pending = load(std::move(id), panel);
        std::optional<T> answer = co_await std::move(pending);
        if (!answer)
            co_return std::nullopt;
        co_return std::any(std::move(*answer));
    }

    template <typename T> static Erased erase(RecordDetailKind<T> kind) {
        Erased erased;
        erased.look = std::move(kind.look);
        erased.load = [load = std::move(kind.load)](QString id, QWidget *panel) {
            return loadAny<T>(load, std::move(id), panel);
        };
        if (kind.title)
            erased.title = [title = std::move(kind.title)](const std::any &detail,
                                                           const QString &givenName) {
                return title(*std::any_cast<T>(&detail), givenName);
            };
        if (kind.header)
            erased.header = [header = std::move(kind.header)](const std::any &detail,
                                                              RecordDetailPanel *panel) {
                return header(*std::any_cast<T>(&detail), panel);
            };
        erased.dividerUnderHeader = kind.dividerUnderHeader;
        erased.bodyName = std::move(kind.bodyName);
        erased.tabsName = std::move(kind.tabsName);
        erased.tabs = [tabs = std::move(kind.tabs)](const std::any &detail,
                                                    RecordDetailPanel *panel) {
            return tabs ? tabs(*std::any_cast<T>(&detail), panel) : QList<DetailTab>();
        };
        return erased;
    }

    void rebuild();
    QWidget *body(QWidget *parent);

    Erased m_kind;
    QString m_id;
    QString m_givenName;
    bool m_loading = true;
    int m_lastLoad = 0; // the latest load's number: only its answer is applied
    std::any m_detail;  // empty while no detail is held
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};
