// The process-wide request to stop, raised by Ctrl+C (SIGINT) or SIGTERM from the moment the
// handlers are installed. The frame loop turns it into an orderly quit; long work before the
// first frame (a large scene load) checks it between objects and gives up, so a stop is never
// held back until the first frame.
#pragma once

namespace engine {

struct StopRequest {
    static void InstallSignalHandlers();  // SIGINT and SIGTERM set the request
    static bool pending();                // a stop was asked for
    static int signal();                  // the signal that asked for it; 0 when none
    static const char* signalName();      // "SIGINT", "SIGTERM"; "" when none
    static int count();                   // stops asked for so far: a second one is news too
    static void Clear();                  // for tests that raise a signal on purpose
};

}  // namespace engine
