#pragma once

#include "records/lists/record_list_page.h"

class QColor;
class QWidget;

// The administration pages' shared pieces: one "Are You Sure?" question serves every delete.
namespace AdminTexts {

// A heading at the left: the icon (16 pixels, `iconColour`), 6 pixels, the title in bold.
QWidget *iconHeading(const QString &iconName, const QColor &iconColour, const QString &title,
                     int titlePixels, QWidget *parent);

// "Are You Sure?", "You will not be able to recover this data afterwards!", "Yes, delete!", with
// the done and failed texts of the page.
RecordListKind::DeleteTexts deleteTexts(const QString &done, const QString &failed);

} // namespace AdminTexts
