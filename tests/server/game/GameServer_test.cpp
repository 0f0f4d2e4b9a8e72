// The game server above its sockets, driven directly with its clock stepped by hand.
#include "server/game/GameServer.h"

#include "native/protobuf/TableFill.h"
#include "server/net/BodyText.h"
#include "server/net/Digest.h"
#include "server/net/ServerLog.h"
#include "src/res/config/CMD.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace srv;

namespace {

class NoTransport : public Transport {
public:
    void send(ConnId, const ferry::Frame&) override {}
    void close(ConnId) override {}
    void setSignedIn(ConnId, bool) override {}
};

std::shared_ptr<native::pb::SchemaRuntime> schema() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    auto runtime = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    runtime->import("texas_net.proto");
    return runtime;
}

} // namespace

// The settings' desk closes when its time is over like any other; the server then opens a new one
// under the same invite code, so that the desktop client still finds a desk to join.
TEST(GameServerDesks, SettingsDeskOpensAgainWhenItsTimeIsOver) {
    Settings settings;
    settings.bots = 2;
    NoTransport transport;
    GameServer server(settings, schema(), transport);
    server.openStartupDesk();
    Desk* first = server.deskByInvite(settings.inviteCode);
    ASSERT_TRUE(first);
    const std::int64_t firstId = first->options().deskid;
    ASSERT_GT(first->options().lastTime, 0);
    server.advance(first->options().lastTime + 1.0);
    Desk* again = server.deskByInvite(settings.inviteCode);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->closed());
    EXPECT_NE(again->options().deskid, firstId);
}

// `--owner`: the settings' account of that openid owns the startup desk, which keeps the settings'
// invite code; without one the desk has no owner.
TEST(GameServerDesks, TheStartupDeskBelongsToTheOwnerAccount) {
    Settings settings;
    settings.bots = 0;
    settings.accounts = {{"1001", "token-1", "Owner"}, {"1002", "token-2", "Guest"}};
    settings.ownerOpenid = "1001";
    NoTransport transport;
    GameServer owned(settings, schema(), transport);
    owned.openStartupDesk();
    const Desk* desk = owned.deskByInvite(settings.inviteCode);
    ASSERT_TRUE(desk);
    EXPECT_NE(desk->options().masterUin, 0);
    EXPECT_EQ(desk->options().masterName, "Owner");

    settings.ownerOpenid.clear();
    GameServer open(settings, schema(), transport);
    open.openStartupDesk();
    ASSERT_TRUE(open.deskByInvite(settings.inviteCode));
    EXPECT_EQ(open.deskByInvite(settings.inviteCode)->options().masterUin, 0);
}

// --log-bodies: the body of each box in and out is one line of text naming its message, without the
// sign-in's token and sign or the answer's upload key; a long body is cut, never half a character.
TEST(GameServerLog, BodiesAreOneLineEachWithoutTheSecrets) {
    Settings settings;
    settings.bots = 0;
    settings.signingKey = "signing-secret";
    settings.accounts = {{"1001", "token-secret", "Me"}};
    settings.logBodies = true;
    std::vector<std::string> lines;
    ServerLog::setSink([&](const std::string& line) { lines.push_back(line); });
    NoTransport transport;
    const auto rt = schema();
    GameServer server(settings, rt, transport);
    server.onOpen(1);
    auto req = rt->newMessage("texas.net.proto.UserRegReq");
    native::pb::TableFill::fill(*req,
                                {{"openid", "1001"},
                                 {"access_token", "token-secret"},
                                 {"sign", Digest::loginSign(settings.signingKey, "1001", "token-secret")}});
    ferry::Frame frame;
    frame.cmd = CMD::CMD_OXA_USER_REG;
    frame.seq = 1;
    frame.body = native::pb::SchemaRuntime::serialize(*req);
    server.onFrame(1, frame);
    ServerLog::setSink(nullptr);

    auto lineWith = [&](const std::string& text) {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) {
                return l;
            }
        }
        return std::string();
    };
    const std::string in = lineWith("body in  conn=1 cmd=");
    EXPECT_NE(in.find("UserRegReq { openid: \"1001\" }"), std::string::npos) << in;
    const std::string out = lineWith("body out conn=1 cmd=");
    EXPECT_NE(out.find("UserRegRsp { uin: "), std::string::npos) << out;
    EXPECT_NE(out.find("nick: \"Me\""), std::string::npos) << out;
    for (const auto& l : lines) {
        for (const char* secret : {"token-secret", "sign:", "key:", "access_token"}) {
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
        }
        EXPECT_LE(l.size(), ServerLog::kMaxLine);
    }

    auto chat = rt->newMessage("texas.net.proto.ChatReq");
    const std::string e = "\xc3\xa9";
    std::string longText;
    for (int i = 0; i < 2000; ++i) {
        longText += e;
    }
    native::pb::TableFill::fill(*chat, {{"content", longText}});
    const std::string whole = BodyText::of(*chat, 1 << 20);
    const std::string text = BodyText::of(*chat, 101);
    EXPECT_EQ(text.substr(0, 20), "ChatReq { content: \"");
    EXPECT_EQ(text.find("..."), 100u) << "cut on a character's boundary";
    EXPECT_EQ(text.substr(100), "...(" + std::to_string(whole.size()) + " bytes)");
}
