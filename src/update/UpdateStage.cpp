/*
 * Collects a patch's files in the staging directory and installs them by building a complete tree
 * beside the root and renaming it into place. The staged files and the manifest must be written
 * before switchIn, which reads both from disk and checks the files' MD5s again. keepVerified lets
 * an interrupted download continue by reporting what is already good. No progress is held in
 * memory; the directories are the only state.
 */
#include "update/UpdateStage.h"

#include "engine/services/FileUtils.h"
#include "framework/log/Log.h"
#include "native/konative/KoNative.h"
#include "update/UpdateRoot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string withoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that cannot be read counts as a mismatch. The comparison is exact, so md5 must be in the
// lower case that manifest entries use.
bool matches(const fs::path& file, const std::string& md5) {
    const auto bytes = readFile(file);
    return bytes && native::KoNative::md5(*bytes) == md5;
}

} // namespace

UpdateStage::UpdateStage(std::string updateRoot, std::string stagingDir)
    : root_(std::move(updateRoot)), staging_(std::move(stagingDir)) {}

bool UpdateStage::prepare() const {
    return eng::FileUtils::getInstance().createDirectory(staging_);
}

std::vector<std::string> UpdateStage::keepVerified(const UpdateManifest& remote) const {
    std::vector<std::string> kept;
    std::error_code ec;
    if (!fs::is_directory(staging_, ec)) {
        return kept;
    }
    // Paths are gathered first so that files are not deleted while the directory iterator is still
    // walking the tree.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(staging_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        // Gives the path with "/" between folders, the form manifest entries use, so the two
        // compare as strings.
        const std::string rel = file.lexically_relative(staging_).generic_string();
        // The manifest never lists itself, so without this skip it would be deleted as a stranger.
        if (rel == MANIFEST) {
            continue;
        }
        bool good = false;
        for (const auto& e : remote.entries) {
            if (e.path == rel) {
                good = matches(file, e.md5);
                // The first entry with this path decides; a later duplicate is not looked at.
                break;
            }
        }
        if (good) {
            kept.push_back(rel);
        } else {
            logw("staged file " + rel + " is not this patch's; deleted", TAG);
            fs::remove(file, ec);
        }
    }
    return kept;
}

bool UpdateStage::stageFile(const std::string& path, std::string_view bytes) const {
    auto& files = eng::FileUtils::getInstance();
    // The path may contain folders, so its parent is created before the file is written.
    const fs::path target = fs::path(staging_) / path;
    return files.createDirectory(target.parent_path().string()) &&
           files.writeStringToFile(bytes, target.string());
}

bool UpdateStage::stageManifest(std::string_view text) const {
    // Joined as plain strings, so this relies on staging_ ending with "/".
    return eng::FileUtils::getInstance().writeStringToFile(text, staging_ + MANIFEST);
}

void UpdateStage::discard() const {
    std::error_code ec;
    fs::remove_all(staging_, ec);
}

bool UpdateStage::switchIn(const UpdateManifest& remote, const UpdateManifest& local) const {
    // The slash has to go so that ".next" and ".prev" name siblings of the root, which the renames
    // below can swap with it.
    const fs::path root = withoutSlash(root_);
    const fs::path next = root.string() + ".next";
    // The running client started with the current root, so an older previous one is done with.
    const fs::path previous = UpdateRoot(root.string()).previous();
    std::error_code ec;
    // A leftover tree would mix its files into the new copy, and a leftover previous root would
    // block the rename of the current one.
    fs::remove_all(next, ec);
    fs::remove_all(previous, ec);
    // The reason is built before the call, so reusing ec for the clean-up does not lose its
    // message. Staging is left alone, so the staged files remain for another try.
    auto fail = [&](const std::string& why) {
        loge("update not switched in: " + why, TAG);
        fs::remove_all(next, ec);
        return false;
    };
    if (fs::exists(root, ec)) {
        // Starting from a full copy carries over the files this patch does not change. Without a
        // root, the tree starts empty.
        fs::copy(root, next, fs::copy_options::recursive, ec);
        if (ec) {
            return fail("cannot copy the current update: " + ec.message());
        }
    } else if (!fs::create_directories(next, ec) && ec) {
        return fail("cannot make " + next.string());
    }
    for (const auto& e : remote.entries) {
        const fs::path staged = fs::path(staging_) / e.path;
        if (!fs::is_regular_file(staged, ec)) {
            // An entry may be unstaged only if local lists the same path with the same MD5. If
            // remote has "a.png" with a new MD5 and local the old one, the switch stops here.
            const bool installed =
                std::any_of(local.entries.begin(), local.entries.end(),
                            [&](const auto& l) { return l.path == e.path && l.md5 == e.md5; });
            if (installed) {
                continue; // unchanged: the installed file stays
            }
            return fail(e.path + " is not staged");
        }
        if (!matches(staged, e.md5)) {
            return fail(e.path + " does not match its MD5");
        }
        const fs::path target = next / e.path;
        fs::create_directories(target.parent_path(), ec);
        // Overwriting is needed because next already holds the old version of a changed file.
        fs::copy_file(staged, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            return fail("cannot copy " + e.path + ": " + ec.message());
        }
    }
    fs::copy_file(fs::path(staging_) / MANIFEST, next / MANIFEST, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return fail("cannot copy the manifest: " + ec.message());
    }
    // Remembered because a first install has nothing to move aside, and nothing to put back if the
    // second rename fails.
    const bool hadRoot = fs::exists(root, ec);
    if (hadRoot) {
        fs::rename(root, previous, ec);
        if (ec) {
            return fail("cannot move the current update aside: " + ec.message());
        }
    }
    fs::rename(next, root, ec);
    if (ec) {
        // A separate error code keeps the reason for the failed rename in ec for the log while the
        // old root is moved back.
        std::error_code back;
        if (hadRoot) {
            fs::rename(previous, root, back);
        }
        return fail("cannot move the new update in: " + ec.message());
    }
    // Runs only after the new root is in place; a failure to delete staging does not change the
    // result.
    fs::remove_all(staging_, ec);
    return true;
}
