#pragma once

#include "core/app_theme.h"
#include "widgets/record_ui.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// The people screens' own pieces (the gender text and the list rows' avatar, icon and text, and
// chip) and, under their earlier names, the record screens' shared ones.
namespace PersonUi {

using RecordUi::centredProgress;
using RecordUi::centredText;
using RecordUi::confirmDialog;
using RecordUi::ConfirmTexts;
using RecordUi::divider;
using RecordUi::fileNameOf;
using RecordUi::flatCard;
using RecordUi::infoRow;
using RecordUi::initialOf;
using RecordUi::labelValue;
using RecordUi::panelOptions;
using RecordUi::panelTopBar;
using RecordUi::sectionHeader;
using RecordUi::showFailure;
using RecordUi::showPlain;
using RecordUi::showSuccess;
using RecordUi::spinner;
using RecordUi::stackedValue;

// The theme's colours under the names these screens use.
inline constexpr QColor navy = AppTheme::primary;
inline constexpr QColor successGreen = AppTheme::success;
inline constexpr QColor failureRed = AppTheme::error;
inline constexpr QColor pageBackground = AppTheme::pageBackground;
inline constexpr QColor darkText = AppTheme::appBarForeground;
inline constexpr QColor greyText = AppTheme::label;
inline constexpr QColor avatarBlue = AppTheme::avatarTint;
inline constexpr QColor headerBand = AppTheme::headerBand;
inline constexpr QColor cardBorder = AppTheme::cardBorder;

// The detail and gender texts: none or empty "-", "0" "Male", "1" "Female", "2" "Other", "m"/"f"
// in either case "Male"/"Female", anything else as stored.
QString formatGender(const std::optional<QString> &gender);

// A round avatar: the picture at `imageUrl` when it begins with "http", else `letter` in bold
// navy on `background`.
QWidget *avatar(const QString &letter, int diameter, const QColor &background,
                const QString &imageUrl = QString(), qreal letterPointSize = 0,
                QWidget *parent = nullptr);

// An icon followed by a text, on one line.
QWidget *iconText(const QString &iconName, const QString &text, const QColor &colour,
                  QWidget *parent = nullptr, const QString &objectName = QString());

// A small rounded tag (chip).
QLabel *chip(const QString &text, const QColor &background, const QColor &foreground,
             QWidget *parent = nullptr);

} // namespace PersonUi
