// The layers of the build, checked on every include of the sources: a file may include only what
// its layer stands on.
//   - engine/ and native/ include nothing of src/ or server/;
//   - server/ includes only src/res/config of src/;
//   - the frame (framework, core, res, common) includes nothing of modules/, nor the platform bridge
//     (it reaches the host app through steps the bridge installs);
//   - cache/, net/ and platform/ include nothing of modules/ or TexasApi/;
//   - platform/ reads no store (cache/): the stores are handed to it (Platform::setStores);
//   - the driver that plays hands through the table's buttons (app/driver/) raises no event and sends
//     no request: it includes only the engine (the scene, touch injection), the stores (cache/, read
//     to follow the hand), the code tables (res/config/) and itself.
// src/ headers are included relative to src/ ("net/Net.h"), the rest from the project root.
// The one writer of the desk model is the table controller: every other file of src/modules/ (views,
// widgets, popups, the overlay; a file whose name has no "Controller") holds no mutable desk handle
// and reads the model through deskModel() (modules/game/DeskModel.h), which gives it as const.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kSrcFolders = {"TexasApi", "framework", "core", "common",   "res",   "music",
                                           "modules",  "cache",     "net",  "platform", "update"};

struct Include {
    std::string file;   // e.g. "src/cache/DeskFingerprint.cpp"
    std::string target; // e.g. "src/TexasApi/TexasApi.h"
};

// Where an include line points, from the project root; empty for system headers.
std::string targetOf(const std::string& included) {
    const auto slash = included.find('/');
    const std::string first = included.substr(0, slash);
    if (first == "engine" || first == "native" || first == "server" || first == "src" || first == "app") {
        return included;
    }
    if (slash != std::string::npos && kSrcFolders.count(first)) {
        return "src/" + included;
    }
    return {};
}

std::vector<Include> includesUnder(const fs::path& root, const std::string& top) {
    static const std::regex line(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        while (std::getline(in, text)) {
            std::smatch m;
            if (std::regex_search(text, m, line)) {
                if (const std::string target = targetOf(m[1]); !target.empty()) {
                    out.push_back({file, target});
                }
            }
        }
    }
    return out;
}

bool under(const std::string& path, const std::string& prefix) {
    return path.rfind(prefix, 0) == 0;
}

// The rule an include breaks, or empty.
std::string broken(const Include& inc) {
    const std::string& f = inc.file;
    const std::string& t = inc.target;
    if ((under(f, "engine/") || under(f, "native/")) && (under(t, "src/") || under(t, "server/"))) {
        return "the platform layer includes nothing of the system or the server";
    }
    if (under(f, "server/") && under(t, "src/") && !under(t, "src/res/config/")) {
        return "the server includes only src/res/config of the client";
    }
    for (const char* frame : {"src/framework/", "src/core/", "src/res/", "src/common/"}) {
        if (under(f, frame) && (under(t, "src/modules/") || under(t, "src/platform/"))) {
            return "the frame includes nothing of the modules or the platform bridge";
        }
    }
    for (const char* service : {"src/cache/", "src/net/", "src/platform/"}) {
        if (under(f, service) && (under(t, "src/modules/") || under(t, "src/TexasApi/"))) {
            return "stores, connection and bridge include nothing of the modules or the entry";
        }
    }
    if (under(f, "src/platform/") && under(t, "src/cache/")) {
        return "the platform bridge reads no store (they are handed to it: Platform::setStores)";
    }
    if (under(f, "app/driver/") && !under(t, "engine/") && !under(t, "src/cache/") &&
        !under(t, "src/res/config/") && !under(t, "app/driver/")) {
        return "the hands driver only touches the screen: it includes the engine, the stores and the code "
               "tables, nothing that raises an event or sends a request";
    }
    return {};
}

// A line's code without its line comment.
std::string codeOf(const std::string& line) {
    const auto comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

// How a line of a view-side file takes a mutable desk model, or empty.
std::string mutableDesk(const std::string& line) {
    static const std::regex store(R"((Cache::instance\(\)|\b[cC]ache\b)\s*(\.|->)\s*desk\b)");
    static const std::regex handle(R"((\w+\s+)?\bDesk\b\s*[*&])");
    static const std::regex owner(R"(<\s*Desk\s*>)");
    const std::string code = codeOf(line);
    if (std::regex_search(code, store)) {
        return "reaches the stores' desk itself instead of deskModel()";
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), handle); it != std::sregex_iterator();
         ++it) {
        if ((*it)[1].str().rfind("const", 0) != 0) {
            return "takes a mutable Desk";
        }
    }
    if (std::regex_search(code, owner)) {
        return "holds the desk model by a mutable pointer";
    }
    return {};
}

// A file of src/modules/ that only reads the desk model: any but the controllers and the accessor.
bool viewSide(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.find("Controller") == std::string::npos && name.rfind("DeskModel.", 0) != 0;
}

} // namespace

TEST(Layering, ViewsReadTheDeskModelOnlyAsConst) {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "src/modules")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") || !viewSide(entry.path())) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            const std::string rule = mutableDesk(text);
            EXPECT_TRUE(rule.empty()) << fs::relative(entry.path(), root).generic_string() << ":" << n << " "
                                      << rule << ": " << text;
        }
    }
    EXPECT_GT(files, 50u) << "the view-side files were read";
}

TEST(Layering, TheDeskRuleCatchesTheHandlesItIsFor) {
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"    Desk& desk = *cache.desk;", false},
        {"    const auto& desk = Cache::instance().desk;", false},
        {"    if (Desk* desk = deskModel()) {", false},
        {"    void checkUsers(Desk& desk);", false},
        {"    std::weak_ptr<Desk> model;", false},
        {"    Cache::instance().desk->desk_chips = 1;", false},
        {"    const Desk& desk = deskModel();", true},
        {"    const Desk* seen = &deskModel();", true},
        {"    std::weak_ptr<const Desk> model;", true},
        {"    const auto me = Desk::myUin();", true},
        {"    const DeskUser* rec = desk.getUserByUin(uin);", true},
        {"    // the popup used to write Desk& itself", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mutableDesk(c.line).empty(), c.ok) << c.line;
    }
    EXPECT_TRUE(viewSide("src/modules/dialog/SupplyInDesk.cpp"));
    EXPECT_FALSE(viewSide("src/modules/game/GameControllerHost.cpp"));
}

TEST(Layering, NoIncludeCrossesALayerTheWrongWay) {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    size_t checked = 0;
    for (const char* top : {"engine", "native", "server", "src", "app"}) {
        for (const auto& inc : includesUnder(root, top)) {
            ++checked;
            const std::string rule = broken(inc);
            EXPECT_TRUE(rule.empty()) << inc.file << " includes " << inc.target << ": " << rule;
        }
    }
    EXPECT_GT(checked, 500u) << "the sources were read";
}

// The rules themselves, on edges the tree once had.
TEST(Layering, TheRulesCatchTheEdgesTheyAreFor) {
    const struct {
        Include inc;
        bool ok;
    } cases[] = {
        {{"src/cache/DeskFingerprint.cpp", "src/TexasApi/TexasApi.h"}, false},
        {{"src/common/UtilShare.cpp", "src/platform/Platform.h"}, false},
        {{"src/platform/windows/WindowsPlatform.cpp", "src/cache/Cache.h"}, false},
        {{"native/fuzz/x.cpp", "src/net/Net.h"}, false},
        {{"server/desk/Desk.cpp", "src/cache/Desk.h"}, false},
        {{"src/core/ET.cpp", "src/modules/game/GameController.h"}, false},
        {{"server/desk/Desk.cpp", "src/res/config/CMD.h"}, true},
        {{"src/platform/android/AndroidPlatform.cpp", "src/common/Util.h"}, true},
        {{"src/modules/game/GameController.cpp", "src/cache/Desk.h"}, true},
        {{"app/driver/PlayHands.cpp", "src/framework/Ko.h"}, false},
        {{"app/driver/PlayHands.cpp", "src/core/ET.h"}, false},
        {{"app/driver/PlayHands.cpp", "src/net/Net.h"}, false},
        {{"app/driver/PlayHands.cpp", "native/ferry/ScriptFerry.h"}, false},
        {{"app/driver/PlayHands.cpp", "src/modules/game/components/button/UserSeatBtn.h"}, false},
        {{"app/driver/SceneProbe.cpp", "engine/ui/Widget.h"}, true},
        {{"app/driver/PlayHands.cpp", "src/cache/Desk.h"}, true},
        {{"app/driver/PlayHands.cpp", "src/res/config/GameStatus.h"}, true},
        {{"app/main.cpp", "src/modules/game/GameController.h"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(broken(c.inc).empty(), c.ok) << c.inc.file << " -> " << c.inc.target;
    }
    EXPECT_EQ(targetOf("net/Net.h"), "src/net/Net.h");
    EXPECT_EQ(targetOf("engine/core/Node.h"), "engine/core/Node.h");
    EXPECT_EQ(targetOf("ServerProcess.h"), "");
}
