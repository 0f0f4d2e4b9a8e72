// TexasConfigPoll: the periodic HTTP configuration poll of the start-up configuration. While running,
// it asks `url` for a JSON object every `interval` seconds of the engine clock (the first ask at once)
// and hands each object it gets to `onConfig`; a failed ask, an answer outside 2xx or a body that is
// not a JSON object is logged and the next round asks again. One ask at a time: a round that finds the
// last still unanswered is skipped. It drains its HTTP client every frame while it runs, so answers
// arrive on the frame loop. stop() (and the destructor) abort the pending ask: no callback runs after.
// Frame-loop thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace eng {
class HttpClient;
}

class TexasConfigPoll {
public:
    static constexpr const char* TAG = "TexasConfigPoll";
    static constexpr double REQUEST_TIMEOUT = 10;

    using OnConfig = std::function<void(const nlohmann::json&)>;

    explicit TexasConfigPoll(eng::HttpClient& http);
    TexasConfigPoll();
    ~TexasConfigPoll();
    TexasConfigPoll(const TexasConfigPoll&) = delete;
    TexasConfigPoll& operator=(const TexasConfigPoll&) = delete;

    // Starts (or restarts with the new settings) the poll; false for an empty url or an interval
    // that is not positive.
    bool start(const std::string& url, float intervalSeconds, OnConfig onConfig);
    void stop();
    bool isRunning() const { return running_; }

private:
    void ask();

    eng::HttpClient& http_;
    std::string url_;
    OnConfig onConfig_;
    bool running_ = false;
    int pending_ = 0; // the request id of the unanswered ask, 0 for none
};
