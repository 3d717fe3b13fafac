#pragma once

#include <nlohmann/json.hpp>

// Every JSON value in the program keeps the server's key order.
using Json = nlohmann::ordered_json;
