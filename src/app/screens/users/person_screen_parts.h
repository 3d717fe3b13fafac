#pragma once

#include <QString>
#include <optional>

// What only the people screens need of their own.
namespace PersonUi {

// The detail and gender texts: none or empty "-", "0" "Male", "1" "Female", "2" "Other"; "m"/"f"
// and the words "male"/"female"/"other" in any case as "Male"/"Female"/"Other"; anything else as
// stored.
QString formatGender(const std::optional<QString> &gender);

} // namespace PersonUi
