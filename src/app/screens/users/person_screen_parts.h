#pragma once

#include <QString>
#include <optional>

// What only the people screens need of their own.
namespace PersonUi {

// The detail and gender texts: none or empty "-", "0" "Male", "1" "Female", "2" "Other", "m"/"f"
// in either case "Male"/"Female", anything else as stored.
QString formatGender(const std::optional<QString> &gender);

} // namespace PersonUi
