/*
 * Start-up configuration runs as a fixed chain in which later steps read what earlier ones set.
 * The search paths come first because the modules read their tables through them, and the schema
 * runtime is made with them because the network module takes it. The global constants then fix the
 * language, which selects the resource folders and the text table. The protocol schema is imported
 * last, and it alone decides the returned result. Modules, callbacks and stores meet in
 * process-wide singletons, so a second run resets or replaces their state instead of adding to it.
 */
#include "TexasApi/TexasConfig.h"

#include "cache/Cache.h"
#include "common/Downloader.h"
#include "common/GameConstants.h"
#include "common/SpeechToText.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Director.h"
#include "engine/render/RenderPaths.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "music/MusicPlayer.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/SchemaRuntime.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "platform/PlatformLoader.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameGlobals.h"

namespace {

// The data files (text and resource tables, the schema): found under "res/" through the module search
// path, so an update that mirrors the shipped tree under the update directory takes precedence.
std::optional<std::string> readModuleData(const std::string& path) {
    return eng::FileUtils::getInstance().getStringFromFile("res/" + path);
}

// Adds the slash only where it is missing: "up" becomes "up/" and "up/" stays. An empty directory
// stays empty, since "/" would turn a relative path into one from the file system root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// The key and the stored values are functions, read when the globals ask for them, while the host
// table is read here. A missing, unparsable or non-object hosts file leaves hosts at its default
// instead of failing start-up.
GameGlobals::Sources globalSources() {
    GameGlobals::Sources s;
    s.getKey = [] { return native::KoNative::getInstance().getKey(); };
    s.storedBool = [](const std::string& key) -> std::optional<bool> {
        auto& store = eng::UserDefault::getInstance();
        // Two reads with opposite defaults tell "absent" from a stored value.
        const bool a = store.getBoolForKey(key, false);
        const bool b = store.getBoolForKey(key, true);
        // An absent key gives back both defaults, false and then true, so the reads differ. A
        // stored true gives true twice and is returned.
        if (a != b) {
            return std::nullopt;
        }
        return a;
    };
    s.storedText = [](const std::string& key) -> std::optional<std::string> {
        auto& store = eng::UserDefault::getInstance();
        const std::string a = store.getStringForKey(key, "\x01");
        // The control character serves as the default that marks an absent key, so a stored empty
        // text still counts as a value.
        if (a == "\x01") {
            return std::nullopt;
        }
        return a;
    };
    if (const auto text = readModuleData("tables/hosts.json")) {
        if (auto hosts = ko::json::decode(*text); hosts && hosts->is_object()) {
            s.hosts = *hosts;
        }
    }
    return s;
}

GameConstants& gameConstants() {
    static GameConstants c;
    return c;
}

} // namespace

TexasConfig& TexasConfig::get() {
    static TexasConfig c;
    return c;
}

// Builds the list without loading anything; loadModules calls the functions in this order. The net
// entry reads schema_ when it runs, so scriptSearchPath must have created the runtime by then.
std::vector<TexasConfig::Module> TexasConfig::modules() {
    return {
        {"config", [] { G().load(globalSources()); }},
        {"status", [] {}}, // constant tables
        {"framework", [] { ko::load(eng::FileUtils::getInstance().getWritablePath()); }},
        {"ET", [] { ET::build(); }},
        {"layers", [] { LayerManager::reset(); }},
        {"common",
         [] {
             SpeechToText::reset();
             gameConstants() = GameConstants(eng::Director::getInstance()->getWinSize().width);
         }},
        {"platform",
         [] {
             PlatformLoader::load();
             // Each function looks the platform up when it is called and keeps no pointer to it.
             // Without a platform, starting and the volume give 0, and finishing and cancelling do
             // nothing.
             SpeechToText::setRecognition(
                 {[](SpeechToText::Report report) {
                      return ko::get().platform ? ko::get().platform->startVoiceRecognition(std::move(report))
                                                : 0;
                  },
                  [] { return ko::get().platform ? ko::get().platform->getVoiceRecognitionVolume() : 0; },
                  [] {
                      if (ko::get().platform) {
                          ko::get().platform->finishVoiceRecognition();
                      }
                  },
                  [] {
                      if (ko::get().platform) {
                          ko::get().platform->cancelVoiceRecognition();
                      }
                  }});
         }},
        {"cache",
         [] {
             // The cache is emptied before the platform gets access to it, so the bridge can't
             // read the player of an earlier run.
             Cache::instance().reset();
             Platform::setStores(storeAccess());
         }},
        {"net", [this] { Net::load(ferry::ScriptFerry::getInstance(), schema_); }},
        {"modules", [] { ModuleManager::reset(); }},
        {"GameRes", [] { GameRes::load(readModuleData); }},
        {"music", [] { MusicPlayer::load(); }},
    };
}

// The functions capture nothing and look up the cache and the voice manager at each call, so they
// stay valid when either is reset. An account field reads as absent both when no user is stored
// and when the user lacks that field.
Platform::Stores TexasConfig::storeAccess() {
    Platform::Stores stores;
    stores.accountText = [](const std::string& field) -> std::optional<std::string> {
        const auto& user = Cache::instance().user;
        if (!user || !user->data.contains(field)) {
            return std::nullopt;
        }
        return user->getText(field);
    };
    stores.emptyDesk = [] { Cache::instance().removeDesk(); };
    stores.isRecordingVoice = [] { return VoiceManager::get().isRecordingVoice; };
    return stores;
}

bool TexasConfig::init() {
    // Cleared first, so that loadOrder() describes this run alone.
    loaded_.clear();
    scriptSearchPath();
    loadModules();
    initGlobalConstants();
    setResSearchPath();
    internationalization();
    registerApp();
    return importProto();
}

void TexasConfig::scriptSearchPath() {
    updateDir_ = withSlash(native::KoNative::getInstance().getUpdatePath());
    // Updated data and resources take precedence over the shipped ones.
    eng::FileUtils::getInstance().setSearchPaths({updateDir_, ""});
    // The design size is fixed at 750 x 1334 by the engine, fitted to the frame's width.
    schema_ = native::pb::SchemaRuntime::create({eng::FileUtils::getInstance().getWritablePath()});
}

void TexasConfig::loadModules() {
    for (auto& m : modules()) {
        m.load();
        // The name is added after the load returns, so if a module throws, the list ends with the
        // last one that loaded.
        loaded_.push_back(m.name);
    }
    logi("modules loaded", TAG);
}

// Without a platform bridge the language falls back to "en" and the version, channel, package and
// directory globals keep their values. The downloaders are built after the platform block because
// they take the cache directories set there.
void TexasConfig::initGlobalConstants() {
    auto& g = G();
    const auto& platform = ko::get().platform;
    g.GAME_LANG = platform ? platform->getLang() : std::string("en");
    if (platform) {
        if (const auto info = platform->getOxaRegInfo(); info && info->is_object()) {
            // A missing or null field gives nothing, a string is taken as it is, and another value
            // becomes its JSON text, so the number 12 turns into "12".
            auto text = [&](const char* key) -> std::optional<std::string> {
                const auto it = info->find(key);
                if (it == info->end() || it->is_null()) {
                    return std::nullopt;
                }
                return it->is_string() ? it->get<std::string>() : it->dump();
            };
            g.GAME_VERSION_CODE = text("version");
            g.GAME_CHANNEL_NAME = text("channel");
            g.GAME_PAKAGENAME = text("pkg_name");
        }
        g.DIRECTORY_VOICE_CACHE = platform->getVoiceCacheDirectory();
        g.DIRECTORY_IMAGE_CACHE = platform->getImageCacheDirectory();
    }
    ko::get().downloader =
        std::make_shared<Downloader>(g.DIRECTORY_IMAGE_CACHE, IMAGE_CACHE_FILES, IMAGE_DOWNLOADS);
    ko::get().downloaderVoice =
        std::make_shared<Downloader>(g.DIRECTORY_VOICE_CACHE, VOICE_CACHE_FILES, VOICE_DOWNLOADS);

    auto& files = eng::FileUtils::getInstance();
    const std::string download = files.getWritablePath() + "download/";
    if (!files.isDirectoryExist(download)) {
        files.createDirectory(download);
    }

    g.chooseHosts(platform && platform->isDebugEnv());

    const auto frame = eng::Director::getInstance()->getFrameSize();
    // Compares width / height with 750 / 1334 by cross-multiplying, so only frames wider in
    // proportion than the design are adjusted. A 768 x 1024 frame gives 1,024,512 against 768,000
    // and gets the ratio 1024 / 768, about 1.33; a 750 x 1334 frame gives equal products and is
    // left alone.
    if (frame.width * 1334 > frame.height * 750) {
        g.FORCE_ADJUST_GAME = true;
        g.GAME_RADIO = frame.height / frame.width;
    }
    g.PF_WINDOWS = ko::device().platform == "windows";
}

// The order is the precedence. For "up" and "en" it begins with "up/res/en/", then "res/en/", then
// the shared "res/". With an empty update directory the first two entries are the same path.
std::vector<std::string> TexasConfig::resSearchPaths(const std::string& updateDir, const std::string& lang) {
    return {withSlash(updateDir) + "res/" + lang + "/",
            "res/" + lang + "/",
            "res/",
            "assets/res/" + lang + "/",
            "res/cn",
            "assets/res"};
}

// Relies on scriptSearchPath having reset the list in the same run. Called twice without that, it
// would put the six resource paths in again.
void TexasConfig::setResSearchPath() {
    auto& files = eng::FileUtils::getInstance();
    // The resource paths come first, so a language folder wins over a file of the same name in the
    // update directory or the resource root; those two stay after them for the data files, which
    // are named from the root ("res/...") and so match none of the resource paths.
    auto paths = resSearchPaths(updateDir_, G().GAME_LANG.value_or("en"));
    for (const auto& p : files.getSearchPaths()) {
        paths.push_back(p);
    }
    files.setSearchPaths(paths);
    // Images, sheets and fonts are found through the same search paths.
    eng::RenderPaths::setResolver(
        [](const std::string& name) { return eng::FileUtils::getInstance().fullPathForFilename(name); });
}

void TexasConfig::internationalization() {
    GameTxt::load(G().GAME_LANG.value_or("en"), readModuleData);
}

// The application's notices are passed on as events carrying only their type, so listeners need
// not know the native bridge.
void TexasConfig::registerApp() {
    native::KoNative::getInstance().registerApplicationActions([](const std::string& type) {
        ko::event().dispatchEvent(ET::APPLICATION_ACTIONS_EVENT, nlohmann::json{{"type", type}});
    });
}

// The schema is read through the search paths, so an updated copy wins over the shipped one, and
// is then written out because the runtime imports by bare name from the writable directory. The
// steps stop at the first failure, and the false returned makes the whole start-up attempt fail.
bool TexasConfig::importProto() {
    auto& files = eng::FileUtils::getInstance();
    const auto text = readModuleData(SCHEMA_FILE);
    if (!text) {
        loge(std::string("cannot find ") + SCHEMA_FILE, TAG);
        return false;
    }
    if (!files.writeStringToFile(*text, files.getWritablePath() + SCHEMA_FILE)) {
        loge(std::string("cannot write ") + SCHEMA_FILE + " into the writable directory", TAG);
        return false;
    }
    if (!schema_->import(SCHEMA_FILE)) {
        loge(std::string("cannot import ") + SCHEMA_FILE, TAG);
        return false;
    }
    return true;
}

bool TexasConfig::copyFile(const std::string& from, const std::string& to) {
    return Util::copyFile(from, to);
}
