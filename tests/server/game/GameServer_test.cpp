// The game server above its sockets, driven directly with its clock stepped by hand.
#include "server/game/GameServer.h"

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
