#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class AppTextField;
class BusyButton;
class GeneralSettingProvider;

// The STRIPE tab: the payment gateway's keys as the server holds them, read-only. The secret key
// never reaches the client: its field shows a fixed mask when one is set.
class StripeTab : public QWidget {
    Q_OBJECT
public:
    StripeTab(GeneralSettingProvider &store, QWidget *parent = nullptr);

private:
    void refresh();

    QPointer<GeneralSettingProvider> m_store;
    AppTextField *m_publishableKey = nullptr;
    AppTextField *m_secretKey = nullptr;
};

// The EMAIL tab: the outgoing mail settings as the server holds them, read-only (the password as
// a fixed mask when one is set), and a test e-mail to a typed address.
class EmailTab : public QWidget {
    Q_OBJECT
public:
    EmailTab(GeneralSettingProvider &store, QWidget *parent = nullptr);

private:
    void refresh();
    QCoro::Task<> sendTestEmail();

    QPointer<GeneralSettingProvider> m_store;
    QList<AppTextField *> m_fields; // in the order of the rows
    AppTextField *m_testAddress = nullptr;
    BusyButton *m_send = nullptr;
    bool m_sending = false;
};
