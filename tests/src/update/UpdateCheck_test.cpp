// The data files of an update are loaded from the staging folder before the switch: a schema that
// does not import or a table that is not a JSON object names itself, anything else passes.
#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty string here, not an error.
std::string shippedSchema() {
    std::ifstream in(std::string(TEXAS_SOURCE_ROOT) + "/res/texas_net.proto");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(UpdateCheck, EveryStagedDataFileMustLoad) {
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path dir = fs::path(testing::TempDir()) / ("texas_check_" + std::to_string(::getpid()));
    const struct {
        const char* path;
        std::string bytes;
        std::optional<std::string> failure; // its start
    } rows[] = {
        {"res/texas_net.proto", shippedSchema(), std::nullopt},
        {"res/texas_net.proto", "garbage {", "res/texas_net.proto does not import"},
        {"res/texas_net.proto", "syntax = \"proto2\";\nmessage A { optional Nope b = 1; }\n",
         "res/texas_net.proto does not import"},
        {"res/text/en.json", "{\"login007\": \"x\"}", std::nullopt},
        {"res/text/en.json", "{\"login007\": ", "res/text/en.json is not a table"},
        {"res/tables/GameRes.json", "[1, 2]", "res/tables/GameRes.json is not a table"},
        {"res/tables/hosts.json", "", "res/tables/hosts.json is not a table"},
        {"res/en/game/head/avatar_01.png", "not an image, and not looked at", std::nullopt},
        {"res/ui/table.json", "not a table, and not looked at here", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Rows reuse paths, so each starts from an empty folder holding only its own file.
        fs::remove_all(dir);
        fs::create_directories((dir / row.path).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the check reads them.
        std::ofstream(dir / row.path, std::ios::binary) << row.bytes;
        // cn.json is listed but never written: a passing row also shows that an entry absent from
        // the folder is no failure. The MD5 and size 1 are fillers that do not describe the bytes.
        const std::vector<UpdateManifest::Entry> entries = {{std::string(32, 'a'), "res/text/cn.json", 1},
                                                            {std::string(32, 'a'), row.path, 1}};
        const auto failure = UpdateCheck::firstFailure(dir.string() + "/", entries);
        // Stops the test on a mismatch, so row.failure is known to hold a value where it is
        // dereferenced below.
        ASSERT_EQ(failure.has_value(), row.failure.has_value()) << failure.value_or("");
        if (failure) {
            // rfind from position 0 matches only at the start, so the message may go on with
            // details.
            EXPECT_EQ(failure->rfind(*row.failure, 0), 0u) << *failure;
        }
    }
    fs::remove_all(dir);
}
