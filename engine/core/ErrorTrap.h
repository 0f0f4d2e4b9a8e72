// ErrorTrap: runs one frame-loop callback so that an error it throws ends only that callback. The
// scheduler, the action manager, the frame loop's frame callback, the socket library's and the HTTP
// client's deliveries and the event bus each run every callback through it, so one throwing timer,
// action, handler or answer never skips the rest of the frame.
//
// What is caught goes to the handler the application installs (setHandler: it prints and reports
// the error); with no handler it is written to stderr. The handler runs once per error, inside the
// catch, and itself never throws out of the trap. Header-only, so every engine component (the
// services too, which link nothing of the core) and native/ use the one trap. Frame-loop thread only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace eng {

class ErrorTrap {
public:
    static constexpr const char* TAG = "ErrorTrap";
    using Handler = std::function<void(const std::string& what)>;

    // Replaces the handler; an empty one restores the stderr line.
    static void setHandler(Handler h) { handler() = std::move(h); }
    // Errors reported since the process started.
    static std::size_t count() { return reported(); }

    // Hands one error to the handler.
    static void report(const std::string& what) noexcept {
        ++reported();
        try {
            // A copy: the handler may replace itself.
            const Handler h = handler();
            if (h) {
                h(what);
                return;
            }
        } catch (...) {
            std::fprintf(stderr, "[%s] the error handler failed on: %s\n", TAG, what.c_str());
            return;
        }
        std::fprintf(stderr, "[%s] error in a frame-loop callback: %s\n", TAG, what.c_str());
    }

    // Runs fn; true when it returned, false when it threw (the error was reported).
    template <class F> static bool run(F&& fn) noexcept {
        try {
            std::forward<F>(fn)();
            return true;
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown error");
        }
        return false;
    }

private:
    static Handler& handler() {
        static Handler h;
        return h;
    }
    static std::size_t& reported() {
        static std::size_t n = 0;
        return n;
    }
};

} // namespace eng
