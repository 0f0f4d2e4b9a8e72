/*
 * Runs jobs on threads started as needed, up to a limit, and refuses instead of queueing beyond
 * it. enqueue either hands a job to work or runs it on the caller's thread with refusing() true,
 * which tells the job to turn its connection away.
 */
#include "server/web/WebWorkers.h"

#include <algorithm>

namespace srv {

namespace {
// One flag per thread, so a refusal never shows in jobs the workers run meanwhile.
thread_local bool tRefusing = false;
} // namespace

bool WebWorkers::refusing() {
    return tRefusing;
}

WebWorkers::WebWorkers(std::size_t limit) : limit_(std::max<std::size_t>(1, limit)) {}

WebWorkers::~WebWorkers() {
    shutdown();
}

void WebWorkers::enqueue(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ < limit_ && !shutdown_) {
            // Counts queued and running jobs alike; work gives the place back after the job
            // returns.
            ++held_;
            jobs_.push_back(std::move(fn));
            // Woken workers count as idle until they take a job, so idle_ is compared with the
            // queue's length: two jobs and one idle worker start another thread.
            if (idle_ < jobs_.size() && threads_.size() < limit_) {
                threads_.emplace_back([this] { work(); });
            } else {
                ready_.notify_one();
            }
            return;
        }
    }
    // Every worker is held: the connection is refused here and now rather than queued.
    tRefusing = true;
    fn();
    tRefusing = false;
}

void WebWorkers::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shutdown_ = true;
        // Swapped out so that the joins run without the lock, which workers need to finish, and a
        // second call finds nothing to join.
        threads.swap(threads_);
    }
    ready_.notify_all();
    for (auto& t : threads) {
        t.join();
    }
}

std::size_t WebWorkers::started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_.size();
}

void WebWorkers::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idle_;
            ready_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
            --idle_;
            // Jobs still queued at shutdown are run before the worker ends.
            if (jobs_.empty()) {
                return; // shut down with nothing left to serve
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        std::lock_guard<std::mutex> lock(mutex_);
        --held_;
    }
}

} // namespace srv
