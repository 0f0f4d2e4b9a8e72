// What a flood of one repeated push leaves behind in the client. The desktop client is started as the
// executable starts it, offline (its server address refuses, so nothing else talks to it), its
// table shown and entered by the own entry push of a nine-seat desk in the middle of a hand
// (bench/TableScene.h), and drawn by the offscreen renderer. Then, kind by kind, one push is handed
// to the network client N times as the socket would, a frame stepped (1/60 s) and drawn after each,
// and 60 s of engine time pass with nothing coming. Each kind is printed with the client's heap in
// use (mallinfo2 after malloc_trim, as the client's own memory reports count it) and its resident
// memory: before the flood (after a first short flood of the same push has warmed the caches), at
// its end, and after the pause. A kind whose heap after the pause stands more than 5% (and 1 MB)
// above its level before is named, and the program exits 1. The chat and emoji pushes leave their
// messages in the desk's chat history, which lives as long as the desk and is never trimmed (about
// 0.7 KB a message): that is kept, not grown.
//   flood_bench [N [KIND]]   N copies of each push (default 1000); only the kinds whose name holds KIND
#include "TableScene.h"

#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasConfig.h"
#include "engine/core/ErrorTrap.h"
#include "engine/render/Renderer.h"
#include "engine/services/HttpClient.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "native/NativeLog.h"
#include "native/ferry/Box.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "net/Net.h"
#include "platform/windows/DevSettings.h"
#include "res/config/CMD.h"

#include <malloc.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Figure {
    double heapMb = 0;
    double residentMb = 0;
};

Figure measure() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return {info.uordblks / 1048576.0, resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0};
}

struct Push {
    const char* kind;
    int cmd;
    const char* message;
    json body;
};

json seat(int s, int64_t chips, int64_t round) {
    return {{"uin", 2000 + s}, {"seatid", s},          {"status", 1030},
            {"chips", chips},  {"round_chips", round}, {"nick", "Player " + std::to_string(s + 1)}};
}

// The pushes flooded, one kind at a time: a bet, a chat text, an emoji, a thrown emoticon, a chips
// change, and the desk's whole entry again (the table rebuilt from it).
std::vector<Push> pushes() {
    json bet = seat(3, 11000, 600);
    bet["bet_chips"] = 200;
    bet["bet_type"] = 0;
    json entry = tablebench::midHandEntry();
    entry["op_uin"] = 2005; // another player's entry: the table takes him in again
    return {
        {"bet",
         CMD::FOLLOW_RESPONSE_EVT,
         "EvtUserFollow",
         {{"total_chips", 9600}, {"next_uin", 2004}, {"op_user", bet}}},
        {"chat text",
         CMD::CHAT_NOTICE_EVT,
         "EvtChatNotice",
         {{"op_uin", 2003}, {"content_type", 2}, {"content", "nice hand, well played"}}},
        {"emoji",
         CMD::CHAT_NOTICE_EVT,
         "EvtChatNotice",
         {{"op_uin", 2003}, {"content_type", 0}, {"content", "emoji_3"}}},
        {"thrown emoticon",
         CMD::CMD_INTERACT_PHIZ_NTF,
         "EvtInteractPhizNtf",
         {{"from_uin", 2003}, {"to_uin", 2006}, {"expression_id", 1}}},
        {"chips change",
         CMD::EVENT_USER_CHIPS_CHANGE,
         "EvtUserChipsChange",
         {{"uin", 2003}, {"chips", 12345}}},
        {"a player's entry", CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", entry},
    };
}

class Client {
public:
    bool start() {
        const fs::path dir = fs::temp_directory_path() / ("texas_flood_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        dir_ = dir;
        auto& files = eng::FileUtils::getInstance();
        std::error_code ec;
        const fs::path build = fs::canonical("/proc/self/exe", ec).parent_path().parent_path();
        files.setResourceRoots({TEXAS_SOURCE_ROOT, build.string()});
        files.setWritablePath(dir.string() + "/");
        native::KoNative::getInstance().setWritablePath(dir.string() + "/");
        native::KoNative::getInstance().setUpdatePath((dir / "update").string());
        std::ifstream shipped(std::string(TEXAS_SOURCE_ROOT) + "/res/dev-settings.json");
        json settings = json::parse(shipped);
        settings["addresses"] = json::array({{{"ip", "127.0.0.1"}, {"port", 9}}});
        std::ofstream(dir / "settings.json") << settings.dump();
        DevSettings::setSettingsPath((dir / "settings.json").string());
        // Drawn as `texas --headless` draws: offscreen, with the graphics driver where there is one.
        renderer_ = eng::Renderer::create({750, 1334, true, false});
        ko::setClock([] { return 1.0e9 + eng::Director::getInstance()->getTotalTime(); });
        if (!renderer_ || !TexasApi::run()) {
            return false;
        }
        ko::log().setSink([](const std::string&) {});
        native::setLogSink([](native::LogLevel, std::string_view, std::string_view) {});
        eng::ErrorTrap::setHandler([this](const std::string& what) {
            if (errors_++ == 0) {
                std::printf("flood_bench: a handler threw: %s\n", what.c_str());
            }
        });
        Cache::instance().user->data["uin"] = tablebench::kMe;
        ModuleManager::get().game->show({{"name", "main"}});
        schema_ = TexasConfig::get().schema();
        json own = tablebench::midHandEntry();
        return send({"own entry", CMD::INPUT_GAME_EVT, "EvtDeskUserEnter", own}) && frames(120, 1.f / 30);
    }

    ~Client() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    bool send(const Push& push) {
        auto message = schema_->newMessage(std::string("texas.net.proto.") + push.message);
        if (!message || !native::pb::TableFill::fill(*message, push.body)) {
            std::printf("flood_bench: %s does not fill %s\n", push.kind, push.message);
            return false;
        }
        auto box = std::make_shared<ferry::Box>();
        box->setCmd(push.cmd);
        box->setBody(native::pb::SchemaRuntime::serialize(*message));
        GameNet().onMsg(box);
        return true;
    }

    bool frames(int n, float dt) {
        auto* director = eng::Director::getInstance();
        for (int i = 0; i < n; ++i) {
            // The frame of the executable: socket events and downloads handed over, then the engine.
            ferry::ScriptFerry::getInstance().update(dt);
            eng::HttpClient::getInstance().poll();
            director->tick(dt);
            renderer_->render(director->getRunningScene());
        }
        return true;
    }

    int errors() const { return errors_; }
    std::string rendererName() const { return renderer_->driverName(); }

private:
    fs::path dir_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::shared_ptr<native::pb::SchemaRuntime> schema_;
    int errors_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000;
    const std::string only = argc > 2 ? argv[2] : "";
    Client client;
    if (!client.start()) {
        std::printf("flood_bench: the client did not start\n");
        return 1;
    }
    std::printf("flood_bench: renderer %s; a nine-seat table mid-hand, the own seat taken\n",
                client.rendererName().c_str());
    bool grew = false;
    for (const Push& push : pushes()) {
        if (std::string(push.kind).find(only) == std::string::npos) {
            continue;
        }
        // A first short flood, so that what a first push loads for good (textures, glyphs) is in.
        for (int i = 0; i < 50; ++i) {
            client.send(push);
            client.frames(1, 1.f / 60);
        }
        client.frames(120, 0.5f);
        const Figure before = measure();
        for (int i = 0; i < n; ++i) {
            client.send(push);
            client.frames(1, 1.f / 60);
        }
        const Figure flooded = measure();
        client.frames(120, 0.5f);
        const Figure after = measure();
        const bool grows = after.heapMb > before.heapMb * 1.05 + 1.0;
        grew = grew || grows;
        std::printf(
            "flood_bench: %-16s x %d: heap %.1f -> %.1f -> %.1f MB after 60 s, resident %.1f -> %.1f -> "
            "%.1f MB%s\n",
            push.kind, n, before.heapMb, flooded.heapMb, after.heapMb, before.residentMb, flooded.residentMb,
            after.residentMb, grows ? "  GROWS" : "");
    }
    std::printf("flood_bench: %d errors thrown by handlers; %s\n", client.errors(),
                grew ? "memory grew after a flood" : "memory back to its level after every flood");
    return grew ? 1 : 0;
}
