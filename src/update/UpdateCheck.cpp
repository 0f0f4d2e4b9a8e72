/*
 * Test-loads the files of an update and reports the first one that cannot be used, in the order of
 * the entries. The schema is imported through a fresh runtime, JSON tables are parsed into a
 * throwaway DataTable, and other files pass without being opened. No result means that nothing
 * failed.
 */
#include "update/UpdateCheck.h"

#include "TexasApi/TexasConfig.h"
#include "engine/services/FileUtils.h"
#include "native/protobuf/SchemaRuntime.h"
#include "res/DataTable.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRes = "res/";

bool under(const std::string& path, const std::string& folder) {
    // Direct children only: "res/text/a.json" matches "res/text/", while "res/text/sub/a.json" and
    // the bare folder do not.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find('/', folder.size()) == std::string::npos;
}

bool isTable(const std::string& path) {
    return (under(path, "res/text/") || under(path, "res/tables/")) && fs::path(path).extension() == ".json";
}

} // namespace

std::optional<std::string> UpdateCheck::firstFailure(const std::string& dir,
                                                     const std::vector<UpdateManifest::Entry>& entries) {
    const std::string schema = std::string(kRes) + TexasConfig::SCHEMA_FILE;
    for (const auto& e : entries) {
        const fs::path file = fs::path(dir) / e.path;
        std::error_code ec;
        // The error_code overload reports a filesystem error as false instead of throwing, so such
        // an entry is skipped like an absent one.
        if (!fs::is_regular_file(file, ec)) {
            continue;
        }
        if (e.path == schema) {
            // Plain concatenation, so dir must end with a slash.
            const auto runtime = native::pb::SchemaRuntime::create({dir + kRes});
            if (!runtime->import(TexasConfig::SCHEMA_FILE)) {
                return e.path + " does not import: " + runtime->lastError();
            }
        } else if (isTable(e.path)) {
            const auto text = eng::FileUtils::getInstance().getStringFromFile(file.string());
            DataTable table(TAG);
            if (!text || !table.loadText(*text)) {
                return e.path + " is not a table";
            }
        }
    }
    return std::nullopt;
}
