// Read-only view of a decoded message by field name, with presence. The reader shares ownership of
// the message it reads (a sub-message reader keeps the whole message alive), so readers can be kept
// and copied freely. Cheap to copy; reading never throws: a name that is not a field, a field of
// another kind, an absent field or an index out of range gives an empty result (logged when the
// name or kind is wrong).
// Repeated fields are read by index: `at(i)` counts from 0, `nth(n)` from 1 as the system's tables do.
#pragma once

#include "native/protobuf/SchemaRuntime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Descriptor;
class FieldDescriptor;
class Reflection;
} // namespace google::protobuf

namespace native::pb {

class MessageReader {
public:
    static constexpr const char* TAG = "MessageReader";

    struct Index {
        int zeroBased;
    };
    static constexpr Index at(int zeroBased) { return Index{zeroBased}; }
    static constexpr Index nth(int oneBased) { return Index{oneBased - 1}; }

    MessageReader() = default;
    explicit MessageReader(ConstMessagePtr message);

    bool valid() const { return message_ != nullptr; }
    const google::protobuf::Message* message() const { return message_.get(); }
    const ConstMessagePtr& shared() const { return message_; }
    std::string typeName() const;

    // Whether the schema has a field of this name.
    bool hasField(std::string_view name) const;
    // A singular field: set. A repeated field: at least one element.
    bool has(std::string_view name) const;
    // Elements of a repeated field (0 for an unknown or singular field).
    int count(std::string_view name) const;

    // Whole numbers (integer and enum fields).
    std::optional<int64_t> getInt(std::string_view name) const;
    std::optional<int64_t> getInt(std::string_view name, Index index) const;
    // Any number (integer, enum and floating-point fields).
    // Every element of a repeated whole-number field, in order; empty for an unknown field or one of
    // another kind.
    std::vector<int64_t> getInts(std::string_view name) const;
    // The same into a list kept by the caller (its storage reused), replacing what it held.
    void getInts(std::string_view name, std::vector<int64_t>& out) const;
    std::optional<double> getNumber(std::string_view name) const;
    std::optional<double> getNumber(std::string_view name, Index index) const;
    std::optional<bool> getBool(std::string_view name) const;
    std::optional<bool> getBool(std::string_view name, Index index) const;
    // Text and bytes fields.
    std::optional<std::string> getString(std::string_view name) const;
    std::optional<std::string> getString(std::string_view name, Index index) const;
    // A text field read in place, without a copy: valid while this reader (or another sharing its
    // message) lives.
    std::optional<std::string_view> getStringView(std::string_view name) const;
    std::optional<std::string> getEnumName(std::string_view name) const;
    std::optional<std::string> getEnumName(std::string_view name, Index index) const;
    // A sub-message; an invalid reader when it is absent.
    MessageReader getMessage(std::string_view name) const;
    MessageReader getMessage(std::string_view name, Index index) const;

    // A singular whole-number or text field found once by name, for reading the same field of many
    // messages of one type without the lookup (the desk model's field copies). `kind` None: the type
    // has no singular field of that name of either kind; such a name is read by name instead.
    struct Slot {
        enum class Kind { None, Int, Text };
        const google::protobuf::FieldDescriptor* field = nullptr;
        Kind kind = Kind::None;
        int cppType = 0;          // the field's C++ type, kept so that a read need not ask for it
        int64_t defaultValue = 0; // a whole number's default: any other value read is a set field
        // Whether the field was absent from the last message read through this slot: then it is
        // likely absent again, and presence is asked first (one reflection call instead of two). A
        // slot is read on one thread.
        mutable bool absentLast = false;
    };
    // The message's type; nothing for an invalid reader.
    const google::protobuf::Descriptor* type() const;
    // The slot of a name in this reader's type; nothing is logged.
    Slot slot(std::string_view name) const;
    // Reads through a slot of this reader's type and kind: the result of getInt or getString by name.
    std::optional<int64_t> getInt(const Slot& slot) const;
    std::optional<std::string> getString(const Slot& slot) const;
    // Sets `to` to the number through a slot, or empties it when the field is absent (getInt's
    // result, written in place: the copies of every push read dozens).
    void readInt(const Slot& slot, std::optional<int64_t>& to) const;
    // Sets `to` to the text through a slot (its storage reused), or empties it when the field is absent.
    void readString(const Slot& slot, std::optional<std::string>& to) const;

    // The set fields as a plain table with the schema's field names (enums as numbers, repeated
    // fields as lists). Bytes fields are copied as they are: not necessarily valid UTF-8.
    nlohmann::json toTable() const;

private:
    // The field if it exists and is of the wanted shape; logs otherwise.
    const google::protobuf::FieldDescriptor* field(std::string_view name, bool repeated) const;
    bool inRange(const google::protobuf::FieldDescriptor* f, Index index) const;
    // Log a name that is no field, or a field of another shape, and a read of another kind than asked
    // for (kept out of line: the reads are hot).
    [[gnu::noinline, gnu::cold]] void
    wrongField(std::string_view name, const google::protobuf::FieldDescriptor* f, bool repeated) const;
    [[gnu::noinline, gnu::cold]] void kindMismatch(const google::protobuf::FieldDescriptor* f) const;
    template <typename T, typename Read>
    std::optional<T> read(std::string_view name, const Index* index, Read&& reader) const;

    ConstMessagePtr message_;
    // The message's reflection, asked for once: every read goes through it.
    const google::protobuf::Reflection* reflection_ = nullptr;
};

} // namespace native::pb
