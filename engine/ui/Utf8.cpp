/*
 * Steps through strings by charLength(), so counting, cutting and deleting agree on where
 * characters begin.
 */
#include "engine/ui/Utf8.h"

namespace eng::ui::utf8 {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte length of the character starting at i.
std::size_t charLength(const std::string& s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the expected length: 0xE2 shifted right by 4 is 0xE, hence 3.
    // A stray continuation byte gets 1.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::size_t k = 1;
    // Stops at the string's end or at a byte that does not continue the character, so the step is
    // at least 1 and stays within the string.
    while (k < n && i + k < s.size() && isContinuation(static_cast<unsigned char>(s[i + k])))
        ++k;
    return k;
}
} // namespace

std::size_t length(const std::string& s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        ++count;
    return count;
}

std::string prefix(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k)
        i += charLength(s, i);
    return s.substr(0, i);
}

void popBack(std::string& s) {
    if (s.empty())
        return;
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        last = i;
    s.erase(last);
}

} // namespace eng::ui::utf8
