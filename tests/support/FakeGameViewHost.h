// FakeGameViewHost: a GameViewHost that records every model write the table view or a widget asks
// for, in order, as {op, args} rows, and writes nothing. View tests give it to the view
// (GameView::setHost or GameView::create) and check which writes happened, with which arguments and
// in which order, against the moments the host's header lists. Header-only; frame-loop thread only.
#pragma once

#include "modules/game/GameViewHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

class FakeGameViewHost : public GameViewHost {
public:
    struct Write {
        std::string op;
        nlohmann::json args; // the arguments by name; null where an optional was absent
    };

    std::vector<Write> writes;

    // The ops in order, for compact comparisons.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& w : writes) {
            out.push_back(w.op);
        }
        return out;
    }
    int count(const std::string& op) const {
        return static_cast<int>(
            std::count_if(writes.begin(), writes.end(), [&](const Write& w) { return w.op == op; }));
    }
    // The last write of that op; a null row when there is none.
    Write last(const std::string& op) const {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
            if (it->op == op) {
                return *it;
            }
        }
        return {};
    }
    void clear() { writes.clear(); }

    void setGameType(const std::optional<std::string>& type) override {
        record("setGameType", {{"type", opt(type)}});
    }
    void setMeIndex(int meIndex) override { record("setMeIndex", {{"meIndex", meIndex}}); }
    void removeExitUser(int64_t uin) override { record("removeExitUser", {{"uin", uin}}); }
    void setSelectedToSetDown(std::optional<int> screenIndex) override {
        record("setSelectedToSetDown", {{"index", opt(screenIndex)}});
    }
    void beginSettlement() override { record("beginSettlement"); }
    void endSettlement() override { record("endSettlement"); }
    void readyForNextRound() override { record("readyForNextRound"); }
    void clearForNewHand() override { record("clearForNewHand"); }
    void removeSettleEntry(std::size_t pot, std::size_t entry) override {
        record("removeSettleEntry", {{"pot", pot}, {"entry", entry}});
    }
    void markPotBilled(std::size_t pot) override { record("markPotBilled", {{"pot", pot}}); }
    void clearShowLeftCard() override { record("clearShowLeftCard"); }
    void clearOpActive() override { record("clearOpActive"); }
    void setConfirmFoldFlag(int64_t flag) override { record("setConfirmFoldFlag", {{"flag", flag}}); }
    void setMyCallTimeCount(int64_t count) override { record("setMyCallTimeCount", {{"count", count}}); }
    void setOccupyState(int64_t uin, std::optional<int64_t> status, std::optional<int64_t> occupyTime,
                        std::optional<int64_t> occupyStatus) override {
        record("setOccupyState", {{"uin", uin},
                                  {"status", opt(status)},
                                  {"occupy_time", opt(occupyTime)},
                                  {"occupy_status", opt(occupyStatus)}});
    }
    void setGameReBackFlag(bool on) override { record("setGameReBackFlag", {{"on", on}}); }
    void setSelfExit() override { record("setSelfExit"); }
    void updateMyDeskChips() override { record("updateMyDeskChips"); }
    void updateSettinDeskInfo(const Reader& push) override {
        record("updateSettinDeskInfo", {{"valid", push.valid()}});
    }
    void updateQueryDeskInfo(const Reader& reply) override {
        record("updateQueryDeskInfo", {{"valid", reply.valid()}});
    }
    void updateRecordInDeskRoundID(const Reader& reply) override {
        record("updateRecordInDeskRoundID", {{"valid", reply.valid()}});
    }
    void setRecordChipSelected(std::optional<int> page) override {
        record("setRecordChipSelected", {{"page", opt(page)}});
    }

private:
    template <class T> static nlohmann::json opt(const std::optional<T>& v) {
        return v ? nlohmann::json(*v) : nlohmann::json();
    }
    void record(std::string op, nlohmann::json args = nlohmann::json::object()) {
        writes.push_back({std::move(op), std::move(args)});
    }
};
