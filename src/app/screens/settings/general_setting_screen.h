#pragma once

#include <QPointer>
#include <QWidget>

class QTabWidget;
class QVBoxLayout;

// "/settings": the garage's general settings in eight tabs (GENERAL, OTHER, ACCESS RIGHTS,
// CUSTOMER ONBOARDING, BUSINESS HOURS, STRIPE, BRANCH, EMAIL), all reading and writing through
// GeneralSettingProvider. The tabs are built once the page sits under the provider scope.
class GeneralSettingScreen : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingScreen(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }

private:
    void afterFirstFrame();

    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QTabWidget> m_tabs;
};
