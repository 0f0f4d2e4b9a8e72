// Decoded messages for the desk model tests, made from plain tables: the wire schema's messages by
// short name, and the few all-in and owner messages the wire schema does not carry fields of yet
// from the fixture schema beside this file (support/Messages.h builds them). The own uin and the room
// list are set per test.
#pragma once

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "support/Messages.h"
#include "support/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace deskfixture {

inline std::string sourceDir() {
    return support::sourceDir();
}

// A wire message ("EvtDeskUserEnter", ...) filled from a table.
inline native::pb::MessageReader wire(const std::string& name, const nlohmann::json& table) {
    return support::wire(name, table);
}

inline native::pb::MessageReader fixture(const std::string& name, const nlohmann::json& table) {
    static const auto rt = support::importedSchema("tests/src/desk/data", "desk_fixture.proto");
    return support::message(*rt, "desk.fixture." + name, table);
}

// Fresh stores with the own uin and one room (carry_min 200, blinds 1/2) under id 10009.
inline Desk& freshDesk(int64_t me = support::kMe) {
    Desk& desk = support::freshStores(me);
    auto& cache = Cache::instance();
    RoomInfo room;
    room.id = 10009;
    room.carry_min = 200;
    room.small_blind = 1;
    room.big_blind = 2;
    cache.Config->_roomList[10009] = room;
    return desk;
}

inline nlohmann::json user(int64_t uin, int seat, int status, int64_t chips, nlohmann::json extra = {}) {
    nlohmann::json u = {{"uin", uin}, {"seatid", seat}, {"status", status}, {"chips", chips}};
    if (extra.is_object()) {
        u.update(extra);
    }
    return u;
}

} // namespace deskfixture
