// The server's request table against the client's message-name table: every request the client
// can send has a row, naming the same request message, and every row's message is in the schema.
#include "server/game/GameServer.h"

#include "net/PBAdapter.h"
#include "res/config/CMD.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace srv;

TEST(GameServerRequests, EveryClientRequestHasARowWithItsMessage) {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    ASSERT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
    const PBAdapter names;
    for (const auto& [cmd, message] : names.requestTable()) {
        SCOPED_TRACE(std::string(CMD::nameOf(cmd)));
        const GameServer::RequestRow* row = GameServer::requestRow(cmd);
        ASSERT_TRUE(row) << "no row in the server's request table";
        EXPECT_EQ(row->message, message);
        EXPECT_NE(schema->findMessage(GameServer::kPackage + message), nullptr);
    }
    // A command that is no request has no row, and so is answered as unknown.
    EXPECT_EQ(GameServer::requestRow(CMD::RESULT_EVT), nullptr);
    EXPECT_EQ(GameServer::requestRow(9999), nullptr);
}
