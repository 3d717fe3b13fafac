#pragma once

#include <QObject>
#include <functional>
#include <vector>

// Lets each area's executable hold several Qt Test classes: each file registers its class with
// KESTROVE_TEST and the shared main runs them all.
namespace TestRegistry {
using Factory = std::function<QObject *()>;
std::vector<std::pair<const char *, Factory>> &tests();
int add(const char *name, Factory factory);
} // namespace TestRegistry

#define KESTROVE_TEST(Class)                                                                       \
    static const int kestroveTestRegistered_##Class =                                              \
        TestRegistry::add(#Class, [] { return static_cast<QObject *>(new Class); });
