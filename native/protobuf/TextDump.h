// One-line text of a message for the log: field names and values, UTF-8 text kept readable,
// unknown fields hidden, and every field whose name is on the redaction list left out at any depth
// (so tokens, signatures, keys and passwords never reach a log). Stateless; any thread.
#pragma once

#include <string>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace native::pb {

class TextDump {
public:
    static constexpr const char* TAG = "TextDump";

    static const std::vector<std::string>& defaultRedactions();
    static std::string dump(const google::protobuf::Message& message);
    static std::string dump(const google::protobuf::Message& message, const std::vector<std::string>& redact);
};

} // namespace native::pb
