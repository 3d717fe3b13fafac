#pragma once

#include <QObject>
#include <functional>
#include <vector>

// Lets each area's executable hold several Qt Test classes: each file registers its class with
// KESTROVE_TEST and the shared main runs them all, or, in an executable several areas share, those
// of the area named in KESTROVE_TEST_AREA (known by the folder of the file that registered them).
namespace TestRegistry {
using Factory = std::function<QObject *()>;
struct Entry {
    const char *name;
    const char *file;
    Factory factory;
};
std::vector<Entry> &tests();
int add(const char *name, const char *file, Factory factory);
} // namespace TestRegistry

#define KESTROVE_TEST(Class)                                                                       \
    static const int kestroveTestRegistered_##Class =                                              \
        TestRegistry::add(#Class, __FILE__, [] { return static_cast<QObject *>(new Class); });
