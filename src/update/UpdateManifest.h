// UpdateManifest: the hot update's manifest "md5.txt": one line per file, "MD5|path|size" (the MD5 of
// the file as hex text, its path relative to the update root with "/" between folders, its size in
// bytes). parse is strict, for a manifest that comes from outside: every line must have exactly those
// three fields, an MD5 of 32 hex digits, a decimal size and a path that passes
// FileUtils::isSafeRelativePath (relative, no "..", no empty part), else the whole manifest is refused.
// parseLenient is for the manifests already on the device: bad lines are skipped. Blank lines and a
// final line break are allowed in both. MD5s are kept in lower case. Plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UpdateManifest {
    static constexpr const char* TAG = "UpdateManifest";

    struct Entry {
        std::string md5;
        std::string path;
        std::uint64_t size = 0;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries;

    // Nothing, and `error` says which line, when any line is not a valid entry.
    static std::optional<UpdateManifest> parse(const std::string& text, std::string* error = nullptr);
    static UpdateManifest parseLenient(const std::string& text);
    // One entry from one line; nothing when the line is not a valid entry.
    static std::optional<Entry> parseLine(const std::string& line);
    static bool isMd5(const std::string& text);

    // The remote entries still to fetch, in manifest order: those whose path is missing from `local` or
    // whose MD5 differs, less those whose path is among `staged`.
    static std::vector<Entry> pending(const UpdateManifest& remote, const UpdateManifest& local,
                                      const std::vector<std::string>& staged);
    // The size of the entries in KB, rounded down.
    static std::uint64_t sizeKB(const std::vector<Entry>& entries);
};
