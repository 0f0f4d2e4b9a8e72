/*
 * Parses and describes the command-line limits from one table. Each row holds a flag's name, its
 * help text, a setter with the flag's own range check and a getter that prints the current value.
 * Lookup, setting and help all walk that table, so a new limit needs a row here and a field in
 * Limits. Setting runs the checks common to all flags first, and the row's setter relies on them.
 */
#include "server/config/Limits.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

namespace srv {

namespace {

// One row of the table. The setter returns false to refuse a number and then leaves the limit as
// it was.
struct Flag {
    const char* name;
    const char* value; // what the help calls the value
    const char* help;
    // Sets the limit from a number already checked to be finite and not negative.
    std::function<bool(Limits&, double)> set;
    // Takes the Limits to read, so the help can print the defaults from a fresh object rather than
    // the values in force.
    std::function<std::string(const Limits&)> current;
};

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
template <typename T> std::string shown(T v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Built on the first call and kept for the life of the process, so the pointers that find returns
// stay valid. The setters chain with &&: the assignment is reached only when the range test before
// it holds, and the comma operator then makes the result true.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--output-limit", "BYTES", "output queued for a connection that does not read before it is closed",
         [](Limits& l, double v) { return v >= 1 && (l.outputLimit = static_cast<std::size_t>(v), true); },
         [](const Limits& l) { return shown(l.outputLimit); }},
        {"--signin-deadline", "S", "seconds a connection may stay open without signing in, 0 for none",
         [](Limits& l, double v) { return (l.signInDeadline = v, true); },
         [](const Limits& l) { return shown(l.signInDeadline); }},
        {"--frame-deadline", "S", "seconds a frame may stay half received, 0 for none",
         [](Limits& l, double v) { return (l.frameDeadline = v, true); },
         [](const Limits& l) { return shown(l.frameDeadline); }},
        {"--signin-input-limit", "BYTES", "bytes held from a connection that has not signed in",
         [](Limits& l, double v) {
             // No whole-number test here: the cast drops a fraction, so 1000.7 stores 1000.
             return v >= 1 && (l.signInInputLimit = static_cast<std::size_t>(v), true);
         },
         [](const Limits& l) { return shown(l.signInInputLimit); }},
        {"--accept-pause", "S", "seconds accepting pauses after a failed accept (out of descriptors)",
         [](Limits& l, double v) { return v > 0 && (l.acceptPause = v, true); },
         [](const Limits& l) { return shown(l.acceptPause); }},
        {"--desks-per-account", "N", "desks one account may have open at once",
         [](Limits& l, double v) {
             // The floor comparison refuses fractions: 2.5 has floor 2 and fails, while 20 passes.
             // The upper bound of a million keeps the cast inside int.
             return v >= 1 && v <= 1e6 && v == std::floor(v) &&
                    (l.desksPerAccount = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.desksPerAccount); }},
        {"--missed-turns", "N",
         "turns in a row a seated player may let run out before standing up, 0 for no limit",
         [](Limits& l, double v) {
             // Zero is let through as the value for no limit; negative numbers have been refused
             // before the setter runs.
             return v <= 1e6 && v == std::floor(v) && (l.missedTurns = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.missedTurns); }},
        // --- the room owner's controls: limit flags ---
        // --- end of the room owner's controls ---
        // --- the player card and invitations: limit flags ---
        // --- end of the player card and invitations ---
        // --- chat and voice: limit flags ---
        {"--voice-upload-limit", "BYTES", "bytes one uploaded voice clip may hold",
         [](Limits& l, double v) {
             // The ceiling is 64 MiB, 67108864 bytes, and that exact number is still accepted.
             return v >= 1 && v <= 64.0 * 1024 * 1024 && v == std::floor(v) &&
                    (l.voiceUploadLimit = static_cast<std::size_t>(v), true);
         },
         [](const Limits& l) { return shown(l.voiceUploadLimit); }},
        // --- end of chat and voice ---
        // --- the statistics and records: limit flags ---
        // --- end of the statistics and records ---
        // --- the all-in options: limit flags ---
        // --- end of the all-in options ---
        // --- table faults: limit flags ---
        // --- end of table faults ---
        // --- reliability: limit flags ---
        {"--web-connections", "N", "connections the web host serves at once (more wait)",
         [](Limits& l, double v) {
             // At least one connection, since zero has no special meaning for this flag; 4096 is
             // the highest accepted.
             return v >= 1 && v <= 4096 && v == std::floor(v) &&
                    (l.webConnections = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.webConnections); }},
        {"--web-read-deadline", "S", "seconds the web host waits for the bytes of a request",
         [](Limits& l, double v) { return v > 0 && (l.webReadDeadline = v, true); },
         [](const Limits& l) { return shown(l.webReadDeadline); }},
        {"--web-keep-alive", "N", "requests one kept-alive web connection may make",
         [](Limits& l, double v) {
             return v >= 1 && v <= 1e6 && v == std::floor(v) && (l.webKeepAlive = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.webKeepAlive); }},
        {"--log-lines", "N", "log lines a second one connection may cause, 0 for no bound",
         [](Limits& l, double v) {
             // Zero passes and stands for no bound, unlike the keep-alive count above, which
             // starts at 1.
             return v <= 1e6 && v == std::floor(v) && (l.logLinesPerSecond = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.logLinesPerSecond); }},
        {"--ready-misses", "N",
         "hands running a seated player may send no ready notice before the next hands stop waiting "
         "for it, 0 for always waiting",
         [](Limits& l, double v) {
             return v <= 1e6 && v == std::floor(v) && (l.readyMisses = static_cast<int>(v), true);
         },
         [](const Limits& l) { return shown(l.readyMisses); }},
        // --- end of reliability ---
    };
    return table;
}

// A linear search by exact name, dashes included; null when no row matches.
const Flag* find(const std::string& name) {
    for (const Flag& f : flags()) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

bool Limits::isFlag(const std::string& flag) {
    return find(flag) != nullptr;
}

bool Limits::set(const std::string& flag, const std::string& value, std::string& error) {
    const Flag* f = find(flag);
    double v = 0;
    std::size_t used = 0;
    try {
        // `used` receives how many characters were converted, which is compared with the whole
        // length below: "30s" converts 2 of 3 characters and is refused.
        v = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The order matters: the null test guards the later use of f, and the finite, sign and size
    // tests come before the setter, whose casts would be undefined for NaN or numbers out of
    // range. "inf" and "nan" parse as doubles, hence isfinite.
    if (!f || used != value.size() || !std::isfinite(v) || v < 0 || v > 1e15 || !f->set(*this, v)) {
        error = "bad value for " + flag + ": " + value;
        return false;
    }
    return true;
}

std::string Limits::help() {
    const Limits defaults;
    std::string out;
    for (const Flag& f : flags()) {
        std::string head = std::string("  ") + f.name + " " + f.value;
        // Pads the flag and its value name to 30 columns so the descriptions line up: "
        // --output-limit BYTES" has 22 characters and gets 8 spaces. A head of 30 or more still
        // gets one space.
        head.resize(std::max<std::size_t>(head.size() + 1, 30), ' ');
        out += head + f.help + " (default " + f.current(defaults) + ")\n";
    }
    return out;
}

} // namespace srv
