/*
 * Resets the globals to their in-class defaults, refills those that depend on the build or the
 * device, and later picks the web and payment hosts from them. Both methods work on the one shared
 * instance. chooseHosts() copies host names that load() fills and reads a channel name that load()
 * clears, so load() comes first and the channel is set between the two.
 */
#include "res/config/GameGlobals.h"

#include "framework/log/Log.h"

GameGlobals& G() {
    static GameGlobals g;
    return g;
}

void GameGlobals::load(const Sources& sources) {
    // Copied out first because the assignment below overwrites every field, these three included.
    const bool hotUpdated = ALREADY_HOTUPADED;
    const std::optional<int> collector = SCHEDULER_COLLECT;
    const std::string manifestMd5 = STRING_UPDATE_FILE_MD5;
    *this = GameGlobals{};
    ALREADY_HOTUPADED = hotUpdated;
    SCHEDULER_COLLECT = collector;
    // Set by the update just before its restart, whose sign-in sends it before start-up computes it.
    STRING_UPDATE_FILE_MD5 = manifestMd5;

    auto host = [&](const char* name) {
        const auto it = sources.hosts.find(name);
        return it != sources.hosts.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    HOST_TEST_NAME = host("HOST_TEST_NAME");
    HOST_PAY_TEST_NAME = host("HOST_PAY_TEST_NAME");
    HOST_RELEASE_NAME = host("HOST_RELEASE_NAME");
    HOST_PAY_RELEASE_NAME = host("HOST_PAY_RELEASE_NAME");
    HOST_HW_PAY_NAME = host("HOST_HW_PAY_NAME");
    HOST_HW_NAME = host("HOST_HW_NAME");

    // An empty std::function throws when called, so an unset source is skipped and its fields keep
    // their defaults.
    if (sources.getKey) {
        UNITY_PAY_SECRET = sources.getKey();
    }
    if (sources.storedBool) {
        SHOCK_SETTING = sources.storedBool("SHOCK").value_or(true);
        IS_NEWFRIEND = sources.storedBool("NEWFRIEND").value_or(true);
    }
    if (sources.storedText) {
        GAME_SPOT_USERID = sources.storedText("GAME_SPOT_USERID").value_or("-1");
    }
}

void GameGlobals::chooseHosts(bool debugEnv) {
    const std::string channel = GAME_CHANNEL_NAME.value_or("CN_MAIN");
    const std::string prefix = channel.substr(0, 2);
    if (debugEnv) {
        HOST_NAME = HOST_TEST_NAME;
        HOST_PAY_NAME = HOST_PAY_TEST_NAME;
        return;
    }
    HOST_NAME = HOST_RELEASE_NAME;
    // Only the payment host differs for these prefixes; the web host set above stays.
    if (prefix == "EN" || prefix == "HW") {
        HOST_PAY_NAME = HOST_HW_PAY_NAME;
        return;
    }
    if (prefix != "CN") {
        logw("channel prefix " + prefix + " is unknown; using the release hosts", TAG);
    }
    HOST_PAY_NAME = HOST_PAY_RELEASE_NAME;
}
