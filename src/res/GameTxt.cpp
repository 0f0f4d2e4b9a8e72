/*
 * Picks a supported language, remembers it and fills the one shared text table, which is built on
 * first use.
 */
#include "res/GameTxt.h"

#include "framework/log/Log.h"

namespace {
std::string& loadedLanguage() {
    static std::string lang;
    return lang;
}
} // namespace

DataTable& GameTxt::table() {
    static DataTable t("GameTxt");
    return t;
}

std::string GameTxt::tableLanguage(const std::string& lang) {
    if (lang == "cn" || lang == "en") {
        return lang;
    }
    return "en";
}

bool GameTxt::load(const std::string& lang, const DataTable::Reader& reader) {
    const std::string use = tableLanguage(lang);
    if (use != lang) {
        logw("no text table for language \"" + lang + "\"; using \"" + use + "\"", TAG);
    }
    // Set before the read, so language() reports this choice even when load() returns false.
    loadedLanguage() = use;
    return table().load(tablePath(use), reader);
}

const std::string& GameTxt::language() {
    return loadedLanguage();
}
