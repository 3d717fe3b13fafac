#pragma once

#include "platform/file_picker.h"

class QtFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickFiles(Options options) override;
};
