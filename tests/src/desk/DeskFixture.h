// Decoded messages for the desk model tests, made from plain tables: the wire schema's messages by
// short name, and the few all-in and owner messages the wire schema does not carry fields of yet
// from the fixture schema beside this file. The own uin and the room list are set per test.
#pragma once

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace deskfixture {

inline std::string sourceDir() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    return root ? root : ".";
}

inline std::shared_ptr<native::pb::SchemaRuntime> runtime(const std::string& dir, const std::string& file) {
    auto rt = native::pb::SchemaRuntime::create({dir});
    EXPECT_TRUE(rt->import(file)) << rt->lastError();
    return rt;
}

// A wire message ("EvtDeskUserEnter", ...) filled from a table.
inline native::pb::MessageReader wire(const std::string& name, const nlohmann::json& table) {
    static const auto rt = runtime(sourceDir() + "/res", "texas_net.proto");
    auto message = rt->newMessage("texas.net.proto." + name);
    EXPECT_NE(message, nullptr) << name;
    EXPECT_TRUE(native::pb::TableFill::fill(*message, table)) << table.dump();
    return native::pb::MessageReader(message);
}

inline native::pb::MessageReader fixture(const std::string& name, const nlohmann::json& table) {
    static const auto rt = runtime(sourceDir() + "/tests/src/desk/data", "desk_fixture.proto");
    auto message = rt->newMessage("desk.fixture." + name);
    EXPECT_NE(message, nullptr) << name;
    EXPECT_TRUE(native::pb::TableFill::fill(*message, table)) << table.dump();
    return native::pb::MessageReader(message);
}

// Fresh stores with the own uin and one room (carry_min 200, blinds 1/2) under id 10009.
inline Desk& freshDesk(int64_t me = 1001) {
    Desk::install();
    auto& cache = Cache::instance();
    cache.reset();
    cache.user->data["uin"] = me;
    RoomInfo room;
    room.id = 10009;
    room.carry_min = 200;
    room.small_blind = 1;
    room.big_blind = 2;
    cache.Config->_roomList[10009] = room;
    return *cache.desk;
}

inline nlohmann::json user(int64_t uin, int seat, int status, int64_t chips, nlohmann::json extra = {}) {
    nlohmann::json u = {{"uin", uin}, {"seatid", seat}, {"status", status}, {"chips", chips}};
    if (extra.is_object()) {
        u.update(extra);
    }
    return u;
}

} // namespace deskfixture
