// Copies a plain table (a JSON object) into a message, key by key, by the kind of each value:
//   scalar            -> the field of that name is set (numbers, text, booleans, enums by number
//                        or name; a number for a text field and numeric text for a number field are
//                        converted, as the system's script values are)
//   object            -> the sub-message field is filled from it, the same way
//   list of objects   -> one new element of the repeated message field per object, in list order
//   list of scalars   -> each value appended to the repeated scalar field, in list order
//   null, {} or []    -> nothing is written
// A key that names no field, and a value of the wrong kind for its field, is logged (by name, never
// by value) and skipped; the rest of the table is still copied. Every setter is chosen by the field's
// type first, so nothing here throws. Stateless; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace google::protobuf {
class Message;
}

namespace native::pb {

class TableFill {
public:
    static constexpr const char* TAG = "TableFill";

    // True when every key and element was copied; false when something was skipped.
    static bool fill(google::protobuf::Message& message, const nlohmann::json& table);
};

} // namespace native::pb
