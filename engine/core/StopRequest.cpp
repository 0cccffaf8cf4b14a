/*
 * Keeps the stop signal in one flag that the handler writes and the program polls, so nothing else
 * happens inside the handler.
 */
#include "engine/core/StopRequest.h"

#include <csignal>

namespace engine {

namespace {
// Only a lock-free flag may be written from a handler.
volatile std::sig_atomic_t gotSignal = 0;
// A later signal overwrites an earlier one, so signal() reports the latest.
void OnSignal(int sig) { gotSignal = sig; }
}  // namespace

void StopRequest::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool StopRequest::pending() { return gotSignal != 0; }

int StopRequest::signal() { return gotSignal; }

const char* StopRequest::signalName() {
    switch (gotSignal) {
        case 0: return "";
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
    }
    return "a signal";
}

void StopRequest::Clear() { gotSignal = 0; }

}  // namespace engine
