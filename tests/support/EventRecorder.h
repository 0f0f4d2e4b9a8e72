// EventRecorder: what a test hears of the bus and reads of the log. listen(id) registers a recorder as
// the event's handler (it replaces whatever handled it) that keeps each payload with the engine time it
// came at; captureLog() routes the framework's log records here until releaseLog(). Frame-loop thread
// only.
#pragma once

#include "engine/core/Director.h"
#include "framework/Ko.h"

#include <nlohmann/json.hpp>

#include <any>
#include <map>
#include <string>
#include <vector>

namespace support {

class EventRecorder {
public:
    void listen(int id) {
        ko::event().addEvent(id, [this, id](const std::any& p) {
            heard[id].push_back(p);
            heardAt[id].push_back(eng::Director::getInstance()->getTotalTime());
        });
    }
    // The payloads heard of an event, tables as they came (null for a payload of another kind).
    std::vector<nlohmann::json> heardTables(int id) {
        std::vector<nlohmann::json> out;
        for (const auto& p : heard[id]) {
            const auto* j = std::any_cast<nlohmann::json>(&p);
            out.push_back(j ? *j : nlohmann::json());
        }
        return out;
    }
    int count(int id) { return static_cast<int>(heard[id].size()); }

    void captureLog() {
        ko::log().setSink([this](const std::string& record) { logged.push_back(record); });
    }
    void releaseLog() { ko::log().setSink({}); }
    // The log records that contain the text.
    int loggedWith(const std::string& text) const {
        int n = 0;
        for (const auto& r : logged) {
            n += r.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::map<int, std::vector<std::any>> heard;
    std::map<int, std::vector<double>> heardAt;
    std::vector<std::string> logged;
};

} // namespace support
