// UpdateFolder: the hot update the web host serves from a folder (texas-server --update DIR): the
// manifest DIR/md5.txt and the files it names, under "/update/" on the web host. patchRecord is what
// the sign-in reply says of it: nothing to fetch (patch_status 0) when there is no folder or the
// client's res_md5 is already the manifest's MD5; else the status, the manifest's address, the
// address prefix of the files, the manifest's MD5 (which names the client's staging folder) and the
// prompt text. The manifest is read at each call, so the folder can change under a running server.
// Plain functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace srv {

struct UpdateFolder {
    static constexpr const char* TAG = "UpdateFolder";
    static constexpr const char* URL_PATH = "/update/";

    // The manifest's text; nothing when the folder has none.
    static std::optional<std::string> manifest(const std::string& dir);
    static nlohmann::json patchRecord(const std::string& dir, int status, int webPort,
                                      const std::string& resMd5);
};

} // namespace srv
