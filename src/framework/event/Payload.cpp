/*
 * Reads a std::any as one asked kind by trying each accepted stored type in turn. An absent
 * payload and a null one read as empty without a log line, while a payload that matches no
 * accepted type is logged by wrongKind and then reads as empty too. integer tries the whole-number
 * types itself and leaves the rest, with its logging, to number.
 */
#include "framework/event/Payload.h"

#include "framework/log/Log.h"

#include <cstdint>

namespace payload {

namespace {

// The kind printed is the C++ type name as the compiler spells it, often mangled. A json value of
// the wrong sort shows only the json type, not whether it held a text or a number.
void wrongKind(const std::any& p, const char* wanted) {
    loge(std::string("payload of kind ") + p.type().name() + " read as " + wanted, TAG);
}

// The pointer form of any_cast gives null on a mismatch, where the reference form would throw.
const nlohmann::json* asJson(const std::any& p) {
    return std::any_cast<nlohmann::json>(&p);
}

} // namespace

nlohmann::json table(const std::any& p) {
    if (!p.has_value()) {
        return nullptr;
    }
    if (const auto* j = asJson(p)) {
        if (j->is_object() || j->is_array() || j->is_null()) {
            return *j;
        }
    }
    wrongKind(p, "table");
    return nullptr;
}

std::optional<std::string> text(const std::any& p) {
    if (!p.has_value()) {
        return std::nullopt;
    }
    if (const auto* s = std::any_cast<std::string>(&p)) {
        return *s;
    }
    if (const auto* c = std::any_cast<const char*>(&p)) {
        // A null pointer counts as an absent text; building a std::string from it would be
        // undefined.
        return *c ? std::optional<std::string>(*c) : std::nullopt;
    }
    if (const auto* j = asJson(p)) {
        if (j->is_string()) {
            return j->get<std::string>();
        }
        if (j->is_null()) {
            return std::nullopt;
        }
    }
    wrongKind(p, "text");
    return std::nullopt;
}

std::optional<double> number(const std::any& p) {
    if (!p.has_value()) {
        return std::nullopt;
    }
    // any_cast matches the exact stored type and converts nothing, so an int is not found as a
    // double and each type needs its own test.
    if (const auto* v = std::any_cast<double>(&p)) {
        return *v;
    }
    if (const auto* v = std::any_cast<float>(&p)) {
        return *v;
    }
    if (const auto* v = std::any_cast<int>(&p)) {
        return *v;
    }
    if (const auto* v = std::any_cast<long long>(&p)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<long>(&p)) {
        return static_cast<double>(*v);
    }
    // int64_t is another name for long or long long, depending on the platform.
    if (const auto* v = std::any_cast<std::int64_t>(&p)) {
        return static_cast<double>(*v);
    }
    if (const auto* j = asJson(p)) {
        if (j->is_number()) {
            return j->get<double>();
        }
        if (j->is_null()) {
            return std::nullopt;
        }
    }
    wrongKind(p, "number");
    return std::nullopt;
}

// Whole numbers are taken directly, not through double, which is exact only up to 2^53:
// 9007199254740993 would come back as 9007199254740992.
std::optional<long long> integer(const std::any& p) {
    if (const auto* v = std::any_cast<int>(&p)) {
        return *v;
    }
    if (const auto* v = std::any_cast<long long>(&p)) {
        return *v;
    }
    if (const auto* v = std::any_cast<long>(&p)) {
        return *v;
    }
    if (const auto* j = asJson(p)) {
        if (j->is_number_integer()) {
            return j->get<long long>();
        }
    }
    // Fractions are cut toward zero, so 2.7 gives 2 and -2.7 gives -2. The bounds below sit just
    // inside the long long range of about 9.223e18.
    const auto n = number(p);
    // Only a number that a long long holds converts (a NaN or 1e30 would be undefined behaviour).
    if (!n || !(*n > -9.2e18 && *n < 9.2e18)) {
        return std::nullopt;
    }
    return static_cast<long long>(*n);
}

} // namespace payload
