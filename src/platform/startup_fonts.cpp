#include "platform/startup_fonts.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace StartupFonts {

namespace {

// Joined at the latest when the program ends, so that a start that stops early (App failing to
// load) does not leave the thread running.
struct Loader {
    std::thread thread;
    bool started = false;

    ~Loader() {
        if (thread.joinable())
            thread.join();
    }
};

Loader &loader() {
    static Loader state;
    return state;
}

} // namespace

void begin() {
    Loader &state = loader();
    if (state.started)
        return;
    state.started = true;
    // fontconfig keeps the configuration it loads as the process's current one; Qt's font
    // database takes that one instead of loading its own.
    state.thread = std::thread([] { FcInit(); });
}

void wait() {
    Loader &state = loader();
    if (state.thread.joinable())
        state.thread.join();
}

} // namespace StartupFonts
