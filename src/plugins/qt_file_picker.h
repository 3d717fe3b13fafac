#pragma once

#include "platform/file_picker.h"

class QtFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickFiles(Options options) override;
    // Through the desktop's handler of local folders (never a shell).
    QCoro::Task<bool> revealFolder(QString folder) override;
};
