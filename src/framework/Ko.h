// ko: the framework's namespace record, made once per load of the framework (start-up, and again by
// the hot-update restart, which makes a new logger and a new, empty event bus). It holds the logger,
// the event bus, the JSON and wall-clock services, the device facts, and the slots that later loading
// steps fill: the platform bridge and the two cached downloaders. Frame-loop thread only.
#pragma once

#include "framework/Device.h"
#include "framework/event/GameEvent.h"
#include "framework/log/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

class Platform;
class Downloader;

namespace ko {

struct Ko {
    Log log;
    GameEvent event;
    Device device;
    std::shared_ptr<Platform> platform;
    std::shared_ptr<Downloader> downloader;
    std::shared_ptr<Downloader> downloaderVoice;
    std::mt19937 random;
};

// Makes a new namespace record (dropping the old one and everything its bus held), seeds the random
// generator once from the wall clock and builds the device facts.
void load(std::string writablePath = {});
// The current record; made with defaults on first use when nothing loaded it.
Ko& get();

inline Log& log() {
    return get().log;
}
inline GameEvent& event() {
    return get().event;
}
inline Device& device() {
    return get().device;
}
inline std::mt19937& random() {
    return get().random;
}

// Wall-clock seconds since the epoch with a fraction of a second; tests may replace the clock.
double getTime();
void setClock(std::function<double()> clock);

// A number never returned before in this process (not reset by a reload).
int getUID();

namespace json {
std::string encode(const nlohmann::json& value);
// Nothing for text that is not JSON.
std::optional<nlohmann::json> decode(const std::string& text);
} // namespace json

} // namespace ko
