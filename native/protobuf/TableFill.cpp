/*
 * Copies a JSON record into a protobuf message by field name, converting values to the kinds the
 * schema asks for. Each key is looked up in the message's descriptor; lists go through fillList,
 * records recurse into sub-messages, and other values go through putScalar, which leans on the
 * numeric and enum converters. A value that does not fit is logged and skipped while the rest is
 * still copied, so a false result means "incomplete", not "untouched". The message is not cleared
 * first: singular fields are overwritten and lists are appended to.
 */
#include "native/protobuf/TableFill.h"

#include "native/NativeLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace native::pb {
namespace gp = google::protobuf;
using nlohmann::json;

namespace {

// Range bounds as doubles: 2^63 and 2^64 are exact, and a double below them fits the integer type.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

// A string counts as a number only when all of it is consumed: "1.5" gives 1.5, while "12a" and "
// 12" give nothing. Strings such as "inf" and "nan" parse too, so the whole-number converters test
// for finite values themselves. Integers beyond 2^53 may be rounded here, which is why those
// converters try the exact integer forms first.
std::optional<double> numberOf(const json& v) {
    if (v.is_number()) {
        return v.get<double>();
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        double d = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
            return d;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> signedOf(const json& v) {
    // The library's integer test is also true for unsigned values, so they are excluded here and
    // get their own range check below.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        return v.get<int64_t>();
    }
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return static_cast<int64_t>(u);
        }
        return std::nullopt;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // Read as an integer before trying a double, to keep every digit: "9007199254740993" would
        // become 9007199254740992 as a double.
        int64_t i = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
            return i;
        }
    }
    auto d = numberOf(v);
    // Accepts doubles and strings with a whole value: 3.0 gives 3 and "1e3" gives 1000, but 2.5 is
    // refused. The upper bound is strict because the largest int64 rounds up to 2^63 as a double,
    // and casting 2^63 would overflow.
    if (d && std::isfinite(*d) && std::trunc(*d) == *d && *d >= -kTwo63 && *d < kTwo63) {
        return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<uint64_t> unsignedOf(const json& v) {
    if (v.is_number_unsigned()) {
        return v.get<uint64_t>();
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        uint64_t u = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), u);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
            return u;
        }
    }
    // Covers signed integers and whole doubles below 2^63. A negative value stops here: -5 gives
    // nothing rather than wrapping to a huge number.
    if (auto i = signedOf(v)) {
        if (*i >= 0) {
            return static_cast<uint64_t>(*i);
        }
        return std::nullopt;
    }
    // What remains is doubles from 2^63 up, which the signed form cannot hold: 1e19 is accepted
    // here, 2^64 is not.
    auto d = numberOf(v);
    if (d && std::isfinite(*d) && std::trunc(*d) == *d && *d >= 0 && *d < kTwo64) {
        return static_cast<uint64_t>(*d);
    }
    return std::nullopt;
}

// A string is tried as a value name first and then as a number, so "2" finds value 2 unless a
// value has that name. Null when the type defines no such value.
const gp::EnumValueDescriptor* enumOf(const gp::FieldDescriptor* field, const json& v) {
    const gp::EnumDescriptor* type = field->enum_type();
    if (v.is_string()) {
        if (const auto* byName = type->FindValueByName(v.get_ref<const std::string&>())) {
            return byName;
        }
    }
    auto n = signedOf(v);
    // Checked before the cast to int: 4294967297 would otherwise be cut down to 1 and pick a wrong
    // value.
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max()) {
        return type->FindValueByNumber(static_cast<int>(*n));
    }
    return nullptr;
}

// Only logs; the caller has to turn its own result false. The key is used when there is no field
// to take the name from.
void skipped(const gp::Message& message, const gp::FieldDescriptor* field, std::string_view key,
             const char* why) {
    std::string text = message.GetDescriptor()->full_name() + "." +
                       (field ? field->name() : std::string(key)) + ": " + why + ", skipped";
    log(LogLevel::Warn, TableFill::TAG, text);
}

// Sets a singular scalar field, or appends to a repeated one; false when the value does not fit.
bool putScalar(gp::Message& message, const gp::FieldDescriptor* field, const json& v) {
    const gp::Reflection* r = message.GetReflection();
    // Adding and setting are separate reflection calls, and using the wrong one for a field's
    // shape is a fatal usage error in protobuf.
    const bool add = field->is_repeated();
    switch (field->cpp_type()) {
    case gp::FieldDescriptor::CPPTYPE_INT32: {
        auto i = signedOf(v);
        if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        add ? r->AddInt32(&message, field, static_cast<int32_t>(*i))
            : r->SetInt32(&message, field, static_cast<int32_t>(*i));
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_INT64: {
        auto i = signedOf(v);
        if (!i) {
            return false;
        }
        add ? r->AddInt64(&message, field, *i) : r->SetInt64(&message, field, *i);
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_UINT32: {
        auto u = unsignedOf(v);
        if (!u || *u > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
        add ? r->AddUInt32(&message, field, static_cast<uint32_t>(*u))
            : r->SetUInt32(&message, field, static_cast<uint32_t>(*u));
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_UINT64: {
        auto u = unsignedOf(v);
        if (!u) {
            return false;
        }
        add ? r->AddUInt64(&message, field, *u) : r->SetUInt64(&message, field, *u);
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_DOUBLE: {
        auto d = numberOf(v);
        if (!d) {
            return false;
        }
        add ? r->AddDouble(&message, field, *d) : r->SetDouble(&message, field, *d);
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_FLOAT: {
        auto d = numberOf(v);
        if (!d) {
            return false;
        }
        add ? r->AddFloat(&message, field, static_cast<float>(*d))
            : r->SetFloat(&message, field, static_cast<float>(*d));
        return true;
    }
    // No conversion for booleans: 1 and "true" are both refused.
    case gp::FieldDescriptor::CPPTYPE_BOOL:
        if (!v.is_boolean()) {
            return false;
        }
        add ? r->AddBool(&message, field, v.get<bool>()) : r->SetBool(&message, field, v.get<bool>());
        return true;
    // Serves text and bytes fields alike. A number is written as its JSON text, so 42 becomes "42"
    // and 1.0 becomes "1.0".
    case gp::FieldDescriptor::CPPTYPE_STRING: {
        std::string text;
        if (v.is_string()) {
            text = v.get<std::string>();
        } else if (v.is_number()) {
            text = v.dump();
        } else {
            return false;
        }
        add ? r->AddString(&message, field, std::move(text)) : r->SetString(&message, field, std::move(text));
        return true;
    }
    case gp::FieldDescriptor::CPPTYPE_ENUM: {
        const gp::EnumValueDescriptor* e = enumOf(field, v);
        if (e == nullptr) {
            return false;
        }
        add ? r->AddEnum(&message, field, e) : r->SetEnum(&message, field, e);
        return true;
    }
    // Sub-messages are filled by the callers; a plain value meant for one ends up refused.
    case gp::FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
    return false;
}

// Appends a list to a repeated field. The list must not be empty, since its first element decides
// whether it is taken as records or values; fill passes over empty lists before calling.
bool fillList(gp::Message& message, const gp::FieldDescriptor* field, const json& list) {
    if (!field->is_repeated()) {
        skipped(message, field, {}, "a list for a single field");
        return false;
    }
    const bool ofMessages = list.front().is_object();
    const bool isMessageField = field->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE;
    if (ofMessages != isMessageField) {
        skipped(message, field, {}, ofMessages ? "records for a scalar list" : "values for a message list");
        return false;
    }
    bool ok = true;
    // Bad elements leave no gap: [1, null, 3] for an int32 field appends 1 and 3 and returns
    // false, so positions in the field can differ from those in the list.
    for (const json& element : list) {
        if (ofMessages) {
            if (!element.is_object()) {
                skipped(message, field, {}, "a list element that is not a record");
                ok = false;
                continue;
            }
            // The call stands before "&& ok" so that it still runs after an earlier failure. An
            // empty record here does add an empty message, keeping its place in the list.
            ok = TableFill::fill(*message.GetReflection()->AddMessage(&message, field), element) && ok;
        } else if (element.is_structured() || element.is_null() || !putScalar(message, field, element)) {
            skipped(message, field, {}, "a list element of the wrong kind");
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool TableFill::fill(gp::Message& message, const json& table) {
    if (!table.is_object()) {
        log(LogLevel::Warn, TAG,
            message.GetDescriptor()->full_name() + ": the body is not a record, skipped");
        return false;
    }
    const gp::Descriptor* desc = message.GetDescriptor();
    bool ok = true;
    for (const auto& [key, value] : table.items()) {
        const gp::FieldDescriptor* field = desc->FindFieldByName(key);
        if (field == nullptr) {
            skipped(message, nullptr, key, "no such field");
            ok = false;
            continue;
        }
        // Null, {} and [] mean "nothing given": the field keeps what it had, a sub-message is not
        // made present, and the result stays true. The name is checked first, so an unknown key
        // counts as a failure even with null.
        if (value.is_null() || (value.is_structured() && value.empty())) {
            continue;
        }
        if (value.is_array()) {
            ok = fillList(message, field, value) && ok;
        } else if (value.is_object()) {
            // Map fields are repeated in protobuf's reflection, so a record given for one is
            // refused here too.
            if (field->is_repeated() || field->cpp_type() != gp::FieldDescriptor::CPPTYPE_MESSAGE) {
                skipped(message, field, key, "a record for a field that is not a single message");
                ok = false;
                continue;
            }
            // Fetching the sub-message for writing makes it present, even if nothing inside it
            // then fits. One already there is merged into, not replaced.
            ok = fill(*message.GetReflection()->MutableMessage(&message, field), value) && ok;
        } else if (field->is_repeated() || !putScalar(message, field, value)) {
            skipped(message, field, key, "a value of the wrong kind");
            ok = false;
        }
    }
    return ok;
}

} // namespace native::pb
