// WebWorkers: the web host's connection workers, at most `limit` of them. Each accepted connection
// is one job, served by a worker until it closes (its read deadline and keep-alive bound end an idle
// one); a worker is started only when a job finds none free, so an idle host runs no threads. A
// connection beyond the limit (`limit` jobs not yet finished) does not wait: its job runs at once on
// the calling thread with refusing() true, and the server (WebServer) then answers it busy and closes
// it. The HTTP library's accept thread calls enqueue; shutdown (from the library's listen when the
// host stops) lets every worker finish its connection and joins them. Owned by the HTTP library's
// server.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace srv {

class WebWorkers : public httplib::TaskQueue {
public:
    static constexpr const char* TAG = "WebWorkers";

    explicit WebWorkers(std::size_t limit);
    ~WebWorkers() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // Workers started so far (at most the limit).
    std::size_t started() const;
    // True on a thread while it runs the job of a connection beyond the limit.
    static bool refusing();

private:
    void work();

    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    std::size_t held_ = 0; // jobs taken and not finished: queued or being served
    bool shutdown_ = false;
};

} // namespace srv
