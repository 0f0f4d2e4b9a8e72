// The desk chat against texas-server with two accounts: the client (watching) and a second player
// on the wire (seated). A text reaches both histories and the client's seat bubble; the watcher's
// text is refused and its emoji relayed; a clip address through CHAT is refused; the voice upload,
// posted as the host app's native side would, is refused with a wrong key and with the sign-in key's
// digest reaches both, and the client fetches the clip and plays it on the stepped clock.
#include "ClientRun.h"
#include "Protocol.h"
#include "WireClient.h"
#include "support/ServerProcess.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/render/Label.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "modules/ModuleManager.h"
#include "modules/game/GameController.h"
#include "modules/game/GameView.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "native/konative/KoNative.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>

namespace {

using nlohmann::json;

bool atTheDesk() {
    const auto& game = ModuleManager::get().game;
    return game && game->desk_init_success && game->hasView() && Cache::instance().desk &&
           Cache::instance().desk->deskid;
}

bool drawsText(const std::shared_ptr<eng::Node>& root, const std::string& text) {
    if (const auto label = std::dynamic_pointer_cast<eng::Label>(root); label && label->getString() == text) {
        return true;
    }
    for (const auto& child : root->getChildren()) {
        if (drawsText(child, text)) {
            return true;
        }
    }
    return false;
}

// Takes the chat pushes waiting on `c` into `heard`.
void takeChats(WireClient& c, std::vector<std::pair<int, std::string>>& heard) {
    while (!c.pushes().empty()) {
        const Push p = std::move(c.pushes().front());
        c.pushes().pop_front();
        if (p.cmd == CMD::CHAT_NOTICE_EVT) {
            heard.emplace_back(p.model.getInt("content_type").value_or(-1),
                               p.model.getString("content").value_or(""));
        }
    }
}

} // namespace

TEST(Chat, TwoAccountsAtOneDesk) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / ("texas_chat_web_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    ServerProcess server({"--bots", "0", "--web-root", root.string(), "--hand-pause", "30"});
    ASSERT_TRUE(server.ok());
    ClientRun run({server.port()});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.pumpUntil(atTheDesk, 30));

    WireClient other(schema());
    ASSERT_TRUE(other.connect(server.port()));
    const Reply signedIn = signIn(other, "", "", "1002");
    ASSERT_EQ(signedIn.ret, 0);
    const int64_t otherUin = signedIn.model.getInt("uin").value_or(0);
    ASSERT_EQ(
        other.call(CMD::INPUT, {{"new_desk", 0}, {"invite_code", ClientRun::devSettings()["invite_code"]}})
            .ret,
        0);
    ASSERT_EQ(other.call(CMD::EXCAHNGE_CHIPS, {{"exchange_chips", 20000}, {"action", 1}, {"seat_id", 3}}).ret,
              0);
    ASSERT_TRUE(run.pumpUntil([&] { return Cache::instance().desk->getSitDownByUin(otherUin); }, 10));

    auto& history = Cache::instance().chat;
    const size_t before = history.size();
    ASSERT_EQ(other.call(CMD::CHAT, {{"content_type", 2}, {"content", "hello from the seat"}}).ret, 0);
    EXPECT_EQ(
        other.call(CMD::CHAT, {{"content_type", 1}, {"content", "http://example.com/x.amr?voice_time=3"}})
            .ret,
        1080);
    ASSERT_TRUE(run.pumpUntil([&] { return history.size() > before; }, 10));
    EXPECT_EQ(history.back()["content"], "hello from the seat");
    EXPECT_EQ(history.back()["op_uin"], otherUin);
    EXPECT_TRUE(drawsText(ModuleManager::get().game->gameView(), "hello from the seat"))
        << "the seat's bubble";

    // The watcher: the text is refused (nothing comes back), the emoji goes round.
    ko::event().dispatchEvent(ET::NET_CHAT_REQ, json{{"content_type", 2}, {"content", "from the rail"}});
    ko::event().dispatchEvent(ET::NET_CHAT_REQ, json{{"content_type", 0}, {"content", "emoji_3"}});
    ASSERT_TRUE(run.pumpUntil([&] { return history.size() > before + 1; }, 10));
    EXPECT_EQ(history.back()["content"], "emoji_3");
    EXPECT_EQ(history.back()["op_uin"], *Desk::myUin());
    run.pump(0.5);
    EXPECT_EQ(history.size(), before + 2);

    // The voice upload of the seated player.
    httplib::Client web("127.0.0.1", server.webPort());
    web.set_connection_timeout(2);
    const std::string clip = "#!AMR\n" + std::string(150, '\x7c');
    auto upload = [&](const std::string& key) {
        httplib::MultipartFormDataItems form = {{"uin", std::to_string(otherUin), "", ""},
                                                {"key", key, "", ""},
                                                {"duration", "3", "", ""},
                                                {"fileName", "voice.amr", "", ""},
                                                {"file", clip, "voice.amr", "application/octet-stream"}};
        auto r = web.Post("/upload/chat_voice", form);
        return r ? r->status : -1;
    };
    EXPECT_EQ(upload(native::KoNative::md5("a guess")), 403);
    EXPECT_EQ(upload(native::KoNative::md5(signedIn.model.getString("key").value_or(""))), 200);
    std::vector<json> told;
    ko::event().addEvent(ET::BROADCASTING_PLAYING_VOICE,
                         [&](const std::any& p) { told.push_back(std::any_cast<json>(p)); });
    ASSERT_TRUE(run.pumpUntil([&] { return history.size() > before + 2; }, 10));
    const json& voice = history.back();
    EXPECT_EQ(voice["content_type"], 1);
    ASSERT_TRUE(voice["content"].is_object()) << voice.dump();
    EXPECT_EQ(voice["content"]["duration"], 3);
    ASSERT_TRUE(run.pumpUntil([&] { return voice["content"].contains("file"); }, 10))
        << "the clip is fetched";
    const std::string file = voice["content"]["file"];
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(file), clip);
    // Queued 1 s after its download; the seat is told for 3 + 1 s while its slot of 4.1 s runs.
    ASSERT_TRUE(run.pumpUntil([&] { return !told.empty(); }, 5));
    EXPECT_EQ(told[0], (json{{"uin", otherUin}, {"duration", 4.0}}));
    EXPECT_TRUE(VoiceManager::get().isPlayingVoice);
    run.pump(4.2);
    EXPECT_FALSE(VoiceManager::get().isPlayingVoice);

    // The seated player heard all three, in order.
    std::vector<std::pair<int, std::string>> heard;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         heard.size() < 3 && std::chrono::steady_clock::now() < end;) {
        takeChats(other, heard);
        other.waitPush(20);
    }
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (std::pair<int, std::string>{2, "hello from the seat"}));
    EXPECT_EQ(heard[1], (std::pair<int, std::string>{0, "emoji_3"}));
    EXPECT_EQ(heard[2].first, 1);
    EXPECT_EQ(heard[2].second, voice["content"]["uuid"]);
    fs::remove_all(root);
}
