#include "modules/game/VoiceClip.h"

#include <algorithm>
#include <cctype>

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for most negative values, and a plain char may be negative,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A plain decimal number: digits, then optionally "." and digits; nothing else.
std::optional<double> plainNumber(std::string_view text) {
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    double value = 0;
    // Zero means the integer part is still being read; the point sets it to 1 and each later digit
    // divides it by ten, so "2.5" gives 2 + 5 * 0.1. A second point fails the digit test.
    double scale = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == '.' && scale == 0) {
            scale = 1;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        digits = true;
        if (scale == 0) {
            value = value * 10 + (c - '0');
        } else {
            scale /= 10;
            value += (c - '0') * scale;
        }
    }
    if (!digits || text.back() == '.') {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<VoiceClip> VoiceClip::parse(std::string_view content) {
    const bool https = startsWithNoCase(content, "https://");
    if (!https && !startsWithNoCase(content, "http://")) {
        return std::nullopt;
    }
    const size_t hostStart = https ? 8 : 7;
    const size_t mark = content.rfind(kTimeMark);
    if (mark == std::string_view::npos || mark <= hostStart) {
        return std::nullopt;
    }
    const auto length = seconds(content.substr(mark + std::string_view(kTimeMark).size()));
    if (!length) {
        return std::nullopt;
    }
    VoiceClip clip;
    clip.url = std::string(content);
    clip.duration = *length;
    return clip;
}

std::optional<double> VoiceClip::seconds(std::string_view text) {
    const auto value = plainNumber(text);
    if (!value) {
        return std::nullopt;
    }
    return std::clamp(*value, kShortest, kLongest);
}
