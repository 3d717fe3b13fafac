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
};
