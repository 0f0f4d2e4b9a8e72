/*
 * Builds a Scenario from JSON: loadFile reads the whole file and passes its text to fromText,
 * which walks the hands in order and fills one ScenarioHand from each, with helpers for seat keys,
 * action words and the all-in block. The first entry a check rejects ends the load with a message
 * in `error` and an empty optional, so the caller gets no half-filled scenario. Hands and buy-in
 * decisions keep the order of the text, because both are looked up by index afterwards.
 */
#include "server/desk/Scenario.h"

#include "server/poker/CardValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>
#include <utility>

namespace srv {

namespace {

// Splits the word on white space: "raise 400" gives the verb "raise" and chips 400. Only raise and
// bet read an amount; the other verbs leave `chips` at its default of 0.
bool parseAction(const std::string& word, ScriptedAction& out) {
    std::istringstream in(word);
    std::string verb;
    in >> verb;
    if (verb == "fold") {
        out.kind = ScriptedAction::Fold;
    } else if (verb == "check") {
        out.kind = ScriptedAction::Check;
    } else if (verb == "call") {
        out.kind = ScriptedAction::Call;
    } else if (verb == "allin") {
        out.kind = ScriptedAction::AllIn;
    } else if (verb == "straddle") {
        out.kind = ScriptedAction::Straddle;
    } else if (verb == "raise" || verb == "bet") {
        out.kind = ScriptedAction::Raise;
        // The extraction fails on a missing amount, on text and on a number too large for 64 bits,
        // so "raise" alone is refused just like "raise 0" or "raise -5".
        if (!(in >> out.chips) || out.chips <= 0) {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

// JSON object keys are text, so seats arrive as "0" or "1". The callers treat a negative result as
// a bad key, which covers both the -1 returned here and a key such as "-2".
int seatKey(const std::string& key) {
    try {
        std::size_t used = 0;
        int seat = std::stoi(key, &used);
        // stoi stops at the first character that is no digit: "3a" yields 3 with `used` 1 against
        // a size of 2, hence -1.
        return used == key.size() ? seat : -1;
    } catch (...) {
        // stoi throws on an empty key, on plain text and on a number beyond int; all become a bad
        // seat.
        return -1;
    }
}

} // namespace

std::optional<Scenario> Scenario::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open scenario " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return fromText(text.str(), error);
}

namespace {

// Keys that are absent leave the defaults of `out` alone. On failure `out` may be partly filled,
// which does no harm as the caller then drops the whole hand.
bool parseAllIn(const nlohmann::json& block, ScenarioAllIn& out, std::string* error) {
    const auto whole = [&](const char* key, std::int64_t low, std::int64_t high, auto& into) {
        if (!block.contains(key)) {
            // A missing key counts as success, so the field keeps the default that stands for the
            // bot's or the desk's own choice.
            return true;
        }
        const nlohmann::json& v = block[key];
        if (!v.is_number_integer() || v.get<std::int64_t>() < low || v.get<std::int64_t>() > high) {
            *error = std::string("bad all-in ") + key + " " + v.dump();
            return false;
        }
        // The range was checked on the 64-bit value, so narrowing to an int field loses nothing.
        into = static_cast<std::remove_reference_t<decltype(into)>>(v.get<std::int64_t>());
        return true;
    };
    if (!block.is_object()) {
        *error = "the all-in block is not an object";
        return false;
    }
    // The chain stops at the first failure, so `error` names that key. The ranges exclude the
    // defaults of way (-1), divide (0) and runs (0): a script gets those by leaving the key out,
    // not by writing them.
    if (!whole("way", 0, 3, out.way) || !whole("outs", 0, 52, out.outs) ||
        !whole("premium", 0, std::int64_t{1} << 50, out.premium) || !whole("delays", 0, 10, out.delays) ||
        !whole("divide", 1, 99, out.divide) || !whole("runs", 2, 3, out.runs)) {
        return false;
    }
    const std::pair<const char*, std::optional<bool>*> flags[] = {
        {"buy", &out.buy}, {"consent", &out.consent}, {"confirm", &out.confirm}};
    for (auto [key, into] : flags) {
        if (!block.contains(key)) {
            continue;
        }
        if (!block[key].is_boolean()) {
            *error = std::string("bad all-in ") + key + " " + block[key].dump();
            return false;
        }
        *into = block[key].get<bool>();
    }
    // Fractions of a second are allowed here, unlike in the whole-number fields; the bound is one
    // hour.
    if (block.contains("freeze")) {
        if (!block["freeze"].is_number() || block["freeze"].get<double>() < 0 ||
            block["freeze"].get<double>() > 3600) {
            *error = "bad all-in freeze " + block["freeze"].dump();
            return false;
        }
        out.freeze = block["freeze"].get<double>();
    }
    return true;
}

} // namespace

std::optional<Scenario> Scenario::fromText(const std::string& text, std::string* error) {
    // With exceptions switched off, malformed text gives a discarded value that is no object, so
    // it ends in the same error as a wrong root.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("hands") || !root["hands"].is_array()) {
        *error = "scenario needs an object with a list \"hands\"";
        return std::nullopt;
    }
    Scenario scenario;
    for (const auto& h : root["hands"]) {
        if (!h.is_object()) {
            *error = "a scenario hand is not an object";
            return std::nullopt;
        }
        ScenarioHand hand;
        if (h.contains("button") && h["button"].is_number_integer()) {
            hand.button = h["button"].get<int>();
        }
        // These are named copies because items() only refers to its json value; called on the
        // temporary from value() it would dangle in the loop. A missing key gives an empty
        // container and the loop does nothing.
        const nlohmann::json stacks = h.value("stacks", nlohmann::json::object());
        const nlohmann::json deck = h.value("deck", nlohmann::json::array());
        const nlohmann::json actions = h.value("actions", nlohmann::json::object());
        for (const auto& [key, value] : stacks.items()) {
            int seat = seatKey(key);
            if (seat < 0 || !value.is_number_integer() || value.get<std::int64_t>() <= 0) {
                *error = "bad stack for seat " + key;
                return std::nullopt;
            }
            hand.stacks[seat] = value.get<std::int64_t>();
        }
        for (const auto& c : deck) {
            // Text and whole numbers both end in the one isDeckCard check; any other JSON type
            // goes into it as -1.
            int value = c.is_string()           ? cardFromText(c.get<std::string>())
                        : c.is_number_integer() ? c.get<int>()
                                                : -1;
            if (!isDeckCard(value)) {
                *error = "bad card in scenario deck: " + c.dump();
                return std::nullopt;
            }
            hand.deck.push_back(value);
        }
        for (const auto& [key, list] : actions.items()) {
            int seat = seatKey(key);
            if (seat < 0 || !list.is_array()) {
                *error = "bad actions for seat " + key;
                return std::nullopt;
            }
            for (const auto& word : list) {
                // A new action for each word, so the chips of a raise do not carry over into the
                // next one.
                ScriptedAction a;
                if (!word.is_string() || !parseAction(word.get<std::string>(), a)) {
                    *error = "bad action " + word.dump() + " for seat " + key;
                    return std::nullopt;
                }
                // The seat's list is created by its first word; a seat given an empty list gets no
                // entry in the map.
                hand.actions[seat].push_back(a);
            }
        }
        static const char* const kSettings[] = {"carry_min_multi",      "carry_max_multi",
                                                "need_buyin_authority", "insurance",
                                                "need_protocolpool",    "need_multiplecard"};
        const nlohmann::json settings = h.value("settings", nlohmann::json::object());
        for (const auto& [key, value] : settings.items()) {
            // The name is tested first, then the type, then the range 0 to 100; one unknown key
            // fails the whole scenario.
            if (std::find(std::begin(kSettings), std::end(kSettings), key) == std::end(kSettings) ||
                !value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 100) {
                *error = "bad desk setting " + key;
                return std::nullopt;
            }
            hand.settings[key] = value.get<int>();
        }
        if (h.contains("pause")) {
            if (!h["pause"].is_number() || h["pause"].get<double>() < 0) {
                *error = "bad pause " + h["pause"].dump();
                return std::nullopt;
            }
            hand.pause = h["pause"].get<double>();
        }
        // parseAllIn has already written the message when it fails.
        if (h.contains("allin") && !parseAllIn(h["allin"], hand.allIn, error)) {
            return std::nullopt;
        }
        scenario.hands_.push_back(std::move(hand));
    }
    const nlohmann::json decisions = root.value("authority", nlohmann::json::array());
    for (const auto& word : decisions) {
        // Compared as JSON values, so an entry that is no string differs from both words and is
        // refused too.
        if (word != "approve" && word != "refuse") {
            *error = "bad authority decision " + word.dump();
            return std::nullopt;
        }
        scenario.approvals_.push_back(word == "approve");
    }
    return scenario;
}

} // namespace srv
