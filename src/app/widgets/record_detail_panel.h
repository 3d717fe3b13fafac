#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QTabWidget;
class QVBoxLayout;
class RecordDetailPanel;

// Everything in which the detail panels of the record kinds differ. The frame does the rest: the
// top bar with its close icon, the load by id, the loading and "Data not available" states and the
// two failure snack bars.
struct RecordDetailKind {
    QString objectName = QStringLiteral("recordDetailPanel");
    QString failedText; // the server gave no detail
    QString errorText;  // the request failed
    std::function<QCoro::Task<std::optional<Json>>(QString id)> load;
    // The bar's title once a detail is held; `givenName` is the list record's name.
    std::function<QString(const Json &detail, const QString &givenName)> title;
    // The body under the bar for a held detail.
    std::function<QWidget *(const Json &detail, RecordDetailPanel *panel)> body;
};

// One tab of a detail body: its title and the page it shows, built when the body is.
struct DetailTab {
    QString title;
    std::function<QWidget *()> build;
};

// A read-only panel of one record, loaded by id when it is created.
//
// Object names for tests: the kind's object name, "panelTitle", "panelClose", "centredProgress",
// "centredText" ("Data not available"), and whatever the kind's body names.
class RecordDetailPanel : public QWidget {
    Q_OBJECT
public:
    RecordDetailPanel(RecordDetailKind kind, QString id, QString givenName,
                      QWidget *parent = nullptr);
    ~RecordDetailPanel() override;

    bool isLoading() const { return m_loading; }
    const std::optional<Json> &detail() const { return m_detail; }

    // Loads (again); a detail loaded earlier stays shown when a reload fails.
    QCoro::Task<> loadData();

    // The tab bar of a detail body (the theme draws it): the tabs in the table's order, named
    // `objectName`.
    static QTabWidget *tabs(const QList<DetailTab> &table, const QString &objectName,
                            QWidget *parent);

private:
    void rebuild();

    RecordDetailKind m_kind;
    QString m_id;
    QString m_givenName;
    bool m_loading = true;
    std::optional<Json> m_detail;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
};
