// ChatContent: the content types of a desk chat message (the request CHAT and the push
// CHAT_NOTICE_EVT) and the emoji a message of type Emoji may name, shared by client and server.
// Emoji n (1 to kEmojiCount) is named "emoji_" followed by n without leading zeros; the client's
// text table lists the same names in order (GameTxt string633). Header-only, no state; any thread.
#pragma once

#include <string>
#include <string_view>

enum class ChatContentType : int {
    Emoji = 0, // content: an emoji's name
    Voice = 1, // content: the clip's address followed by "?voice_time=" and its seconds
    Text = 2,  // content: the text
};

namespace ChatEmoji {

inline constexpr int kEmojiCount = 14;
inline constexpr std::string_view kPrefix = "emoji_";

inline std::string name(int n) {
    return std::string(kPrefix) + std::to_string(n);
}

// The emoji's number (1 to kEmojiCount) of a name, or 0 when the text names none.
inline int number(std::string_view text) {
    if (text.substr(0, kPrefix.size()) != kPrefix) {
        return 0;
    }
    const std::string_view digits = text.substr(kPrefix.size());
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') {
        return 0;
    }
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + (c - '0');
    }
    return n <= kEmojiCount ? n : 0;
}

} // namespace ChatEmoji
