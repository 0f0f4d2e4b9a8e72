// Util: character-wise cuts, trimming and nick tests.
#include "common/Util.h"

#include <algorithm>
#include <vector>

namespace {

// The byte length of the character at `i`: its lead byte's length when the continuation bytes are
// all there, else 1 (a broken byte stands alone).
size_t charLength(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF7) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC0) {
        n = 2;
    }
    if (i + n > s.size()) {
        return 1;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

// Byte offsets of the characters, with the text's size at the end.
std::vector<size_t> charStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += charLength(s, i)) {
        starts.push_back(i);
    }
    starts.push_back(s.size());
    return starts;
}

// Characters of three or four bytes (CJK, emoji) are drawn two columns wide.
int columns(size_t bytes) {
    return bytes >= 3 ? 2 : 1;
}

constexpr const char* kIdeographicSpace = "\xE3\x80\x80";

// The byte length of the white space at `i`, 0 when there is none.
size_t spaceAt(const std::string& s, size_t i) {
    switch (s[i]) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return 1;
    default:
        return s.compare(i, 3, kIdeographicSpace) == 0 ? 3 : 0;
    }
}

} // namespace

std::string Util::getFixName(const std::string& name, int width) {
    static constexpr int kEllipsis = 3;
    const auto starts = charStarts(name);
    int total = 0;
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        total += columns(starts[c + 1] - starts[c]);
    }
    if (total <= width) {
        return name;
    }
    int used = 0;
    size_t cut = 0;
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const int w = columns(starts[c + 1] - starts[c]);
        if (used + w > width - kEllipsis) {
            break;
        }
        used += w;
        cut = starts[c + 1];
    }
    return name.substr(0, cut) + "...";
}

std::string Util::getSubString(const std::string& s, int start, int count) {
    const auto starts = charStarts(s);
    const size_t chars = starts.size() - 1;
    if (start < 0 || count <= 0 || static_cast<size_t>(start) >= chars) {
        return {};
    }
    const size_t last = std::min(chars, static_cast<size_t>(start) + static_cast<size_t>(count));
    return s.substr(starts[start], starts[last] - starts[start]);
}

std::string Util::getMySubStr(const std::string& s, int count) {
    return getSubString(s, 0, count);
}

std::string Util::stringTrim(const std::string& s) {
    size_t begin = 0;
    while (begin < s.size()) {
        const size_t n = spaceAt(s, begin);
        if (n == 0) {
            break;
        }
        begin += n;
    }
    size_t end = s.size();
    while (end > begin) {
        if (spaceAt(s, end - 1) == 1) {
            --end;
        } else if (end - begin >= 3 && s.compare(end - 3, 3, kIdeographicSpace) == 0) {
            end -= 3;
        } else {
            break;
        }
    }
    return s.substr(begin, end - begin);
}

bool Util::isAllSpaceStr(const std::string& s) {
    return stringTrim(s).empty();
}

bool Util::getHidingStatusFromNick(const std::string& nick) {
    return !nick.empty() && nick.find_first_not_of('*') == std::string::npos;
}
