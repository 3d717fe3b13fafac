#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The floating message pill of the application: a rounded pill in the colour of the message's
// kind with a white icon and the white text, shown for two seconds in place of any other.
class AppSnackBar {
public:
    enum class Type { Error, Success, Info };

    static constexpr int durationMs = 2000;

    // `isError` wins over `isSuccess`; neither gives the information pill.
    static void show(QWidget *context, const QString &message, bool isError = false,
                     bool isSuccess = false);
    static void show(QWidget *context, const QString &message, Type type);

    static Type typeFor(bool isError, bool isSuccess);
    static QColor colorFor(Type type);
};
