// Push handling through the whole client: the desktop client is started (its server address refuses,
// so nothing else talks to it), the player's table is shown, and each run hands it one to four
// pushes, each a random message of the schema for a command of the push table (the enter push often
// made the player's own, so the table gets seated; an all-in order often led by the player, so the
// all-in panels open), as the network client would, with the engine clock stepped between them and
// the socket library's events and time-outs handed over, as the frame loop does, so that the table's
// animations, timers and requests run. Every error a handler throws ends the run (the client would
// only report it).
#include "MessageGen.h"

#include "TexasApi/TexasApi.h"
#include "TexasApi/TexasConfig.h"
#include "cache/Cache.h"
#include "engine/core/Director.h"
#include "engine/core/ErrorTrap.h"
#include "engine/services/FileUtils.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "native/NativeLog.h"
#include "native/ferry/ScriptFerry.h"
#include "native/konative/KoNative.h"
#include "native/protobuf/SchemaRuntime.h"
#include "net/ETAdapter.h"
#include "net/Net.h"
#include "platform/windows/DevSettings.h"
#include "res/config/CMD.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kOwnUin = 10001;

void setWhole(google::protobuf::Message& m, const char* field, int64_t value) {
    using FD = google::protobuf::FieldDescriptor;
    const auto* f = m.GetDescriptor()->FindFieldByName(field);
    if (f == nullptr || f->is_repeated()) {
        return;
    }
    const auto* r = m.GetReflection();
    switch (f->cpp_type()) {
    case FD::CPPTYPE_INT64:
        r->SetInt64(&m, f, value);
        break;
    case FD::CPPTYPE_INT32:
        r->SetInt32(&m, f, static_cast<int32_t>(value));
        break;
    case FD::CPPTYPE_UINT64:
        r->SetUInt64(&m, f, static_cast<uint64_t>(value));
        break;
    case FD::CPPTYPE_UINT32:
        r->SetUInt32(&m, f, static_cast<uint32_t>(value));
        break;
    default:
        break;
    }
}

struct Client {
    std::shared_ptr<native::pb::SchemaRuntime> schema;

    Client() {
        const fs::path dir = fs::temp_directory_path() / ("texas_push_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoots({TEXAS_SOURCE_ROOT, TEXAS_BUILD_ROOT});
        files.setWritablePath(dir.string());
        native::KoNative::getInstance().setWritablePath(dir.string());
        native::KoNative::getInstance().setUpdatePath((dir / "update").string());
        std::ifstream shipped(std::string(TEXAS_SOURCE_ROOT) + "/res/dev-settings.json");
        nlohmann::json settings = nlohmann::json::parse(shipped);
        settings["addresses"] = nlohmann::json::array({{{"ip", "127.0.0.1"}, {"port", 9}}});
        std::ofstream(dir / "settings.json") << settings.dump();
        DevSettings::setSettingsPath((dir / "settings.json").string());
        ko::setClock([] { return 1.0e9 + eng::Director::getInstance()->getTotalTime(); });
        if (!TexasApi::run()) {
            std::abort();
        }
        ko::log().setSink([](const std::string&) {});
        native::setLogSink([](native::LogLevel, std::string_view, std::string_view) {});
        eng::ErrorTrap::setHandler([](const std::string& what) {
            std::fprintf(stderr, "error thrown by a handler: %s\n", what.c_str());
            std::abort();
        });
        Cache::instance().user->data["uin"] = kOwnUin;
        ModuleManager::get().game->show({{"name", "main"}});
        schema = TexasConfig::get().schema();
    }
};

Client& client() {
    static Client* c = new Client();
    return *c;
}

} // namespace

// The font library keeps caches it never frees; they are not the client's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    client();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Client& c = client();
    FuzzedDataProvider in(data, size);
    const auto& rows = ETAdapter::rows();
    const int pushes = in.ConsumeIntegralInRange(1, 4);
    for (int k = 0; k < pushes && in.remaining_bytes() > 0; ++k) {
        const int cmd = rows[in.ConsumeIntegralInRange<size_t>(0, rows.size() - 1)].cmd;
        const auto name = GameNet().pbAdapter().findPBNameByCmd("rsp", cmd);
        if (!name) {
            continue;
        }
        auto message = c.schema->newMessage(*name);
        fuzzgen::fill(*message, in);
        if (in.ConsumeBool()) {
            setWhole(*message, "op_uin", kOwnUin);
        }
        if (in.ConsumeBool()) {
            setWhole(*message, "ahead_uid", kOwnUin); // the own client leads an all-in order
        }
        auto box = std::make_shared<ferry::Box>();
        box->setCmd(cmd);
        box->frame().ret =
            in.ConsumeIntegralInRange(0, 15) != 0 ? 0 : static_cast<int32_t>(fuzzgen::wholeNumber(in));
        box->setBody(native::pb::SchemaRuntime::serialize(*message));
        GameNet().onMsg(box);
        // A frame of the executable: the socket's events and time-outs handed over, then the engine.
        const float dt = in.ConsumeFloatingPointInRange(0.f, 3.f);
        ferry::ScriptFerry::getInstance().update(dt);
        eng::Director::getInstance()->tick(dt);
    }
    return 0;
}
