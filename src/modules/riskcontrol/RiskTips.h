// RiskTips: the one small notice of the all-in options ("riskTips", layout GameRes.risk_TipsJson),
// one kind per opening: 1 HAVETIME waiting for the leader (with the countdown; its background tap
// opens the watch copy of the leader's panel for "insurance", "protocol" and "multicard"), 2 NOTIME
// insurance bought, 3 PEIFU one claim settled, 4 POROCOL split agreed, 5 MULTICARD_TIP runs agreed,
// 6 MULTICARD_BILL one board's result. Each kind shows its block ("tip1" to "tip8"; 7 and 8 are the
// claim's variants) and hides the others; the first head is the order's leader unless the kind says
// otherwise, the second is hidden unless it says. Heads, nicknames and amounts come from the opening
// parameters and the desk model (read only). Without a kind or wait label the notice is an empty
// layer. Only kind 1 has a counter; every kind closes itself at the countdown's end. Untrusted values:
// a negative amount shows 0 and a share outside 0..100 is held to it. Frame-loop thread only.
#pragma once

#include "modules/riskcontrol/RiskPanel.h"

#include <optional>
#include <string>

class RiskTips : public RiskPanel {
public:
    static constexpr const char* TAG = "RiskTips";
    enum Kind { HAVETIME = 1, NOTIME = 2, PEIFU = 3, POROCOL = 4, MULTICARD_TIP = 5, MULTICARD_BILL = 6 };
    static constexpr float NICK_WIDTH = 80;
    static constexpr float NICK_FONT = 20;
    static constexpr float HEAD_SIZE = 60;
    // A board's result is centred in the strip right of the head (x 90 to 466 of the 472-point
    // notice); a single winner's line stands at its middle height.
    static constexpr float STRIP_X = 90;
    static constexpr float STRIP_WIDTH = 376;
    static constexpr float BILL_Y = 41;
    static constexpr int DEFAULT_RUNS = 2;

    static std::shared_ptr<RiskPanel> create(const nlohmann::json& params);
    explicit RiskTips(nlohmann::json params);

    void chanageTimeLabel(int seconds, bool silent) override;
    void timeOutHandler() override;

    // The kind shown, or nothing for the empty layer.
    std::optional<int> kind() const { return kind_; }
    // The block shown ("tip1" .. "tip8"), or "".
    const std::string& block() const { return block_; }
    // The ordinal of a board: "1st", "2nd", "3rd", then "4th" ...
    static std::string ordinal(int64_t board);

private:
    void build();
    void showBlock(const std::string& name);
    void setHead(bool first, const std::optional<std::string>& nick,
                 const std::optional<std::string>& portrait, std::optional<int64_t> sex,
                 bool drawHead = true);
    void leaderHead(bool drawHead = true);
    std::shared_ptr<eng::ui::Widget> inBlock(const std::string& name) const;
    void amount(const std::string& name, int64_t value, float width, int font) const;
    void waiting();
    void claim();
    void split();
    void bill();

    std::optional<int> kind_;
    std::string block_;
    std::string lbltype_;
};
