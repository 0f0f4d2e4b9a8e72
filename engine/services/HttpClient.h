// HttpClient: HTTP GET over libcurl, transfers on one worker thread, answers on the frame loop.
//
// Threads: get, abort, abortAll, poll and pendingCount are frame-loop calls. The worker (started on
// the first get, stopped and joined by the destructor) owns every curl handle and runs at most
// `maxConcurrent` transfers at once; the rest wait in request order. A finished transfer is queued
// for the frame loop, and poll() runs the callbacks of every queued answer on the calling thread:
// the frame loop calls it once per tick, tests call it directly. A callback that throws is reported
// through ErrorTrap and the other answers are still delivered.
//
// Each request's callback runs at most once, and never after abort() of its id has returned. The
// time-out is libcurl's, in real time, for the whole transfer. Only http and https are fetched
// (also across redirects); a body over MAX_BODY_BYTES, or over the smaller cap a request gives, ends
// the transfer as failed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

struct HttpResponse {
    enum class Outcome { Answered, TimedOut, Failed };

    int requestId = 0;
    std::string url;
    Outcome outcome = Outcome::Failed;
    // The HTTP status of an answer; 0 when none came.
    long status = 0;
    // The body bytes as received.
    std::string body;
    // What went wrong when there is no answer.
    std::string error;

    bool succeeded() const { return outcome == Outcome::Answered && status >= 200 && status <= 299; }
};

class HttpClient {
public:
    static constexpr const char* TAG = "HttpClient";
    // Enough for every caller of the shared client at once: 10 portraits, 2 voice clips, the hot
    // update and the configuration poll.
    static constexpr size_t DEFAULT_MAX_CONCURRENT = 16;
    static constexpr size_t MAX_BODY_BYTES = 64u << 20;
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& getInstance();

    explicit HttpClient(size_t maxConcurrent = DEFAULT_MAX_CONCURRENT);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; a time-out of 0 or less means none; a body over `maxBodyBytes` (at most
    // MAX_BODY_BYTES) fails the transfer. Returns the request id (from 1).
    int get(const std::string& url, double timeoutSeconds, Callback callback,
            size_t maxBodyBytes = MAX_BODY_BYTES);
    // Drops the request, stopping its transfer; true when it had not been delivered yet.
    bool abort(int requestId);
    void abortAll();
    // Delivers every finished answer; returns how many callbacks ran.
    size_t poll();
    // Requests neither delivered nor aborted.
    size_t pendingCount() const { return callbacks_.size(); }
    size_t maxConcurrent() const { return maxConcurrent_; }
    // Blocks until an answer is ready for poll() or the time has passed; true when one is ready.
    // For a headless loop or a test with a real transfer; a frame loop just polls.
    bool waitForAnswer(std::chrono::milliseconds timeout);

private:
    struct Request {
        int id = 0;
        std::string url;
        long timeoutMs = 0;
        size_t maxBytes = MAX_BODY_BYTES;
    };
    struct Transfer;

    void ensureWorker();
    void run();
    void wake();

    const size_t maxConcurrent_;
    int lastId_ = 0;
    std::unordered_map<int, Callback> callbacks_;

    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<Request> queue_;
    std::vector<int> aborts_;
    std::deque<HttpResponse> answers_;
    bool stop_ = false;

    void* multi_ = nullptr;
    std::thread worker_;
};

} // namespace eng
