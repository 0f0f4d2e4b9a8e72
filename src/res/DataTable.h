// DataTable: a process-wide table of keys to texts, lists and maps, read from a JSON data file of the
// resources (so the update directory's copy takes precedence through the search paths). A missing key
// gives an empty value and is logged once per key. Lists are indexed from 1; a map's entries are found
// by key text (so a table with an entry at index 0 is a map keyed "0", "1", ...). Frame loop only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DataTable {
public:
    static constexpr const char* TAG = "DataTable";

    // Reads a resource file by its path relative to the search paths; nothing when there is none.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    explicit DataTable(const char* owner) : owner_(owner) {}

    // Replaces the table with the file's content; false (and an empty table) when the file is missing
    // or not a JSON object.
    bool load(const std::string& path, const Reader& reader);
    bool loadText(const std::string& jsonText);
    void clear() { data_ = nlohmann::json::object(); }

    bool has(const std::string& key) const { return data_.contains(key); }
    // The text under a key; "" when absent or not a text.
    std::string text(const std::string& key) const;
    // Element `index` (from 1) of a list, or the entry of a map under the index's text; "" when absent.
    std::string item(const std::string& key, int index) const;
    // The entry of a map under a key text; "" when absent.
    std::string entry(const std::string& key, const std::string& name) const;
    // The texts of a list (empty when absent).
    std::vector<std::string> list(const std::string& key) const;
    // The raw value (null when absent).
    const nlohmann::json& raw(const std::string& key) const;
    const nlohmann::json& all() const { return data_; }

private:
    void missing(const std::string& what) const;

    const char* owner_;
    nlohmann::json data_ = nlohmann::json::object();
    mutable std::set<std::string> reported_;
};

// "%s" placeholders of a text filled in order; missing arguments leave the placeholder empty.
std::string formatText(const std::string& pattern, const std::vector<std::string>& args);
