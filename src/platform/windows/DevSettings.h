// DevSettings: the development settings that the desktop stub of the platform bridge answers with
// (server addresses, signing key, test account, access token, invite code, web host). Read once from
// a JSON settings file: res/dev-settings.json, found through the file utilities' search paths and
// resource roots, unless the desktop executable is given `--settings FILE` (`setSettingsPath`, used
// as given). A missing key keeps its default; the secrets (signing key, access token) have
// no default in code, so a file without them leaves them empty and says so in the log.
// Plain value; frame-loop thread.
#pragma once

#include "platform/ServerAddress.h"

#include <optional>
#include <string>

struct DevSettings {
    static constexpr const char* TAG = "DevSettings";
    static constexpr int kDefaultPort = 22031;
    static constexpr const char* kDefaultPath = "res/dev-settings.json";

    AddressList addresses; // three loopback addresses, 127.0.0.1 first, port 22031
    std::string signingKey;
    std::string accountId;
    std::string accessToken;
    std::string inviteCode;
    std::string webHost;

    static DevSettings defaults();

    // Reads `path` (as given) over the defaults. A file that is missing or not a JSON object gives nothing
    // and `error` says why; a key of the wrong kind is ignored (default kept) and logged.
    static std::optional<DevSettings> loadFile(const std::string& path, std::string* error = nullptr);
    static DevSettings fromJson(const nlohmann::json& table);

    // The file the desktop stub reads: the one set here, as given; else kDefaultPath as the search
    // paths and resource roots find it (kDefaultPath itself when they find none).
    static void setSettingsPath(std::string path);
    static std::string settingsPath();
    // The settings of the file in use, read at the first call (defaults when the file cannot be read).
    static const DevSettings& current();
    // Drops the cached settings, so that the next `current` reads the file again (tests, restart).
    static void reset();
};
