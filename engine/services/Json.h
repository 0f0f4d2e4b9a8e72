// Json: JSON text to value and back, over nlohmann::json, for text from anywhere (files, servers).
//
// decode never throws: text that is not JSON, or nests deeper than MAX_DEPTH, gives a result whose
// `ok()` is false, with a null value and the reason in `error`. encode never throws either: text that
// is not valid UTF-8 is written with U+FFFD in place of the bad bytes. Stateless; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace eng {

class Json {
public:
    static constexpr const char* TAG = "Json";
    static constexpr int MAX_DEPTH = 256;

    struct Result {
        nlohmann::json value;
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result decode(std::string_view text);
    // Compact text; `indent` >= 0 pretty-prints with that many spaces.
    static std::string encode(const nlohmann::json& value, int indent = -1);
};

} // namespace eng
