// TextLayout: breaks a UTF-8 text into lines no wider than a width, given a measuring function.
// Explicit "\n" always breaks. Latin text breaks at blanks (a word wider than the line is cut
// between characters); Chinese, Japanese and full-width characters break between any two
// characters. Blanks at a wrapped line's end are dropped. A width of 0 or less means no wrapping.
// Pure functions: no font, no SDL (tests pass a fake measure).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

namespace TextLayout {

using Measure = std::function<float(const std::string&)>;

std::vector<std::string> wrap(const std::string& text, float maxWidth, const Measure& measure);
// The UTF-8 characters of a text, one string each (a malformed byte counts as one character).
std::vector<std::string> characters(const std::string& text);
// True for a code point that may break on either side (CJK ideographs, kana, full-width forms).
bool breaksAnywhere(char32_t cp);

} // namespace TextLayout

} // namespace eng
