#include "res/GameRes.h"

DataTable& GameRes::table() {
    static DataTable t("GameRes");
    return t;
}

std::string GameRes::path(const std::string& key, int n) {
    std::string pattern = path(key);
    if (const auto at = pattern.find("%d"); at != std::string::npos) {
        pattern.replace(at, 2, std::to_string(n));
    }
    return pattern;
}
