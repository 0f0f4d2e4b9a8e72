// The configuration store fed by a real sign-in against texas-server on 127.0.0.1 (port 0, read
// from its first line), through the network client and the desktop stub's login record.
#include "cache/Cache.h"

#include "core/ET.h"
#include "engine/core/Director.h"
#include "framework/Ko.h"
#include "net/Net.h"
#include "platform/windows/WindowsPlatform.h"
#include "res/config/CMD.h"
#include "res/config/GameGlobals.h"
#include "support/ServerProcess.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>

#ifdef TEXAS_SERVER_EXE

namespace {

// Each test starts its own server process and passes it to signIn(), which builds the client side
// anew. The checks on the reply run inside the callback, while the network is being pumped.
class ServedConfig : public ::testing::Test {
protected:
    // Signs in and hands the reply to `onReply`; false when no answer came within the bound.
    bool signIn(ServerProcess& server, const std::function<void(const NetResponse&)>& onReply) {
        // The event bus and the event names must exist before a listener can be added below.
        ko::load();
        ET::build();
        Cache::instance().reset();
        // Without the variable, the schema and the settings are looked for under the current
        // directory.
        const char* root = std::getenv("TEXAS_SOURCE_DIR");
        auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
        EXPECT_TRUE(schema->import("texas_net.proto"));
        DevSettings::setSettingsPath(std::string(root ? root : ".") + "/res/dev-settings.json");
        auto platform = std::make_shared<WindowsPlatform>();
        ko::get().platform = platform;
        net = Net::create(ferry, schema);

        bool answered = false;
        // Added before start() and connect(), so the event cannot fire unheard. The listener
        // refers to locals of signIn(), which stay alive while pumpIo() below runs; platform is
        // copied to keep it alive as well.
        ko::event().addEvent(ET::LOGIN_NET_GOTO_LOGIN, [&, platform] {
            nlohmann::json body = *platform->getOxaRegInfo();
            body.erase("nick");
            NetRequest request;
            request.cmd = CMD::CMD_OXA_USER_REG;
            request.body = body;
            request.timeout = 10;
            request.callback = [&](const NetResponse& reply) {
                answered = true;
                onReply(reply);
            };
            net->send(std::move(request));
        });
        net->start({{"127.0.0.1", server.port()}});
        net->connect();
        // Network events are handled inside this call. It ends as soon as the callback has set
        // answered, or gives up after ten seconds.
        return support::pumpIo(
            ferry, [&] { return answered; }, std::chrono::seconds(10));
    }
    void TearDown() override {
        // The connection is closed while Net still exists, since Net was created on top of it.
        ferry.disconnect();
        net.reset();
        DevSettings::reset();
        eng::Director::getInstance()->reset();
    }

    // Declared before net, so it is destroyed after it.
    ferry::ScriptFerry ferry;
    std::shared_ptr<Net> net;
};

} // namespace

TEST_F(ServedConfig, TheSignedConfigurationOfASignInIsCheckedAndStored) {
    ServerProcess server({"--bots", "0"});
    ASSERT_GT(server.port(), 0);
    // A failed ASSERT in the lambda leaves only the lambda. The flag then stays false and the
    // check after signIn() fails the test too.
    bool stored = false;
    ASSERT_TRUE(signIn(server, [&](const NetResponse& reply) {
        ASSERT_EQ(reply.ret, 0);
        ASSERT_TRUE(reply.hasModel());
        Cache::instance().user->updateCacheByLogin(reply.model);
        // The configuration is a signed message nested in the login reply; only the model returned
        // by this check is saved.
        const auto config = net->getDataBySignedBody(reply.model.getMessage("config"), CMD::CONFIG);
        ASSERT_TRUE(config) << "the server's sign checks out with the shared key";
        stored = Cache::instance().Config->saveConfig(config->model);
    }));
    EXPECT_TRUE(stored);
    const Config& config = *Cache::instance().Config;
    EXPECT_GT(Cache::instance().user->uin().value_or(0), 0);
    ASSERT_FALSE(config._roomList.empty());
    // The key must agree with the room's own id. A missing number is read as 0 and so fails the
    // checks for a positive value.
    for (const auto& [id, room] : config._roomList) {
        EXPECT_EQ(room.id, id);
        EXPECT_GT(room.carry_min.value_or(0), 0) << "room " << id;
        EXPECT_GT(room.big_blind.value_or(0), 0) << "room " << id;
    }
    EXPECT_NE(config.getRoom(10008), nullptr) << "the desktop stub creates its desks in room 10008";
    EXPECT_EQ(config.getErrorMsg(-200), "Network connection timed out, please try again later");
}

TEST_F(ServedConfig, AConfigurationSignedWithAnotherKeyIsRefused) {
    // The option spoils only the configuration's sign: the sign-in itself still succeeds and
    // brings a model.
    ServerProcess server({"--bots", "0", "--wrong-config-key"});
    ASSERT_GT(server.port(), 0);
    bool checked = false;
    ASSERT_TRUE(signIn(server, [&](const NetResponse& reply) {
        ASSERT_TRUE(reply.hasModel());
        EXPECT_FALSE(net->getDataBySignedBody(reply.model.getMessage("config"), CMD::CONFIG));
        checked = true;
    }));
    // Shows that the callback reached its end and the refusal was really tested.
    EXPECT_TRUE(checked);
}

#endif
