#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// Native file picker: returns local paths, an empty list when the user cancels.
class FilePicker {
public:
    enum class Kind { Image, Any };
    struct Options {
        Kind kind = Kind::Any;
        bool allowMultiple = false;
        QString dialogTitle;
    };

    virtual ~FilePicker() = default;
    virtual QCoro::Task<QStringList> pickFiles(Options options) = 0;
    // Shows a local folder in the desktop's file manager; false when it cannot.
    virtual QCoro::Task<bool> revealFolder(QString folder) = 0;
};
