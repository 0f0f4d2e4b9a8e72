// The periodic configuration poll against a scripted web host on 127.0.0.1; the engine clock is
// stepped by hand, the HTTP answers are waited for with a short bounded wait.
#include "TexasApi/TexasConfig.h"
#include "TexasApi/TexasConfigPoll.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Answers each request with the next scripted body (the last one again once they run out).
class ScriptedWebHost {
public:
    // The port in addr stays 0, so the system picks a free one and getsockname reads it back. The
    // thread starts last, when the socket listens and the port is known.
    explicit ScriptedWebHost(std::vector<std::string> bodies) : bodies_(std::move(bodies)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdown makes the blocked accept fail, which ends serve(); joining before it would wait
    // forever.
    ~ScriptedWebHost() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/client/config"; }
    int requests() const { return requests_; }

private:
    // Serves one connection at a time and one request per connection, until accept fails.
    void serve() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) {
                return;
            }
            std::string request;
            char buf[1024];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers. A body after it is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                request.append(buf, static_cast<size_t>(n));
            }
            const int i = requests_++;
            // The index stops at the last body: with four bodies, the fifth request has i = 4 and
            // gets body 3 again. The list must hold at least one body.
            const std::string& body = bodies_[std::min<size_t>(static_cast<size_t>(i), bodies_.size() - 1)];
            // The length and the close header tell the client where the answer ends and that the
            // next ask needs a new connection.
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            (void)::write(c, answer.data(), answer.size());
            ::close(c);
        }
    }

    std::vector<std::string> bodies_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the server thread and read by the test, hence atomic.
    std::atomic<int> requests_{0};
    std::thread thread_;
};

class ConfigPollTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    // Frames of 10 ms until the ask in flight has been answered and handed over (at most ~3 s).
    void settle() {
        for (int i = 0; i < 300 && http.pendingCount() > 0; ++i) {
            http.waitForAnswer(10ms);
            // At most 300 steps of 0.01 s make 3 s of engine time, so one settle() stays short of
            // the 5 s interval and does not bring on the next ask by itself.
            eng::Director::getInstance()->tick(0.01f);
        }
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(http.pendingCount(), 0u);
    }

    // A member of the fixture, so it outlives the polls that the test bodies create on it.
    eng::HttpClient http{2};
};

} // namespace

TEST_F(ConfigPollTest, AsksAtOnceThenEachIntervalAndHandsOverOnlyJsonObjects) {
    ScriptedWebHost host({R"({"round":1})", "not json", R"([1,2])", R"({"round":4})"});
    TexasConfigPoll poll(http);
    std::vector<int> rounds;
    ASSERT_TRUE(poll.start(host.url(), 5, [&](const nlohmann::json& c) { rounds.push_back(c.at("round")); }));
    // No interval has passed yet, so this answer belongs to the ask made by start() itself.
    settle();
    EXPECT_EQ(rounds, (std::vector<int>{1}));
    EXPECT_EQ(host.requests(), 1);

    // Rounds 2 and 3 bring broken text and an array; round 4 shows that the poll goes on asking
    // after bodies it had to drop.
    for (int round = 2; round <= 4; ++round) {
        eng::Director::getInstance()->tick(5.f);
        settle();
        EXPECT_EQ(host.requests(), round);
    }
    EXPECT_EQ(rounds, (std::vector<int>{1, 4})) << "a body that is not a JSON object is dropped";

    poll.stop();
    EXPECT_FALSE(poll.isRunning());
    // Twenty seconds would cover four intervals if a timer were still running.
    eng::Director::getInstance()->tick(20.f);
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_EQ(host.requests(), 4);
}

TEST_F(ConfigPollTest, StopDropsTheAskInFlightAndBadSettingsAreRefused) {
    ScriptedWebHost host({R"({"round":1})"});
    int heard = 0;
    {
        TexasConfigPoll poll(http);
        // An empty address and an interval of 0 are each refused. The empty callback does not
        // matter, as no ask is made.
        EXPECT_FALSE(poll.start("", 5, {}));
        EXPECT_FALSE(poll.start(host.url(), 0, {}));
        EXPECT_FALSE(poll.isRunning());
        ASSERT_TRUE(poll.start(host.url(), 5, [&](const nlohmann::json&) { ++heard; }));
        // Gone before its answer is handed over: the answer reaches nobody.
    }
    // Checked before any tick or poll: destroying the object is enough to abort the ask.
    EXPECT_EQ(http.pendingCount(), 0u) << "the ask was aborted";
    // Gives a late answer ten chances to be delivered, so that a zero count means more than "not
    // yet".
    for (int i = 0; i < 10; ++i) {
        http.waitForAnswer(10ms);
        http.poll();
        eng::Director::getInstance()->tick(0.01f);
    }
    EXPECT_EQ(heard, 0);
}

TEST(TexasConfigCopy, CopiesThroughTheFileUtilities) {
    // The process id keeps parallel runs from writing to each other's files.
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "_";
    const std::string from = dir + "texas_config_copy_from.txt";
    const std::string to = dir + "texas_config_copy_to.txt";
    ASSERT_TRUE(eng::FileUtils::getInstance().writeStringToFile("schema text", from));
    ASSERT_TRUE(TexasConfig::copyFile(from, to));
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(to), "schema text");
    // A source that does not exist yields false, even though the target is there from the copy
    // above.
    EXPECT_FALSE(TexasConfig::copyFile(dir + "texas_config_copy_missing.txt", to));
    std::filesystem::remove(from);
    std::filesystem::remove(to);
}
