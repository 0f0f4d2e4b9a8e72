// GameTxt: the user-visible texts in the player's language, looked up by key (no screen writes a text
// at its place of use). load() reads the language's table "text/<lang>.json" through the given reader
// (the entry's finds it under res/, the update directory first) once the language is known; a
// language other than "cn" and "en" falls back to the English table. Reloaded by each run of the
// entry. Frame loop only.
#pragma once

#include "res/DataTable.h"

#include <string>
#include <vector>

class GameTxt {
public:
    static constexpr const char* TAG = "GameTxt";

    // The language whose table is loaded ("cn" or "en") for a game language code.
    static std::string tableLanguage(const std::string& lang);
    // The resource path of a language's table.
    static std::string tablePath(const std::string& tableLang) { return "text/" + tableLang + ".json"; }

    static bool load(const std::string& lang, const DataTable::Reader& reader);
    static const std::string& language();

    static std::string text(const std::string& key) { return table().text(key); }
    static std::string item(const std::string& key, int index) { return table().item(key, index); }
    static std::string entry(const std::string& key, const std::string& name) {
        return table().entry(key, name);
    }
    static std::vector<std::string> list(const std::string& key) { return table().list(key); }
    static std::string format(const std::string& key, const std::vector<std::string>& args) {
        return formatText(text(key), args);
    }
    static bool has(const std::string& key) { return table().has(key); }

    static DataTable& table();
};
