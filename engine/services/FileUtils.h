// FileUtils: resource lookup through ordered search paths, the writable directory, and the file and
// directory operations the system needs.
//
// Lookup: a relative name is tried in every search path in order, and the first existing file wins.
// A search path that is absolute is used as it is; a relative one is tried below each resource root
// in turn (default: the current directory). A name that is itself absolute is used as it is.
// Reads (getStringFromFile, getLines, isFileExist) look names up this way; every other operation
// takes its path as given (normally a path under the writable directory).
//
// Writes are atomic: the data goes to a temporary file beside the target, is synced, and is renamed
// over the target, so a crash leaves either the old file or the new one, never half of one.
//
// Paths from outside (manifests, server texts) must pass isSafeRelativePath before they are joined
// to a directory. Process-wide singleton; the search-path state belongs to the frame-loop thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
public:
    static constexpr const char* TAG = "FileUtils";

    struct DirEntry {
        std::string name;
        bool isDirectory = false;
    };
    // Runs after the temporary file is written and synced, before it is renamed into place.
    using CommitHook = std::function<void(const std::string& tempPath, const std::string& finalPath)>;

    static FileUtils& getInstance();

    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }
    // Entries are kept with a trailing "/"; an empty entry stands for the resource roots themselves.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The path of the first match, or "" when the name is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable directory, with a trailing "/", made on first use. Unless set, it is
    // $TEXAS_WRITABLE_DIR, else $XDG_DATA_HOME/texas, else ~/.local/share/texas.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // The file's lines without their "\n" or "\r\n" endings.
    std::optional<std::vector<std::string>> getLines(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    bool writeStringToFile(std::string_view data, const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Replaces an existing file at `to`.
    bool renameFile(const std::string& from, const std::string& to) const;
    // Regular files only; a directory is left alone and gives false.
    bool removeFile(const std::string& path) const;
    // Makes the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Entries other than "." and "..", sorted by name; nothing when the path is not a directory.
    std::optional<std::vector<DirEntry>> listDirectory(const std::string& path) const;
    // Removes the directory with everything in it.
    bool removeDirectory(const std::string& path) const;

    // False for an empty path, an absolute one, a backslash or NUL anywhere, and any empty or ".."
    // part ("a//b", "a/", "../b"): what a path from outside must pass before it is used.
    static bool isSafeRelativePath(std::string_view path);

    void setBeforeCommitHook(CommitHook hook) { commitHook_ = std::move(hook); }

private:
    FileUtils();

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    CommitHook commitHook_;
};

} // namespace eng
