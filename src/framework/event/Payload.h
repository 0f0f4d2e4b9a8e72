// Payload: readers of event payloads. A payload is a nlohmann::json table, or one value (int, number,
// text) for the few events that carry one. Each reader gives the payload in the asked kind, or an
// empty value for an absent payload; a payload of another kind reads as empty and is logged. They
// never throw. Stateless; frame loop only (they may log).
#pragma once

#include <nlohmann/json.hpp>

#include <any>
#include <optional>
#include <string>

namespace payload {

inline constexpr const char* TAG = "Payload";

// A table payload; null for an absent or wrong-kind payload. A text, number or bool is not a table.
nlohmann::json table(const std::any& p);
// A text payload (also a json string); nothing otherwise.
std::optional<std::string> text(const std::any& p);
// A whole-number payload (int, int64, double truncated, or a json number); nothing otherwise, and
// nothing for a number no long long holds.
std::optional<long long> integer(const std::any& p);
// A number payload; nothing otherwise.
std::optional<double> number(const std::any& p);

} // namespace payload
