// The limits that keep texas-server standing under load and abuse: how much output may wait for a
// connection that does not read, how long a connection may stay without signing in or with a frame
// half sent, how much it may send before it signs in, how long accepting pauses when descriptors
// run out, how many desks one account may hold open, and how many turns in a row a seated player
// may let run out. Each is a command-line flag; the table in Limits.cpp gives its name, default
// and help line once. Plain value, copied into the server's settings at start-up.
#pragma once

#include <cstddef>
#include <string>

namespace srv {

struct Limits {
    static constexpr const char* TAG = "Limits";

    std::size_t outputLimit = 1024 * 1024;    // bytes queued for one connection before it is closed
    double signInDeadline = 30;               // seconds from connecting to signing in (0: none)
    double frameDeadline = 20;                // seconds a frame may stay incomplete (0: none)
    std::size_t signInInputLimit = 64 * 1024; // bytes held from a connection that has not signed in
    double acceptPause = 0.5;                 // seconds accepting pauses after a failed accept
    int desksPerAccount = 20;                 // desks one account may have open at once
    int missedTurns = 3;                      // turns in a row a seated player may miss (0: any)

    // --- the room owner's controls: limits ---
    // --- end of the room owner's controls ---
    // --- the player card and invitations: limits ---
    // --- end of the player card and invitations ---
    // --- chat and voice: limits ---
    std::size_t voiceUploadLimit = 256 * 1024; // bytes of one uploaded voice clip
    // --- end of chat and voice ---
    // --- the statistics and records: limits ---
    // --- end of the statistics and records ---
    // --- the all-in options: limits ---
    // --- end of the all-in options ---
    // --- table faults: limits ---
    // --- end of table faults ---
    // --- reliability: limits ---
    int webConnections = 256;   // connections the web host serves at once
    double webReadDeadline = 5; // seconds the web host waits for a request's bytes
    int webKeepAlive = 100;     // requests one kept-alive web connection may make
    int logLinesPerSecond = 20; // log lines one connection may cause each second (0: any)
    int readyMisses = 3;        // hands running without the ready notice before it is not awaited (0: always)
    // --- end of reliability ---

    // Sets the limit of command-line flag `flag` from `value`. False, with `error` set, when the
    // value is not a number in range; flags that are not limits are not for this (see isFlag).
    bool set(const std::string& flag, const std::string& value, std::string& error);
    static bool isFlag(const std::string& flag);
    // One help line per flag with its default, as `texas-server --help` prints them.
    static std::string help();
};

} // namespace srv
