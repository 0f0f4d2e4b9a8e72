/*
 * Polling rests on two timers of the engine scheduler, one that sends a request each interval and
 * one that drains the HTTP client each frame to deliver answers. The pending request id links
 * them: it blocks a second request while one is open and tells stop() what to abort. Both timers
 * are registered under this object's address, so they must be removed before it is destroyed.
 */
#include "TexasApi/TexasConfigPoll.h"

#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"

namespace {
constexpr const char* kAskKey = "TexasConfigPoll.ask";
constexpr const char* kDrainKey = "TexasConfigPoll.drain";
} // namespace

TexasConfigPoll::TexasConfigPoll(eng::HttpClient& http) : http_(http) {}

TexasConfigPoll::TexasConfigPoll() : TexasConfigPoll(eng::HttpClient::getInstance()) {}

TexasConfigPoll::~TexasConfigPoll() {
    stop();
}

bool TexasConfigPoll::start(const std::string& url, float intervalSeconds, OnConfig onConfig) {
    stop();
    // Written as a negated comparison so that NaN is refused too, which intervalSeconds <= 0 would
    // let through.
    if (url.empty() || !(intervalSeconds > 0)) {
        loge("configuration poll needs an address and a positive interval", TAG);
        return false;
    }
    url_ = url;
    onConfig_ = std::move(onConfig);
    running_ = true;
    auto& scheduler = eng::Director::getInstance()->getScheduler();
    scheduler.schedulePerFrame(this, kDrainKey, [this](float) { http_.poll(); });
    scheduler.schedule(
        this, kAskKey, [this](float) { ask(); }, intervalSeconds);
    ask();
    return true;
}

void TexasConfigPoll::stop() {
    // Makes a repeated stop harmless, as when the destructor follows an explicit one.
    if (!running_) {
        return;
    }
    running_ = false;
    auto& scheduler = eng::Director::getInstance()->getScheduler();
    scheduler.unschedule(this, kAskKey);
    scheduler.unschedule(this, kDrainKey);
    if (pending_ != 0) {
        http_.abort(pending_);
        pending_ = 0;
    }
}

void TexasConfigPoll::ask() {
    if (pending_ != 0) {
        return;
    }
    pending_ = http_.get(url_, REQUEST_TIMEOUT, [this](const eng::HttpResponse& r) {
        // Cleared before the answer is examined, so that failed answers also free the next round,
        // and a stop() called from onConfig_ does not abort the request being delivered.
        pending_ = 0;
        if (!r.succeeded()) {
            logw("configuration poll failed (status " + std::to_string(r.status) + ")", TAG);
            return;
        }
        const auto table = ko::json::decode(r.body);
        if (!table || !table->is_object()) {
            logw("configuration poll answer is not a JSON object", TAG);
            return;
        }
        if (onConfig_) {
            onConfig_(*table);
        }
    });
}
