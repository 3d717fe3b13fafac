#pragma once

#include "money/money.h"

#include <nlohmann/json.hpp>

#include <optional>

// Money in the backend's records, through the one money library: an amount a record or a request
// holds (a JSON number, or a number sent as text) as whole paise or as the exact decimal it was
// written as, and paise written back as a JSON number. Every sum, discount, tax and balance the
// routes work out is in paise; no route rounds a double of its own.
namespace MoneyJson {

// The amount to the paisa, halves away from zero on the decimal it was written as ("84.50",
// 4.225); 0 for anything else.
Money::Paise paise(const nlohmann::ordered_json &value);
// The amount in paise when it is one to the paisa: a number, or a number sent as text, with at
// most two decimals of value (12.340 is 1234; 12.345 and 100.0049 are none, never rounded).
std::optional<Money::Paise> exact(const nlohmann::ordered_json &value);
// The exact decimal a rate or a quantity was written as (3.33 is 333/100); 0 for anything else.
Money::Decimal decimal(const nlohmann::ordered_json &value);
// Paise as the JSON number a record holds (2794.73).
nlohmann::ordered_json number(Money::Paise paise);

} // namespace MoneyJson
