// UpdateManifest: the hot update's manifest "md5.txt": one line per file, "MD5|path|size" (the MD5 of
// the file as hex text, its path relative to the update root with "/" between folders, its size in
// bytes). parse is strict, for a manifest that comes from outside: every line must have exactly those
// three fields, an MD5 of 32 hex digits, a decimal size and a path that passes
// FileUtils::isSafeRelativePath (relative, no "..", no empty part) and is not the manifest's own name
// (in any case), and the sizes together at most MAX_TOTAL_BYTES, else the whole manifest is refused.
// Sizes are summed saturating, so no total wraps to a small one. parseLenient is for the manifests already on
// the device: bad lines are skipped. Blank lines and a final line break are allowed in both. MD5s are kept in
// lower case. Plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UpdateManifest {
    static constexpr const char* TAG = "UpdateManifest";
    // The manifest's own file name, under the update root and in the staging directory.
    static constexpr const char* FILE_NAME = "md5.txt";
    // The most a whole patch may declare: far above any real patch, far below what wraps.
    static constexpr std::uint64_t MAX_TOTAL_BYTES = std::uint64_t{1} << 30;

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
    // The sizes of the entries summed, stopping at the largest 64-bit number.
    static std::uint64_t totalBytes(const std::vector<Entry>& entries);
    // The size of the entries in KB, rounded down.
    static std::uint64_t sizeKB(const std::vector<Entry>& entries);
};
