// GameGlobals: the system's configuration globals in one place. load() gives every field its value
// at load (the start of each run of the entry, so the hot-update restart resets them) from the build's
// settings, the stored switches and the native key; start-up and the other modules then write them.
// Three fields outlive a restart: ALREADY_HOTUPADED and STRING_UPDATE_FILE_MD5 (the restart sets
// them for the next run, whose sign-in leaves before start-up computes the digest again) and
// SCHEDULER_COLLECT (the memory-collection timer runs once per process). Frame-loop thread only.
// UNITY_PAY_SECRET is the shared signing key: never logged, shown or written anywhere.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

struct DevSize {
    int w = 750;
    int h = 1334;
};

struct GameGlobals {
    static constexpr const char* TAG = "GameGlobals";

    // Where load() takes the values that are not fixed.
    struct Sources {
        std::function<std::string()> getKey;                                      // KoNative's key
        std::function<std::optional<bool>(const std::string&)> storedBool;        // key-value store
        std::function<std::optional<std::string>(const std::string&)> storedText; // key-value store
        nlohmann::json hosts = nlohmann::json::object(); // host names of the build, by global name
    };

    // --- the build and the entry ---
    DevSize DEV_SIZE;
    std::string ANDROID_CLASS_NAME = "com/korvel/texas/util/Util";
    std::string ANDROID_CLASS_NAME_OXA = "com/korvel/texas/util/TexasAPI";
    std::string OBJC_CLASS_NAME = "IOSNative";
    std::string OBJC_CLASS_NAME_OXA = "TexasAPI";
    std::string RES_VERSION_KEY = "_resversion";

    // --- the server connection ---
    std::optional<std::string> SERVERIP;
    std::optional<int> SERVERPORT;
    std::optional<std::string> SERVERIP_OLD;
    std::optional<int> SERVERPORT_OLD;

    // --- web and payment hosts ---
    std::string HOST_TEST_NAME;
    std::string HOST_PAY_TEST_NAME;
    std::string HOST_RELEASE_NAME;
    std::string HOST_PAY_RELEASE_NAME;
    std::string HOST_HW_PAY_NAME;
    std::string HOST_HW_NAME;
    std::string HOST_NAME;
    std::string HOST_PAY_NAME;

    // --- hot update ---
    bool ADVICE_HOTUPADED_SKIP = false;
    std::optional<bool> GAME_HOT_UPDATE;
    bool ALREADY_HOTUPADED = false;
    std::string STRING_UPDATE_FILE_MD5;

    // --- the host app's facts ---
    std::string UNITY_PAY_SECRET;
    std::string GAME_BASE_VERSION = "1.0.0";
    std::string DIRECTORY_VOICE_CACHE;
    std::string DIRECTORY_IMAGE_CACHE;
    std::optional<std::string> GAME_LANG;
    std::optional<std::string> GAME_VERSION_CODE;
    std::optional<std::string> GAME_CHANNEL_NAME;
    std::optional<std::string> GAME_PAKAGENAME;

    // --- switches and states ---
    bool SHOCK_SETTING = true;
    std::string JHC_MATCHE_TYPE = "JHC";
    bool GAME_BACKGROUND = false;
    std::optional<int> SCHEDULER_COLLECT;
    bool FORCE_ADJUST_GAME = false;
    double GAME_RADIO = 0.5625;
    bool PF_WINDOWS = false;

    // --- feature flags of the server configuration ---
    bool BOL_MODULE_BIT_STORE = false;
    bool BOL_MODULE_BIT_EASY_BUY = false;
    bool BOL_MODULE_BIT_KNAPSACK = false;
    bool BOL_MODULE_BIT_ACTIVITY = false;
    bool BOL_MODULE_BIT_REVIEW = false;

    // --- set here, read by nothing ---
    bool FIRST_LOGIN = true;
    double GAME_DEAFULT_RADIO = 0.6;
    int LAST_LOBBY_CHOOICE = 1;
    double LIST_ITEM_TIME = 0.08;
    int DOWNLOAD_HEAD_DEAULTTIME = 5;
    bool IS_NEWFRIEND = true;
    std::string GAME_SPOT_USERID = "-1";
    int NET_DOWN_ERROR = 404;
    std::string BRC_MATCHE_TYPE = "BRC";
    std::string TBZ_MATCHE_TYPE = "TBZ";
    bool BOL_AUTO_RE_CONNECT = true;
    std::string VAR_LOGIN_TYPE_NO_LOGIN = "0";
    std::string VAR_LOGIN_TYPE_VISITOR = "-1";
    std::string VAR_LOGIN_TYPE_QQ = "1";
    std::string VAR_LOGIN_TYPE_WX = "3";
    std::string VAR_LOGIN_TYPE_WX_TUHAO = "4";
    std::string VAR_LOGIN_TYPE_GUOPAN = "5";
    std::string VAR_LOGIN_TYPE_GAMESPOT = "6";
    std::string VAR_LOGIN_TYPE_FB = "7";

    // Every field to its value at load, keeping the three that outlive a restart.
    void load(const Sources& sources);

    // The web and payment hosts by the debug flag and the first two characters of the channel
    // ("CN_MAIN" when absent). A prefix other than "CN", "EN" and "HW" takes the release hosts of
    // "CN", so the web host is never left unset.
    void chooseHosts(bool debugEnv);
};

// The one instance.
GameGlobals& G();
