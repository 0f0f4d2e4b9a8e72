// BodyText: a message body as one line of text for the log (--log-bodies), so that what a screen shows
// can be checked against what was sent: the message's name and its fields as the client's log writes
// them (native::pb::TextDump: every field named like a secret, the sign-in token and sign, the upload
// key, passwords, left out at any depth), cut to a bound with the whole length noted. Pure function;
// any thread.
#pragma once

#include <cstddef>
#include <string>

namespace google::protobuf {
class Message;
}

namespace srv {

class BodyText {
public:
    static constexpr std::size_t kMaxBytes = 1024;

    // "UserRegReq { openid: \"1001\" os: \"ios\" }", at most `max` bytes plus the note of the whole
    // length ("...(5120 bytes)"), never half a UTF-8 character.
    static std::string of(const google::protobuf::Message& message, std::size_t max = kMaxBytes);
};

} // namespace srv
