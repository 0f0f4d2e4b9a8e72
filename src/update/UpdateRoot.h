// UpdateRoot: the update root and the one it replaced, so that no update can stop the client from
// starting. The switch of a patch (UpdateStage) moves the current root aside as "<root>.prev" and
// keeps it until a start-up with the new root has gone through once (confirm). A start-up that fails
// while an update root exists calls fallBack: that root is deleted, the previous one takes its place
// or, without one, the shipped resources are used, and the log says which. recover, before every
// start-up, puts the previous root back when a crash in the middle of the switch left none. Plain value
// over the file system; frame-loop thread.
#pragma once

#include <string>

class UpdateRoot {
public:
    static constexpr const char* TAG = "UpdateRoot";
    static constexpr const char* PREVIOUS_SUFFIX = ".prev";

    // The root, with or without a final "/".
    explicit UpdateRoot(std::string root);

    const std::string& path() const { return root_; }
    // "<root>.prev".
    std::string previous() const { return root_ + PREVIOUS_SUFFIX; }
    bool exists() const;
    bool hasPrevious() const;

    void recover() const;
    // After a start-up went through: the previous root is no longer needed.
    void confirm() const;
    // After a start-up failed: false when there was no update root to take away.
    bool fallBack() const;

private:
    std::string root_;
};
