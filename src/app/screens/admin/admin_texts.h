#pragma once

#include "widgets/record_list_page.h"

// The administration pages' shared texts: one "Are You Sure?" question serves every delete.
namespace AdminTexts {

// "Are You Sure?", "You will not be able to recover this data afterwards!", "Yes, delete!", with
// the done and failed texts of the page.
RecordListKind::DeleteTexts deleteTexts(const QString &done, const QString &failed);

} // namespace AdminTexts
