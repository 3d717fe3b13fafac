#pragma once

#include <QString>

// The API base chosen when the program was built (the KESTROVE_API_BASE build setting).
QString builtInApiBase();
