#pragma once

#include <optional>

// Whether a keyring may answer on the session bus, asked at the very start of the program on a
// thread of its own, so that the question costs the first page nothing. It speaks to the bus
// through the system's D-Bus library directly (Qt's D-Bus connection needs the UI thread to
// finish connecting), on a private connection closed again at once.
namespace KeyringProbe {

// Starts asking, unless no session bus can exist. Call once, on the UI thread.
void begin();

// The answer, waiting for it while the question is on its way; nothing when begin() did not ask
// (or the answer was taken already): the caller then asks itself. Taken once. UI thread.
std::optional<bool> take();

// Asks on the calling thread: whether one of `keyrings` is running on the session bus or can be
// started by it (true as well when the bus cannot tell); false when no bus answers.
bool ask();

} // namespace KeyringProbe
