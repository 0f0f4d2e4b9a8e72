/*
 * Splits text into paragraphs at newlines, cuts each paragraph into units that must stay whole if
 * possible, and fills lines greedily with them. The candidate line is measured as a whole string
 * each time, so the result follows the measure given and no widths are summed here. Everything
 * works on UTF-8 characters held as small strings, which are decoded only to ask whether a break
 * is allowed beside them.
 */
#include "engine/render/TextLayout.h"

namespace eng::TextLayout {

namespace {

// The lead byte's high bits give the length: 0xE4 >> 4 is 0xE, so 3 bytes. A byte that cannot lead
// counts as 1.
std::size_t charLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Joins the payload bits of one non-empty character: E4 B8 AD gives 0x4000 | 0xE00 | 0x2D =
// 0x4E2D.
char32_t decode(const std::string& ch) {
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
    switch (ch.size()) {
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return b(0);
    }
}

bool isBlank(const std::string& ch) {
    return ch == " " || ch == "\t";
}

void rtrim(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
}

// A paragraph as break units: single breakable characters, blanks, and runs of other characters.
std::vector<std::string> units(const std::string& para) {
    std::vector<std::string> out;
    std::string word;
    // "ab cd" becomes "ab", " ", "cd"; a breakable character also ends the word before it and
    // stands alone.
    for (const std::string& ch : characters(para)) {
        if (isBlank(ch) || breaksAnywhere(decode(ch))) {
            if (!word.empty())
                out.push_back(std::move(word));
            // A moved-from string has no promised content, so it is emptied before reuse.
            word.clear();
            out.push_back(ch);
        } else {
            word += ch;
        }
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

void wrapParagraph(const std::string& para, float maxWidth, const Measure& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    auto flush = [&] {
        rtrim(line);
        lines.push_back(line);
        line.clear();
    };
    for (const std::string& unit : units(para)) {
        if (measure(line + unit) <= maxWidth) {
            line += unit;
            continue;
        }
        // A blank that does not fit ends the line and is itself dropped.
        if (isBlank(unit)) {
            flush();
            continue;
        }
        // A line of blanks alone is discarded, so it does not come out as an empty line.
        if (line.find_first_not_of(" \t") != std::string::npos)
            flush();
        else
            line.clear();
        if (measure(unit) <= maxWidth) {
            line = unit;
            continue;
        }
        // A word wider than a line: cut it between characters.
        for (const std::string& ch : characters(unit)) {
            // With room for three characters, "abcdefg" gives "abc" and "def", and "g" stays open
            // for the next unit. The empty check lets a character wider than the line still take a
            // line of its own.
            if (!line.empty() && measure(line + ch) > maxWidth)
                flush();
            line += ch;
        }
    }
    rtrim(line);
    // Pushed even when empty, so an empty paragraph keeps its line.
    lines.push_back(line);
}

} // namespace

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = charLength(static_cast<unsigned char>(text[i]));
        // A sequence cut off by the end of the text is taken one byte at a time.
        if (i + n > text.size())
            n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||   // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFFEF) ||   // full-width forms
           (cp >= 0x1F000 && cp <= 0x1FAFF) || // emoji
           (cp >= 0x20000 && cp <= 0x3FFFF);   // extension ideographs
}

std::vector<std::string> wrap(const std::string& text, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0)
            lines.push_back(para);
        else
            wrapParagraph(para, maxWidth, measure, lines);
        // Tested after the push, so "a\n" gives "a" and an empty line.
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

} // namespace eng::TextLayout
