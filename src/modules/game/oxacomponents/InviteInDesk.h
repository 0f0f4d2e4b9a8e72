// InviteInDesk: the invite panel ("invite", layout GameRes.jsonInviteInDesk), made by the panel
// host once the table controller has fetched the online friends (Cache.FriendInfo's list) and slid
// in from the right. Built once from the friends and the desk model (read const), with a 0.1 s
// fade-in: one row per friend in the server's order, skipping entries that are not records and
// friends seated at this desk (a watcher is listed), each with its remark name or nick, its gold and
// its head; a tap on a row toggles its check box. btn_ok: with rows ticked, one host call
// (inviteOxaFriend, invitation()) and one CMD_INVITE_FRIEND with the same comma-joined openids
// (its answer is not read); the panel closes either way. btn_wx and btn_facebook share the desk's
// card on channels 1 and 5 (ShareContent::share) and close the panel at the tap; on a group desk
// they work only for the room owner, for everybody else they take no touches and are tinted
// (165,165,165). A tap on the background closes it with "BTN". Closing is always
// REMOVE_VIEW_INVITE_IN_DESK, which the table controller handles. Frame-loop thread only.
#pragma once

#include "modules/game/oxacomponents/InDeskPanel.h"

#include <optional>
#include <string>
#include <vector>

namespace eng::ui {
class Widget;
class CheckBox;
} // namespace eng::ui

class InviteInDesk : public InDeskPanel {
public:
    static constexpr const char* TAG = "InviteInDesk";
    static constexpr float FADE_IN = 0.1f;
    static constexpr float LIST_HEIGHT = 790;
    static constexpr float HEAD_WIDTH = 80;

    static void install();
    static std::shared_ptr<InviteInDesk> create();

    // The list's height on a screen `screenHeight` points high: 790 k, k being the screen's share
    // of 1334, or 0.75 when that share is below 0.86.
    static float listHeight(float screenHeight);
    // The invitation handed to the host for the comma-joined `openids`, from the desk model: a JSON
    // record for the bridge's encoder. `seatid` is the own seat, absent while the player watches;
    // `previous_bet` 0 on a desk without an ante.
    static nlohmann::json invitation(const std::string& openids);

    // The openids of the rows, in list order (read by tests).
    std::vector<std::string> rowOpenids() const;

private:
    struct Row {
        std::string openid;
        std::shared_ptr<eng::ui::Widget> item;
        std::shared_ptr<eng::ui::CheckBox> cbox;
    };
    void build();
    void addRow(const nlohmann::json& friendRecord);
    void invite();
    std::shared_ptr<eng::ui::Widget> widget(const std::string& name) const;

    std::shared_ptr<eng::ui::Widget> layout_, template_;
    std::vector<Row> rows_;
};
