// VoiceInbox: what the web host's voice upload and the game share. The game thread tells it each
// player's upload key (the MD5 hex of the key handed out at sign-in) and takes the accepted uploads;
// the web host's thread checks a key against it and hands each accepted clip in. Every call locks;
// nothing else is shared between the threads. Owned by main() and outlives both users.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace srv {

class VoiceInbox {
public:
    static constexpr const char* TAG = "VoiceInbox";

    struct Upload {
        std::int64_t uin = 0;
        std::string url; // "http://127.0.0.1:PORT/voice/NAME.amr?voice_time=D"
    };

    // Game thread: the player signed in with the sign-in key `key` (kept only as its digest).
    void setKey(std::int64_t uin, const std::string& key);
    // Web thread: `digest` is the MD5 hex of the player's latest sign-in key (any letter case).
    bool keyMatches(std::int64_t uin, const std::string& digest) const;
    // Web thread: an accepted clip, in arrival order.
    void post(Upload upload);
    // Game thread: the clips posted since the last call, oldest first.
    std::vector<Upload> take();

private:
    mutable std::mutex mutex_;
    std::map<std::int64_t, std::string> digests_;
    std::vector<Upload> uploads_;
};

} // namespace srv
