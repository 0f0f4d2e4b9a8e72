/*
 * Reads protobuf messages by field name through descriptors and reflection, and turns a whole
 * message into JSON. A getter by name looks the field up in a per-thread cache, checks that it is
 * single or a list as asked, then checks presence and type; an absent value gives an empty result
 * quietly, while a wrong name or kind is also logged. For repeated reads, slot() resolves a name
 * once and the Slot overloads read without lookup or checks. Readers of nested messages share
 * ownership of the message they came from.
 */
#include "native/protobuf/MessageReader.h"

#include "native/NativeLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <array>
#include <cstdint>
#include <limits>

namespace native::pb {
namespace gp = google::protobuf;
using Cpp = gp::FieldDescriptor::CppType;

namespace {

// Field lookups by name are the hot path of every push the client reads. A small direct-mapped
// cache per thread, keyed by the message type and the address and length of the name (names are
// mostly literals), answers a repeated lookup with one compare of the name; an entry is void once a
// schema runtime was destroyed (its descriptors are gone), and a name at a reused address simply
// misses on the compare.
const gp::FieldDescriptor* findField(const gp::Descriptor* type, std::string_view name) {
    struct Entry {
        const gp::Descriptor* type = nullptr;
        const char* data = nullptr;
        size_t size = 0;
        uint64_t generation = 0;
        const gp::FieldDescriptor* field = nullptr;
    };
    constexpr int kSlotBits = 10;
    thread_local std::array<Entry, size_t{1} << kSlotBits> cache{};
    const uint64_t generation = SchemaRuntime::generation();
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) ^
                           (reinterpret_cast<uintptr_t>(name.data()) * 0xC2B2AE3D27D4EB4Full) ^ name.size();
    // The top 10 bits of the product pick one of 1024 slots. Pointers have mostly zero low bits
    // because of alignment, and the multiplication spreads their differences into the high bits
    // used here.
    const size_t slot = static_cast<size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    Entry& e = cache[slot];
    // The order matters: e.field->name() may be touched only after the generation has matched,
    // because an entry from an older generation can point to a destroyed descriptor.
    if (e.field && e.type == type && e.data == name.data() && e.size == name.size() &&
        e.generation == generation && e.field->name() == name) {
        return e.field;
    }
    const gp::FieldDescriptor* f = type->FindFieldByName(std::string(name));
    // Only fields that were found are stored, so a null field marks an unused slot and an unknown
    // name is searched for again each time. Two names that share a slot simply replace each other.
    if (f) {
        e = {type, name.data(), name.size(), generation, f};
    }
    return f;
}

} // namespace

// A null message is allowed and leaves reflection_ null. The initialiser reads the member and not
// the moved-from parameter, so message_ has to be declared before reflection_ in the class.
MessageReader::MessageReader(ConstMessagePtr message)
    : message_(std::move(message)), reflection_(message_ ? message_->GetReflection() : nullptr) {}

std::string MessageReader::typeName() const {
    return message_ ? message_->GetDescriptor()->full_name() : "";
}

bool MessageReader::hasField(std::string_view name) const {
    return message_ && findField(message_->GetDescriptor(), name) != nullptr;
}

// Gate for the getters by name: a non-null result means that the message exists and the field has
// the wanted shape, so callers may use message_ and reflection_ without checking them. An empty
// reader gives null without a log line.
const gp::FieldDescriptor* MessageReader::field(std::string_view name, bool repeated) const {
    if (!message_) {
        return nullptr;
    }
    const gp::FieldDescriptor* f = findField(message_->GetDescriptor(), name);
    if (f == nullptr || f->is_repeated() != repeated) {
        wrongField(name, f, repeated);
        return nullptr;
    }
    return f;
}

bool MessageReader::has(std::string_view name) const {
    if (!message_) {
        return false;
    }
    const gp::FieldDescriptor* f = findField(message_->GetDescriptor(), name);
    if (f == nullptr) {
        return false;
    }
    const gp::Reflection* r = reflection_;
    // A list has no presence flag of its own, so it counts as present once it holds an element.
    return f->is_repeated() ? r->FieldSize(*message_, f) > 0 : r->HasField(*message_, f);
}

int MessageReader::count(std::string_view name) const {
    const gp::FieldDescriptor* f = field(name, true);
    return f ? reflection_->FieldSize(*message_, f) : 0;
}

void MessageReader::wrongField(std::string_view name, const gp::FieldDescriptor* f, bool repeated) const {
    if (f == nullptr) {
        log(LogLevel::Warn, TAG, typeName() + " has no field " + std::string(name));
    } else {
        log(LogLevel::Warn, TAG, typeName() + "." + f->name() + (repeated ? " is not a list" : " is a list"));
    }
}

void MessageReader::kindMismatch(const gp::FieldDescriptor* f) const {
    log(LogLevel::Warn, TAG, typeName() + "." + f->name() + " is not of the kind asked for");
}

bool MessageReader::inRange(const gp::FieldDescriptor* f, Index index) const {
    // The field must be a repeated one, as FieldSize() is not defined for single fields.
    return index.zeroBased >= 0 && index.zeroBased < reflection_->FieldSize(*message_, f);
}

// Finds the field (singular, or repeated with the element in range and present) and hands it to
// `reader`, which checks the field's type and reads one value.
template <typename T, typename Read>
std::optional<T> MessageReader::read(std::string_view name, const Index* index, Read&& reader) const {
    const gp::FieldDescriptor* f = field(name, index != nullptr);
    if (f == nullptr) {
        return std::nullopt;
    }
    // An index out of range or an unset field is an ordinary absence and is not logged, unlike the
    // kind mismatch below.
    if (index != nullptr ? !inRange(f, *index) : !reflection_->HasField(*message_, f)) {
        return std::nullopt;
    }
    // The reader receives -1 for a single field, and the helpers take a negative index to mean
    // just that. An empty result is treated as a wrong kind, which includes a uint64 too large for
    // int64_t.
    std::optional<T> value = reader(*reflection_, f, index ? index->zeroBased : -1);
    if (!value) {
        kindMismatch(f);
    }
    return value;
}

namespace {

// One value of any numeric field as a whole number when it is one.
std::optional<int64_t> intOf(const gp::Message& m, const gp::Reflection& r, const gp::FieldDescriptor* f,
                             int i) {
    const bool rep = i >= 0;
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_INT32:
        return rep ? r.GetRepeatedInt32(m, f, i) : r.GetInt32(m, f);
    case Cpp::CPPTYPE_INT64:
        return rep ? r.GetRepeatedInt64(m, f, i) : r.GetInt64(m, f);
    case Cpp::CPPTYPE_UINT32:
        return rep ? r.GetRepeatedUInt32(m, f, i) : r.GetUInt32(m, f);
    case Cpp::CPPTYPE_UINT64: {
        uint64_t u = rep ? r.GetRepeatedUInt64(m, f, i) : r.GetUInt64(m, f);
        // A value such as 9223372036854775808 is refused, since the cast would turn it into a
        // negative number.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int64_t>(u);
    }
    case Cpp::CPPTYPE_ENUM:
        // Gives the enum's number; getEnumName() is the way to its name.
        return rep ? r.GetRepeatedEnumValue(m, f, i) : r.GetEnumValue(m, f);
    default:
        return std::nullopt;
    }
}

std::optional<double> numberOf(const gp::Message& m, const gp::Reflection& r, const gp::FieldDescriptor* f,
                               int i) {
    const bool rep = i >= 0;
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_DOUBLE:
        return rep ? r.GetRepeatedDouble(m, f, i) : r.GetDouble(m, f);
    case Cpp::CPPTYPE_FLOAT:
        return rep ? r.GetRepeatedFloat(m, f, i) : r.GetFloat(m, f);
    case Cpp::CPPTYPE_UINT64:
        // Handled apart from intOf(), which refuses values above the int64_t maximum. As a double
        // such a value is accepted, though above 2^53 it may be rounded.
        return static_cast<double>(rep ? r.GetRepeatedUInt64(m, f, i) : r.GetUInt64(m, f));
    default: {
        // The remaining integer kinds and enums go through intOf(); bool, string and message
        // fields come back empty.
        auto n = intOf(m, r, f, i);
        return n ? std::optional<double>(static_cast<double>(*n)) : std::nullopt;
    }
    }
}

nlohmann::json valueOf(const gp::Message& m, const gp::FieldDescriptor* f, int i) {
    const gp::Reflection& r = *m.GetReflection();
    const bool rep = i >= 0;
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_BOOL:
        return rep ? r.GetRepeatedBool(m, f, i) : r.GetBool(m, f);
    case Cpp::CPPTYPE_STRING:
        return rep ? r.GetRepeatedString(m, f, i) : r.GetString(m, f);
    case Cpp::CPPTYPE_UINT64:
        // Kept unsigned in the JSON, so the upper half of the range survives.
        return rep ? r.GetRepeatedUInt64(m, f, i) : r.GetUInt64(m, f);
    case Cpp::CPPTYPE_DOUBLE:
    case Cpp::CPPTYPE_FLOAT:
        return *numberOf(m, r, f, i);
    case Cpp::CPPTYPE_MESSAGE: {
        // This pointer owns nothing and only refers to the nested message. That is enough because
        // the table is finished before this function returns, while the caller still holds m.
        MessageReader sub(
            ConstMessagePtr(ConstMessagePtr{}, rep ? &r.GetRepeatedMessage(m, f, i) : &r.GetMessage(m, f)));
        return sub.toTable();
    }
    default:
        // Only int32, int64, uint32 and enum fields get here, and intOf() has a value for each of
        // them, so the dereference holds. Enums appear in the table as numbers.
        return *intOf(m, r, f, i);
    }
}

} // namespace

// A set field of proto2 reads its value and an absent one its default, so a value other than the
// default is a set field without asking for presence: one reflection call for most numbers instead
// of two (every push reads dozens).
std::optional<int64_t> MessageReader::getInt(std::string_view name) const {
    const gp::FieldDescriptor* f = field(name, false);
    if (f == nullptr) {
        return std::nullopt;
    }
    const gp::Reflection* r = reflection_;
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_INT64:
        // With a default of 0, a stored 7 returns here at once. A result of 0 could be a stored 0
        // or an unset field, so it goes on to HasField() below.
        if (const int64_t v = r->GetInt64(*message_, f); v != f->default_value_int64()) {
            return v;
        }
        break;
    case Cpp::CPPTYPE_INT32:
        if (const int32_t v = r->GetInt32(*message_, f); v != f->default_value_int32()) {
            return v;
        }
        break;
    default:
        break;
    }
    if (!r->HasField(*message_, f)) {
        return std::nullopt;
    }
    // Reached by a set number equal to its default and by the other field types, where intOf()
    // decides whether the value fits.
    const auto value = intOf(*message_, *r, f, -1);
    if (!value) {
        kindMismatch(f);
    }
    return value;
}

const gp::Descriptor* MessageReader::type() const {
    return message_ ? message_->GetDescriptor() : nullptr;
}

// Resolves a name for repeated reads. An unknown name, a list, or a bool, floating-point or
// message field gives an empty Slot without a log line, so the caller has to check the result. The
// Slot holds a bare descriptor: use it only with messages of this type, and not after the schema
// runtime behind it is gone.
MessageReader::Slot MessageReader::slot(std::string_view name) const {
    const gp::FieldDescriptor* f = message_ ? findField(message_->GetDescriptor(), name) : nullptr;
    if (f == nullptr || f->is_repeated()) {
        return {};
    }
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_INT32:
        return {f, Slot::Kind::Int, f->cpp_type(), f->default_value_int32()};
    case Cpp::CPPTYPE_INT64:
        return {f, Slot::Kind::Int, f->cpp_type(), f->default_value_int64()};
    case Cpp::CPPTYPE_UINT32:
    case Cpp::CPPTYPE_UINT64:
    case Cpp::CPPTYPE_ENUM:
        // No default is passed for these kinds, because readInt() asks for their presence and
        // never compares them with one.
        return {f, Slot::Kind::Int, f->cpp_type()};
    case Cpp::CPPTYPE_STRING:
        return {f, Slot::Kind::Text, f->cpp_type()};
    default:
        return {};
    }
}

std::optional<int64_t> MessageReader::getInt(const Slot& slot) const {
    std::optional<int64_t> value;
    readInt(slot, value);
    return value;
}

// Needs a non-null message and a filled Slot of its type, as neither is checked. The absentLast
// flag is changed through a const Slot, so two threads must not read with the same Slot at once.
void MessageReader::readInt(const Slot& slot, std::optional<int64_t>& to) const {
    const gp::Reflection* r = reflection_;
    const gp::FieldDescriptor* f = slot.field;
    // A field missing last time is likely to be missing again, so presence is asked first and a
    // repeated absence costs one call. Once the field turns up, the flag is cleared and later
    // reads start with the value again.
    if (slot.absentLast && (slot.cppType == Cpp::CPPTYPE_INT64 || slot.cppType == Cpp::CPPTYPE_INT32)) {
        if (!r->HasField(*message_, f)) {
            to.reset();
            return;
        }
        slot.absentLast = false;
        to = slot.cppType == Cpp::CPPTYPE_INT64 ? r->GetInt64(*message_, f) : r->GetInt32(*message_, f);
        return;
    }
    int64_t v = 0;
    switch (slot.cppType) {
    case Cpp::CPPTYPE_INT64:
        v = r->GetInt64(*message_, f);
        break;
    case Cpp::CPPTYPE_INT32:
        v = r->GetInt32(*message_, f);
        break;
    default:
        // The assignment inside the condition both stores and tests the result, so a value that
        // does not fit also leaves `to` empty.
        if (!r->HasField(*message_, f)) {
            to.reset();
        } else if (!(to = intOf(*message_, *r, f, -1))) {
            kindMismatch(f);
        }
        return;
    }
    // With a default of 0, a value of 5 is accepted without the second call; only a 0 needs
    // HasField() to tell a stored 0 from an unset field.
    if (v != slot.defaultValue || r->HasField(*message_, f)) {
        to = v;
    } else {
        to.reset();
        slot.absentLast = true;
    }
}

std::optional<std::string> MessageReader::getString(const Slot& slot) const {
    const gp::Reflection* r = reflection_;
    // The type is not checked here, so the Slot must be one of Kind::Text.
    if (!r->HasField(*message_, slot.field)) {
        return std::nullopt;
    }
    return r->GetString(*message_, slot.field);
}

void MessageReader::readString(const Slot& slot, std::optional<std::string>& to) const {
    const gp::Reflection* r = reflection_;
    if (!r->HasField(*message_, slot.field)) {
        to.reset();
        return;
    }
    std::string scratch;
    // The reference may point into scratch, so the text has to be copied before this function
    // returns.
    const std::string& text = r->GetStringReference(*message_, slot.field, &scratch);
    if (to) {
        // Assigning into the existing string can reuse its buffer, which spares an allocation when
        // the caller passes the same object again.
        to->assign(text);
    } else {
        to.emplace(text);
    }
}

std::vector<int64_t> MessageReader::getInts(std::string_view name) const {
    std::vector<int64_t> out;
    getInts(name, out);
    return out;
}

void MessageReader::getInts(std::string_view name, std::vector<int64_t>& out) const {
    // Cleared before the lookup, so a wrong or missing field cannot leave values of an earlier
    // call behind.
    out.clear();
    const gp::FieldDescriptor* f = field(name, true);
    if (f == nullptr) {
        return;
    }
    const gp::Reflection& r = *reflection_;
    const int n = r.FieldSize(*message_, f);
    out.reserve(static_cast<size_t>(n));
    // The common kinds read without asking each element for its kind (card lists are read by every push).
    switch (f->cpp_type()) {
    case Cpp::CPPTYPE_INT32:
        for (int i = 0; i < n; ++i) {
            out.push_back(r.GetRepeatedInt32(*message_, f, i));
        }
        return;
    case Cpp::CPPTYPE_INT64:
        for (int i = 0; i < n; ++i) {
            out.push_back(r.GetRepeatedInt64(*message_, f, i));
        }
        return;
    default:
        break;
    }
    for (int i = 0; i < n; ++i) {
        // All or nothing: a uint64 list holding 1 and then 2^63 ends up empty, not as a list of
        // just 1. An empty list of a wrong kind logs nothing, since no element is looked at.
        const auto v = intOf(*message_, r, f, i);
        if (!v) {
            kindMismatch(f);
            out.clear();
            return;
        }
        out.push_back(*v);
    }
}

std::optional<int64_t> MessageReader::getInt(std::string_view name, Index index) const {
    // The lambda may dereference message_ because read() calls it only after field() has found the
    // message and the field.
    return read<int64_t>(name, &index, [this](auto& r, auto* f, int i) { return intOf(*message_, r, f, i); });
}

std::optional<double> MessageReader::getNumber(std::string_view name) const {
    return read<double>(name, nullptr,
                        [this](auto& r, auto* f, int i) { return numberOf(*message_, r, f, i); });
}
std::optional<double> MessageReader::getNumber(std::string_view name, Index index) const {
    return read<double>(name, &index,
                        [this](auto& r, auto* f, int i) { return numberOf(*message_, r, f, i); });
}

namespace {
// The returned lambda keeps a reference to the message, so it must be used while the message
// lives; the getters below use it up within one call.
auto boolReader(const gp::Message& m) {
    return [&m](const gp::Reflection& r, const gp::FieldDescriptor* f, int i) -> std::optional<bool> {
        if (f->cpp_type() != Cpp::CPPTYPE_BOOL) {
            return std::nullopt;
        }
        return i >= 0 ? r.GetRepeatedBool(m, f, i) : r.GetBool(m, f);
    };
}
auto stringReader(const gp::Message& m) {
    return [&m](const gp::Reflection& r, const gp::FieldDescriptor* f, int i) -> std::optional<std::string> {
        if (f->cpp_type() != Cpp::CPPTYPE_STRING) {
            return std::nullopt;
        }
        return i >= 0 ? r.GetRepeatedString(m, f, i) : r.GetString(m, f);
    };
}
auto enumNameReader(const gp::Message& m) {
    return [&m](const gp::Reflection& r, const gp::FieldDescriptor* f, int i) -> std::optional<std::string> {
        if (f->cpp_type() != Cpp::CPPTYPE_ENUM) {
            return std::nullopt;
        }
        return (i >= 0 ? r.GetRepeatedEnum(m, f, i) : r.GetEnum(m, f))->name();
    };
}
} // namespace

std::optional<bool> MessageReader::getBool(std::string_view name) const {
    // The null test has to come before read(), because *message_ is evaluated while the arguments
    // are built.
    return message_ ? read<bool>(name, nullptr, boolReader(*message_)) : std::nullopt;
}
std::optional<bool> MessageReader::getBool(std::string_view name, Index index) const {
    return message_ ? read<bool>(name, &index, boolReader(*message_)) : std::nullopt;
}
std::optional<std::string> MessageReader::getString(std::string_view name) const {
    return message_ ? read<std::string>(name, nullptr, stringReader(*message_)) : std::nullopt;
}
std::optional<std::string> MessageReader::getString(std::string_view name, Index index) const {
    return message_ ? read<std::string>(name, &index, stringReader(*message_)) : std::nullopt;
}
// Returns a view of the message's own text without copying it. The view is good only while the
// message lives and the field is not changed.
std::optional<std::string_view> MessageReader::getStringView(std::string_view name) const {
    const gp::FieldDescriptor* f = message_ ? field(name, false) : nullptr;
    if (f == nullptr) {
        return std::nullopt;
    }
    const gp::Reflection* r = reflection_;
    if (!r->HasField(*message_, f)) {
        return std::nullopt;
    }
    if (f->cpp_type() != Cpp::CPPTYPE_STRING) {
        kindMismatch(f);
        return std::nullopt;
    }
    // The scratch string is filled only for a field not held as a plain string (a cord), which a
    // dynamic message never has: the reference is the message's own text.
    std::string scratch;
    const std::string& text = r->GetStringReference(*message_, f, &scratch);
    // A view of scratch would dangle once this function returns, so that case gives no value.
    if (&text == &scratch) {
        kindMismatch(f);
        return std::nullopt;
    }
    return std::string_view(text);
}

std::optional<std::string> MessageReader::getEnumName(std::string_view name) const {
    return message_ ? read<std::string>(name, nullptr, enumNameReader(*message_)) : std::nullopt;
}
std::optional<std::string> MessageReader::getEnumName(std::string_view name, Index index) const {
    return message_ ? read<std::string>(name, &index, enumNameReader(*message_)) : std::nullopt;
}

MessageReader MessageReader::getMessage(std::string_view name) const {
    auto sub = read<const gp::Message*>(name, nullptr,
                                        [this](const gp::Reflection& r, const gp::FieldDescriptor* f,
                                               int) -> std::optional<const gp::Message*> {
                                            if (f->cpp_type() != Cpp::CPPTYPE_MESSAGE) {
                                                return std::nullopt;
                                            }
                                            return &r.GetMessage(*message_, f);
                                        });
    // The new pointer refers to the nested message but shares ownership with message_, so the
    // sub-reader stays usable after its parent reader is gone. On failure the reader is empty, and
    // getters by name chained onto it just return nothing.
    return sub ? MessageReader(ConstMessagePtr(message_, *sub)) : MessageReader();
}

MessageReader MessageReader::getMessage(std::string_view name, Index index) const {
    auto sub = read<const gp::Message*>(name, &index,
                                        [this](const gp::Reflection& r, const gp::FieldDescriptor* f,
                                               int i) -> std::optional<const gp::Message*> {
                                            if (f->cpp_type() != Cpp::CPPTYPE_MESSAGE) {
                                                return std::nullopt;
                                            }
                                            return &r.GetRepeatedMessage(*message_, f, i);
                                        });
    return sub ? MessageReader(ConstMessagePtr(message_, *sub)) : MessageReader();
}

nlohmann::json MessageReader::toTable() const {
    nlohmann::json table = nlohmann::json::object();
    if (!message_) {
        return table;
    }
    const gp::Reflection* r = reflection_;
    std::vector<const gp::FieldDescriptor*> fields;
    // ListFields() gives only set fields and non-empty lists, so an absent field has no key in the
    // table and its default does not appear.
    r->ListFields(*message_, &fields);
    for (const gp::FieldDescriptor* f : fields) {
        if (f->is_repeated()) {
            nlohmann::json list = nlohmann::json::array();
            const int n = r->FieldSize(*message_, f);
            for (int i = 0; i < n; ++i) {
                // A nested message makes valueOf() call toTable() again, so the recursion goes as
                // deep as the message is nested.
                list.push_back(valueOf(*message_, f, i));
            }
            table[f->name()] = std::move(list);
        } else {
            table[f->name()] = valueOf(*message_, f, -1);
        }
    }
    return table;
}

} // namespace native::pb
