/*
 * Drives a ScriptFerry against a live EchoServer on the loopback address and checks what reaches
 * its callbacks. A worker does the network I/O, and its results wait in the ferry until update()
 * delivers them, so the tests alternate update() with waitForIo(). Answers, time-outs and failures
 * go to the callback of their request, while openings, closings, connection errors and pushes go
 * to the event callback. Time-outs and connect retries run on the seconds passed to update(), so a
 * test can step through them without sleeping. With `echo` off, waitFrames() confirms that
 * requests have reached the server before the test answers them or drops the connection.
 */
#include "EchoServer.h"
#include "engine/core/ErrorTrap.h"
#include "native/ferry/ScriptFerry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ferry;

namespace {

// Records what a ferry hands to its event callback and to request callbacks.
struct Recorder {
    std::vector<EventPtr> events;                       // event callback
    std::vector<std::pair<uint32_t, EventPtr>> answers; // request callbacks: (seq of the request, event)

    // The tag is fixed before the send, because the seq is known only once send() has returned.
    // The callback holds a pointer to this Recorder, which must still exist when the answer is
    // delivered.
    ScriptFerry::ResponseCallback forRequest(uint32_t tag) {
        return [this, tag](const EventPtr& e) { answers.emplace_back(tag, e); };
    }
    // Lets a test compare the whole sequence of events at once, so an extra, missing or misplaced
    // one fails it.
    std::vector<EventType> eventKinds() const {
        std::vector<EventType> kinds;
        for (const auto& e : events) {
            kinds.push_back(e->getWhat());
        }
        return kinds;
    }
};

// Gives each test its own server and ferry. Members are destroyed in reverse order: the ferry goes
// before the server it talks to, but after `rec`, so this layout relies on the ferry calling
// nobody back while it is destroyed.
class FerryTest : public ::testing::Test {
protected:
    // The server comes first because init() needs the port it ended up with. Nothing is connected
    // yet: that takes startAndOpen() or connect().
    void SetUp() override {
        server = std::make_unique<EchoServer>();
        ferry.addEventCallback([this](const EventPtr& e) { rec.events.push_back(e); });
        ferry.init("127.0.0.1", server->port());
    }

    // Updates with no time passing until `done`, waiting for I/O in bounded steps.
    bool pumpUntil(const std::function<bool()>& done) {
        // The limit is in real time, so an event that never comes fails the test instead of
        // hanging it. The ferry's own clock stands still meanwhile, and no request can time out
        // while pumping.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (;;) {
            ferry.update(0);
            // Asked after the update and before the deadline, so a condition that the first update
            // meets returns without waiting.
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            ferry.waitForIo(std::chrono::milliseconds(50));
        }
    }
    // Counts from the last time `rec.events` was cleared: with one event already there, n = 2
    // waits for one more.
    bool pumpUntilEvents(size_t n) {
        return pumpUntil([&] { return rec.events.size() >= n; });
    }
    // Clears the open event at the end, so tests count events from zero. A failed ASSERT leaves
    // only this helper, and the calling test runs on.
    void startAndOpen() {
        ferry.start();
        ASSERT_TRUE(pumpUntilEvents(1));
        ASSERT_EQ(rec.events[0]->getWhat(), EventType::open);
        ASSERT_TRUE(server->waitAccepted(1)); // the server can now write to this client
        rec.events.clear();
    }
    // Returns the seq given by the ferry, while the answer is recorded under the fixture's own
    // tag. Both count from 1 and agree as long as a test sends all its requests through here.
    uint32_t sendCmd(int cmd, std::string body, float timeout = 5) {
        auto box = ferry.createBox();
        box->setCmd(cmd);
        box->setBody(std::move(body));
        uint32_t tag = nextTag++;
        return ferry.send(box, rec.forRequest(tag), timeout);
    }

    std::unique_ptr<EchoServer> server;
    ScriptFerry ferry;
    Recorder rec;
    uint32_t nextTag = 1;
};

} // namespace

// The echo is a copy of the request's frame, so it carries the seq by which the ferry finds the
// callback. That `rec.events` stays empty shows that an answer isn't raised as an event as well.
TEST_F(FerryTest, RequestGetsItsAnswerOnce) {
    EXPECT_FALSE(ferry.isRunning());
    startAndOpen();
    EXPECT_TRUE(ferry.isRunning());
    EXPECT_TRUE(ferry.isConnected());

    EXPECT_EQ(sendCmd(120, "bet"), 1u); // requests are numbered from 1
    ASSERT_TRUE(pumpUntil([&] { return !rec.answers.empty(); }));
    const auto& [tag, e] = rec.answers[0];
    EXPECT_EQ(e->getWhat(), EventType::recv);
    EXPECT_EQ(e->getBox()->getCmd(), 120);
    EXPECT_EQ(e->getBox()->getBody(), "echo:bet");
    EXPECT_EQ(e->getBox()->getRet(), 0);
    ferry.update(100); // far past the time-out: no second call
    EXPECT_EQ(rec.answers.size(), 1u);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(FerryTest, InterleavedAnswersPairBySeqAndPushesKeepTheirOrder) {
    server->echo = false;
    startAndOpen();
    uint32_t s1 = sendCmd(1, "a"), s2 = sendCmd(2, "b"), s3 = sendCmd(3, "c");
    // The server must hold all three requests before the test writes answers to them in an order
    // of its own.
    ASSERT_EQ(server->waitFrames(3).size(), 3u);

    // Frames with seq 0 are pushes and go to the event callback in order of arrival. The others go
    // to the request with their seq, so the answers are recorded in the order 3, 1, 2.
    server->sendFrame(Frame{1020, 0, 0, 0, "push1"});
    server->sendFrame(Frame{3, s3, 0, 0, "answer3"});
    server->sendFrame(Frame{1025, 0, 0, 1, "push2"});
    server->sendFrame(Frame{1, s1, 0, 0, "answer1"});
    // A ret other than 0 is still a normal answer: the callback gets a recv event with ret 1071
    // and an empty body, not an error.
    server->sendFrame(Frame{2, s2, 1071, 0, ""});
    server->sendFrame(Frame{1100, 0, 0, 0, "push3"});
    ASSERT_TRUE(pumpUntil([&] { return rec.answers.size() == 3 && rec.events.size() == 3; }));

    std::vector<std::pair<uint32_t, std::string>> answers;
    for (const auto& [tag, e] : rec.answers) {
        ASSERT_EQ(e->getWhat(), EventType::recv);
        answers.emplace_back(tag, e->getBox()->getBody());
    }
    EXPECT_EQ(answers,
              (std::vector<std::pair<uint32_t, std::string>>{{3, "answer3"}, {1, "answer1"}, {2, ""}}));
    EXPECT_EQ(rec.answers[2].second->getBox()->getRet(), 1071);

    std::vector<std::string> pushes;
    for (const auto& e : rec.events) {
        ASSERT_EQ(e->getWhat(), EventType::recv);
        pushes.push_back(e->getBox()->getBody());
    }
    EXPECT_EQ(pushes, (std::vector<std::string>{"push1", "push2", "push3"}));
    EXPECT_EQ(rec.events[1]->getBox()->getFlag(), 1);
}

TEST_F(FerryTest, TimeoutCountsOnTheUpdateClockAndALateAnswerIsDropped) {
    server->echo = false;
    startAndOpen();
    uint32_t seq = sendCmd(120, "x", 5);
    ASSERT_EQ(server->waitFrames(1).size(), 1u);
    // Sent within the last hour of real time, not within no time at all.
    EXPECT_TRUE(ferry.answerAwaited(std::chrono::hours(1)));
    EXPECT_FALSE(ferry.answerAwaited(std::chrono::milliseconds(0)));

    // 4.9 seconds leave the 5-second request pending. The 10 seconds stepped while paused bring no
    // call, and 0.2 more after the resume make 5.1, past the limit.
    ferry.update(4.9f);
    EXPECT_TRUE(rec.answers.empty());
    ferry.pauseSchedule(); // held: the clock stops too
    ferry.update(10);
    EXPECT_TRUE(rec.answers.empty());
    ferry.resumeSchedule();
    ferry.update(0.2f);
    ASSERT_EQ(rec.answers.size(), 1u);
    EXPECT_EQ(rec.answers[0].second->getWhat(), EventType::timeout);
    // No frame came from the server, yet the event has a box with the request's cmd, so a handler
    // can tell what timed out.
    EXPECT_EQ(rec.answers[0].second->getBox()->getCmd(), 120);
    EXPECT_FALSE(ferry.answerAwaited(std::chrono::hours(1))) << "timed out: no longer awaited";

    // Both frames travel on one connection, so they arrive in order. Once "after" is delivered,
    // the late answer has been dealt with, which a plain wait for nothing couldn't prove.
    server->sendFrame(Frame{120, seq, 0, 0, "late"});
    server->sendFrame(Frame{1020, 0, 0, 0, "after"});
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(rec.answers.size(), 1u);
    EXPECT_EQ(rec.events[0]->getBox()->getBody(), "after"); // the late answer is not a push
}

TEST_F(FerryTest, ServerCloseFailsPendingRequestsThenRaisesClose) {
    server->echo = false;
    startAndOpen();
    sendCmd(1, "a");
    sendCmd(2, "b");
    ASSERT_EQ(server->waitFrames(2).size(), 2u);
    server->dropClient();
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(rec.eventKinds(), std::vector<EventType>{EventType::close});
    // No update runs between seeing the close and this check, so both failures must have been
    // delivered by then.
    ASSERT_EQ(rec.answers.size(), 2u);
    for (const auto& [tag, e] : rec.answers) {
        EXPECT_EQ(e->getWhat(), EventType::error);
    }
    EXPECT_FALSE(ferry.isConnected());
    // Far past the 5-second time-out: a request that has already failed must not time out too.
    ferry.update(100);
    EXPECT_EQ(rec.answers.size(), 2u);

    // A request with no connection fails on the next update.
    sendCmd(3, "c");
    ferry.update(0);
    ASSERT_TRUE(pumpUntil([&] { return rec.answers.size() == 3; }));
    EXPECT_EQ(rec.answers[2].second->getWhat(), EventType::error);
    EXPECT_EQ(rec.answers[2].second->getCode(), ErrorCode::send);
}

TEST_F(FerryTest, ACallbackThatDropsTheRestStopsTheCloseFailures) {
    server->echo = false;
    startAndOpen();
    auto box = ferry.createBox();
    box->setCmd(1);
    // The callback drops all requests while the ferry is handing out the failures of a lost
    // connection. So delAllRspCallbacks() has to work from inside a delivery, and the second
    // request's failure must not be called even though it was due in the same round.
    ferry.send(
        box,
        [&](const EventPtr& e) {
            rec.answers.emplace_back(1, e);
            ferry.delAllRspCallbacks();
        },
        5);
    sendCmd(2, "b");
    ASSERT_EQ(server->waitFrames(2).size(), 2u);
    server->dropClient();
    ASSERT_TRUE(pumpUntilEvents(1));
    ferry.update(100);
    ASSERT_EQ(rec.answers.size(), 1u);
    EXPECT_EQ(rec.answers[0].second->getWhat(), EventType::error);
}

TEST_F(FerryTest, DisconnectAndConnectFailPendingWithoutAClose) {
    server->echo = false;
    startAndOpen();
    sendCmd(1, "a");
    ASSERT_EQ(server->waitFrames(1).size(), 1u);
    ferry.disconnect();
    EXPECT_FALSE(ferry.isConnected());
    ferry.update(0);
    ASSERT_EQ(rec.answers.size(), 1u);
    EXPECT_EQ(rec.answers[0].second->getWhat(), EventType::error);

    server->echo = true;
    ferry.connect();
    ASSERT_TRUE(pumpUntilEvents(1));
    sendCmd(2, "b");
    ASSERT_TRUE(pumpUntil([&] { return rec.answers.size() == 2; }));
    EXPECT_EQ(rec.answers[1].second->getBox()->getBody(), "echo:b");

    server->echo = false;
    sendCmd(3, "c");
    // The server counts frames from its start and across connections: "a" and "b" came before, so
    // "c" is the third.
    ASSERT_EQ(server->waitFrames(3).size(), 3u);
    ferry.connect(); // replaces the open connection
    ASSERT_TRUE(pumpUntil([&] { return rec.events.size() >= 2 && rec.answers.size() == 3; }));
    EXPECT_EQ(rec.answers[2].second->getWhat(), EventType::error);
    // Two openings and no close: neither disconnect() nor a connect() that replaces an open
    // connection raises one. The requests pending at those moments still got their error.
    EXPECT_EQ(rec.eventKinds(), (std::vector<EventType>{EventType::open, EventType::open}));
    EXPECT_TRUE(ferry.isConnected());
}

// Connects and disconnects between two updates (a burst of pushes that each drop the connection,
// or reconnect tries while the app is in the background) queue each request's failure once: they
// queued every failure again each time, without bound. Each callback is still called once.
TEST_F(FerryTest, RepeatedDisconnectsQueueEachFailureOnce) {
    server->echo = false;
    startAndOpen();
    sendCmd(1, "a");
    sendCmd(2, "b");
    ASSERT_EQ(server->waitFrames(2).size(), 2u);
    for (int i = 0; i < 1000; ++i) {
        ferry.disconnect();
    }
    // Two requests were pending, so queueing them anew on each of the 1000 rounds would give 2000
    // entries. The bound of 4 leaves a little room beyond the two failures.
    EXPECT_LE(ferry.queuedEvents(), 4u);
    ferry.update(0);
    ASSERT_EQ(rec.answers.size(), 2u);
    EXPECT_EQ(rec.answers[0].second->getWhat(), EventType::error);
    EXPECT_EQ(rec.answers[1].second->getWhat(), EventType::error);
    EXPECT_EQ(ferry.pendingRequests(), 0u);
}

TEST_F(FerryTest, PauseHoldsDeliveryAndClearDropsWhatWaits) {
    startAndOpen();
    ferry.pauseSchedule();
    EXPECT_TRUE(ferry.isSchedulePaused());
    server->sendFrame(Frame{1020, 0, 0, 0, "held"});
    // Makes sure the push has reached the client. Without this wait the check for no events could
    // pass merely because nothing had arrived.
    ASSERT_TRUE(ferry.waitForIo(std::chrono::seconds(3)));
    ferry.update(0);
    EXPECT_TRUE(rec.events.empty());
    ferry.resumeSchedule();
    ferry.update(0);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0]->getBox()->getBody(), "held");

    // Going to the background and back: pause, answers and pushes arrive, clean, resume.
    ferry.pauseSchedule();
    sendCmd(120, "asked");
    ASSERT_EQ(server->waitFrames(1).size(), 1u);
    server->sendFrame(Frame{1020, 0, 0, 0, "dropped"});
    server->sendFrame(Frame{1020, 0, 0, 0, "marker"});
    // Pumping works while paused: the queue still fills from the worker, but nothing is delivered
    // from it.
    ASSERT_TRUE(pumpUntil([&] { return ferry.queuedEvents() == 3; })); // the answer and two pushes
    ferry.update(10);
    EXPECT_TRUE(rec.answers.empty());
    ferry.delAllRspCallbacks();
    ferry.clearEvents();
    ferry.resumeSchedule();
    // 100 seconds are far past the 5-second limit of "asked", so a request that was still pending
    // would time out here.
    ferry.update(100);
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_TRUE(rec.answers.empty());

    server->sendFrame(Frame{1020, 0, 0, 0, "fresh"});
    ASSERT_TRUE(pumpUntilEvents(2));
    EXPECT_EQ(rec.events[1]->getBox()->getBody(), "fresh");
}

TEST_F(FerryTest, ReconnectsAfterTheServerRestarts) {
    startAndOpen();
    // Read before the server goes, so that its successor can listen on the port that init() gave
    // the ferry.
    const uint16_t port = server->port();
    server.reset();
    ASSERT_TRUE(pumpUntilEvents(1));
    EXPECT_EQ(rec.events[0]->getWhat(), EventType::close);

    // Steps the update clock by the retry interval, each step after the worker's report of the try
    // under way (or a bounded wait for it), until `n` events; the seconds stepped.
    auto stepUntilEvents = [&](size_t n) {
        // The cap of 10 stepped seconds ends the loop when no event comes. The caller's check of
        // the event count then fails.
        double stepped = 0;
        while (rec.events.size() < n && stepped < 10) {
            ferry.waitForIo(std::chrono::milliseconds(200));
            ferry.update(static_cast<float>(ScriptFerry::CONNECT_RETRY));
            stepped += ScriptFerry::CONNECT_RETRY;
        }
        return stepped;
    };

    ferry.connect(); // nobody listens: refused, tried again, and reported once the window has passed
    const double refusedAfter = stepUntilEvents(2);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1]->getWhat(), EventType::error);
    EXPECT_EQ(rec.events[1]->getCode(), ErrorCode::open);
    // Time moves in whole retry intervals, so the error may come up to one interval short of the
    // window. Any sooner would mean that the ferry gave up too early.
    EXPECT_GE(refusedAfter, ScriptFerry::CONNECT_WINDOW - ScriptFerry::CONNECT_RETRY);

    // The server comes back within the window of the next connect: it opens with no error.
    ferry.connect();
    // Lets a first try meet the closed port before the server is back, so that the opening has to
    // come from a retry.
    ferry.waitForIo(std::chrono::milliseconds(200));
    ferry.update(static_cast<float>(ScriptFerry::CONNECT_RETRY));
    server = std::make_unique<EchoServer>(port);
    stepUntilEvents(3);
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[2]->getWhat(), EventType::open);
    sendCmd(5, "again");
    ASSERT_TRUE(pumpUntil([&] { return rec.answers.size() == 1; }));
    EXPECT_EQ(rec.answers[0].second->getBox()->getBody(), "echo:again");
}

TEST_F(FerryTest, BadBytesCloseTheConnectionWithAnError) {
    struct Case {
        const char* name;
        std::string bytes;
        bool thenDrop;
    };
    // The first length, 00 40 00 01, is 4 MiB plus 1. The truncated frame has 4 + 13 + 10 = 27
    // bytes and is cut to 20, leaving 3 of its 10 body bytes. Its length is legal, so the decoder
    // would go on waiting, and `thenDrop` ends the connection to turn the rest into an error.
    const Case cases[] = {
        {"length over 4 MiB", std::string("\x00\x40\x00\x01", 4) + std::string(20, 'x'), false},
        {"length below the header", std::string("\x00\x00\x00\x02zz", 6), false},
        {"garbage", std::string(100, '\xff'), false},
        {"truncated frame", FrameCodec::encode(Frame{1, 0, 0, 0, "whole body"}).substr(0, 20), true},
    };
    server->echo = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.events.clear();
        rec.answers.clear();
        // Starts each case on a new connection, the one before having been closed by its bad
        // bytes.
        ferry.connect();
        ASSERT_TRUE(pumpUntilEvents(1));
        ASSERT_EQ(rec.events[0]->getWhat(), EventType::open);
        // The server's list of frames grows across the cases, so the request is awaited relative
        // to the present count.
        size_t before = server->waitFrames(0).size();
        sendCmd(1, "waiting");
        ASSERT_EQ(server->waitFrames(before + 1).size(), before + 1);
        server->sendRaw(c.bytes);
        if (c.thenDrop) {
            server->dropClient();
        }
        ASSERT_TRUE(pumpUntilEvents(3));
        // The error comes before the close, and the waiting request's failure goes to its own
        // callback instead of this list.
        EXPECT_EQ(rec.eventKinds(),
                  (std::vector<EventType>{EventType::open, EventType::error, EventType::close}));
        EXPECT_EQ(rec.events[1]->getCode(), ErrorCode::recv);
        ASSERT_EQ(rec.answers.size(), 1u);
        EXPECT_EQ(rec.answers[0].second->getWhat(), EventType::error);
        EXPECT_FALSE(ferry.isConnected());
    }
}

TEST(ScriptFerry, SendBeforeStartFailsOnceAndCallbacksCanBeDropped) {
    ScriptFerry f;
    std::vector<EventType> got;
    f.addEventCallback([&](const EventPtr&) { ADD_FAILURE() << "a request's failure is not an event"; });
    auto box = f.createBox();
    box->setCmd(7);
    f.send(
        box, [&](const EventPtr& e) { got.push_back(e->getWhat()); }, 5);
    // A null box ends like a missing connection, with one error to the callback.
    f.send(
        nullptr, [&](const EventPtr& e) { got.push_back(e->getWhat()); }, 5);
    f.update(0);
    // Would bring the 5-second time-outs as a second call if the failed requests were still
    // pending.
    f.update(10);
    EXPECT_EQ(got, (std::vector<EventType>{EventType::error, EventType::error}));

    f.send(
        box, [&](const EventPtr& e) { got.push_back(e->getWhat()); }, 5);
    // Dropped before an update could deliver the third failure, so `got` stays at two entries.
    f.delAllRspCallbacks();
    f.update(10);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(&ScriptFerry::getInstance(), &ScriptFerry::getInstance());
}

TEST(ScriptFerry, ACallbackThatThrowsIsReportedAndTheRestIsStillDelivered) {
    ScriptFerry f;
    std::vector<std::string> reports;
    // The handler refers to the local `reports`, so it has to be taken off again before the test
    // returns.
    eng::ErrorTrap::setHandler([&](const std::string& what) { reports.push_back(what); });
    int calls = 0;
    auto box = f.createBox();
    // There is no connection, so both requests fail at the next update. That runs the two
    // callbacks in one delivery without a server.
    f.send(
        box, [&](const EventPtr&) { throw std::runtime_error("handler failed"); }, 5);
    f.send(
        box, [&](const EventPtr&) { ++calls; }, 5);
    f.update(0);
    EXPECT_EQ(calls, 1) << "delivered in the same update";
    EXPECT_EQ(reports, std::vector<std::string>{"handler failed"});
    eng::ErrorTrap::setHandler(nullptr);
}

// A push that arrived on a connection, then a connect that replaces it: the push is never handed
// over, whether it was still with the worker or already queued for delivery.
TEST_F(FerryTest, PushesOfAReplacedConnectionAreNotDelivered) {
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "already queued" : "still with the worker");
        rec.events.clear();
        // Only the first round opens a connection here. The second uses the one that the first
        // round's connect() left open.
        if (!ferry.isConnected()) {
            startAndOpen();
        }
        server->sendFrame(Frame{1020, 0, 0, 0, "stale push"});
        ASSERT_TRUE(ferry.waitForIo(std::chrono::seconds(3)));
        // The rounds differ only in this call, on which the second relies to have the push queued
        // before the connect.
        if (queued) {
            ASSERT_EQ(ferry.queuedEvents(), 1u);
        }
        ferry.connect();
        ASSERT_TRUE(pumpUntil([&] { return ferry.isConnected(); }));
        ASSERT_TRUE(pumpUntilEvents(1));
        // Accepted connections add up over the rounds: the first opening and its replacement make
        // 2, the second round's replacement makes 3.
        ASSERT_TRUE(server->waitAccepted(static_cast<int>(queued) + 2));
        EXPECT_EQ(rec.eventKinds(), std::vector<EventType>{EventType::open});
    }
}
