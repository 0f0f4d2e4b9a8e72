// Builds decoded messages of the store fixture schema from plain tables.
#pragma once

#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"
#include "support/Messages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

inline native::pb::MessageReader fixtureMessage(const std::string& name, const nlohmann::json& table) {
    static const auto runtime = support::importedSchema("tests/src/cache/data", "store_fixture.proto");
    return support::message(*runtime, "store.fixture." + name, table);
}
