#pragma once
// TERM, INT and HUP as the game hears them: a logout, a Ctrl-C, a closed terminal. Once caught,
// each only raises a flag that the loops look at between frames, so that a window quits without
// asking (every piece of progress is stored as it is made) and a headless run finishes its frame,
// writes its trace out whole and says what it had done.
#include <string>

namespace engine {

// From now on TERM, INT and HUP raise the flag instead of ending the process.
void catchStopSignals();
// The signal that asked the process to stop, or 0.
int stopSignal();
// "SIGTERM", "SIGINT", "SIGHUP" (or "signal N").
std::string signalName(int signal);
// Lowers the flag again (tests).
void clearStopSignal();

}  // namespace engine
