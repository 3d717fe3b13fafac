#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

class GeneralSettingProvider;
class LoadFailureBar;
class QRadioButton;
class RecordFormFrame;

// The "CUSTOMER ONBOARDING" tab: whether customers may log in, and whether by e-mail or by mobile
// number. Stored flags read as on when true, 1, "1", "yes" or "true"; they are sent as "yes" or
// "no". Values arrive whenever the store reads them, except a choice the user made. A read that
// failed shows its reason with a retry over the tab, and UPDATE sends nothing until the stored
// choices were read, so that the defaults shown meanwhile are never saved over them.
class CustomerOnboardingTab : public QWidget {
    Q_OBJECT
public:
    CustomerOnboardingTab(GeneralSettingProvider &store, QWidget *parent = nullptr);

private:
    void refresh();
    QCoro::Task<> save();

    QPointer<GeneralSettingProvider> m_store;
    RecordFormFrame *m_frame = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    QRadioButton *m_loginYes = nullptr;
    QRadioButton *m_loginNo = nullptr;
    QRadioButton *m_byEmail = nullptr;
    QRadioButton *m_byMobile = nullptr;
    QSet<QObject *> m_touched;
    bool m_saving = false;
};
