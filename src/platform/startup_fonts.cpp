#include "platform/startup_fonts.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <future>
#include <thread>

namespace StartupFonts {

namespace {

// Joined at the latest when the program ends, so that a start that stops early (App failing to
// load) does not leave the thread running.
struct Loader {
    std::thread thread;
    bool started = false;
    // Whether the font database may be filled too: only once the application object exists.
    std::promise<bool> application;
    bool told = false;

    void tell(bool exists) {
        if (told)
            return;
        told = true;
        application.set_value(exists);
    }

    ~Loader() {
        tell(false);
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
    state.thread = std::thread([application = state.application.get_future()]() mutable {
        FcInit();
        // Qt's font database reads the fonts' list from that configuration when it is first
        // used, wherever that is; here it is filled before the first page asks.
        if (application.get())
            QFontDatabase::hasFamily(QString());
    });
}

void applicationReady() {
    loader().tell(true);
}

void wait() {
    Loader &state = loader();
    state.tell(false);
    if (state.thread.joinable())
        state.thread.join();
}

} // namespace StartupFonts
