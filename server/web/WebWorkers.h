// WebWorkers: the web host's connection workers, at most `limit` of them. Each accepted connection
// is one job, served by a worker until it closes (its read deadline and keep-alive bound end an idle
// one); a worker is started only when a job finds none free, so an idle host runs no threads, and a
// connection beyond the limit waits in the queue for the first worker that frees. The HTTP library's
// accept thread calls enqueue; shutdown (from the library's listen when the host stops) lets every
// worker finish its connection and joins them. Owned by the HTTP library's server.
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

private:
    void work();

    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutdown_ = false;
};

} // namespace srv
