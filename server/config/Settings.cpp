/*
 * Reads the JSON settings file into a Settings value. Only an unreadable file, a root that is not
 * an object or an empty signing key makes loading fail; other absent or mistyped entries keep a
 * default or are skipped. On failure the reason is written through `error`, which must therefore
 * not be null.
 */
#include "server/config/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace srv {

namespace {
std::string text(const nlohmann::json& table, const char* key, const std::string& fallback) {
    auto it = table.find(key);
    if (it == table.end()) {
        return fallback;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // An id or code written as a bare number is accepted too: 100001 becomes "100001". Fractions,
    // booleans and null take the fallback.
    if (it->is_number_integer()) {
        return std::to_string(it->get<long long>());
    }
    return fallback;
}

int portOf(const std::string& hostPort, int fallback) {
    // Searched from the right, so "localhost:22040" gives 22040. No colon, or no number after the
    // last one, gives the fallback.
    auto colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        return fallback;
    }
    try {
        return std::stoi(hostPort.substr(colon + 1));
    } catch (...) {
        return fallback;
    }
}
} // namespace

std::optional<Settings> Settings::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open settings file " + path;
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value, which the object test below turns
    // down.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) {
        *error = "settings file " + path + " is not a JSON object";
        return std::nullopt;
    }
    Settings s;
    s.signingKey = text(table, "signing_key", "");
    if (s.signingKey.empty()) {
        *error = "settings file " + path + " has no signing_key";
        return std::nullopt;
    }
    Account main{text(table, "account_id", ""), text(table, "access_token", ""), "Player"};
    // Added before the list below, which keeps the main account first. Without both an id and a
    // token it is left out.
    if (!main.openid.empty() && !main.accessToken.empty()) {
        s.accounts.push_back(main);
    }
    if (auto it = table.find("accounts"); it != table.end() && it->is_array()) {
        for (const auto& a : *it) {
            if (!a.is_object()) {
                continue;
            }
            Account extra{text(a, "openid", ""), text(a, "access_token", ""), text(a, "nick", "")};
            if (!extra.openid.empty() && !extra.accessToken.empty()) {
                s.accounts.push_back(extra);
            }
        }
    }
    s.inviteCode = text(table, "invite_code", s.inviteCode);
    // Only the first address counts, and only its port is read.
    if (auto it = table.find("addresses"); it != table.end() && it->is_array() && !it->empty()) {
        const auto& first = it->front();
        if (first.is_object() && first.contains("port") && first["port"].is_number_integer()) {
            s.port = first["port"].get<int>();
        }
    }
    s.webPort = portOf(text(table, "web_host", ""), s.webPort);
    return s;
}

} // namespace srv
