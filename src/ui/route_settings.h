#pragma once

#include <QString>
#include <any>

// What a named push asks for: the route's name and its argument (empty when none is given).
struct RouteSettings {
    QString name;
    std::any arguments;
};
