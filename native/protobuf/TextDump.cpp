/*
 * Turns a message into one line of log text with the listed fields removed. The work is done on a
 * private copy, so the caller's message stays as it was: the copy is stripped recursively through
 * reflection, then printed. Names are compared whole and with case, and an empty list removes
 * nothing.
 */
#include "native/protobuf/TextDump.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <memory>

namespace native::pb {
namespace gp = google::protobuf;

namespace {

bool listed(const std::vector<std::string>& redact, const std::string& name) {
    return std::find(redact.begin(), redact.end(), name) != redact.end();
}

void clearRedacted(gp::Message& message, const std::vector<std::string>& redact) {
    const gp::Reflection* r = message.GetReflection();
    // ListFields gives just the fields that are set, and this vector is a snapshot, so clearing a
    // field inside the loop does not disturb the walk.
    std::vector<const gp::FieldDescriptor*> fields;
    r->ListFields(message, &fields);
    for (const gp::FieldDescriptor* f : fields) {
        // Tested before the type, so a listed sub-message or repeated field goes as a whole,
        // without descending into it.
        if (listed(redact, f->name())) {
            r->ClearField(&message, f);
        } else if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated()) {
                for (int i = 0; i < r->FieldSize(message, f); ++i) {
                    clearRedacted(*r->MutableRepeatedMessage(&message, f, i), redact);
                }
            } else {
                clearRedacted(*r->MutableMessage(&message, f), redact);
            }
        }
    }
}

} // namespace

const std::vector<std::string>& TextDump::defaultRedactions() {
    static const std::vector<std::string> names{"access_token", "sign", "key",   "password",
                                                "passwd",       "pwd",  "token", "secret"};
    return names;
}

std::string TextDump::dump(const gp::Message& message) {
    return dump(message, defaultRedactions());
}

std::string TextDump::dump(const gp::Message& message, const std::vector<std::string>& redact) {
    std::unique_ptr<gp::Message> copy(message.New());
    copy->CopyFrom(message);
    clearRedacted(*copy, redact);
    gp::TextFormat::Printer printer;
    printer.SetSingleLineMode(true);
    printer.SetUseUtf8StringEscaping(true);
    printer.SetHideUnknownFields(true);
    std::string out;
    printer.PrintToString(*copy, &out);
    // Single-line mode ends the text with a space, which is trimmed here.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

} // namespace native::pb
