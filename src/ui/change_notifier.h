#pragma once

#include <QObject>

// Base of every state holder: listeners connect to changed() and rebuild.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
