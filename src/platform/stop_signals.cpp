#include "platform/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace engine {
namespace {
// The one piece of process state outside the services context: a signal handler may touch nothing
// else.
volatile std::sig_atomic_t gStop = 0;

extern "C" void raiseStopFlag(int signal) { gStop = signal; }
}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = raiseStopFlag;
  sigemptyset(&action.sa_mask);
  // Interrupted waits go on by themselves; the loops look at the flag between frames.
  action.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}

int stopSignal() { return gStop; }

void clearStopSignal() { gStop = 0; }

std::string signalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

}  // namespace engine
