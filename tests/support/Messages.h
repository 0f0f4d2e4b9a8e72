// Messages built from plain tables, as the tests feed them to the client and the server: a schema
// runtime imported from a folder of the source tree, and a message of it by full name filled from a
// table, as a decoded reader or as its bytes on the wire. A table the message cannot take (a field it
// lacks, a value of the wrong kind) fails the test. The wire schema (res/texas_net.proto, package
// texas.net.proto) has short-name forms: wire() and wireBytes() over one runtime kept for the whole
// test program, wireSchema() for a fixture that hands its own runtime to the network client.
#pragma once

#include "native/protobuf/MessageReader.h"
#include "native/protobuf/SchemaRuntime.h"
#include "native/protobuf/TableFill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace support {

inline std::string sourceDir() {
    const char* root = std::getenv("TEXAS_SOURCE_DIR");
    return root ? root : ".";
}

// `file` imported from `folder` (relative to the source tree) into a new runtime `out`; false, with
// the errors in out->lastError(), when the import failed.
inline bool importSchema(const std::string& folder, const std::string& file,
                         std::shared_ptr<native::pb::SchemaRuntime>& out) {
    out = native::pb::SchemaRuntime::create({sourceDir() + "/" + folder});
    return out->import(file);
}
inline bool wireSchema(std::shared_ptr<native::pb::SchemaRuntime>& out) {
    return importSchema("res", "texas_net.proto", out);
}
// The same for a runtime kept by a builder: a failed import fails the test.
inline std::shared_ptr<native::pb::SchemaRuntime> importedSchema(const std::string& folder,
                                                                 const std::string& file) {
    std::shared_ptr<native::pb::SchemaRuntime> rt;
    EXPECT_TRUE(importSchema(folder, file, rt)) << rt->lastError();
    return rt;
}

inline std::shared_ptr<google::protobuf::Message>
filled(native::pb::SchemaRuntime& schema, const std::string& fullName, const nlohmann::json& table) {
    std::shared_ptr<google::protobuf::Message> message = schema.newMessage(fullName);
    EXPECT_NE(message, nullptr) << fullName;
    if (message) {
        EXPECT_TRUE(native::pb::TableFill::fill(*message, table)) << fullName << " " << table.dump();
    }
    return message;
}

inline native::pb::MessageReader message(native::pb::SchemaRuntime& schema, const std::string& fullName,
                                         const nlohmann::json& table) {
    return native::pb::MessageReader(filled(schema, fullName, table));
}

inline std::string bytes(native::pb::SchemaRuntime& schema, const std::string& fullName,
                         const nlohmann::json& table) {
    const auto m = filled(schema, fullName, table);
    return m ? native::pb::SchemaRuntime::serialize(*m) : std::string();
}

inline native::pb::SchemaRuntime& sharedWireSchema() {
    static const auto rt = importedSchema("res", "texas_net.proto");
    return *rt;
}

// A wire message by short name ("EvtDeskUserEnter").
inline native::pb::MessageReader wire(const std::string& name, const nlohmann::json& table) {
    return message(sharedWireSchema(), "texas.net.proto." + name, table);
}

inline std::string wireBytes(const std::string& name, const nlohmann::json& table) {
    return bytes(sharedWireSchema(), "texas.net.proto." + name, table);
}

} // namespace support
