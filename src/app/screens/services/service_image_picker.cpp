/*
 * Shows a file button, a count and a row of removable chips, all drawn from one list of image
 * paths. Both ways of changing that list, picking more files and clicking a chip, end in
 * refresh(), which rewrites the count and rebuilds the chips from it. Picking runs as a coroutine,
 * so the list changes only once the platform's picker has answered.
 */
#include "screens/services/service_image_picker.h"

#include "core/app_theme.h"
#include "platform/file_picker.h"
#include "platform/plugin_registry.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ServiceImagePicker::ServiceImagePicker(QWidget *parent)
    : QWidget(parent) {
    auto *imageColumn = new QVBoxLayout(this);
    imageColumn->setContentsMargins(0, 0, 0, 0);
    auto *chooseRow = new QHBoxLayout;
    auto *choose = new QPushButton(QStringLiteral("Choose Files"), this);
    choose->setObjectName(QStringLiteral("serviceChooseFiles"));
    choose->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(choose, AppTheme::ButtonStyle::Outlined);
    connect(choose, &QPushButton::clicked, this, [this] { pick(); });
    chooseRow->addWidget(choose);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("serviceFilesCount"));
    chooseRow->addWidget(m_count, 1);
    imageColumn->addLayout(chooseRow);
    m_chips = new QWidget(this);
    auto *chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    // The stretch stays last in the row, so the chips keep to the left.
    chipRow->addStretch(1);
    imageColumn->addWidget(m_chips);
    refresh();
}

void ServiceImagePicker::refresh() {
    m_count->setText(m_images.isEmpty() ? QStringLiteral("No file chosen")
                                        : QStringLiteral("%1 files chosen").arg(m_images.size()));
    auto *row = static_cast<QHBoxLayout *>(m_chips->layout());
    for (QPushButton *chip : m_chips->findChildren<QPushButton *>())
        delete chip;
    int index = 0;
    for (const QString &path : std::as_const(m_images)) {
        // Takes the part after the last slash of either kind: "C:\cars\front.png" has no forward
        // slash, so the second cut yields "front.png".
        QString name = path.section(QLatin1Char('/'), -1);
        name = name.section(QLatin1Char('\\'), -1);
        auto *chip = new QPushButton(name + QStringLiteral("  \u00D7"), m_chips);
        chip->setObjectName(QStringLiteral("serviceImageChip"));
        chip->setToolTip(QStringLiteral("Remove"));
        chip->setCursor(Qt::PointingHandCursor);
        // The navy text of the theme's tags on their light tint (a button's own text is white).
        chip->setStyleSheet(AppTheme::sheet(
            QStringLiteral("QPushButton { background: @primaryTint; color: @primary; border: none;"
                           " border-radius: 10px; padding: 2px 10px; font-size: 12px; }"
                           " QPushButton:hover { background: @avatarTint; }")));
        connect(chip, &QPushButton::clicked, this, [this, path] {
            // The same file picked twice is listed twice; this takes out the first equal entry, so
            // one copy and its chip stay.
            m_images.removeOne(path);
            refresh();
        });
        row->insertWidget(index++, chip);
    }
    m_chips->setVisible(!m_images.isEmpty());
}

QCoro::Task<> ServiceImagePicker::pick() {
    // The picker may answer after the form is gone, so the members are touched only once this
    // guard is found alive.
    QPointer<ServiceImagePicker> self(this);
    FilePicker::Options options;
    options.kind = FilePicker::Kind::Image;
    options.allowMultiple = true;
    const QStringList picked =
        co_await PluginRegistry::instance().filePicker().pickFiles(std::move(options));
    if (!self || picked.isEmpty())
        co_return;
    // Adds to the earlier choice instead of replacing it.
    for (const QString &path : picked)
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            m_images.append(path);
    refresh();
}
