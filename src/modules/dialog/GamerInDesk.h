// GamerInDesk: the player card, popup "gamer" of the popup registry (layout GameRes.jsonGamerInDesk).
// The registry makes it on the first successful profile answer and calls updateWithData with the
// user's uin, the USER_INFO answer and the openid the card was asked with; a later answer refills
// the open card, its emoticons or best-hand cards emptied first. It shows the name (the host's
// remark name for the openid when there is one), sex, head, gold and the four figures; the own card
// the best hand (max_history_cards, at 0.7 scale), another user's the emoticons of `expressions`
// (tapped: CMD_INTERACT_PHIZ, a refusal toasted with its configured text; the throw itself is shown
// by its push), enabled only while both the player and the user are seated (else tinted 45,45,45
// and inert), the add-friend button (CMD_QUERY_OPEN_ID_BY_UIN, then the host's addOxaFriend; the
// host's answer is read defensively, anything but a whole `ret` being "any other") and the voice
// introduction. The "@" button follows the mention rule, decided once at construction; its title is
// the profile's nick (each fill), shrunk to fit the button.
//
// Voice introduction: a voice_url of an http(s) address whose "?voice_time=" is a whole number n of
// at least 1 shows the button, reading n + 1 (n held to 1..60 as every clip is); the clip is
// prefetched at the fill. A tap fetches it (answered from the cache when there): the clip goes in
// front of the voice queue with interrupt, and the button is disabled under a three-frame animation
// for n + 1 s. A clip that arrives after the card closed still plays; nothing touches the card then.
//
// Events: registers SET_USERINFO_OPACITY and RESUME_USERINFO_OPACITY at construction (four widgets
// to 125 and back) and drops them at remove; raises REMOVE_VIEW_DIALOG {"gamer"} (a tap outside the
// controls, "@", a friend request that succeeded), OPEN_VIEW_CHAT_IN_DESK {nick} and GLOBAL_TOAST.
// Answers and host callbacks never touch a card that has closed. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

#include <optional>
#include <string>
#include <vector>

class GamerInDesk : public DialogPopup {
public:
    static constexpr const char* TAG = "GamerInDesk";
    static constexpr float POP_SCALE = 0.4f;
    static constexpr float HEAD_WIDTH = 131;
    static constexpr float GOLD_WIDTH = 100;
    static constexpr int GOLD_FONT = 24;
    static constexpr float CARD_SCALE = 0.7f;
    static constexpr float OWN_BG_HEIGHT = 470;
    static constexpr int DIM_OPACITY = 125;
    static constexpr float VOICE_FRAME_TIME = 0.4f;
    // The "@" button's title: points kept clear on each side, and the smallest font it shrinks to.
    static constexpr float CALL_TITLE_MARGIN = 8;
    static constexpr float CALL_TITLE_SMALLEST = 16;
    static constexpr const char* FRIEND_GREETING = "Hi, 我是";

    static std::shared_ptr<GamerInDesk> create();
    GamerInDesk();

    void updateWithData(int64_t uin, const native::pb::MessageReader& model,
                        const std::optional<std::string>& openid) override;
    void remove() override;

    // The whole seconds of a voice introduction's address; nothing (no button) for an address that
    // is not an http(s) clip or whose "?voice_time=" is not a whole number of at least 1.
    static std::optional<int> voiceSeconds(const std::string& url);
    // The text key of the host's answer to a friend request: a whole `ret` above 0 succeeds (key
    // oxa_add_friend_desc_1), -4, -5, -6 name their refusals, anything else (no record, no `ret`,
    // not a whole number) is oxa_add_friend_desc_0.
    static std::string friendAnswerKey(const nlohmann::json& answer);
    // The x of the i-th (from 1) best-hand card's centre for cards `cardWidth` wide.
    static float bestCardX(int i, float cardWidth) { return cardWidth * CARD_SCALE * (i - 0.5f) + 7; }

    // Read by tests.
    int64_t uin() const { return uin_; }
    bool voiceBusy() const { return voiceBusy_; }

private:
    void build();
    void fillHead(const native::pb::MessageReader& model);
    void fillBestHand(const native::pb::MessageReader& model);
    void fillEmoticons(const native::pb::MessageReader& model);
    void showCallTitle();
    void setUpVoice(const std::string& url);
    void playVoice();
    void voiceArrived(const std::string& path);
    void throwPhiz(int id);
    void addFriend();
    void friendAnswered(const nlohmann::json& answer);
    void setDimmed(bool dimmed);
    std::weak_ptr<GamerInDesk> weakSelf();

    int64_t uin_ = 0;
    std::optional<std::string> openid_;
    std::string nick_;
    std::string voiceUrl_;
    int voiceSeconds_ = 0;
    bool voiceBusy_ = false;
    int opacityEvents_[2] = {0, 0};
};
