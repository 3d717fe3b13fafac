/*
 * Reads a JSON number or numeric text through one helper; the public readers differ in what they
 * make of a value that cannot be read: zero, or nothing in the case of `exact`.
 */
#include "money_json.h"

namespace MoneyJson {

namespace {
std::optional<Money::Decimal> writtenDecimal(const nlohmann::ordered_json &value) {
    std::optional<Money::Decimal> read;
    // Whole numbers go through their text, so a large one loses no digits in a double.
    if (value.is_number_integer())
        read = Money::decimal(std::to_string(value.get<std::int64_t>()));
    else if (value.is_number())
        read = Money::decimal(value.get<double>());
    else if (value.is_string())
        read = Money::decimal(value.get<std::string>());
    return read;
}
} // namespace

Money::Decimal decimal(const nlohmann::ordered_json &value) {
    return writtenDecimal(value).value_or(Money::Decimal{});
}

std::optional<Money::Paise> exact(const nlohmann::ordered_json &value) {
    const std::optional<Money::Decimal> read = writtenDecimal(value);
    return read ? Money::exact(*read) : std::nullopt;
}

Money::Paise paise(const nlohmann::ordered_json &value) {
    return Money::rounded(decimal(value)).value_or(0);
}

nlohmann::ordered_json number(Money::Paise paise) {
    return Money::number(paise);
}

} // namespace MoneyJson
