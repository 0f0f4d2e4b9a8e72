// The Protocol Buffers runtime: a schema imported from .proto files at run time, messages made and
// parsed by full name. One SchemaRuntime owns the importer, its source tree, its error collector and
// the dynamic message factory, which point at one another; every message it makes holds a reference
// to it, so the runtime lives as long as its last message.
// Threads: import on one thread before use; newMessage, parse and serialize may then be called from
// any thread. Protobuf's own log lines go to the native log (see NativeLog.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class Message;
} // namespace google::protobuf

namespace native::pb {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using ConstMessagePtr = std::shared_ptr<const google::protobuf::Message>;

class SchemaRuntime : public std::enable_shared_from_this<SchemaRuntime> {
public:
    static constexpr const char* TAG = "SchemaRuntime";

    // A runtime that finds imported files in these directories, the first match winning.
    static std::shared_ptr<SchemaRuntime> create(std::vector<std::string> searchDirs);
    ~SchemaRuntime();
    SchemaRuntime(const SchemaRuntime&) = delete;
    SchemaRuntime& operator=(const SchemaRuntime&) = delete;

    // Imports a file by name (with the files it imports). False, with the errors logged and kept in
    // lastError(), when it is not found or does not compile.
    bool import(const std::string& fileName);
    std::string lastError() const;

    // The message type of a full name ("package.Name"), or null.
    const google::protobuf::Descriptor* findMessage(std::string_view fullName) const;
    // An empty message of that type; null (logged) when the name is unknown.
    MessagePtr newMessage(std::string_view fullName);
    // A message of that type parsed from bytes; missing required fields are accepted. Null (logged)
    // when the name is unknown or the bytes are not such a message.
    ConstMessagePtr parse(std::string_view fullName, std::string_view bytes);
    // The empty message of a full name, which parseInArena makes its messages from: found once
    // by a caller that parses many messages of one type. Null (logged) when the name is unknown;
    // valid as long as this runtime.
    const google::protobuf::Message* prototype(std::string_view fullName);
    // A message of the prototype's type (one of this runtime's) parsed from bytes, laid out with its
    // sub-messages and texts in memory of its own that the last reader frees at once: one
    // allocation for a push of a kilobyte instead of one per sub-message and text, and no release
    // of each. Missing required fields are accepted; null (logged) when the bytes are not such a
    // message. The decoding of every box received.
    ConstMessagePtr parseInArena(const google::protobuf::Message& prototype, std::string_view bytes);
    // Parses into an existing message (cleared first); false when the bytes are not such a message.
    static bool parseInto(google::protobuf::Message& message, std::string_view bytes);

    // Counts the runtimes destroyed in this process: a cache of descriptors made under one count is
    // void under the next, since a destroyed runtime's descriptors are gone.
    static uint64_t generation();

    // Serializes without the required-field check (which would throw on this platform's build).
    static bool serialize(const google::protobuf::Message& message, std::string& out);
    static std::string serialize(const google::protobuf::Message& message);

private:
    struct Impl;
    struct Passkey {};

public:
    SchemaRuntime(Passkey, std::vector<std::string> searchDirs);

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace native::pb
