/*
 * Dumps the message through TextDump and bounds the text by bytes.
 */
#include "server/net/BodyText.h"

#include "native/protobuf/TextDump.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace srv {

std::string BodyText::of(const google::protobuf::Message& message, std::size_t max) {
    const std::string fields = native::pb::TextDump::dump(message);
    std::string text = message.GetDescriptor()->name() + (fields.empty() ? " {}" : " { " + fields + " }");
    if (text.size() <= max) {
        return text;
    }
    // text[cut] is the first byte left out; while it continues a character the cut moves back, so
    // a three-byte character starting at byte 1023 is dropped whole.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "...(" + std::to_string(text.size()) + " bytes)";
}

} // namespace srv
