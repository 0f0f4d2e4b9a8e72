// UpdateStage: the staging directory of one patch and the switch of its files into the update root.
//
// Files arrive in the staging directory one by one, each already checked against its manifest MD5.
// The switch builds the next update tree beside the update root ("<root>.next": a copy of the current
// root, then every staged file that the patch's manifest lists, checked once more against its MD5, and
// the manifest as the new "md5.txt"). Every entry whose MD5 differs from the installed manifest must
// be staged, or nothing is switched: a manifest never goes in without its files. The tree is then
// swapped in with two renames, the current root kept as the previous one (UpdateRoot) until the new
// one has started once, and the staging directory removed. Until the second rename the update root is
// untouched; a crash between the two leaves only the previous root, which the next start-up puts back;
// either way never a mix of two updates. Leftovers of an interrupted switch are cleared by the next
// one. Paths handed in are relative paths that passed the manifest's checks. Plain value; frame-loop
// thread.
#pragma once

#include "update/UpdateManifest.h"

#include <string>
#include <string_view>
#include <vector>

class UpdateStage {
public:
    static constexpr const char* TAG = "UpdateStage";
    static constexpr const char* MANIFEST = UpdateManifest::FILE_NAME;

    // Both directories end with "/".
    UpdateStage(std::string updateRoot, std::string stagingDir);

    bool prepare() const;
    // Keeps the staged files that `remote` lists with the MD5 they have and deletes every other one;
    // the relative paths kept.
    std::vector<std::string> keepVerified(const UpdateManifest& remote) const;
    bool stageFile(const std::string& path, std::string_view bytes) const;
    bool stageManifest(std::string_view text) const;
    // The switch of `remote` over the installed `local`; false (logged) when the files could not all
    // be put in place, the root untouched.
    bool switchIn(const UpdateManifest& remote, const UpdateManifest& local) const;
    // Deletes the staging directory and what it holds.
    void discard() const;

    const std::string& stagingDir() const { return staging_; }

private:
    std::string root_;
    std::string staging_;
};
