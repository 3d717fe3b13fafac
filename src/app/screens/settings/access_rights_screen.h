#pragma once

#include "models/extra_system_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class AppDropdown;
class BusyButton;
class QCheckBox;

// "/access-rights": the access-rights matrix, eight modules by view, add, edit and delete for one
// of five roles, starting from the role's built-in defaults. The grid replaces the role's saved
// permissions, so the page asks before sending it and reports success only when the server took
// it.
class AccessRightsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AccessRightsScreen(QWidget *parent = nullptr);

    // The built-in grid of a role ("Admin", "Employee", "Customer", "Accountant",
    // "Support Staff"); an unknown role grants nothing.
    static QList<RolePermissionModel> defaultsFor(const QString &role);

private:
    QWidget *buildBody();
    void showRole(const QString &role);
    QCoro::Task<> savePermissions();

    QString m_role = QStringLiteral("Employee");
    QList<RolePermissionModel> m_permissions;
    QList<QList<QCheckBox *>> m_boxes; // per module: view, add, edit, delete
    AppDropdown *m_roleChoice = nullptr;
    BusyButton *m_save = nullptr;
    bool m_saving = false;
};
