/*
 * Turns manifest text into entries, works out which entries still have to be fetched and adds up
 * their sizes. Both parsers split the text into lines and put each one through parseLine, so they
 * agree on what a valid entry is and differ only in what a bad line costs. MD5s are lowered while
 * parsing, which lets pending compare them as plain strings. The functions share no state.
 */
#include "update/UpdateManifest.h"

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <unordered_map>

namespace {

// Keeps empty fields, so a missing value still counts: "a|b|" gives three fields, the last one
// empty, and "" gives one.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        out.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return out;
        }
        start = bar + 1;
    }
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool blank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits on '\n' alone, so text with CRLF breaks would otherwise leave a '\r' on
        // the size field and make it invalid.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace

bool UpdateManifest::isMd5(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::optional<UpdateManifest::Entry> UpdateManifest::parseLine(const std::string& line) {
    const auto f = fields(line);
    // The count is tested first because the later tests index f[0] to f[2].
    if (f.size() != 3 || !isMd5(f[0]) || !eng::FileUtils::isSafeRelativePath(f[1]) || f[2].empty() ||
        lower(f[1]) == FILE_NAME) {
        return std::nullopt;
    }
    Entry e;
    const auto [end, ec] = std::from_chars(f[2].data(), f[2].data() + f[2].size(), e.size);
    // Requiring the number to end where the field ends refuses "12a", which from_chars would read
    // as 12. A sign, a leading space or a value beyond 64 bits is refused too.
    if (ec != std::errc() || end != f[2].data() + f[2].size()) {
        return std::nullopt;
    }
    e.md5 = lower(f[0]);
    e.path = f[1];
    return e;
}

std::optional<UpdateManifest> UpdateManifest::parse(const std::string& text, std::string* error) {
    UpdateManifest m;
    int number = 0;
    for (const std::string& line : lines(text)) {
        // Counted before blank lines are skipped, so the number in the error matches the line in
        // the text.
        ++number;
        if (blank(line)) {
            continue;
        }
        auto e = parseLine(line);
        if (!e) {
            if (error) {
                *error = "line " + std::to_string(number) + " is not \"MD5|relative path|size\"";
            }
            return std::nullopt;
        }
        m.entries.push_back(std::move(*e));
    }
    if (totalBytes(m.entries) > MAX_TOTAL_BYTES) {
        if (error) {
            *error = "the sizes add up to more than " + std::to_string(MAX_TOTAL_BYTES) + " bytes";
        }
        return std::nullopt;
    }
    return m;
}

UpdateManifest UpdateManifest::parseLenient(const std::string& text) {
    UpdateManifest m;
    for (const std::string& line : lines(text)) {
        if (auto e = parseLine(line)) {
            m.entries.push_back(std::move(*e));
        }
    }
    return m;
}

std::vector<UpdateManifest::Entry> UpdateManifest::pending(const UpdateManifest& remote,
                                                           const UpdateManifest& local,
                                                           const std::vector<std::string>& staged) {
    std::unordered_map<std::string, std::string> installed;
    for (const Entry& e : local.entries) {
        // With a path listed twice in local, the last MD5 wins.
        installed[e.path] = e.md5;
    }
    const std::set<std::string> done(staged.begin(), staged.end());
    std::vector<Entry> out;
    for (const Entry& e : remote.entries) {
        const auto it = installed.find(e.path);
        // Staged files are matched by path alone, so staged must hold files already verified
        // against this remote, as UpdateStage::keepVerified returns them.
        if ((it == installed.end() || it->second != e.md5) && !done.count(e.path)) {
            out.push_back(e);
        }
    }
    return out;
}

std::uint64_t UpdateManifest::totalBytes(const std::vector<Entry>& entries) {
    std::uint64_t bytes = 0;
    for (const Entry& e : entries) {
        // Compares with the room left, so the test itself cannot overflow: with 5 left, a size of
        // 10 gives UINT64_MAX, and the sum then stays there.
        bytes = e.size > UINT64_MAX - bytes ? UINT64_MAX : bytes + e.size;
    }
    return bytes;
}

std::uint64_t UpdateManifest::sizeKB(const std::vector<Entry>& entries) {
    return totalBytes(entries) / 1024;
}
