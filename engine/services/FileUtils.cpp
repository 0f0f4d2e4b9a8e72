/*
 * Finds resources by probing candidate paths on disk, and reads, writes and manages files through
 * std::filesystem, with raw POSIX calls where data must be synced. The readers and the existence
 * test all go through fullPathForFilename, which joins root, search path and name by plain
 * concatenation; this works because withSlash ends each non-empty entry with a slash when it is
 * stored. A write runs through writeAll, fsync, close, the commit hook, rename and syncDirectory,
 * and its atomicity rests on that order.
 */
#include "engine/services/FileUtils.h"

#include "engine/services/ServicesLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {

namespace {

// An empty string stays empty instead of becoming "/", so an empty root or search path adds
// nothing to a joined path rather than pointing at the file-system root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') {
        p += '/';
    }
    return p;
}

bool isAbsolute(const std::string& p) {
    return !p.empty() && p.front() == '/';
}

// The error_code overload turns a missing path into false instead of an exception. Links are
// followed, so a link to a regular file counts; a directory does not.
bool regularFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Takes the first usable environment variable; one that is set but empty counts as unset.
std::string defaultWritablePath() {
    if (const char* own = std::getenv("TEXAS_WRITABLE_DIR"); own && *own) {
        return own;
    }
    // A relative value is passed over, so the directory cannot move with the process's current
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/texas";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/texas";
    }
    return fs::temp_directory_path().string() + "/texas";
}

// write may take fewer bytes than asked, so the loop moves on by what was taken: of 10 bytes with
// 4 taken, the next call starts at offset 4 with 6 left. A call interrupted by a signal is
// repeated. Empty data succeeds without a write.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself is on disk.
void syncDirectory(const std::string& dir) {
    // A bare file name has an empty parent path, which means the current directory here. Failure
    // is ignored because the rename has already taken effect.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : roots_{""} {}

void FileUtils::setResourceRoots(std::vector<std::string> roots) {
    roots_.clear();
    for (auto& r : roots) {
        roots_.push_back(r.empty() ? r : withSlash(std::move(r)));
    }
    // Without a root, the loops in fullPathForFilename would have nothing to try and a relative
    // search path could never match.
    if (roots_.empty()) {
        roots_.push_back("");
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) {
        addSearchPath(p);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (isAbsolute(name)) {
        return regularFile(name) ? name : "";
    }
    // Search paths form the outer loop, so an earlier one wins under any root. With roots "a/" and
    // "b/" and search paths "x/" and "y/", the name "n" is tried as a/x/n, b/x/n, a/y/n, b/y/n.
    for (const auto& sp : searchPaths_) {
        if (isAbsolute(sp)) {
            if (std::string c = sp + name; regularFile(c)) {
                return c;
            }
            continue;
        }
        for (const auto& root : roots_) {
            if (std::string c = root + sp + name; regularFile(c)) {
                return c;
            }
        }
    }
    // With no search path at all, names are taken relative to the roots.
    if (searchPaths_.empty()) {
        for (const auto& root : roots_) {
            if (std::string c = root + name; regularFile(c)) {
                return c;
            }
        }
    }
    return "";
}

// The path is worked out once and cached, but the directory is made again on each call, so one
// deleted in the meantime comes back. If that fails, the path is still returned and the failure
// only logged.
std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = withSlash(defaultWritablePath());
    }
    if (!createDirectory(writablePath_)) {
        servicesLog(TAG, "cannot make the writable directory " + writablePath_);
    }
    return writablePath_;
}

// An empty dir clears the cache, so the next getWritablePath goes back to the environment's
// default.
void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? dir : withSlash(dir);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file inserts nothing and sets failbit on out, which is not tested, so it gives an
    // empty string rather than nullopt.
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

std::optional<std::vector<std::string>> FileUtils::getLines(const std::string& name) const {
    auto text = getStringFromFile(name);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no extra line: "a\n\nb\n" gives "a", "" and "b". An empty file gives an
    // empty list, distinct from the nullopt of a failed read.
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& path) const {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep temporary names apart between processes and between
    // calls. The file sits beside its target because rename cannot cross file systems.
    std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        servicesLog(TAG, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close stands on the left of && so that it runs even after a failed write; its own result
    // counts because it can report a late write error.
    ok = ::close(fd) == 0 && ok;
    if (ok && commitHook_) {
        commitHook_(temp, path);
    }
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        servicesLog(TAG, "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(fs::path(path).parent_path().string());
    return true;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) const {
    // regularFile follows links, so the second test asks about the link itself. This lets a
    // dangling link, or one to a directory, be removed without touching its target.
    if (!regularFile(path) && !fs::is_symlink(fs::symlink_status(path))) {
        return false;
    }
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also returns false for a directory that already existed, so the final
    // state decides instead of its result.
    return fs::is_directory(path, ec);
}

std::optional<std::vector<FileUtils::DirEntry>> FileUtils::listDirectory(const std::string& path) const {
    if (!isDirectoryExist(path)) {
        return std::nullopt;
    }
    std::vector<DirEntry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code tec;
        entries.push_back({it->path().filename().string(), it->is_directory(tec)});
    }
    // An error partway drops the entries gathered so far, so a partial listing is not taken for a
    // full one.
    if (ec) {
        return std::nullopt;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (!isDirectoryExist(path)) {
        return false;
    }
    std::error_code ec;
    // Never the file-system root, whatever spelling it comes in.
    if (fs::weakly_canonical(path, ec) == fs::path("/")) {
        return false;
    }
    // Links inside the tree are removed as links; what they point to stays.
    fs::remove_all(path, ec);
    return !ec;
}

bool FileUtils::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        // Parts are compared whole, so "a/..b" passes while "a/../b" does not. For "a/" the last
        // part starts at the end of the text and is empty, which refuses it.
        std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

} // namespace eng
