/*
 * Decides which of two sibling directories, the root and its ".prev", the client runs on, judging
 * only by which of them exist on disk. Nothing is cached, so each call sees the result of earlier
 * renames and deletions.
 */
#include "update/UpdateRoot.h"

#include "framework/log/Log.h"

#include <filesystem>

namespace fs = std::filesystem;

UpdateRoot::UpdateRoot(std::string root) : root_(std::move(root)) {
    // Without this, "update/" would give "update/.prev", inside the root, instead of "update.prev"
    // beside it. A lone "/" is kept.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
}

bool UpdateRoot::exists() const {
    std::error_code ec;
    return fs::exists(root_, ec);
}

bool UpdateRoot::hasPrevious() const {
    std::error_code ec;
    return fs::exists(previous(), ec);
}

void UpdateRoot::recover() const {
    if (exists() || !hasPrevious()) {
        return;
    }
    std::error_code ec;
    fs::rename(previous(), root_, ec);
    logw("no update root after an unfinished switch; the previous update is back" +
             (ec ? " (it could not be moved: " + ec.message() + ")" : std::string()),
         TAG);
}

void UpdateRoot::confirm() const {
    std::error_code ec;
    // Both must exist: with the root missing, the previous one is the only copy left.
    if (hasPrevious() && exists()) {
        fs::remove_all(previous(), ec);
    }
}

bool UpdateRoot::fallBack() const {
    if (!exists()) {
        return false;
    }
    std::error_code ec;
    // Deleted before the rename below, since a directory cannot be renamed onto one that still has
    // files.
    fs::remove_all(root_, ec);
    if (ec) {
        loge("the client did not start with the update in " + root_ +
                 ", which cannot be removed: " + ec.message(),
             TAG);
        return false;
    }
    if (hasPrevious()) {
        fs::rename(previous(), root_, ec);
    }
    // Asks the disk again, so the log names what is really there after the rename.
    loge("the client did not start with the update in " + root_ + "; starting again with " +
             (exists() ? "the previous update" : "the shipped resources"),
         TAG);
    return true;
}
