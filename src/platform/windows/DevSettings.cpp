/*
 * Lays a JSON settings file over built-in defaults and keeps one parsed copy for the process. The
 * path from settingsPath goes to loadFile, which checks only that the file opens and holds an
 * object, then to fromJson, which merges key by key. Path and copy sit in two function-local
 * statics without a lock, so all calls belong on one thread. A path set late still counts, because
 * setting it drops the copy.
 */
#include "platform/windows/DevSettings.h"

#include "engine/services/FileUtils.h"
#include "framework/log/Log.h"

#include <fstream>

namespace {

std::string& settingsPathSlot() {
    static std::string path;
    return path;
}

std::optional<DevSettings>& currentSlot() {
    static std::optional<DevSettings> settings;
    return settings;
}

// Whole numbers are accepted as text, so "account_id": 1001 and "account_id": "1001" both give
// "1001". A fraction, a boolean or null leaves `into` untouched.
void readText(const nlohmann::json& table, const char* key, std::string& into) {
    const auto it = table.find(key);
    if (it == table.end()) {
        return;
    }
    if (it->is_string()) {
        into = it->get<std::string>();
    } else if (it->is_number_integer()) {
        into = std::to_string(it->get<long long>());
    } else {
        logw(std::string("setting ") + key + " is not a text; default kept", DevSettings::TAG);
    }
}

} // namespace

DevSettings DevSettings::defaults() {
    DevSettings settings;
    settings.addresses = {
        {"127.0.0.1", kDefaultPort}, {"127.0.0.2", kDefaultPort}, {"127.0.0.3", kDefaultPort}};
    settings.accountId = "1001";
    settings.inviteCode = "100001";
    settings.webHost = "127.0.0.1:22032";
    return settings;
}

DevSettings DevSettings::fromJson(const nlohmann::json& table) {
    DevSettings settings = defaults();
    if (!table.is_object()) {
        return settings;
    }
    // The list replaces the defaults as a whole: a file with one valid address leaves one, not
    // that one plus the loopback three.
    if (const auto it = table.find("addresses"); it != table.end()) {
        AddressList list = addressListFromJson(*it);
        if (list.empty()) {
            logw("setting addresses holds no {ip, port} entry; defaults kept", TAG);
        } else {
            settings.addresses = std::move(list);
        }
    }
    readText(table, "signing_key", settings.signingKey);
    readText(table, "account_id", settings.accountId);
    readText(table, "access_token", settings.accessToken);
    readText(table, "invite_code", settings.inviteCode);
    readText(table, "web_host", settings.webHost);
    if (settings.signingKey.empty() || settings.accessToken.empty()) {
        logw("settings lack signing_key or access_token: sign-in and signed bodies will fail", TAG);
    }
    return settings;
}

std::optional<DevSettings> DevSettings::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot open settings file " + path;
        }
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so the check below catches bad syntax as well as a top-level array.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) {
        if (error) {
            *error = "settings file " + path + " is not a JSON object";
        }
        return std::nullopt;
    }
    return fromJson(table);
}

void DevSettings::setSettingsPath(std::string path) {
    settingsPathSlot() = std::move(path);
    reset();
}

std::string DevSettings::settingsPath() {
    if (!settingsPathSlot().empty()) {
        return settingsPathSlot();
    }
    // The shipped file is a resource: found wherever the resources are, whatever the working folder.
    const std::string found = eng::FileUtils::getInstance().fullPathForFilename(kDefaultPath);
    return found.empty() ? kDefaultPath : found;
}

// The reference points into the cached slot and dies with the next reset or setSettingsPath; copy
// the value to keep it longer.
const DevSettings& DevSettings::current() {
    auto& slot = currentSlot();
    if (!slot) {
        std::string error;
        slot = loadFile(settingsPath(), &error);
        if (!slot) {
            loge(error + "; development defaults used", TAG);
            // The fallback is cached too, so a missing file is reported once and not tried again
            // until a reset. Going through fromJson rather than defaults also logs the warning
            // about the absent secrets.
            slot = fromJson(nlohmann::json::object());
        }
    }
    return *slot;
}

void DevSettings::reset() {
    currentSlot().reset();
}
