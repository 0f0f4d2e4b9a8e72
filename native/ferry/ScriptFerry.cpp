/*
 * Runs the requests and events of one connection on the frame loop. connect and disconnect raise
 * gen_, and each worker report carries a generation; pull turns reports into queue_ entries, and
 * update advances clock_, delivers the queue, expires requests and repeats a refused connect. An
 * entry is either targeted at a request, found in pending_ by seq, or meant for the event
 * callbacks and dropped once its generation is over. A request leaves pending_ before its callback
 * runs, which keeps that call single and lets the callback use this class again.
 */
#include "native/ferry/ScriptFerry.h"

#include "engine/core/ErrorTrap.h"
#include "native/NativeLog.h"
#include "native/ferry/FrameCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ferry {

ScriptFerry& ScriptFerry::getInstance() {
    static ScriptFerry instance;
    return instance;
}

ScriptFerry::ScriptFerry() = default;
ScriptFerry::~ScriptFerry() = default;

void ScriptFerry::init(const std::string& ip, int port) {
    ip_ = ip;
    port_ = port;
}

void ScriptFerry::start() {
    worker_.start();
    connect();
}

bool ScriptFerry::isRunning() const {
    return worker_.running();
}

// The failures queued here are targeted, and deliver matches those by seq alone, so raising gen_
// silences the old connection's events without losing them. A retry still scheduled for the old
// connect is cancelled.
void ScriptFerry::newGeneration() {
    queueFailureOfPending();
    ++gen_;
    retryAt_ = -1;
}

void ScriptFerry::connect() {
    worker_.start();
    newGeneration();
    connectedAt_ = clock_;
    native::log(native::LogLevel::Info, TAG, "connect " + ip_ + ":" + std::to_string(port_));
    worker_.connect(gen_, ip_, port_);
}

void ScriptFerry::disconnect() {
    newGeneration();
    if (worker_.running()) {
        worker_.disconnect(gen_);
    }
}

bool ScriptFerry::isConnected() const {
    // Generation 0 means neither connect nor disconnect has been called yet.
    return gen_ != 0 && worker_.connectedGen() == gen_;
}

BoxPtr ScriptFerry::createBox() const {
    return std::make_shared<Box>();
}

uint32_t ScriptFerry::send(const BoxPtr& box, ResponseCallback callback, float timeout, std::any) {
    // 0 marks a push, so the counter skips it on wrapping: after 4294967295 comes 1.
    const uint32_t seq = nextSeq_++;
    if (nextSeq_ == 0) {
        nextSeq_ = 1;
    }
    // A NaN, infinite or negative time-out counts as 0: the request expires in the next unpaused
    // update unless its answer or failure is delivered first.
    const double wait = std::isfinite(timeout) ? std::max(0.0f, timeout) : 0.0;
    // Registered before the checks below, so that a request that cannot be sent still has an entry
    // for its queued error to find. Its callback then runs from update, not inside send.
    pending_[seq] = Pending{std::move(callback), box, clock_ + wait, std::chrono::steady_clock::now()};
    std::string bytes;
    if (box) {
        box->frame().seq = seq;
    }
    if (!box || !worker_.running() || !FrameCodec::encode(box->frame(), bytes)) {
        native::log(native::LogLevel::Warn, TAG, "request " + std::to_string(seq) + " cannot be sent");
        queue_.push_back(Queued{EventType::error, ErrorCode::send, nullptr, seq, true, gen_});
        return seq;
    }
    worker_.send(seq, std::move(bytes));
    return seq;
}

void ScriptFerry::addEventCallback(EventCallback callback) {
    if (callback) {
        eventCallbacks_.push_back(std::move(callback));
    }
}

void ScriptFerry::delAllEventCallbacks() {
    eventCallbacks_.clear();
}

void ScriptFerry::delAllRspCallbacks() {
    pending_.clear();
}

void ScriptFerry::clearEvents() {
    // Pulling first drops the reports still waiting at the worker as well.
    pull();
    queue_.clear();
}

void ScriptFerry::pauseSchedule() {
    paused_ = true;
}
void ScriptFerry::resumeSchedule() {
    paused_ = false;
}
bool ScriptFerry::isSchedulePaused() const {
    return paused_;
}

bool ScriptFerry::waitForIo(std::chrono::milliseconds max) {
    return worker_.waitForReports(max);
}

size_t ScriptFerry::queuedEvents() {
    pull();
    return queue_.size();
}

bool ScriptFerry::retryConnect(const SocketWorker::Report& r) {
    // Retried only while the next try would fall inside the window. After a connect at clock 10, a
    // refusal at 11.5 is tried again at 11.75, but a refusal at 11.75 is reported, since the next
    // try would fall at 12.
    if (r.gen != gen_ || r.seq != 0 || r.what != EventType::error || r.code != ErrorCode::open ||
        clock_ + CONNECT_RETRY >= connectedAt_ + CONNECT_WINDOW) {
        return false;
    }
    retryAt_ = clock_ + CONNECT_RETRY;
    return true;
}

void ScriptFerry::pull() {
    for (SocketWorker::Report& r : worker_.take()) {
        if (retryConnect(r)) {
            continue;
        }
        // An answer passes whatever its generation; deliver drops it if its request has gone.
        if (r.what == EventType::recv && r.seq != 0) {
            auto box = std::make_shared<Box>(std::move(r.frame));
            queue_.push_back(Queued{EventType::recv, ErrorCode::none, std::move(box), r.seq, true, r.gen});
        } else if (r.seq != 0) {
            queue_.push_back(Queued{r.what, r.code, nullptr, r.seq, true, r.gen});
        } else if (r.gen == gen_) {
            BoxPtr box = r.what == EventType::recv ? std::make_shared<Box>(std::move(r.frame)) : nullptr;
            queue_.push_back(Queued{r.what, r.code, std::move(box), 0, false, r.gen});
        }
        // Pushes and connection reports of a connection already replaced or dropped are of no
        // interest.
    }
}

double ScriptFerry::secondsUntilDue() {
    if (paused_) {
        return std::numeric_limits<double>::infinity();
    }
    pull();
    if (!queue_.empty()) {
        return 0.0;
    }
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [seq, p] : pending_) {
        next = std::min(next, p.deadline - clock_);
    }
    return std::max(0.0, next);
}

bool ScriptFerry::answerAwaited(std::chrono::milliseconds grace) const {
    const auto since = std::chrono::steady_clock::now() - grace;
    // Real time, unlike the deadlines: with a grace of 200 ms, a request sent 150 ms ago counts
    // and one sent 250 ms ago does not.
    return std::any_of(pending_.begin(), pending_.end(),
                       [since](const auto& p) { return p.second.sentAt > since; });
}

void ScriptFerry::update(float dt) {
    if (updating_) {
        return;
    }
    updating_ = true;
    // Callbacks are trapped one by one; the guard also covers anything else that throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    pull();
    if (!paused_) {
        if (std::isfinite(dt) && dt > 0) {
            clock_ += dt;
        }
        // paused_ is read again each round because a callback may pause, which leaves the
        // remaining entries queued. Entries that callbacks add are delivered in this same loop.
        while (!paused_ && !queue_.empty()) {
            Queued q = std::move(queue_.front());
            queue_.pop_front();
            deliver(q);
        }
        if (!paused_) {
            // Runs after the queue, so an answer pulled in this update wins over a time-out that
            // falls due in it.
            expire();
        }
        if (retryAt_ >= 0 && clock_ >= retryAt_) {
            retryAt_ = -1;
            // Reuses gen_, so waiting requests are not failed and the window still counts from the
            // original connect.
            worker_.connect(gen_, ip_, port_);
        }
    }
}

void ScriptFerry::deliver(const Queued& q) {
    if (q.targeted) {
        auto it = pending_.find(q.seq);
        if (it == pending_.end()) {
            if (q.what == EventType::recv) {
                native::log(native::LogLevel::Debug, TAG,
                            "answer " + std::to_string(q.seq) + " has no waiting request; dropped");
            }
            return;
        }
        Pending p = std::move(it->second);
        pending_.erase(it);
        call(p.callback, std::make_shared<Event>(q.what, q.code, q.what == EventType::recv ? q.box : p.box));
        return;
    }
    // Queued before a connect or disconnect replaced their connection.
    if (q.gen != gen_) {
        return;
    }
    if (q.what == EventType::close || q.what == EventType::error) {
        // Requests hear of the end before the event callbacks do, so an event callback that
        // reconnects does not find the old ones still waiting.
        failPending();
    }
    auto event = std::make_shared<Event>(q.what, q.code, q.box);
    // A copy, because a callback may add to or clear the list while it is walked.
    const auto callbacks = eventCallbacks_;
    for (const auto& cb : callbacks) {
        call(cb, event);
    }
}

void ScriptFerry::call(const std::function<void(const EventPtr&)>& fn, const EventPtr& event) {
    // A callback that throws is reported; the other events of the update are still handed over.
    if (fn) {
        eng::ErrorTrap::run([&] { fn(event); });
    }
}

void ScriptFerry::failPending() {
    // Only the requests of the ended connection fail; each is looked up again because an earlier
    // callback may drop the rest (delAllRspCallbacks) or send new ones on a new connection.
    std::vector<uint32_t> seqs;
    for (const auto& [seq, p] : pending_) {
        seqs.push_back(seq);
    }
    for (uint32_t seq : seqs) {
        auto it = pending_.find(seq);
        if (it == pending_.end()) {
            continue;
        }
        Pending p = std::move(it->second);
        pending_.erase(it);
        call(p.callback, std::make_shared<Event>(EventType::error, ErrorCode::send, p.box));
    }
}

void ScriptFerry::queueFailureOfPending() {
    // Once each: every connect or disconnect before the next update (or while the delivery is
    // paused) queued the failure of every request again, without bound.
    for (auto& [seq, p] : pending_) {
        if (!p.failureQueued) {
            p.failureQueued = true;
            queue_.push_back(Queued{EventType::error, ErrorCode::send, nullptr, seq, true, gen_});
        }
    }
}

void ScriptFerry::expire() {
    std::vector<std::pair<double, uint32_t>> due;
    for (const auto& [seq, p] : pending_) {
        if (p.deadline <= clock_) {
            due.emplace_back(p.deadline, seq);
        }
    }
    // Earliest deadline first, and the lower seq on a tie: with deadlines 5.0 for seq 7 and 4.5
    // for seq 9, 9 is called first.
    std::sort(due.begin(), due.end());
    for (const auto& [deadline, seq] : due) {
        // Looked up again because an earlier callback may have dropped it.
        auto it = pending_.find(seq);
        if (it == pending_.end()) {
            continue;
        }
        Pending p = std::move(it->second);
        pending_.erase(it);
        call(p.callback, std::make_shared<Event>(EventType::timeout, ErrorCode::none, p.box));
    }
}

} // namespace ferry
