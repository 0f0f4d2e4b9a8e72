// The socket library `ferry`: one client connection to the game server, carrying message boxes.
// Singleton (getInstance) for the system; tests may make their own instances.
//
// Threads: every public call is made on the frame loop. A worker thread (SocketWorker) owns the
// socket; what it reports waits in a queue that update(dt), called once per frame, hands over:
//   - `open`, `close`, `error` and pushes (received boxes with seq 0) go to every event callback;
//   - an answer (a box whose seq is that of a pending request) goes to that request's callback;
//   - a request's callback is called exactly once: with its answer (`recv`), with `timeout` when
//     its time-out has passed on the clock that update(dt) advances, or with `error` when the
//     connection ends (closed, failed, replaced by connect, dropped by disconnect) while it waits.
//     delAllRspCallbacks is the one way to drop a callback without a call.
// pauseSchedule holds delivery and stops the request clock; clearEvents drops what waits.
// An answer whose request is gone (timed out, dropped) is logged and dropped.
// A connect that is refused is tried again every CONNECT_RETRY seconds of the update clock for
// CONNECT_WINDOW seconds from the connect call, and only then reported as `error` with ErrorCode::open:
// a server that restarts within the window is reached without an error, and a caller that tries
// again after each error never spins on a port nobody listens on.
// disconnect and connect raise no `close` for the connection they drop, and nothing of that
// connection (pushes, events queued and not yet handed over) is delivered after them. Bad bytes from
// the peer raise `error` with ErrorCode::recv followed by `close`. A callback that throws is
// reported through eng::ErrorTrap and the rest of the update is still handed over.
#pragma once

#include "native/ferry/Box.h"
#include "native/ferry/Event.h"
#include "native/ferry/SocketWorker.h"

#include <any>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ferry {

class ScriptFerry {
public:
    static constexpr const char* TAG = "ScriptFerry";
    static constexpr double CONNECT_WINDOW = 2.0;
    static constexpr double CONNECT_RETRY = 0.25;

    using EventCallback = std::function<void(const EventPtr&)>;
    using ResponseCallback = std::function<void(const EventPtr&)>;

    static ScriptFerry& getInstance();

    ScriptFerry();
    ~ScriptFerry();
    ScriptFerry(const ScriptFerry&) = delete;
    ScriptFerry& operator=(const ScriptFerry&) = delete;

    // The address for the next start or connect.
    void init(const std::string& ip, int port);
    // Starts the worker (once) and connects to the address given to init.
    void start();
    bool isRunning() const;
    // Connects (again) to the address given to init, dropping any current connection.
    void connect();
    void disconnect();
    bool isConnected() const;

    BoxPtr createBox() const;
    // Sends the box as a new request (numbered from 1) and returns its seq. `timeout` is in seconds
    // of the update clock. `handler` is carried for the caller and not used.
    uint32_t send(const BoxPtr& box, ResponseCallback callback, float timeout, std::any handler = {});

    void addEventCallback(EventCallback callback);
    void delAllEventCallbacks();
    void delAllRspCallbacks();
    void clearEvents();
    void pauseSchedule();
    void resumeSchedule();
    bool isSchedulePaused() const;

    // Called by the frame loop once per tick with the seconds since the last one.
    void update(float dt);
    // Blocks until the worker has something to hand over or `max` has passed (tests and headless
    // loops waiting for I/O). True when something is waiting.
    bool waitForIo(std::chrono::milliseconds max);
    // Events received and not yet handed over (held by a pause, or waiting for the next update).
    size_t queuedEvents();
    // Requests sent whose callback has not been called yet (tests and headless loops waiting for
    // answers).
    size_t pendingRequests() const { return pending_.size(); }
    // True while a request sent less than `grace` of real time ago waits for its answer. A headless
    // loop that steps the clock faster than real time holds it meanwhile, so that a busy server is
    // not timed out by a clock running ahead of it.
    bool answerAwaited(std::chrono::milliseconds grace) const;
    // Seconds of the update clock until update() has work of its own: 0 while something waits to be
    // handed over, the time to the earliest request time-out otherwise, infinity when nothing waits
    // (a frame loop that sleeps wakes then; reports arriving meanwhile wake it through eng::Wake).
    double secondsUntilDue();

private:
    struct Pending {
        ResponseCallback callback;
        BoxPtr box;
        double deadline;
        std::chrono::steady_clock::time_point sentAt;
        bool failureQueued = false; // its failure waits in the queue already
    };
    struct Queued {
        EventType what;
        ErrorCode code;
        BoxPtr box;
        uint32_t seq;  // the request it answers or fails
        bool targeted; // false: for the event callbacks
        uint64_t gen;  // the connection it came from
    };

    void pull();
    void deliver(const Queued& q);
    static void call(const std::function<void(const EventPtr&)>& fn, const EventPtr& event);
    void failPending();
    void queueFailureOfPending();
    void expire();
    void newGeneration();
    // Whether a refused connect of the current connection is tried again instead of reported.
    bool retryConnect(const SocketWorker::Report& r);

    SocketWorker worker_;
    std::string ip_;
    int port_ = 0;
    uint64_t gen_ = 0;
    uint32_t nextSeq_ = 1;
    double clock_ = 0;
    double connectedAt_ = 0; // the update clock at the last connect call
    double retryAt_ = -1;    // when the refused connect is tried again (-1: none)
    bool paused_ = false;
    bool updating_ = false;
    std::map<uint32_t, Pending> pending_;
    std::deque<Queued> queue_;
    std::vector<EventCallback> eventCallbacks_;
};

} // namespace ferry
