/*
 * Holds one JSON object per table and answers lookups without throwing on bad data. load() empties
 * the table, fetches text through the reader and hands it to loadText(), which parses it. The
 * lookups all start from raw(), check the type of what they find, and pass failures to missing(),
 * so a wrong type is treated like an absent key.
 */
#include "res/DataTable.h"

#include "framework/log/Log.h"

namespace {
// A function static, so raw() can return a reference that outlives the call.
const nlohmann::json& nullJson() {
    static const nlohmann::json n;
    return n;
}
} // namespace

// Clearing reported_ lets a reloaded table log its gaps afresh.
bool DataTable::load(const std::string& path, const Reader& reader) {
    clear();
    reported_.clear();
    const auto content = reader ? reader(path) : std::nullopt;
    if (!content) {
        loge(std::string(owner_) + ": cannot read " + path, TAG);
        return false;
    }
    if (!loadText(*content)) {
        loge(std::string(owner_) + ": " + path + " is not a JSON table", TAG);
        return false;
    }
    return true;
}

bool DataTable::loadText(const std::string& jsonText) {
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    auto v = nlohmann::json::parse(jsonText, nullptr, false);
    if (v.is_discarded() || !v.is_object()) {
        clear();
        return false;
    }
    data_ = std::move(v);
    return true;
}

void DataTable::missing(const std::string& what) const {
    if (reported_.insert(what).second) {
        logw(std::string(owner_) + " has no entry " + what, TAG);
    }
}

// The reference points into data_, so use it before the next load.
const nlohmann::json& DataTable::raw(const std::string& key) const {
    const auto it = data_.find(key);
    return it == data_.end() ? nullJson() : *it;
}

std::string DataTable::text(const std::string& key) const {
    const auto& v = raw(key);
    if (v.is_string()) {
        return v.get<std::string>();
    }
    missing(key);
    return {};
}

std::string DataTable::entry(const std::string& key, const std::string& name) const {
    const auto& v = raw(key);
    if (v.is_object()) {
        const auto it = v.find(name);
        if (it != v.end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    missing(key + "." + name);
    return {};
}

std::string DataTable::item(const std::string& key, int index) const {
    const auto& v = raw(key);
    if (v.is_array()) {
        // The lower bound is tested first, so the cast never sees a negative index.
        if (index >= 1 && static_cast<size_t>(index) <= v.size() && v[index - 1].is_string()) {
            return v[index - 1].get<std::string>();
        }
        missing(key + "[" + std::to_string(index) + "]");
        return {};
    }
    return entry(key, std::to_string(index));
}

std::vector<std::string> DataTable::list(const std::string& key) const {
    std::vector<std::string> out;
    const auto& v = raw(key);
    if (!v.is_array()) {
        missing(key);
        return out;
    }
    // Non-text elements are skipped, so positions can differ from item().
    for (const auto& e : v) {
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
        }
    }
    return out;
}

// Inserted arguments are not scanned again; "%s/%s" with {"5"} gives "5/", and surplus arguments
// are ignored.
std::string formatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next < args.size()) {
                out += args[next];
            }
            ++next;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
