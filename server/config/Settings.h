// The server's settings: the development settings file that the desktop client reads too (signing
// key, test account and token, invite code, addresses, web host), plus the command-line options
// that tune the server (seed, bots, think and turn times, test flags). Loaded once at start-up; a
// plain value afterwards. The signing key and tokens are secrets: they are never logged.
#pragma once

#include "server/config/Limits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace srv {

struct Account {
    std::string openid;
    std::string accessToken;
    std::string nick;
};

struct Settings {
    static constexpr const char* TAG = "Settings";

    std::string signingKey;
    std::vector<Account> accounts; // the test account first
    std::string inviteCode = "100001";
    int port = 22031;
    int webPort = 22032;

    // Options of the command line.
    std::uint64_t seed = 1;
    int bots = 5;
    double thinkTime = 1.0;     // seconds a bot waits before it acts
    double turnTime = 0;        // seconds of a turn; 0 = the desk's op_time (20 when it has none)
    double streetPause = 1.0;   // seconds between the close of a betting round and the next street
    double handPause = 5.0;     // seconds between a result and the next hand
    double readyLimit = 12.0;   // at most this long after a result the next hand waits for ready notices
    int botsComeAndGo = 0;      // every this many hands a bot leaves and comes back a hand later (0: never)
    double straddleTime = 3.0;  // seconds of the straddle window at a desk with a straddle
    bool approveBuyIns = true;  // the room owner's decision on buy-ins that need approval
    double approvalDelay = 2.0; // seconds before that decision
    std::string webRoot;        // folder served by the web host (empty: only the built-in portrait)
    std::string updateDir;      // hot update served under /update/ (empty: none offered)
    int updateStatus = 1;       // patch_status of that update: 1 optional, 2 mandatory
    std::string scenarioFile;
    std::string schemaDir; // folder of texas_net.proto
    Limits limits;

    // Test flags: the server misbehaves on purpose.
    bool corruptFingerprint = false;
    bool wrongConfigKey = false;
    bool refuseSignIn = false;
    std::set<int> dropAnswers;   // commands whose answers are never sent
    bool strictChips = false;    // a hand that does not conserve chips stops the server (tests)
    bool cutUpdate = false;      // update files are cut half-way
    bool refuseTimeBank = false; // every time-bank request is refused, as when the gold runs short
    bool noStraddle = false;     // the startup desk plays without a straddle

    // --- the room owner's controls: settings and test flags ---
    std::string ownerOpenid; // the account that owns the startup desk (empty: nobody)
    // --- end of the room owner's controls ---
    // --- the player card and invitations: settings and test flags ---
    // The gold price of each thrown emoticon, ids 1 to 5 in order (--phiz-prices a,b,c,d,e).
    std::array<std::int64_t, 5> phizPrices{10, 20, 30, 40, 50};
    // Bots with a voice introduction on their card (the bots' clip), by the bot's number.
    static constexpr int kVoiceIntroBots[] = {1, 3};
    static constexpr int kVoiceIntroSeconds = 4;
    // At most this many friends in one invitation.
    static constexpr std::size_t kMaxInvites = 50;
    // --- end of the player card and invitations ---
    // --- chat and voice: settings and test flags ---
    int botChat = 0; // after every this many hands a bot sends a text, an emoji and a clip (0: never)
    // The bots' clip below the web root, and its length in whole seconds.
    static constexpr const char* kBotClip = "voice/bot_hello.amr";
    static constexpr int kBotClipSeconds = 2;
    // --- end of chat and voice ---
    // --- the statistics and records: settings and test flags ---
    // --- end of the statistics and records ---
    // --- the all-in options: settings and test flags ---
    int allInDelay = 25;     // seconds of an all-in order's countdown (--allin-delay)
    int consentTime = 10;    // seconds an opponent has to answer a split or runs (--consent-time)
    bool confirmRuns = true; // several runs wait for the opponent's consent (--confirm-multicard 0|1)
    // --- end of the all-in options ---
    // --- table faults: settings and test flags ---
    bool logBodies = false; // every box's body written to the log as one line of text (--log-bodies)
    // --- end of table faults ---
    // --- reliability: settings and test flags ---
    // --- end of reliability ---

    // Reads the settings file (JSON). Empty optional and `error` set when it cannot be used.
    static std::optional<Settings> loadFile(const std::string& path, std::string* error);
};

} // namespace srv
