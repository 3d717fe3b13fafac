#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class QLabel;

// The service form's images: "Choose Files" picks any number of pictures (absolute paths only),
// the count shows beside it, and each chosen file is a chip that removes it.
// Object names "serviceChooseFiles", "serviceFilesCount", "serviceImageChip".
class ServiceImagePicker : public QWidget {
public:
    explicit ServiceImagePicker(QWidget *parent = nullptr);

    // The chosen files' paths, in the order chosen.
    const QStringList &images() const { return m_images; }

private:
    void refresh();
    QCoro::Task<> pick();

    QStringList m_images;
    QLabel *m_count = nullptr;
    QWidget *m_chips = nullptr;
};
