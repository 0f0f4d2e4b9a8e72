/*
 * Checks an event bus that keeps one handler per numeric id, and the readers that unpack its
 * std::any payloads. Dispatch passes the payload to the id's handler and hands back that handler's
 * result; an empty std::any comes back when there is no handler or when it throws. The payload
 * readers follow the same idea: a value of the wrong kind reads as null or empty instead of
 * throwing.
 */
#include "engine/core/ErrorTrap.h"
#include "framework/event/GameEvent.h"
#include "framework/event/Payload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

TEST(GameEvent, OneHandlerPerIdAndReplacement) {
    GameEvent bus;
    std::vector<std::string> calls;
    bus.addEvent(7, [&](const std::any&) { calls.push_back("first"); });
    bus.addEvent(7, [&](const std::any&) { calls.push_back("second"); });
    bus.dispatchEvent(7);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    // Removing the id leaves no handler at all, not even the first registrant's.
    bus.removeEvent(7);
    bus.dispatchEvent(7);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(bus.hasEvent(7));
}

TEST(GameEvent, ReturnsTheHandlersResultAndNothingWithoutHandler) {
    GameEvent bus;
    bus.addEvent(1, [](const std::any& p) -> std::any { return std::any_cast<int>(p) * 2; });
    EXPECT_EQ(std::any_cast<int>(bus.dispatchEvent(1, 21)), 42);
    EXPECT_FALSE(bus.dispatchEvent(2, 21).has_value());
    // A name missing from the event table has no number: nothing runs, nothing comes back.
    bool ran = false;
    bus.addEvent(std::nullopt, [&] { ran = true; });
    EXPECT_FALSE(bus.dispatchEvent(std::nullopt).has_value());
    bus.removeEvent(std::nullopt);
    EXPECT_FALSE(ran);
}

TEST(GameEvent, ListDispatchRunsEachIdInTurnWithTheSamePayload) {
    GameEvent bus;
    std::vector<std::pair<int, int>> seen;
    for (int id : {3, 4}) {
        bus.addEvent(id, [&seen, id](const std::any& p) { seen.emplace_back(id, std::any_cast<int>(p)); });
    }
    // The list's order decides, not the order of registration: 4 runs before 3. Id 5 has no
    // handler and is skipped without stopping the rest.
    bus.dispatchEvent(std::vector<int>{4, 5, 3}, 9);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 9}, {3, 9}}));
}

TEST(GameEvent, HandlersMayChangeTheBusWhileRunningAndRemoveAllEmptiesIt) {
    GameEvent bus;
    int outer = 0;
    int nested = 0;
    bus.addEvent(2, [&] { ++nested; });
    bus.addEvent(1, [&] {
        ++outer;
        bus.removeEvent(1); // its own closure must survive the removal
        bus.dispatchEvent(2);
        bus.addEvent(2, [&] { nested += 10; });
    });
    // The first dispatch of 1 sets outer to 1, runs the old handler of 2 (nested = 1), then
    // replaces that handler. The second finds no handler for 1. The last runs the replacement, so
    // nested is 1 + 10 = 11.
    bus.dispatchEvent(1);
    bus.dispatchEvent(1);
    bus.dispatchEvent(2);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(nested, 11);

    bus.removeAllEvent();
    bus.dispatchEvent(2);
    EXPECT_EQ(nested, 11);
}

TEST(Payload, WrongKindReadsAsEmpty) {
    const nlohmann::json table = {{"uin", 5}};
    EXPECT_EQ(payload::table(std::any(table))["uin"], 5);
    EXPECT_TRUE(payload::table(std::any(std::string("game"))).is_null());
    EXPECT_TRUE(payload::table(std::any()).is_null());
    EXPECT_EQ(payload::text(std::any(std::string("game"))), "game");
    EXPECT_EQ(payload::text(std::any(nlohmann::json("preload"))), "preload");
    EXPECT_FALSE(payload::text(std::any(3)).has_value());
    // The fraction is dropped, not rounded: 12.7 gives 12.
    EXPECT_EQ(payload::integer(std::any(12.7)), 12);
    // None of these fits an integer, and in C++ converting such a double is undefined behaviour,
    // so the reader has to refuse it before the cast, whether it comes bare or inside JSON.
    for (const double wild : {1e30, -1e30, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(payload::integer(std::any(wild)).has_value()) << wild;
        EXPECT_FALSE(payload::integer(std::any(nlohmann::json(wild))).has_value()) << wild;
    }
    EXPECT_EQ(payload::number(std::any(nlohmann::json(2.5))), 2.5);
    EXPECT_FALSE(payload::number(std::any(table)).has_value());
}

TEST(GameEvent, AThrowingHandlerIsReportedAndTheDispatcherGoesOn) {
    GameEvent bus;
    std::vector<std::string> reports;
    eng::ErrorTrap::setHandler([&](const std::string& what) { reports.push_back(what); });
    bus.addEvent(1, [](const std::any&) -> std::any { throw std::runtime_error("handler failed"); });
    // A handler may take no parameter and return a plain int; the bus wraps the result in
    // std::any.
    bus.addEvent(2, [] { return 7; });
    EXPECT_FALSE(bus.dispatchEvent(1).has_value());
    EXPECT_EQ(std::any_cast<int>(bus.dispatchEvent(2)), 7);
    EXPECT_EQ(reports, std::vector<std::string>{"handler failed"});
    // The trap's handler is set through a static call and captures the local reports by reference,
    // so it must be cleared before this test returns.
    eng::ErrorTrap::setHandler(nullptr);
}
