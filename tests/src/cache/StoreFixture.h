// Builds decoded messages of the store fixture schema from plain tables.
#pragma once

#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

inline native::pb::MessageReader fixtureMessage(const std::string& name, const nlohmann::json& table) {
    static std::shared_ptr<native::pb::SchemaRuntime> runtime = [] {
        const char* root = std::getenv("TEXAS_SOURCE_DIR");
        auto rt =
            native::pb::SchemaRuntime::create({std::string(root ? root : ".") + "/tests/src/cache/data"});
        EXPECT_TRUE(rt->import("store_fixture.proto")) << rt->lastError();
        return rt;
    }();
    auto message = runtime->newMessage("store.fixture." + name);
    EXPECT_NE(message, nullptr) << name;
    EXPECT_TRUE(native::pb::TableFill::fill(*message, table)) << table.dump();
    return native::pb::MessageReader(message);
}
