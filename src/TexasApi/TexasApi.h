// TexasApi: the client's entry. run loads the start-up configuration (every module in the fixed
// order), loads the start-up module, starts the 30 s memory collection unless this process already
// runs it, and calls enterScene under the error trap. The same entry runs again, in the same process,
// after a hot update. The error handler serves the start-up call and every error that escapes a
// callback of the frame loop (the engine traps each timer, action, bus handler, socket and HTTP
// delivery and the frame callback, and hands what it caught here): it prints the error between rules
// of hyphens with the current stack trace and hands the report to the platform bridge, once per
// error; the frame goes on. A start-up that fails while an update is installed starts again with the
// update it replaced, else with the shipped resources (UpdateRoot). Frame-loop thread only.
#pragma once

#include <functional>
#include <string>

class TexasApi {
public:
    static constexpr const char* TAG = "TexasApi";
    static constexpr float COLLECT_SECONDS = 30.f;

    // The entry; false when start-up failed (the error was already printed and reported).
    static bool run();
    // Whether the last run took an update root away because a start-up with it failed.
    static bool fellBack();
    // One start-up with the files as they are; false when it failed.
    static bool start();

    // Makes handleError the engine's error handler (run does it first).
    static void installErrorHandler();
    // Runs fn under the trap; false when something escaped it.
    static bool guard(const std::function<void()>& fn);
    // Prints and reports one error text.
    static void handleError(const std::string& what);
    // The current stack, one frame a line.
    static std::string stackTrace();
    // The memory in use, in kilobytes, after giving back what is unused.
    static long collectMemory();
    // Whether the memory-collection timer is scheduled.
    static bool collectorRunning();
};
