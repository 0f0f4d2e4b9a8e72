// MessageGen: fills a message of the schema from fuzz data, the way a hostile server could: every
// field present or not, whole numbers from the values that break careless code (card values past the
// deck, seat 99, the 64-bit limits, negative counts) or taken raw, texts and bytes of any content,
// sub-messages three deep and repeated fields of up to five elements.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <array>
#include <cstdint>
#include <limits>

namespace fuzzgen {

// Flips one bool to choose between a listed edge and a raw 64-bit value. Once the data is used up
// the bool reads false and the raw read gives the lowest int64, so a caller still gets a number.
inline int64_t wholeNumber(FuzzedDataProvider& in) {
    static constexpr std::array<int64_t, 20> kEdges = {0,
                                                       1,
                                                       -1,
                                                       2,
                                                       8,
                                                       9,
                                                       51,
                                                       52,
                                                       55,
                                                       56,
                                                       99,
                                                       255,
                                                       1020,
                                                       2000,
                                                       10001,
                                                       std::numeric_limits<int32_t>::max(),
                                                       std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int64_t>::max(),
                                                       std::numeric_limits<int64_t>::min(),
                                                       4294967296LL};
    return in.ConsumeBool() ? kEdges[in.ConsumeIntegralInRange<size_t>(0, kEdges.size() - 1)]
                            : in.ConsumeIntegral<int64_t>();
}

// Declared ahead because fill and fillField call each other for nested messages.
inline void fillField(google::protobuf::Message& m, const google::protobuf::FieldDescriptor* f,
                      FuzzedDataProvider& in, int depth);

// Walks the fields in descriptor order, all reading from the one provider, so changing the order
// or number of reads changes the message a saved input builds. Where fields share a oneof, setting
// a later one clears the earlier.
inline void fill(google::protobuf::Message& m, FuzzedDataProvider& in, int depth = 0) {
    const auto* d = m.GetDescriptor();
    // Stops once the bytes run out, leaving later fields unset instead of giving them the values
    // an empty provider returns. A repeated field already begun still runs through its count.
    for (int i = 0; i < d->field_count() && in.remaining_bytes() > 0; ++i) {
        const auto* f = d->field(i);
        if (!in.ConsumeBool()) {
            continue;
        }
        if (f->is_repeated()) {
            const int n = in.ConsumeIntegralInRange(0, 5);
            for (int k = 0; k < n; ++k) {
                fillField(m, f, in, depth);
            }
        } else {
            fillField(m, f, in, depth);
        }
    }
}

// Sets a singular field or appends one element to a repeated one, which is why fill calls it once
// per element. Add and Set are not interchangeable: reflection treats the wrong one for the field
// as a fatal error.
inline void fillField(google::protobuf::Message& m, const google::protobuf::FieldDescriptor* f,
                      FuzzedDataProvider& in, int depth) {
    using FD = google::protobuf::FieldDescriptor;
    const auto* r = m.GetReflection();
    const bool rep = f->is_repeated();
    switch (f->cpp_type()) {
    case FD::CPPTYPE_INT32: {
        // The cast keeps the low 32 bits: 4294967296 becomes 0 and the highest int64 becomes -1,
        // while 2147483647 passes unchanged.
        const auto v = static_cast<int32_t>(wholeNumber(in));
        rep ? r->AddInt32(&m, f, v) : r->SetInt32(&m, f, v);
        break;
    }
    case FD::CPPTYPE_INT64: {
        const int64_t v = wholeNumber(in);
        rep ? r->AddInt64(&m, f, v) : r->SetInt64(&m, f, v);
        break;
    }
    case FD::CPPTYPE_UINT32: {
        // Negative numbers wrap to large ones here: -1 becomes 4294967295.
        const auto v = static_cast<uint32_t>(wholeNumber(in));
        rep ? r->AddUInt32(&m, f, v) : r->SetUInt32(&m, f, v);
        break;
    }
    case FD::CPPTYPE_UINT64: {
        const auto v = static_cast<uint64_t>(wholeNumber(in));
        rep ? r->AddUInt64(&m, f, v) : r->SetUInt64(&m, f, v);
        break;
    }
    case FD::CPPTYPE_DOUBLE: {
        // Whole numbers beyond 2^53 may round in the conversion. The other branch yields finite
        // values, never infinity or NaN.
        const double v =
            in.ConsumeBool() ? static_cast<double>(wholeNumber(in)) : in.ConsumeFloatingPoint<double>();
        rep ? r->AddDouble(&m, f, v) : r->SetDouble(&m, f, v);
        break;
    }
    case FD::CPPTYPE_FLOAT: {
        const float v = in.ConsumeFloatingPoint<float>();
        rep ? r->AddFloat(&m, f, v) : r->SetFloat(&m, f, v);
        break;
    }
    case FD::CPPTYPE_BOOL: {
        const bool v = in.ConsumeBool();
        rep ? r->AddBool(&m, f, v) : r->SetBool(&m, f, v);
        break;
    }
    case FD::CPPTYPE_ENUM: {
        const auto* e = f->enum_type();
        // Picks by index among the declared values, so the number is one the schema knows. An enum
        // has at least one value, which keeps the upper bound from dropping below 0.
        const auto* v = e->value(in.ConsumeIntegralInRange(0, e->value_count() - 1));
        rep ? r->AddEnum(&m, f, v) : r->SetEnum(&m, f, v);
        break;
    }
    case FD::CPPTYPE_STRING: {
        // Serves string and bytes fields alike, so the text may be empty, contain zero bytes or be
        // invalid UTF-8.
        std::string v = in.ConsumeRandomLengthString(64);
        rep ? r->AddString(&m, f, std::move(v)) : r->SetString(&m, f, std::move(v));
        break;
    }
    case FD::CPPTYPE_MESSAGE:
        // The root is depth 0 and nested messages get 1, 2 and 3; one at depth 3 leaves its own
        // message fields unset. Without this bound a type that contains itself could nest for as
        // long as the data lasts.
        if (depth < 3) {
            fill(rep ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), in, depth + 1);
        }
        break;
    }
}

} // namespace fuzzgen
