#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

class GeneralSettingProvider;
class LoadFailureBar;
class QVBoxLayout;

// The ACCESS RIGHTS tab: the roles the server returns, each an expandable card of its permission
// flags, saved one role at a time. A role without a whole-number id cannot be saved and offers no
// "Save Permissions". Ticks live in the store until its access rights are read again.
class AccessRightsTab : public QWidget {
    Q_OBJECT
public:
    AccessRightsTab(GeneralSettingProvider &store, QWidget *parent = nullptr);

    // "view_customer" -> "VIEW CUSTOMER"
    static QString labelOf(const QString &key);

private:
    void refresh();
    void rebuild();
    QWidget *roleCard(int index, QWidget *parent);
    QCoro::Task<> save(qint64 roleId);

    QPointer<GeneralSettingProvider> m_store;
    LoadFailureBar *m_failureBar = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_column = nullptr;
    QSet<int> m_open; // the cards the user opened
    quint64 m_shownRevision = ~quint64(0);
    bool m_shownLoading = false;
    bool m_shownFailure = false;
    bool m_ownEdit = false;
};
