// VoiceClip: the voice message of another player's chat, read from its content: the clip's address
// followed by "?voice_time=" and the clip's length in seconds. Content from the server is untrusted:
// only an http or https address is a clip (a file:// or any other address would make the voice
// downloader read or fetch something else), and the length must be a plain number (digits with an
// optional fraction), which is clamped to 1..60 s, the longest clip a recording makes. Pure; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct VoiceClip {
    static constexpr const char* TAG = "VoiceClip";
    static constexpr const char* kTimeMark = "?voice_time=";
    static constexpr double kShortest = 1;
    static constexpr double kLongest = 60;

    std::string url; // the whole content: the download address (its query included)
    double duration = kShortest;

    // The clip of a chat content, or nothing when the content is not a well-formed clip.
    static std::optional<VoiceClip> parse(std::string_view content);
    // A clip's length from its text: a plain number clamped to 1..60 s; nothing for any other text
    // ("5abc", "1e9", "-3", "").
    static std::optional<double> seconds(std::string_view text);
};
