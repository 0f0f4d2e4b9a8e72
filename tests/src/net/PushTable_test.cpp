#include "net/ETAdapter.h"
#include "net/PBAdapter.h"

#include "core/ET.h"
#include "native/protobuf/SchemaRuntime.h"
#include "res/config/CMD.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

std::shared_ptr<native::pb::SchemaRuntime> realSchema() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    auto schema = native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/res"});
    EXPECT_TRUE(schema->import("texas_net.proto")) << schema->lastError();
    return schema;
}

struct Recorder {
    GameEvent bus;
    std::vector<std::pair<int, int>> heard; // event id, ret

    void listen(int id) {
        bus.addEvent(id, [this, id](const std::any& p) {
            const NetResponse* r = NetResponse::from(p);
            heard.emplace_back(id, r ? r->ret : -999);
        });
    }
};

NetResponse push(int cmd, int ret = 0) {
    NetResponse r;
    r.cmd = cmd;
    r.ret = ret;
    return r;
}

} // namespace

TEST(PushTable, EveryRowResolvesAndHasAResponseMessageInTheSchema) {
    ET::build();
    const ETAdapter table;
    EXPECT_EQ(ETAdapter::rows().size(), 105u);
    EXPECT_EQ(table.size(), 105u) << "every row's command is distinct and its event exists";
    EXPECT_TRUE(table.eventsOf(CMD::CMD_SUPPLY_INSURANCE).empty());

    const PBAdapter names;
    const auto schema = realSchema();
    for (const auto& row : ETAdapter::rows()) {
        const auto name = names.findPBNameByCmd("rsp", row.cmd);
        ASSERT_TRUE(name) << CMD::nameOf(row.cmd);
        EXPECT_NE(schema->findMessage(*name), nullptr) << *name;
    }
    for (const auto& table_ : {names.requestTable(), names.responseTable()}) {
        for (const auto& [cmd, name] : table_) {
            EXPECT_NE(schema->findMessage(PBAdapter::kPackagePrefix + name), nullptr) << name;
        }
    }
    EXPECT_EQ(names.findPBNameByCmd("req", CMD::INPUT), "texas.net.proto.GameEnterDeskReq");
    EXPECT_EQ(names.findPBNameByCmd("rsp", CMD::CONFIG), "texas.net.proto.GameConfig");
    EXPECT_EQ(names.findPBNameByCmd("req", CMD::HEARTBEAT), std::nullopt);
    EXPECT_NE(schema->findMessage(names.getSignPBName()), nullptr);
}

TEST(PushTable, RoutesASampleOfRows) {
    ET::build();
    const ETAdapter table;
    Recorder rec;
    for (int id : {ET::NET_BAROADCAST_DIM_EVT, ET::NET_CHAT_NOTICE_EVT, ET::QUERY_DESK_NOTIFY,
                   ET::GAME_GENERAL_NOTICE, ET::NET_FOLLOW_RESPONSE_EVT}) {
        rec.listen(id);
    }
    const struct {
        int cmd;
        int ret;
        bool dispatched;
    } cases[] = {
        {CMD::BAROADCAST_DIM_EVT, 0, true},
        {CMD::CHAT_NOTICE_EVT, 0, true},
        {CMD::CMD_QUERY_DESK_NOTIFY, 0, true},
        {CMD::GENERAL_NOTICE, 0, true},
        {CMD::FOLLOW_RESPONSE_EVT, 1071, true}, // refused pushes are dispatched with their ret
        {CMD::INPUT, 0, false},                 // a request, no row
        {CMD::CMD_SUPPLY_INSURANCE, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.praseMsg(push(c.cmd, c.ret), rec.bus), c.dispatched) << CMD::nameOf(c.cmd);
    }
    EXPECT_FALSE(table.praseMsg(std::nullopt, rec.bus));
    const std::vector<std::pair<int, int>> expected = {{ET::NET_BAROADCAST_DIM_EVT, 0},
                                                       {ET::NET_CHAT_NOTICE_EVT, 0},
                                                       {ET::QUERY_DESK_NOTIFY, 0},
                                                       {ET::GAME_GENERAL_NOTICE, 0},
                                                       {ET::NET_FOLLOW_RESPONSE_EVT, 1071}};
    EXPECT_EQ(rec.heard, expected);

    // The same push twice is dispatched twice.
    rec.heard.clear();
    table.praseMsg(push(CMD::CHAT_NOTICE_EVT), rec.bus);
    table.praseMsg(push(CMD::CHAT_NOTICE_EVT), rec.bus);
    EXPECT_EQ(rec.heard.size(), 2u);
}
