/*
 * Turns a folder's md5.txt into the record that tells a client whether to fetch an update.
 * patchRecord reads the manifest through manifest, and that one read gives both the presence check
 * and the MD5.
 */
#include "server/web/UpdateFolder.h"

#include "native/konative/KoNative.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace srv {

std::optional<std::string> UpdateFolder::manifest(const std::string& dir) {
    if (dir.empty()) {
        return std::nullopt;
    }
    std::ifstream in(std::filesystem::path(dir) / "md5.txt", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json UpdateFolder::patchRecord(const std::string& dir, int status, int webPort,
                                         const std::string& resMd5) {
    const auto text = manifest(dir);
    const std::string md5 = text ? native::KoNative::md5(*text) : std::string();
    // An md5.txt that exists but is empty still counts as a manifest, since only a missing text,
    // status 0 or an equal MD5 ends here.
    if (!text || status == 0 || md5 == resMd5) {
        return {{"patch_status", 0}};
    }
    const std::string prefix = "http://127.0.0.1:" + std::to_string(webPort) + URL_PATH;
    return {{"patch_status", status},
            {"patch_file_list", prefix + "md5.txt"},
            {"patch_url_prefix", prefix},
            {"patch_md5sum", md5},
            {"update_prompt", "New table art and texts are ready."}};
}

} // namespace srv
