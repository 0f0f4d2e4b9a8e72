#include "engine/services/Json.h"

namespace eng {

Json::Result Json::decode(std::string_view text) {
    bool tooDeep = false;
    // Deep nesting is refused while parsing: a value that deep would overflow the stack later,
    // when it is copied or written out.
    auto guard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > MAX_DEPTH) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    Result r;
    try {
        r.value = nlohmann::json::parse(text.begin(), text.end(), guard, true);
    } catch (const nlohmann::json::exception& e) {
        r.value = nullptr;
        r.error = e.what();
        return r;
    }
    if (tooDeep) {
        r.value = nullptr;
        r.error = "nesting deeper than " + std::to_string(MAX_DEPTH);
    }
    return r;
}

std::string Json::encode(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace eng
