#include "engine/core/StopRequest.h"

#include <csignal>

namespace engine {

namespace {
// Only a lock-free flag may be written from a handler.
volatile std::sig_atomic_t gotSignal = 0;
volatile std::sig_atomic_t gotCount = 0;
void OnSignal(int sig) {
    gotSignal = sig;
    gotCount = gotCount + 1;  // the handler is the only writer
}
}  // namespace

void StopRequest::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool StopRequest::pending() { return gotSignal != 0; }

int StopRequest::signal() { return gotSignal; }

const char* StopRequest::signalName() {
    switch (gotSignal) {
        case 0:
            return "";
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
    }
    return "a signal";
}

int StopRequest::count() { return gotCount; }

void StopRequest::Clear() {
    gotSignal = 0;
    gotCount = 0;
}

}  // namespace engine
