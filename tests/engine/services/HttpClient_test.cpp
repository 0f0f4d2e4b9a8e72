#include "engine/core/ErrorTrap.h"
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using eng::HttpClient;
using eng::HttpResponse;
using namespace std::chrono_literals;

namespace {

// A local web host on 127.0.0.1 with a fixed body, a 404, a request that hangs until released
// (or 5 s pass) and a request that takes 100 ms and counts how many run at once.
class LocalServer {
public:
    LocalServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("png\0data\xff", 9), "application/octet-stream");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 5s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
            int now = ++running_;
            for (int seen = peak_; now > seen && !peak_.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(100ms); // the server's own work time, not the test waiting
            --running_;
            res.set_content("done", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            ended_ = true;
        });
        // The library's stop does nothing before its accept loop runs, and the destructor's join
        // would then wait for ever: wait for the loop (on a loaded machine the thread starts late).
        while (!server_.is_running() && !ended_) {
            std::this_thread::yield();
        }
    }
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int peak() const { return peak_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::atomic<int> running_{0};
    std::atomic<int> peak_{0};
    std::atomic<bool> ended_{false};
};

// Polls like a frame loop until `count` answers were delivered, waiting at most 5 s for I/O.
size_t pumpUntil(HttpClient& http, size_t count) {
    size_t delivered = 0;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (delivered < count && std::chrono::steady_clock::now() < deadline) {
        http.waitForAnswer(50ms);
        delivered += http.poll();
    }
    return delivered;
}

TEST(HttpClient, AnswersArriveOnThePollingThreadWithStatusAndBytes) {
    LocalServer server;
    HttpClient http;
    std::vector<HttpResponse> got;
    std::thread::id where;
    int okId = http.get(server.url("/ok"), 5, [&](const HttpResponse& r) {
        where = std::this_thread::get_id();
        got.push_back(r);
    });
    int missingId = http.get(server.url("/missing"), 5, [&](const HttpResponse& r) { got.push_back(r); });
    EXPECT_EQ(okId, 1);
    EXPECT_EQ(missingId, 2);
    EXPECT_EQ(http.pendingCount(), 2u);
    ASSERT_TRUE(http.waitForAnswer(5s));
    EXPECT_TRUE(got.empty()); // nothing runs until the frame loop polls

    ASSERT_EQ(pumpUntil(http, 2), 2u);
    EXPECT_EQ(where, std::this_thread::get_id());
    ASSERT_EQ(got.size(), 2u);
    const HttpResponse& ok = got[0].requestId == okId ? got[0] : got[1];
    const HttpResponse& missing = got[0].requestId == okId ? got[1] : got[0];
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, std::string("png\0data\xff", 9));
    EXPECT_EQ(missing.outcome, HttpResponse::Outcome::Answered);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_EQ(http.poll(), 0u); // each callback once
}

TEST(HttpClient, TimeOutAndTransportFailuresGiveNoStatus) {
    LocalServer server;
    HttpClient http;
    struct Case {
        std::string url;
        HttpResponse::Outcome outcome;
    };
    // A port nobody listens on: bound, noted and closed again without listening.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    const std::vector<Case> cases = {
        {server.url("/hang"), HttpResponse::Outcome::TimedOut},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", HttpResponse::Outcome::Failed},
        {"file:///etc/hostname", HttpResponse::Outcome::Failed}, // only http and https are fetched
        {"not a url", HttpResponse::Outcome::Failed},
    };
    std::map<int, HttpResponse> got;
    std::map<int, size_t> caseOf;
    for (size_t i = 0; i < cases.size(); ++i) {
        int id = http.get(cases[i].url, 0.3, [&got](const HttpResponse& r) { got[r.requestId] = r; });
        caseOf[id] = i;
    }
    ASSERT_EQ(pumpUntil(http, cases.size()), cases.size());
    for (const auto& [id, r] : got) {
        const Case& c = cases[caseOf[id]];
        EXPECT_EQ(r.outcome, c.outcome) << c.url;
        EXPECT_EQ(r.status, 0) << c.url;
        EXPECT_TRUE(r.body.empty()) << c.url;
        EXPECT_FALSE(r.error.empty()) << c.url;
    }
}

TEST(HttpClient, AbortDropsTheCallbackAndFreesTheSlot) {
    LocalServer server;
    HttpClient http(1);
    bool abortedCalled = false;
    int hanging = http.get(server.url("/hang"), 30, [&](const HttpResponse&) { abortedCalled = true; });
    int queued = http.get(server.url("/ok"), 30, [&](const HttpResponse&) { abortedCalled = true; });
    EXPECT_TRUE(http.abort(queued));  // still waiting for the one slot
    EXPECT_TRUE(http.abort(hanging)); // under way
    EXPECT_FALSE(http.abort(hanging));
    EXPECT_EQ(http.pendingCount(), 0u);

    // With its only slot freed, the client runs the next request at once.
    std::string body;
    http.get(server.url("/ok"), 5, [&](const HttpResponse& r) { body = r.body; });
    ASSERT_EQ(pumpUntil(http, 1), 1u);
    EXPECT_EQ(body.size(), 9u);
    EXPECT_FALSE(abortedCalled);
}

TEST(HttpClient, AbortAfterTheAnswerArrivedStillDropsIt) {
    LocalServer server;
    HttpClient http;
    bool called = false;
    int id = http.get(server.url("/ok"), 5, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(http.waitForAnswer(5s));
    EXPECT_TRUE(http.abort(id));
    EXPECT_EQ(http.poll(), 0u);
    EXPECT_FALSE(called);
}

TEST(HttpClient, RunsAtMostTheBoundOfTransfersAtOnce) {
    LocalServer server;
    HttpClient http(2);
    int done = 0;
    for (int i = 0; i < 6; ++i) {
        http.get(server.url("/busy"), 5, [&](const HttpResponse& r) { done += r.succeeded(); });
    }
    ASSERT_EQ(pumpUntil(http, 6), 6u);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(server.peak(), 2);
}

} // namespace

// A callback that throws is reported, and the answers polled with it are still delivered.
TEST(HttpClient, AThrowingCallbackDoesNotLoseTheOtherAnswers) {
    LocalServer server;
    HttpClient http;
    std::vector<std::string> reports;
    eng::ErrorTrap::setHandler([&](const std::string& what) { reports.push_back(what); });
    int delivered = 0;
    for (int i = 0; i < 3; ++i) {
        http.get(server.url("/ok"), 5, [&](const HttpResponse&) {
            if (++delivered == 1) {
                throw std::runtime_error("callback failed");
            }
        });
    }
    pumpUntil(http, 3);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_EQ(reports, std::vector<std::string>{"callback failed"});
    eng::ErrorTrap::setHandler(nullptr);
}
