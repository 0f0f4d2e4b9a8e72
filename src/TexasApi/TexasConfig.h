// TexasConfig: the start-up configuration. init runs its seven steps once per run of the entry, before
// the first frame: the update directory first among the search paths and the design size; every
// module loaded in the fixed order (configuration and command table, status tables, framework, event
// names, root layers, common utilities, platform bridge, stores, network client, module registry,
// resource table, sound player); the global constants and the two downloaders; the resource search
// paths; the text table of the game's language; the app's show and hide notices as
// APPLICATION_ACTIONS_EVENT; and the protocol schema copied into the writable directory and imported
// from there. Updated files are data and resources only: nothing downloaded is executed. It also
// holds a file copy and the periodic HTTP configuration poll, which nothing starts. Frame-loop thread
// only.
#pragma once

#include "TexasApi/TexasConfigPoll.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace native::pb {
class SchemaRuntime;
}

class TexasConfig {
public:
    static constexpr const char* TAG = "TexasConfig";
    static constexpr const char* SCHEMA_FILE = "texas_net.proto";
    static constexpr int IMAGE_CACHE_FILES = 500;
    static constexpr int IMAGE_DOWNLOADS = 10;
    static constexpr int VOICE_CACHE_FILES = 10;
    static constexpr int VOICE_DOWNLOADS = 2;

    struct Module {
        std::string name;
        std::function<void()> load;
    };

    static TexasConfig& get();

    // The seven steps; false when start-up cannot go on (the schema could not be copied or imported).
    bool init();

    // The names of the modules in the order they were loaded by the last init.
    const std::vector<std::string>& loadOrder() const { return loaded_; }
    // The search paths of step 4 for a language and an update directory.
    static std::vector<std::string> resSearchPaths(const std::string& updateDir, const std::string& lang);
    // What the platform bridge reads of the stores and does to them (set when the stores load).
    static Platform::Stores storeAccess();
    // The runtime holding the imported schema (shared with the network client).
    const std::shared_ptr<native::pb::SchemaRuntime>& schema() const { return schema_; }

    // The steps, public for the tests.
    void scriptSearchPath();
    void loadModules();
    void initGlobalConstants();
    void setResSearchPath();
    void internationalization();
    void registerApp();
    bool importProto();

    // Copies a file found through the search paths to `to`, byte for byte, written atomically.
    static bool copyFile(const std::string& from, const std::string& to);
    TexasConfigPoll& configPoll() { return poll_; }

private:
    std::vector<Module> modules();

    std::vector<std::string> loaded_;
    std::string updateDir_;
    std::shared_ptr<native::pb::SchemaRuntime> schema_;
    TexasConfigPoll poll_;
};
