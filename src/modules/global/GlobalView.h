// GlobalView: the overlay view on the topmost root layer Global, made once when the start-up
// sequence shows the overlay module and kept for the run. It draws above the table and the popups:
// - the toast queue: texts wait in `toastTxtT` (oldest first) and fade in one after another at the
//   toast point, in the centre column between the community cards and the pot label, each pushing
//   the toasts already on screen (`toastLabelT`) up by the height of the background image; a pushed
//   toast fades out over that move (the band above is the pot label's) and leaves the list then, the
//   newest when its own fade-out ends, and removeToast takes them all away;
//   while something is open over the table (a popup, an in-desk panel, the menu, the room owner's or an
//   all-in panel, the rest-of-board offer: LayerManager's covers) or the full-screen wait or the guide is up,
//   the toasts wait: hidden, their fades and moves held, the queue with them, until it has gone (checked
//   every frame);
// - the rest-of-board notice (outside the queue);
// - the request spinner (tag 500) and the reconnect overlay (tag 550), each swallowing every touch;
// - the full-screen wait (tags 600 / 601 / 602), swallowing every touch;
// - the new-player guide (tag 700), 3.5 s after it is first asked for, once per installation;
// - a coin rain that nothing starts but the controller's coin event.
// Every step runs as an action of the view's own nodes, so nothing runs after the view is gone;
// the guide's delay runs on the root layer Global and holds the view weakly. Sizes are design
// points; W and H are the window size taken when the view is made. Frame-loop thread only.
#pragma once

#include "framework/vc/View.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Action;
}

class GlobalView : public View {
public:
    static constexpr const char* TAG = "GlobalView";
    static constexpr int TAG_WAITTING = 500;
    static constexpr int TAG_RECONNECT = 550;
    static constexpr int TAG_FULL_WAIT = 600;
    static constexpr int TAG_FULL_WAIT_ANI = 601;
    static constexpr int TAG_FULL_WAIT_TXT = 602;
    static constexpr int TAG_GUIDE = 700;
    static constexpr int ZORDER_FULL_WAIT = 10;
    static constexpr int ZORDER_GUIDE = 9;
    static constexpr int ZORDER_TOAST = 99999999;
    static constexpr int TOAST_FONT_SIZE = 25;
    static constexpr double TOAST_TIME = 2.5;
    // The toast layer's lower edge above the screen centre: a toast of two lines (its background
    // grown about the layer's centre) stays clear of the community cards under it and of the pot
    // label standing on 780 over it.
    static constexpr float TOAST_ABOVE_CENTRE = 27;
    // The least room left between a toast's text and each side of its background.
    static constexpr float TOAST_SIDE_MARGIN = 16;
    // The name of each toast's layer, by which the play driver's layout check knows it.
    static constexpr const char* TOAST_NAME = "toast";
    static constexpr float GUIDE_DELAY = 3.5f;
    static constexpr const char* HOLD_KEY = "GlobalView.holdToasts";

    GlobalView();
    std::shared_ptr<eng::Node> getRoot() override;
    const char* tag() const override { return TAG; }

    // Options as the payload of GLOBAL_TOAST: {txt, time, changebg, pos ([x, y] or {x, y})}.
    void showToast(const nlohmann::json& options);
    void removeToast();
    // {txt = a player's nick}: the fixed two-line notice of the paid rest of the board.
    void showLeftCardToast(const nlohmann::json& payload);
    void addWaitting(const std::string& txt, bool reConnect);
    void removeWaitting(bool reConnect);
    // The label is the text under "login007" when no text is given.
    void showFullWait(const std::optional<std::string>& txt);
    void hideFullWait();
    void showNewPlayerGuide();
    void showCoinAnimation(const nlohmann::json& payload);
    // The overlay keeps its own views when every module view is removed.
    void removeExistView() {}

    // The toast text broken into lines for a background `width` wide at `fontSize`: at blanks while
    // there are any (the limit doubling along the text), a text without a usable blank in pieces of
    // at most the limit, never inside a character.
    static std::string breakToastText(const std::string& text, float width, int fontSize = TOAST_FONT_SIZE);

    const std::deque<std::string>& queuedToasts() const { return toastTxtT; }
    std::vector<std::shared_ptr<eng::Node>> shownToasts() const;

private:
    void bringInToast(const nlohmann::json& options);
    // Hides and holds the toasts while something covers them, shows and resumes them after.
    void holdToasts();
    void dropToast(const std::shared_ptr<eng::Node>& layer);

    std::deque<std::string> toastTxtT;
    std::vector<std::weak_ptr<eng::Node>> toastLabelT;
    eng::Size winSize;
    std::shared_ptr<eng::Action> _isGuideDelayAction;
};
